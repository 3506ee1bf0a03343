// kelvarin-lookup's tables: phone.dat files, --add-table and --print-table.
#include "lookup_program_fixture.h"
#include "phone_dat_file.h"
#include "shell_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using kelvarin::testing::CommandResult;
using kelvarin::testing::PhoneDatFile;
using kelvarin::testing::ShellQuoted;

// Two records, one shared, a municipality; the segments are also in the
// built-in table, which answers 1895750 as 浙江省绍兴市.
std::string SmallPhoneDat()
{
    // AddRecord returns the index that AddEntry links a seven-digit prefix to. The expected output
    // ties the third argument to the carrier: 2 prints 中国联通, 3 prints 中国电信 and 9 prints none. The
    // Beijing record's equal province and city print once as 北京.
    PhoneDatFile file;
    const uint32_t shaoxing = file.AddRecord("浙江|绍兴|312000|0575");
    const uint32_t beijing = file.AddRecord("北京|北京|100000|010");
    file.AddEntry(1300001, beijing, 2);
    file.AddEntry(1895750, shaoxing, 3);
    file.AddEntry(1895751, shaoxing, 9);
    return file.Bytes();
}

// Both helpers write a file into the fixture's directory and return its path shell-quoted, ready
// to splice into a Run command line.
class TableOptions : public LookupProgram {
protected:
    std::string PhoneDat() { return ShellQuoted(WriteTable(SmallPhoneDat(), "phone.dat")); }
    std::string Text(const std::string& lines, const std::string& name = "table.txt")
    {
        return ShellQuoted(WriteTable(lines, name));
    }
};

// Lines from every table print as one list: 010, then 0101 from the second text table, then the
// phone.dat keys. The key 1895750, found in two tables, prints both lines.
TEST_F(TableOptions, PrintTableWritesTheTableAsLoadedInListOrder)
{
    const std::string text = Text("1895750,绍兴\n010,北京\n");
    const std::string more = Text("0101,甲\n", "more.txt");
    const struct {
        std::string arguments;
        std::string out;
    } cases[] = {
        {"--table " + PhoneDat(),
         "1300001,北京 中国联通\n1895750,浙江绍兴 中国电信\n1895751,浙江绍兴\n"},
        // A key in two tables keeps both lines.
        {"--table " + text + " --add-table " + PhoneDat() + " --add-table " + more,
         "010,北京\n0101,甲\n1300001,北京 中国联通\n1895750,绍兴\n1895750,浙江绍兴 中国电信\n"
         "1895751,浙江绍兴\n"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Run("--print-table " + c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments;
        EXPECT_EQ(result.out, c.out) << c.arguments;
        EXPECT_EQ(result.err, "") << c.arguments;
    }
}

// What --print-table writes reads back as the same table.
TEST_F(TableOptions, PrintedTableReadsBackAsTheSameTable)
{
    // The printed text goes back in as a text table, so it must be in a form --table accepts and
    // must print again byte for byte.
    const CommandResult printed = Run("--print-table --table " + PhoneDat());
    const std::string copy = Text(printed.out, "copy.txt");
    EXPECT_EQ(Run("--print-table --table " + copy).out, printed.out);
}

// Each number gets one line from the added phone.dat and a second from the built-in table. For
// 13000012345 the two disagree, 北京 against 江苏省常州市, and both are printed.
TEST_F(TableOptions, AddedPhoneDatAnswersBesideTheBuiltInTable)
{
    const CommandResult result = Run("--add-table " + PhoneDat() + " 18957501234 13000012345");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "\n您所查的号码是：18957501234\n\n浙江绍兴 中国电信\n浙江省绍兴市 中国电信\n"
              "\n您所查的号码是：13000012345\n\n北京 中国联通\n江苏省常州市 中国联通\n");
}

// A table that cannot be read stops the run before any lookup, whether it
// is the --table or an added one.
TEST_F(TableOptions, ABrokenPhoneDatIsRefusedAndNothingIsLookedUp)
{
    // Three 9-byte index entries make 27 bytes; dropping the file's last byte leaves 26, which the
    // expected message reports as not a whole number of entries.
    std::string cut = SmallPhoneDat();
    cut.pop_back();
    const std::string broken = WriteTable(cut, "broken.dat");
    const std::string message = "kelvarin-lookup: cannot read table " + broken +
                                ": phone.dat index (byte 59): its 26 bytes are not a whole "
                                "number of 9-byte entries\n";
    const std::string huge = WriteTable(SmallPhoneDat(), "huge.dat");
    // 2^32 + 1 bytes is one byte over 4 GiB, enough to meet the size refusal without writing real
    // content.
    std::filesystem::resize_file(huge, (std::uintmax_t{1} << 32) + 1);
    const struct {
        std::string arguments;
        std::string err;
    } cases[] = {
        {"--table " + ShellQuoted(broken) + " 18957501234", message},
        {"--add-table " + PhoneDat() + " --add-table " + ShellQuoted(broken) + " 18957501234",
         message},
        {"--print-table --add-table " + ShellQuoted(broken), message},
        {"--batch --table " + ShellQuoted(broken) + " /dev/null", message},
        {"--table " + ShellQuoted(huge) + " 18957501234",
         "kelvarin-lookup: cannot read table " + huge + ": phone.dat file larger than 4 GiB\n"},
    };
    // Every case must end with status 2, nothing on standard output and exactly the one message,
    // even --batch on an empty /dev/null, so the table is read before any lookup or batch reading.
    for (const auto& c : cases) {
        const CommandResult result = Run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err, c.err) << c.arguments;
    }
}

// Options that only matter for lookups, or an encoding that would not match what --table reads,
// are refused together with --print-table rather than ignored.
TEST_F(TableOptions, PrintTableRefusesWhatItWouldIgnore)
{
    const struct {
        std::string arguments;
        std::string err;
    } cases[] = {
        {"--print-table 18957501234",
         "--print-table looks nothing up: give it no number and no --batch"},
        {"--print-table --batch",
         "--print-table looks nothing up: give it no number and no --batch"},
        {"--print-table --caption",
         "--print-table looks nothing up: --caption, --lenient and --no-auto-adjust do not apply"},
        {"--lenient --print-table",
         "--print-table looks nothing up: --caption, --lenient and --no-auto-adjust do not apply"},
        {"--print-table --no-auto-adjust",
         "--print-table looks nothing up: --caption, --lenient and --no-auto-adjust do not apply"},
        {"--print-table --encoding gbk",
         "--print-table writes UTF-8, which --table and --add-table read"},
        {"--add-table", "--add-table needs a value"},
    };
    // Each refusal is status 2, an empty standard output, and the message prefixed with the
    // program name on one line of standard error.
    for (const auto& c : cases) {
        const CommandResult result = Run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err, "kelvarin-lookup: " + c.err + "\n") << c.arguments;
    }
}

}  // namespace
