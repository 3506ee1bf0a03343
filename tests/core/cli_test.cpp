/*
 * Runs the kelvarin-lookup program through a shell against tables written into the fixture's
 * directory, and checks exit status, standard output and standard error byte for byte. The cases
 * cover the answer block and caption, GBK output with CRLF line ends, the meaning of exit statuses
 * 0, 1 and 2, equals-sign and "--" spellings, failed writes, table files that cannot be used,
 * running out of memory, a million-line table, and number forms that are refused.
 */
#include "lookup_program_fixture.h"
#include "shell_command.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using kelvarin::testing::CommandResult;

// Table lines in key,text form; one key holds '****', one a dash, one an extra comma field, and
// the first line appears twice.
const std::string kFiveLines =
    "01058800000,北京师范大学\n0202220****,广州市经济技术开发区\n"
    "057487136814,宁波市吴家塘路88号,宁波甬兴食品实业有限公司\n0830-3152069,四川省泸州市\n"
    "01058800000,北京师范大学\n";
// The program writes this line to standard error, with status 2, for any number it cannot accept.
const std::string kInputError = "请正确输入您要查找号码，区号加电话号码（如：010543216789）\n";

// 01058800001 is not itself a key in kFiveLines, yet it is answered with status 0; --caption adds
// the precision line at the end of the block.
TEST_F(LookupProgram, PrintsTheLogBlockAndCaption)
{
    const CommandResult result =
        Run("--caption --table '" + WriteTable(kFiveLines) + "' 01058800001");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "\n您所查的号码是：01058800001\n\n北京师范大学\n北京师范大学\n当前搜索精度：高\n");
    EXPECT_EQ(result.err, "");
}

// With --no-auto-adjust, 08303152069 finds no line, giving status 1, and the not-found block is
// written as GBK bytes with CRLF line ends.
TEST_F(LookupProgram, GbkOutputIsWhatSaveWrites)
{
    const CommandResult result =
        Run("--encoding gbk --no-auto-adjust --table '" + WriteTable(kFiveLines) + "' 08303152069");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "\r\n\xC4\xFA\xCB\xF9\xB2\xE9\xB5\xC4\xBA\xC5\xC2\xEB\xCA\xC7\xA3\xBA"
              "08303152069\r\n\r\n\xC3\xBB\xD3\xD0\xD5\xD2\xB5\xBD"
              "08303152069"
              "\xB5\xC4\xBC\xC7\xC2\xBC\xA1\xA3\r\n");
}

// Status is 0 when every number is found, 1 when some number is not found, and 2 on a refused
// number, option or table, even when another number in the same run is found.
TEST_F(LookupProgram, ExitStatusAndMessages)
{
    const std::string table = WriteTable(kFiveLines);
    // The path is never written, so reading it fails with the system's no-such-file message.
    const std::string missing = (directory_ / "missing.txt").string();
    const struct {
        std::string arguments;
        int status;
        std::string err;
    } cases[] = {
        {"--table '" + table + "' 01058800001 02022201234", 0, ""},
        {"--table '" + table + "' 01058800001 08303152069", 1, ""},
        {"--table '" + table + "' 0105880000 08303152069", 2, kInputError},
        {"--table '" + table + "' '+8610588000' 01058800001", 2, kInputError},
        {"--table '" + missing + "' 01058800001", 2,
         "kelvarin-lookup: cannot read table " + missing + ": No such file or directory\n"},
        {"--encoding latin1 01058800001", 2,
         "kelvarin-lookup: unknown encoding 'latin1' (use utf-8 or gbk)\n"},
        {"", 2, "kelvarin-lookup: no number given (see --help)\n"},
        {"--table='" + table + "' -- 01058800001", 0, ""},
        // Refused with one line of its own, none from getopt.
        {"-x 01058800001", 2, "kelvarin-lookup: unknown option -x\n"},
        {"--caption=yes 01058800001", 2, "kelvarin-lookup: --caption takes no value\n"},
        {"--tab '" + table + "' 01058800001", 2, "kelvarin-lookup: unknown option --tab\n"},
        {"--table '" + table + "' --table='" + missing + "' 01058800001", 2,
         "kelvarin-lookup: --table may be given once; use --add-table for more tables\n"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.err, c.err) << c.arguments;
    }
}

