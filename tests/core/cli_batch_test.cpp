// kelvarin-lookup --batch, run as a user runs it.
#include "lookup_program_fixture.h"
#include "phone_dat_file.h"
#include "shell_command.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using kelvarin::testing::CommandResult;
using kelvarin::testing::ReadFileBytes;
using kelvarin::testing::ShellQuoted;

// Each test gets a new temporary directory holding table.txt, and the directory is removed with
// everything in it afterwards; files that tests write go there too.
class BatchLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = kelvarin::testing::NewTempDirectory("kelvarin-batch-");
        table_ = Write("table.txt", kTable);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string Write(const std::string& name, const std::string& contents) const
    {
        const auto path = directory_ / name;
        // Binary mode keeps CR LF and every other byte exactly as given; an existing file of the
        // same name is replaced.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    // Runs `shellCommand` with kelvarin-lookup as $LOOKUP, the test table as
    // $TABLE and the test's directory as $DIR, capturing output and errors.
    CommandResult Shell(const std::string& shellCommand) const
    {
        return kelvarin::testing::RunShellCommand(
            "export LOOKUP=" + ShellQuoted(KELVARIN_LOOKUP_PROGRAM) +
                " TABLE=" + ShellQuoted(table_) + " DIR=" + ShellQuoted(directory_.string()) +
                "; " + shellCommand,
            directory_);
    }

    // Looks up the numbers of `input`, given as a file, with `arguments`.
    CommandResult Batch(const std::string& input, const std::string& arguments = "") const
    {
        // Every call rewrites numbers.txt, so a test that runs Batch twice sees only its latest
        // input.
        return Shell("\"$LOOKUP\" --table \"$TABLE\" --batch " +
                     ShellQuoted(Write("numbers.txt", input)) + " " + arguments);
    }

    // Two rows share 01058800000, so a number matching it gives two rows, or entries 2. The third
    // row's location holds a comma and the last one a quote and a backslash, to test each format's
    // quoting. 0830-3152069 keeps its dash, and 08303152069 finds nothing.
    static constexpr const char* kTable =
        "01058800000,北京师范大学\n0202220****,广州市经济技术开发区\n"
        "057487136814,宁波市吴家塘路88号,宁波甬兴食品实业有限公司\n0830-3152069,四川省泸州市\n"
        "01058800000,北京师范大学\n07722684855,柳州市\"乗\"\\工学院\n";

    std::filesystem::path directory_;
    std::string table_;
};

// The heads passed here stop before the closing brace, and JsonRowWithoutFields supplies the rest
// of the line.
std::string JsonRow(const std::string& head)
{
    return JsonRowWithoutFields(head);
}

// Blank lines, spaces and tabs around numbers, CR LF and no final newline.
const std::string kMixedInput =
    "01058800001\r\n\r\n  \t\n\t057487136814  \n08303152069\nabc\"\\\t9\n0202220123\n02022201234";

