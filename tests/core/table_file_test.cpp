#include "table_file.h"
#include "table_fixture.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin {
namespace {

using testing::Gbk;

TEST(TableFile, AcceptsBomCrLfAndBlankLinesKeepingSpacesAndCommas)
{
    const std::vector<std::string> lines = ParseTableText(
        "\xEF\xBB\xBF"
        "0101,甲 \r\n\r\n\n0102,乙,\n0103,丙",
        "t.txt");
    EXPECT_EQ(lines, testing::GbkLines({"0101,甲 ", "0102,乙,", "0103,丙"}));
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
    for (const auto& c : cases) {
        try {
            ParseTableText(c.text, "t.txt");
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const TableFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

class TableFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::NewTempDirectory("kelvarin-table-"); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string Write(const std::string& name, const std::string& contents)
    {
        const auto path = directory_ / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    std::filesystem::path directory_;
};

TEST_F(TableFileOnDisk, ReadsAndSortsAFile)
{
    const LocationTable table =
        ReadLocationTableFile(Write("t.txt", "0755+27710085,深圳\n07549194543,汕头\n"));
    EXPECT_EQ(testing::Utf8Entries(table),
              (std::vector<std::string>{"07549194543,汕头", "0755+27710085,深圳"}));
}

TEST_F(TableFileOnDisk, MissingEmptyUnreadableOrDirectoryIsAOneLineError)
{
    const std::string missing = (directory_ / "none.txt").string();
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
            ADD_FAILURE() << "read " << c.path;
        } catch (const TableFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace kelvarin