// The spaced output must not be empty, so the two runs cannot agree by both failing; the joined
// run must also write nothing to standard error.
TEST_F(LookupProgram, ValuesAfterEqualsSignsAndNumbersAfterTwoHyphensRunAsTheSpacedForms)
{
    const std::string table = WriteTable(kFiveLines);
    const std::string numbers = WriteTable("01058800001\n08303152069\n", "numbers.txt");
    const struct {
        std::string joined;
        std::string apart;
    } cases[] = {
        {"--table='" + table + "' --caption -- 01058800001 02022201234",
         "--table '" + table + "' --caption 01058800001 02022201234"},
        {"--encoding=gbk --table='" + table + "' 08303152069",
         "--encoding gbk --table '" + table + "' 08303152069"},
        {"--table='" + table + "' --batch='" + numbers + "' --format=jsonl --jobs=2",
         "--table '" + table + "' --batch '" + numbers + "' --format jsonl --jobs 2"},
    };
    for (const auto& c : cases) {
        const CommandResult joined = Run(c.joined);
        const CommandResult apart = Run(c.apart);
        EXPECT_NE(apart.out, "") << c.apart;
        EXPECT_EQ(joined.out, apart.out) << c.joined;
        EXPECT_EQ(joined.status, apart.status) << c.joined;
        EXPECT_EQ(joined.err, "") << c.joined;
    }
}

// A full disk must not pass for a lookup that was written.
TEST_F(LookupProgram, OutputThatCannotBeWrittenIsAnErrorNotSuccess)
{
    const std::string numbers = WriteTable("01058800001\n", "numbers.txt");
    const std::string argumentLists[] = {"01058800001", "--encoding gbk 01058800001", "--help",
                                         "--batch '" + numbers + "'"};
    for (const std::string& arguments : argumentLists) {
        // /dev/full accepts output and fails every write with no space left, so each form, --help
        // included, must report the failed write and exit 2 instead of 0.
        const CommandResult result = Run(arguments + " >/dev/full");
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_EQ(result.err,
                  "kelvarin-lookup: cannot write the results: No space left on device\n")
            << arguments;
    }
}

TEST_F(LookupProgram, RefusesATableLineCodePage936CannotEncode)
{
    // The second line's text is a four-byte UTF-8 character outside code page 936; "01058800001,"
    // is 12 bytes, so the error points at column 13.
    const std::string table = WriteTable("01058800000,北京\n01058800001,\xF0\x9F\x93\x9E\n");
    const CommandResult result = Run("--table '" + table + "' 01058800001");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kelvarin-lookup: " + table +
                              ":2:13: holds a character that code page 936 cannot encode\n");
}

TEST_F(LookupProgram, BuiltInTableAnswersWithoutATableFile)
{
    // No --table is given, so the answer comes from the built-in table.
    const CommandResult result = Run("--caption 01058800001");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("北京师范大学\n北京师范大学\n当前搜索精度：高\n"), std::string::npos);
}

