/*
 * Checks how table text becomes lines and how table files are read. ParseTableText takes raw bytes
 * and a file name for its messages, and returns the accepted lines. It throws TableFileError with
 * a "name:line:column" or "name:line" message for any line it refuses. ReadLocationTableFile adds
 * reading from disk, sorting and the file-level errors. One test also measures the process's
 * resident memory from /proc while a million-line table is read.
 */
#include "table_file.h"
#include "table_fixture.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvarin {
namespace {

using testing::Gbk;

TEST(TableFile, AcceptsBomCrLfAndBlankLinesKeepingSpacesAndCommas)
{
    // A leading byte-order mark is dropped. CRLF and LF both end a line, and blank lines vanish.
    // The trailing space after 甲, the trailing comma and a last line with no newline all survive.
    const std::vector<std::string> lines = ParseTableText(
        "\xEF\xBB\xBF"
        "0101,甲 \r\n\r\n\n0102,乙,\n0103,丙",
        "t.txt");
    EXPECT_EQ(lines, testing::GbkLines({"0101,甲 ", "0102,乙,", "0103,丙"}));
}

// What ParseTableText refuses `text` with, or "accepted".
std::string RefusalOf(const std::string& text)
{
    try {
        ParseTableText(text, "t.txt");
        return "accepted";
    } catch (const TableFileError& error) {
        return error.what();
    }
}

TEST(TableFile, RefusesABadLineNamingFileLineAndColumn)
{
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"0101,a\n0102,\xFF\n", "t.txt:2:6: not valid UTF-8"},
        {"0101,a\n\n0103,\xF0\x9F\x98\x80\n",
         "t.txt:3:6: holds a character that code page 936 cannot encode"},
        {std::string("0101,a\0b\n", 9), "t.txt:1:7: holds a control character"},
        {"0101,a\rb\n", "t.txt:1:7: holds a control character"},
        {std::string("\xFF\xFE\x30\0\x31\0", 6), "t.txt:1:1: is UTF-16 text, not UTF-8"},
        {std::string("\xFE\xFF\0\x30\0\x31", 6), "t.txt:1:1: is UTF-16 text, not UTF-8"},
        // Characters without a code that ICU would drop silently: a zero-width
        // space inside a key, a byte-order mark inside a line.
        {"0105\u200B8800000,a\n", "t.txt:1:5: holds a character that code page 936 cannot encode"},
        {"0101,a\n/\uFEFF-\n", "t.txt:2:2: holds a character that code page 936 cannot encode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.text), c.message);
}

// A key and a location need a few hundred bytes at most; a line far longer
// is not a table's, and refusing it bounds what reading one line may cost.
TEST(TableFile, RefusesALineLongerThan64KiBOnItsLengthAlone)
{
    constexpr std::size_t kLongest = 64 * 1024;
    // "0101," is 5 bytes, so this line is exactly 65536 bytes, the most accepted.
    const std::string longest = "0101," + std::string(kLongest - 5, 'a');
    // The same longest line is accepted alone and inside a file; its CRLF ending does not count
    // toward the limit.
    for (const std::string& text : {longest, "0101,b\n" + longest + "\r\n"})
        EXPECT_EQ(ParseTableText(text, "t.txt").back(), longest);
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"0101,b\n" + longest + "a\n0102,c\n", "t.txt:2: line longer than 65536 bytes"},
        // Counted in bytes as written, not in characters.
        {"0101," + std::string(kLongest - 7, 'a') + "地", "t.txt:1: line longer than 65536 bytes"},
        // The length is checked first: what the line holds does not matter.
        {std::string(kLongest + 1, '\0'), "t.txt:1: line longer than 65536 bytes"},
        {"\xEF\xBB\xBF\n\n" + std::string(kLongest + 1, '\xFF'),
         "t.txt:3: line longer than 65536 bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.text), c.message);
}

class TableFileOnDisk : public ::testing::Test {
protected:
    // Each test gets its own fresh directory, and TearDown removes it with everything in it.
    void SetUp() override { directory_ = testing::NewTempDirectory("kelvarin-table-"); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string Write(const std::string& name, const std::string& contents)
    {
        const auto path = directory_ / name;
        // The stream is a temporary, so it is flushed and closed before the path is returned.
        // Binary mode writes the bytes as given.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    std::filesystem::path directory_;
};

TEST_F(TableFileOnDisk, ReadsAndSortsAFile)
{
    // By bytes, "0755+" would sort first because '+' is below '9'. The expected order puts it
    // last, so the sort is not plain byte order.
    const LocationTable table =
        ReadLocationTableFile(Write("t.txt", "0755+27710085,深圳\n07549194543,汕头\n"));
    EXPECT_EQ(testing::Utf8Entries(table),
              (std::vector<std::string>{"07549194543,汕头", "0755+27710085,深圳"}));
}

// Resident memory now and at its peak since the last reset, in bytes.
struct ResidentMemory {
    uint64_t now = 0;
    uint64_t peak = 0;
};

// Reads the kB values of VmRSS and VmHWM and scales them to bytes; a field that is absent stays 0.
ResidentMemory ReadResidentMemory()
{
    std::ifstream status("/proc/self/status");
    ResidentMemory memory;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        uint64_t kilobytes = 0;
        fields >> name >> kilobytes;
        if (name == "VmRSS:")
            memory.now = kilobytes * 1024;
        else if (name == "VmHWM:")
            memory.peak = kilobytes * 1024;
    }
    return memory;
}

bool ResetPeakResidentMemory()
{
    // On Linux, writing "5" to clear_refs resets VmHWM to the current resident size. Where the
    // write fails, the test is skipped rather than measured wrongly.
    std::ofstream clear("/proc/self/clear_refs");
    return static_cast<bool>(clear << "5" << std::flush);
}

// Address sanitizer's own bookkeeping would dwarf what is measured here.
TEST_F(TableFileOnDisk, AMillionLineTableTakesAtMostThreeTimesItsSizeInMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory is not the table's own under address sanitizer";
#endif
    const std::string path = Write("million.txt", testing::NumberedTableText(1000000));
    const uint64_t size = std::filesystem::file_size(path);
    if (!ResetPeakResidentMemory())
        GTEST_SKIP() << "cannot reset the peak of resident memory here";
    const uint64_t before = ReadResidentMemory().now;
    const LocationTable table = ReadLocationTableFile(path);
    // Peak minus the resident size just before the read counts every transient buffer used while
    // reading and sorting, not only the finished table.
    const uint64_t growth = ReadResidentMemory().peak - before;
    EXPECT_EQ(table.EntryCount(), 1000000);
    EXPECT_LE(growth, 3 * size) << "grew by " << growth / 1000000 << " MB for a file of "
                                << size / 1000000 << " MB";
}

TEST_F(TableFileOnDisk, MissingEmptyUnreadableOrDirectoryIsAOneLineError)
{
    const std::string missing = (directory_ / "none.txt").string();
    // A file of line endings only parses to no lines, which is refused as empty rather than as a
    // bad line.
    const std::string blank = Write("blank.txt", "\r\n\n");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing, "cannot read table " + missing + ": No such file or directory"},
        {directory_.string(), "cannot read table " + directory_.string() + ": Is a directory"},
        {blank, "table " + blank + " holds no entries"},
        // Opens, then fails at the first read.
        {"/proc/self/mem", "cannot read table /proc/self/mem: Input/output error"},
    };
    for (const auto& c : cases) {
        try {
            ReadLocationTableFile(c.path);
            // Reached only when no TableFileError was thrown.
            ADD_FAILURE() << "read " << c.path;
        } catch (const TableFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace kelvarin