TEST_F(BatchLookup, TsvRowsHaveNumberLevelAndLocation)
{
    // Blank and whitespace-only lines give no row, and spaces and tabs around a number are
    // trimmed. A tab left inside a line is written as '?' so it cannot split the row. Status 2
    // comes from the invalid rows.
    const CommandResult result = Batch(kMixedInput);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              "01058800001\t10\t北京师范大学\n"
              "01058800001\t10\t北京师范大学\n"
              "057487136814\t12\t宁波市吴家塘路88号,宁波甬兴食品实业有限公司\n"
              "08303152069\t\t\n"
              "abc\"\\?9\tinvalid\t\n"
              "0202220123\tinvalid\t\n"
              "02022201234\t7\t广州市经济技术开发区\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(BatchLookup, JsonLinesRowsAreEscapedWithNullsForNothingFound)
{
    // JSON lines give one row per entry, each with the entries count. Level and location are null
    // when nothing is found, and invalid rows carry the string "invalid". The appended 07722684855
    // checks that quote and backslash are escaped.
    const CommandResult result = Batch(kMixedInput + "\n07722684855\n", "--format jsonl");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(
        result.out,
        JsonRow("{\"number\":\"01058800001\",\"level\":10,\"entries\":2,\"location\":"
                "\"北京师范大学\"") +
            JsonRow("{\"number\":\"01058800001\",\"level\":10,\"entries\":2,"
                    "\"location\":\"北京师范大学\"") +
            JsonRow("{\"number\":\"057487136814\",\"level\":12,\"entries\":1,"
                    "\"location\":\"宁波市吴家塘路88号,宁波甬兴食品实业有限公司\"") +
            JsonRow("{\"number\":\"08303152069\",\"level\":null,\"entries\":0,\"location\":null") +
            JsonRow("{\"number\":\"abc\\\"\\\\\\t9\",\"level\":\"invalid\",\"entries\":0,"
                    "\"location\":null") +
            JsonRow("{\"number\":\"0202220123\",\"level\":\"invalid\",\"entries\":0,\"location\":"
                    "null") +
            JsonRow("{\"number\":\"02022201234\",\"level\":7,\"entries\":1,"
                    "\"location\":\"广州市经济技术开发区\"") +
            JsonRow("{\"number\":\"07722684855\",\"level\":11,\"entries\":1,"
                    "\"location\":\"柳州市\\\"乗\\\"\\\\工学院\""));
}

// Spaces inside a number, a country code or dashes are not trimmed away:
// such a row is invalid, as the desktop program would refuse the number.
TEST_F(BatchLookup, RowsWithCountryCodeSpacesDashesOrOtherDigitsAreInvalid)
{
    // The input opens with a UTF-8 byte order mark, which is dropped, so the first line still
    // reads as 01058800001.
    const CommandResult result = Batch(
        "\xEF\xBB\xBF"
        "01058800001\r\n+8601058800001\r\n010 58800001\r\n010-58800001\r\n"
        "０１０５８８０００００\r\n٠١٠٥٨٨٠٠٠٠١\r\n02022201234\r\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              "01058800001\t10\t北京师范大学\n"
              "01058800001\t10\t北京师范大学\n"
              "+8601058800001\tinvalid\t\n"
              "010 58800001\tinvalid\t\n"
              "010-58800001\tinvalid\t\n"
              "０１０５８８０００００\tinvalid\t\n"
              "٠١٠٥٨٨٠٠٠٠١\tinvalid\t\n"
              "02022201234\t7\t广州市经济技术开发区\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(BatchLookup, ExitStatusIsTheWorstOfItsNumbers)
{
    // Status is 0 when every number is found, 1 when a valid number finds nothing, and 2 when any
    // line is invalid, whatever the order; input with no numbers gives 0.
    const struct {
        std::string input;
        int status;
    } cases[] = {
        {"01058800001\n02022201234\n", 0},
        {"01058800001\n08303152069\n", 1},
        {"0105880000\n01058800001\n", 2},
        {"08303152069\n0105880000\n", 2},
        {"\n \n", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Batch(c.input).status, c.status) << c.input;
}

// Only 1 MiB of a line is kept, and a line longer than that cannot be a
// number, whatever its first MiB holds: it gets an invalid row, never none.
TEST_F(BatchLookup, ALineLongerThanOneMebibyteIsInvalidWhateverItBeginsWith)
{
    // In the first case 1 MiB of spaces passes the limit before the number, so the row shows an
    // empty number. The second keeps the number but its tabs make the line too long. The third is
    // 1,048,565 spaces plus 11 digits, exactly 1,048,576 bytes, and is read as usual.
    constexpr std::size_t kMebibyte = 1 << 20;
    const std::string found = "01058800001\t10\t北京师范大学\n01058800001\t10\t北京师范大学\n";
    const struct {
        std::string input;
        std::string out;
        int status;
    } cases[] = {
        {std::string(kMebibyte, ' ') + "08303152069\n01058800001\n", "\tinvalid\t\n" + found, 2},
        {"01058800001" + std::string(kMebibyte, '\t') + "\n", "01058800001\tinvalid\t\n", 2},
        {std::string(kMebibyte - 11, ' ') + "01058800001\n", found, 0},  // 1 MiB exactly
    };
    for (const auto& c : cases) {
        const CommandResult result = Batch(c.input);
        EXPECT_EQ(result.status, c.status) << c.input.size();
        EXPECT_EQ(result.out, c.out) << c.input.size();
    }
}

// List order puts "0917691" before "091769XX", while the index sorts the
// shorter key "091769" first: the rows still come in table order.
TEST_F(BatchLookup, RowsOfOneNumberComeInTableOrderWhateverOrderTheKeysSortIn)
{
    const std::string table =
        Write("order.txt", "091769xx,甲\n0917691,乙\n091769XX,丙\n0917690,丁\n");
    Write("numbers.txt", "09176999999\n09176900000\n");
    // 09176999999 gets all four entries at level 6, while 09176900000 matches 0917690 at level 7
    // and gets 丁 alone.
    const CommandResult result =
        Shell("\"$LOOKUP\" --table " + ShellQuoted(table) + " --batch \"$DIR/numbers.txt\"");
    EXPECT_EQ(result.out,
              "09176999999\t6\t丁\n09176999999\t6\t乙\n09176999999\t6\t丙\n09176999999\t6\t甲\n"
              "09176900000\t7\t丁\n");
    EXPECT_EQ(result.status, 0);
}

// Past some tens of kilobytes of distinct places the index keeps no shown
// texts: each row end is then made from its entry, and the entries that
// share a location share it.
TEST_F(BatchLookup, RowsFromATableOfMorePlacesThanTheIndexShows)
{
    // Keys 01058800000 to 01058800999 each get a distinct place of 4 digits and 40 three-byte
    // characters, 124 bytes each or about 124 KB in all. Then 0201234 comes twice with one
    // location.
    std::string table;
    const auto place = [](int i) {
        // Adding 10000 and dropping the first digit pads i to four digits: i = 7 gives "0007".
        std::string text = std::to_string(10000 + i).substr(1);
        for (int repeat = 0; repeat < 40; ++repeat)
            text += "甲";
        return text;
    };
    for (int i = 0; i < 1000; ++i)
        table += "0105880" + std::to_string(10000 + i).substr(1) + "," + place(i) + "\n";
    table += "0201234,乙地\n0201234,乙地\n";
    Write("many.txt", table);
    Write("numbers.txt", "01058800007\n02012345678\n01058800999\n01058800007\n");
    const std::string expected = "01058800007\t11\t" + place(7) +
                                 "\n02012345678\t7\t乙地\n02012345678\t7\t乙地\n01058800999\t11\t" +
                                 place(999) + "\n01058800007\t11\t" + place(7) + "\n";
    // One job and three jobs must give the same rows in the same order.
    for (const std::string jobs : {"1", "3"}) {
        const CommandResult result = Shell(
            "\"$LOOKUP\" --table \"$DIR/many.txt\" --batch \"$DIR/numbers.txt\" --jobs " + jobs);
        EXPECT_EQ(result.out, expected) << jobs;
        EXPECT_EQ(result.status, 0) << jobs;
    }
}

TEST_F(BatchLookup, GbkWritesCodePage936LocationsWithLineFeeds)
{
    const std::string input = "07722684855\n02022201234\n";
    // Only the locations change encoding; numbers, levels, tabs and line feeds stay ASCII.
    const CommandResult tsv = Batch(input, "--encoding gbk");
    EXPECT_EQ(tsv.out,
              "07722684855\t11\t\xC1\xF8\xD6\xDD\xCA\xD0\"\x81\x5C\"\\\xB9\xA4\xD1\xA7\xD4\xBA\n"
              "02022201234\t7\t\xB9\xE3\xD6\xDD\xCA\xD0\xBE\xAD\xBC\xC3\xBC\xBC\xCA\xF5"
              "\xBF\xAA\xB7\xA2\xC7\xF8\n");
    // The second byte of 乗 (81 5C) is not a backslash to escape.
    const CommandResult json = Batch("07722684855\n", "--encoding gbk --format jsonl");
    EXPECT_EQ(json.out,
              JsonRow("{\"number\":\"07722684855\",\"level\":11,\"entries\":1,\"location\":"
                      "\"\xC1\xF8\xD6\xDD\xCA\xD0\\\"\x81\x5C\\\"\\\\\xB9\xA4\xD1\xA7\xD4\xBA\""));
}

TEST_F(BatchLookup, CsvHasOneRowANumberAfterAHeaderAndAByteOrderMark)
{
    // CSV has one row per number: the entries of a duplicated key are joined with a full-width
    // semicolon, and fields holding a comma or quote are quoted with quotes doubled. The inner tab
    // becomes '?', rows end in CR LF, and the field columns stay empty for a text table.
    const CommandResult result = Batch(kMixedInput + "\n07722684855\n", "--format csv");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              "\xEF\xBB\xBFnumber,valid,level,entries,location,province,city,carrier,area_code,"
              "postcode\r\n"
              "01058800001,true,10,2,北京师范大学；北京师范大学,,,,,\r\n"
              "057487136814,true,12,1,\"宁波市吴家塘路88号,宁波甬兴食品实业有限公司\",,,,,\r\n"
              "08303152069,true,,0,,,,,,\r\n"
              "\"abc\"\"\\?9\",false,,0,,,,,,\r\n"
              "0202220123,false,,0,,,,,,\r\n"
              "02022201234,true,7,1,广州市经济技术开发区,,,,,\r\n"
              "07722684855,true,11,1,\"柳州市\"\"乗\"\"\\工学院\",,,,,\r\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(BatchLookup, CsvInCodePage936HasNoByteOrderMark)
{
    // Unlike UTF-8 CSV, no byte order mark leads the header.
    const CommandResult result = Batch("01058800001\n", "--format csv --encoding gbk");
    // 北京师范大学, the full-width semicolon A3 BB, 北京师范大学.
    const std::string school = "\xB1\xB1\xBE\xA9\xCA\xA6\xB7\xB6\xB4\xF3\xD1\xA7";
    EXPECT_EQ(result.out,
              "number,valid,level,entries,location,province,city,carrier,area_code,postcode\r\n"
              "01058800001,true,10,2," +
                  school + "\xA3\xBB" + school + ",,,,,\r\n");
}

TEST_F(BatchLookup, CsvGivesTheFieldsOfTheFirstEntryOfTheBuiltInTable)
{
    // Without --table the built-in table is used, and its entries fill province, city, carrier and
    // area code; the postcode column stays empty.
    const CommandResult result = Shell(
        "printf '13800138000\\n075512345678\\n19912345678\\n' | \"$LOOKUP\" --batch --format csv");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "\xEF\xBB\xBFnumber,valid,level,entries,location,province,city,carrier,area_code,"
              "postcode\r\n"
              "13800138000,true,7,1,北京市 中国移动,北京市,北京市,中国移动,010,\r\n"
              "075512345678,true,6,1,广东省深圳市,广东省,深圳市,,0755,\r\n"
              "19912345678,true,6,1,中国电信,,,中国电信,,\r\n");
}

// A phone.dat table gives its records' fields, the postcode among them, and
// keeps them when added to the built-in table, whose fields stay too.
TEST_F(BatchLookup, PhoneDatRecordsGiveFieldsWithThePostcode)
{
    kelvarin::testing::PhoneDatFile file;
    // The record's fields are separated by '|'; its 755 comes out as area code 0755 and 518000 as
    // the postcode.
    file.AddEntry(1990000, file.AddRecord("广东|深圳|518000|755"), 3);
    const std::string phoneDat = Write("phone.dat", file.Bytes());
    const std::string row =
        "{\"number\":\"19900001234\",\"level\":7,\"entries\":1,"
        "\"location\":\"广东深圳 中国电信\",\"kind\":\"mobile\","
        "\"province\":\"广东\",\"city\":\"深圳\",\"carrier\":\"中国电信\","
        "\"area_code\":\"0755\",\"postcode\":\"518000\"}\n";
    const CommandResult alone =
        Shell("printf '19900001234\\n' | \"$LOOKUP\" --batch --format jsonl --table " +
              ShellQuoted(phoneDat));
    EXPECT_EQ(alone.out, row);
    // With --add-table the phone.dat row keeps its postcode, and the built-in table still answers
    // 13800138000, with a null postcode.
    const CommandResult added = Shell(
        "printf '19900001234\\n13800138000\\n' | \"$LOOKUP\" --batch --format jsonl "
        "--add-table " +
        ShellQuoted(phoneDat));
    EXPECT_EQ(added.out,
              row +
                  "{\"number\":\"13800138000\",\"level\":7,\"entries\":1,"
                  "\"location\":\"北京市 中国移动\",\"kind\":\"mobile\",\"province\":\"北京市\","
                  "\"city\":\"北京市\",\"carrier\":\"中国移动\",\"area_code\":\"010\","
                  "\"postcode\":null}\n");
}

TEST_F(BatchLookup, ReadsStandardInputWithADashOrNoFile)
{
    const std::string expected = "01058800001\t10\t北京师范大学\n01058800001\t10\t北京师范大学\n";
    // The empty string leaves --batch without a file, which must act the same as -.
    for (const char* input : {"-", ""}) {
        const CommandResult result =
            Shell("printf '01058800001\\n' | \"$LOOKUP\" --table \"$TABLE\" --batch " +
                  std::string(input));
        EXPECT_EQ(result.status, 0) << input;
        EXPECT_EQ(result.out, expected) << input;
    }
}

TEST_F(BatchLookup, NoAutoAdjustAndTheBuiltInTableApply)
{
    // Without auto-adjust, 01058899999 matches only up to 010588, level 6, and still gets both
    // entries of the duplicated key.
    EXPECT_EQ(Batch("01058899999\n", "--no-auto-adjust").out,
              "01058899999\t6\t北京师范大学\n01058899999\t6\t北京师范大学\n");
    const CommandResult builtIn =
        Shell("printf '057487136814\\n' | \"$LOOKUP\" --batch --format jsonl");
    EXPECT_EQ(builtIn.status, 0);
    // The built-in table gives fields, here those of an organisation line.
    EXPECT_NE(
        builtIn.out.find("{\"number\":\"057487136814\",\"level\":12,\"entries\":5,"
                         "\"location\":\"宁波市吴家塘路88号,浙江巨鹰集团\",\"kind\":\"fixed\","
                         "\"province\":\"浙江省\",\"city\":\"宁波市\",\"carrier\":null,"
                         "\"area_code\":\"0574\",\"postcode\":null}\n"),
        std::string::npos);
}

TEST_F(BatchLookup, RefusesWhatItCannotRead)
{
    // Every case must exit 2, write nothing to standard output and one line to standard error.
    // Standard input is /dev/null, so a case that reads it ends at once.
    const std::string missing = (directory_ / "missing.txt").string();
    const std::string emptyTable = Write("empty.txt", "");
    const struct {
        std::string arguments;
        std::string err;
    } cases[] = {
        {"--table " + ShellQuoted(emptyTable) + " --batch",
         "kelvarin-lookup: table " + emptyTable + " holds no entries\n"},
        {"--batch " + ShellQuoted(missing),
         "kelvarin-lookup: cannot read " + missing + ": No such file or directory\n"},
        {"--batch " + ShellQuoted(directory_.string()),
         "kelvarin-lookup: cannot read " + directory_.string() + ": Is a directory\n"},
        {"--batch a.txt b.txt",
         "kelvarin-lookup: --batch reads one FILE (or - for standard input), not numbers\n"},
        {"--format jsonl 01058800001", "kelvarin-lookup: --format applies to --batch only\n"},
        {"--batch --format xml", "kelvarin-lookup: unknown format 'xml' (use tsv, jsonl or csv)\n"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Shell("\"$LOOKUP\" " + c.arguments + " </dev/null");
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_EQ(result.err, c.err) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

// `script` gives the command a terminal; the captured output is what that
// terminal received.
TEST_F(BatchLookup, ProgressBarOnlyOnATerminalForAFileWhileTheRowsGoElsewhere)
{
    Write("numbers.txt", "01058800001\n08303152069\n");
    const std::string rows =
        "01058800001\t10\t北京师范大学\n01058800001\t10\t北京师范大学\n"
        "08303152069\t\t\n";
    // The bar appears when the numbers come from a named or redirected file; it does not appear
    // when they come through a pipe or when standard error goes to /dev/null.
    const struct {
        std::string command;
        bool progress;
    } cases[] = {
        {"\"$LOOKUP\" --table \"$TABLE\" --batch \"$DIR/numbers.txt\" >\"$DIR/rows\"", true},
        {"\"$LOOKUP\" --table \"$TABLE\" --batch - <\"$DIR/numbers.txt\" >\"$DIR/rows\"", true},
        {"cat \"$DIR/numbers.txt\" | \"$LOOKUP\" --table \"$TABLE\" --batch >\"$DIR/rows\"", false},
        {"\"$LOOKUP\" --table \"$TABLE\" --batch \"$DIR/numbers.txt\" 2>/dev/null >\"$DIR/rows\"",
         false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(directory_ / "rows");
        // script -qec runs the command on a pseudo-terminal and exits with its status, here 1
        // because 08303152069 finds nothing. What reached the terminal lands in terminal.out,
        // while the rows go to the file.
        const CommandResult terminal =
            Shell("script -qec " + ShellQuoted(c.command) + " /dev/null </dev/null");
        EXPECT_EQ(terminal.status, 1) << c.command;
        EXPECT_EQ(ReadFileBytes(directory_ / "rows"), rows) << c.command;
        EXPECT_EQ(terminal.out.find("numbers/s, -:-- left") != std::string::npos, c.progress)
            << c.command;
        EXPECT_EQ(terminal.out.find("2 numbers in ") != std::string::npos, c.progress) << c.command;
    }
    // With the rows on the terminal too, the bar would tangle with them.
    const CommandResult shared = Shell(
        "script -qec '\"$LOOKUP\" --table \"$TABLE\" --batch \"$DIR/numbers.txt\"' /dev/null "
        "</dev/null");
    EXPECT_NE(shared.out.find("08303152069\t\t"), std::string::npos);
    EXPECT_EQ(shared.out.find("numbers/s"), std::string::npos);
}

}  // namespace
