// kelvarin-lookup --lenient: numbers as people write them, on the command
// line and in --batch.
#include "lookup_program_fixture.h"
#include "shell_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using kelvarin::testing::CommandResult;
using kelvarin::testing::ShellQuoted;

// Each test starts from LookupProgram's setup and a table written by WriteFixedAndMobileTable,
// whose path table_ keeps. Run and Batch look numbers up in that table.
class LenientLookup : public LookupProgram {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so what it prepares is there before the table is written.
        LookupProgram::SetUp();
        table_ = WriteFixedAndMobileTable();
    }

    // kelvarin-lookup on the test table with `arguments` (already quoted).
    CommandResult Run(const std::string& arguments) const
    {
        // The base class is named because this Run hides LookupProgram::Run. An unqualified call
        // here would call this Run again, without end.
        return LookupProgram::Run("--table " + ShellQuoted(table_) + " " + arguments);
    }

    CommandResult Batch(const std::string& input, const std::string& arguments = "") const
    {
        // `input` goes to numbers.txt, and its quoted path follows --batch --lenient. `arguments`
        // come after it, e.g. "--format csv".
        return Run("--batch --lenient " + ShellQuoted(WriteTable(input, "numbers.txt")) + " " +
                   arguments);
    }

    // The path of the test table, set in SetUp before any test body runs.
    std::string table_;
};

// Each written form prints exactly the block of the number it reads as.
TEST_F(LenientLookup, PrintsTheStrictBlockOfTheNumberLookedUp)
{
    const struct {
        const char* written;
        const char* number;
    } forms[] = {{"+86 10 5880 0001", "01058800001"},
                 {"0086 138 0013 8000", "13800138000"},
                 {"tel:+86-755-1234-5678", "075512345678"},
                 {"013800138000", "13800138000"}};
    // For each form, the lenient run must print byte for byte what the strict run prints for the
    // number it reads as. So "+86 10 5880 0001" prints what "01058800001" prints, and that number
    // appears in the output.
    for (const auto& form : forms) {
        const CommandResult lenient = Run("--lenient --caption " + ShellQuoted(form.written));
        const CommandResult strict = Run(std::string("--caption ") + form.number);
        EXPECT_EQ(lenient.out, strict.out) << form.written;
        EXPECT_EQ(lenient.status, 0) << form.written;
        EXPECT_NE(lenient.out.find(form.number), std::string::npos) << form.written;
    }
}

TEST_F(LenientLookup, RefusesAForeignNumberSayingWhyAndGoesOn)
{
    // The first number is refused, with its reason on standard error. The second is still looked
    // up and printed, and the status 2 tells that one failed.
    const CommandResult result = Run("--lenient '+1 650 253 0000' '(0755) 1234-5678'");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "kelvarin-lookup: +1 650 253 0000: a number of another country (+1)\n");
    EXPECT_EQ(result.out, "\n您所查的号码是：075512345678\n\n广东省深圳市\n");
}

TEST_F(LenientLookup, WithoutLenientAWrittenFormIsRefusedAsBefore)
{
    // With no --lenient, the spaced form gets the program's usual message on standard error and
    // nothing on standard output.
    const CommandResult result = Run("'+86 10 5880 0001'");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("请正确输入您要查找号码"), std::string::npos);
}

// Six lines: two written forms, the second with a tab and CR around it, a blank line, a word,
// eleven zeros and a +852 number.
const std::string kWrittenInput =
    "+86 10 5880 0001\n\n  (0755) 1234-5678\t\r\nhello\n00000000000\n+852 2123 4567\n";

TEST_F(LenientLookup, BatchRowsCarryTheNumberLookedUp)
{
    const CommandResult result = Batch(kWrittenInput);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              "+86 10 5880 0001\t10\t北京师范大学\t01058800001\n"
              "+86 10 5880 0001\t10\t北京师范大学\t01058800001\n"
              "(0755) 1234-5678\t6\t广东省深圳市\t075512345678\n"
              "hello\tinvalid\t\t\n"
              "00000000000\t\t\t00000000000\n"
              "+852 2123 4567\tinvalid\t\t\n");
    EXPECT_EQ(result.err,
              "kelvarin-lookup: line 4: hello: not a telephone number\n"
              "kelvarin-lookup: line 6: +852 2123 4567: a number of another country (+852)\n");
}