TEST_F(LookupProgram, RefusesATableFileItCannotUseNamingIt)
{
    // Each file is refused for its own reason, and the message names it, adding line:column when
    // the fault lies in its content; each binary sample fails on its first byte, at 1:1.
    const std::string folder = directory_.string();
    const std::string empty = WriteTable("", "empty.txt");
    const std::string blank = WriteTable("\r\n\n\r\n", "blank.txt");
    // The length is passed because the bytes include NULs, which would end a plain C string early.
    const std::string executable =
        WriteTable(std::string("\x7F\x45LF\x02\x01\x01\0\0\0", 10), "program.bin");
    const std::string picture = WriteTable("\x89PNG\r\n\x1A\n", "picture.png");
    const std::string utf16 = WriteTable(std::string("\xFF\xFE\x30\0\x31\0", 6), "utf16.txt");
    const struct {
        std::string table;
        std::string err;
    } cases[] = {
        {folder, "cannot read table " + folder + ": Is a directory"},
        {empty, "table " + empty + " holds no entries"},
        {blank, "table " + blank + " holds no entries"},
        {executable, executable + ":1:1: holds a control character"},
        {picture, picture + ":1:1: not valid UTF-8"},
        {utf16, utf16 + ":1:1: is UTF-16 text, not UTF-8"},
        // Endless, without a line break: refused at once, not read until memory runs out.
        {"/dev/zero", "/dev/zero:1: line longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Run("--table '" + c.table + "' 01058800001");
        EXPECT_EQ(result.status, 2) << c.table;
        EXPECT_EQ(result.out, "") << c.table;
        EXPECT_EQ(result.err, "kelvarin-lookup: " + c.err + "\n") << c.table;
    }
}

TEST_F(LookupProgram, TableWithByteOrderMarkAndCrLfAnswersAsAPlainOne)
{
    // Every line end becomes CRLF and a UTF-8 byte order mark is put in front; each number must
    // then print exactly what the plain table prints.
    std::string crLf;
    for (const char c : kFiveLines)
        crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string marked = WriteTable("\xEF\xBB\xBF" + crLf, "marked.txt");
    const std::string plain = WriteTable(kFiveLines, "plain.txt");
    for (const std::string number : {"01058800001", "05748713681", "02022201234"}) {
        const CommandResult result = Run("--caption --table '" + marked + "' " + number);
        EXPECT_EQ(result.status, 0) << number;
        EXPECT_EQ(result.out, Run("--caption --table '" + plain + "' " + number).out) << number;
        EXPECT_EQ(result.err, "") << number;
    }
}

// Under a memory limit an endless table ends in a message that names the
// file and the cause. Address sanitizer needs more address space than any
// such limit leaves.
TEST_F(LookupProgram, RunningOutOfMemoryReadingATableSaysSo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a memory limit cannot hold under address sanitizer";
#endif
    // ulimit -v caps the shell and the program at 100000 KiB of virtual memory, and yes repeats
    // one valid line without end, so reading /dev/stdin grows until allocation fails.
    const CommandResult result = kelvarin::testing::RunShellCommand(
        "ulimit -v 100000; yes 01058800000,北京 | " +
            kelvarin::testing::ShellQuoted(KELVARIN_LOOKUP_PROGRAM) +
            " --table /dev/stdin 01058800001",
        directory_);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kelvarin-lookup: cannot read table /dev/stdin: not enough memory\n");
}

// The whole file is read, checked and sorted before the first lookup.
TEST_F(LookupProgram, MillionLineTableFindsItsFirstAndLastLines)
{
    // NumberedTableText is expected to map the first key to 地点0 and the last to 地点999999, so both
    // ends of the sorted table must be reachable.
    constexpr int kLines = 1000000;
    const CommandResult result =
        Run("--table '" + WriteTable(kelvarin::testing::NumberedTableText(kLines)) +
            "' 00000000000 00009999990");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "\n您所查的号码是：00000000000\n\n地点0\n"
              "\n您所查的号码是：00009999990\n\n地点" +
                  std::to_string(kLines - 1) + "\n");
    EXPECT_EQ(result.err, "");
}

// The desktop program takes digits only; normalising a number is not this
// program's job, so every other form meets the same input message.
TEST_F(LookupProgram, RefusesNumbersWithCountryCodeSpacesDashesOrOtherDigits)
{
    const std::string table = WriteTable(kFiveLines);
    const std::string found = "\n您所查的号码是：01058800001\n\n北京师范大学\n北京师范大学\n";
    // Each refused form is given ahead of a valid number, and standard output must still hold that
    // number's answer, so one bad argument does not stop the rest; full-width and Arabic-Indic
    // digits are refused too.
    for (const std::string number :
         {"+8601058800001", "+86 10 5880 0001", "008601058800001", "010 58800001", "010-58800001",
          "010-5880-0001", " 01058800001", "01058800001\n", "０１０５８８０００００",
          "٠١٠٥٨٨٠٠٠٠١"}) {
        // The number is single-quoted so the shell keeps its spaces and its trailing newline
        // within one argument.
        const CommandResult result = Run("--table '" + table + "' '" + number + "' 01058800001");
        EXPECT_EQ(result.status, 2) << number;
        EXPECT_EQ(result.out, found) << number;
        EXPECT_EQ(result.err, kInputError) << number;
    }
}

}  // namespace