TEST_F(LenientLookup, BatchCsvEndsWithTheNumberLookedUp)
{
    const CommandResult result = Batch("+86 10 5880 0001\nhello\n", "--format csv");
    // The CSV starts with a UTF-8 byte order mark and ends rows with CR LF. The two entries of the
    // first number share one row, joined by "；". A refused line has valid false and an empty
    // looked_up.
    EXPECT_EQ(result.out,
              "\xEF\xBB\xBFnumber,valid,level,entries,location,province,city,carrier,area_code,"
              "postcode,looked_up\r\n"
              "+86 10 5880 0001,true,10,2,北京师范大学；北京师范大学,,,,,,01058800001\r\n"
              "hello,false,,0,,,,,,,\r\n");
}

TEST_F(LenientLookup, BatchJsonLinesCarryLookedUp)
{
    const CommandResult result = Batch(kWrittenInput, "--format jsonl");
    // Each expected row is the head plus a looked_up member, passed through JsonRowWithoutFields.
    // A refused line carries null.
    const auto row = [](const std::string& head, const std::string& lookedUp) {
        return JsonRowWithoutFields(head, ",\"looked_up\":" + lookedUp);
    };
    EXPECT_EQ(result.out,
              row("{\"number\":\"+86 10 5880 0001\",\"level\":10,\"entries\":2,"
                  "\"location\":\"北京师范大学\"",
                  "\"01058800001\"") +
                  row("{\"number\":\"+86 10 5880 0001\",\"level\":10,\"entries\":2,"
                      "\"location\":\"北京师范大学\"",
                      "\"01058800001\"") +
                  row("{\"number\":\"(0755) 1234-5678\",\"level\":6,\"entries\":1,"
                      "\"location\":\"广东省深圳市\"",
                      "\"075512345678\"") +
                  row("{\"number\":\"hello\",\"level\":\"invalid\",\"entries\":0,\"location\":null",
                      "null") +
                  row("{\"number\":\"00000000000\",\"level\":null,\"entries\":0,\"location\":null",
                      "\"00000000000\"") +
                  row("{\"number\":\"+852 2123 4567\",\"level\":\"invalid\",\"entries\":0,"
                      "\"location\":null",
                      "null"));
}

// libphonenumber and the libraries it brings double the program's start: it
// is loaded from a module only once a number needs the parser.
TEST_F(LenientLookup, StartsWithoutLibphonenumber)
{
    // What ldd shows: the dynamic loader lists the libraries and stops.
    const CommandResult loaded = kelvarin::testing::RunShellCommand(
        "LD_TRACE_LOADED_OBJECTS=1 " + ShellQuoted(KELVARIN_LOOKUP_PROGRAM), directory_);
    // With that variable set, the loader lists the libraries and runs nothing. Finding libc shows
    // the list came out, so the missing libphonenumber means something.
    EXPECT_NE(loaded.out.find("libc.so"), std::string::npos) << loaded.out;
    EXPECT_EQ(loaded.out.find("libphonenumber"), std::string::npos) << loaded.out;
}

// A program copied away from its module still reads what needs no parser,
// and says what is missing, with an error status, for what does.
TEST_F(LenientLookup, WithoutItsParserModuleSaysWhatIsMissing)
{
    // The copy sits alone in a new bin directory under directory_, with only the program file
    // there.
    const auto copy = directory_ / "bin" / "kelvarin-lookup";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(KELVARIN_LOOKUP_PROGRAM, copy);
    const auto runCopy = [&](const std::string& arguments) {
        return kelvarin::testing::RunShellCommand(
            ShellQuoted(copy.string()) + " --table " + ShellQuoted(table_) + " " + arguments,
            directory_);
    };

    // A +86 form is read without the parser, so the copy still answers it, with status 0.
    const CommandResult plain = runCopy("--lenient '+86 10 5880 0001'");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("北京师范大学"), std::string::npos);

    const std::string numbers = WriteTable("13800138000\n+1 650 253 0000\n", "numbers.txt");
    // A foreign number on the command line and a batch holding one both need the parser. Each must
    // fail with status 2, naming the module file that is missing.
    for (const std::string& arguments : {std::string("--lenient '+1 650 253 0000'"),
                                         "--batch --lenient " + ShellQuoted(numbers)}) {
        const CommandResult parsed = runCopy(arguments);
        EXPECT_EQ(parsed.status, 2) << arguments;
        EXPECT_NE(parsed.err.find("cannot read written numbers"), std::string::npos) << parsed.err;
        EXPECT_NE(parsed.err.find("kelvarin-phone-parser.so"), std::string::npos) << parsed.err;
    }
}

}  // namespace
