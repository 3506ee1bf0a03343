// kelvarin-lookup --batch --jobs N: the same bytes, in the same order, as
// one job writes, whatever the number of jobs and wherever the chunks of the
// input begin and end.
#include "lookup_program_fixture.h"
#include "shell_command.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kelvarin::testing::CommandResult;
using kelvarin::testing::ShellQuoted;

// A chunk of the input is one read of 64 KB (cli/number_chunk.h): this many
// lines of 12 bytes, the next one cut by the read.
constexpr int kChunkLines = 64 * 1024 / 12;

class JobsLookup : public LookupProgram {
protected:
    void SetUp() override
    {
        LookupProgram::SetUp();
        table_ = WriteFixedAndMobileTable();
    }

    // kelvarin-lookup --batch on `input` with `arguments`, standard error
    // into the same pipe as standard output, so that the order of rows and
    // messages is what is compared.
    CommandResult Batch(const std::string& input, const std::string& arguments) const
    {
        return Shell(
            "\"$LOOKUP\" --table \"$TABLE\" --batch \"$DIR/numbers.txt\" " + arguments + " 2>&1",
            input);
    }

    // Runs `command` with $LOOKUP, $TABLE and $DIR set and `input` in $DIR/numbers.txt.
    CommandResult Shell(const std::string& command, const std::string& input = "") const
    {
        WriteTable(input, "numbers.txt");
        return kelvarin::testing::RunShellCommand(
            "export LOOKUP=" + ShellQuoted(KELVARIN_LOOKUP_PROGRAM) + " TABLE=" +
                ShellQuoted(table_) + " DIR=" + ShellQuoted(directory_.string()) + "; " + command,
            directory_);
    }

    std::string table_;
};

// Numbers found at several levels, one found twice, not found, invalid in
// several ways, a written form only --lenient reads and one it refuses with
// a reason, blank and CR LF lines, in a cycle that does not divide a chunk.
std::string MixedLine(int i)
{
    static const char* const kLines[] = {
        "01058800001", "13800138000\r",    "  075512345678\t", "08303152069",    "",
        "00000000000", "0105880000",       "abc\"\\\t9",       "+852 2123 4567", "13800138000",
        " \t",         "(0755) 1234-5678", "01058899999"};
    return kLines[i % (sizeof kLines / sizeof *kLines)];
}

// `count` lines of MixedLine, a byte order mark first, and a line longer
// than the reader's buffer after the first chunk.
std::string MixedInput(int count)
{
    std::string input = "\xEF\xBB\xBF";
    for (int i = 0; i < count; ++i) {
        if (i == kChunkLines + 3)
            input += "01058800001" + std::string((1 << 20) + 5, ' ') + "\n";
        input += MixedLine(i) + "\n";
    }
    return input;
}

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(JobsLookup, AnyNumberOfJobsWritesWhatOneJobWrites)
{
    const std::string input = MixedInput(3 * kChunkLines + 500);
    for (const char* options : {"", "--format jsonl", "--lenient", "--lenient --format jsonl",
                                "--no-auto-adjust --encoding gbk"}) {
        const CommandResult one = Batch(input, std::string(options) + " --jobs 1");
        EXPECT_EQ(one.status, 2) << options;
        for (const char* jobs : {"--jobs 2", "--jobs 4", ""}) {
            const CommandResult many = Batch(input, std::string(options) + " " + jobs);
            EXPECT_EQ(many.status, one.status) << options << " " << jobs;
            // Not EXPECT_EQ: a difference in megabytes of rows would drown the report.
            EXPECT_TRUE(many.out == one.out) << options << " " << jobs << ": " << many.out.size()
                                             << " bytes against " << one.out.size();
        }
    }
}

// The reasons of --lenient sit right after the row of their line, in every
// chunk, on the one pipe that takes both.
TEST_F(JobsLookup, LenientReasonsFollowTheRowOfTheirLine)
{
    const int lines = 3 * kChunkLines + 500;
    const CommandResult result = Batch(MixedInput(lines), "--lenient --jobs 4");
    const std::string refused = "+852 2123 4567\tinvalid\t\t\n";
    EXPECT_EQ(CountOf(result.out, refused),
              static_cast<std::size_t>(lines / 13 + (lines % 13 > 8)));
    for (std::size_t at = result.out.find(refused); at != std::string::npos;
         at = result.out.find(refused, at + 1)) {
        const std::string after = result.out.substr(at + refused.size(), 40);
        EXPECT_EQ(after.rfind("kelvarin-lookup: line ", 0), 0U) << after;
    }
    const std::string reason = "\nkelvarin-lookup: line ";
    for (std::size_t at = result.out.find(reason); at != std::string::npos;
         at = result.out.find(reason, at + 1)) {
        const std::string before = result.out.substr(at - 10, 11);
        EXPECT_EQ(before, "\tinvalid\t\t\n") << result.out.substr(at - 40, 80);
    }
}

// Inputs that end just before, at and after a chunk's end.
TEST_F(JobsLookup, ChunkEndsAndEmptyInputChangeNothing)
{
    for (const int lines : {0, 1, kChunkLines - 1, kChunkLines, kChunkLines + 1, 2 * kChunkLines}) {
        std::string input;
        for (int i = 0; i < lines; ++i)
            input += i % 2 == 0 ? "01058800001\n" : "13800138000\n";
        const CommandResult one = Batch(input, "--jobs 1");
        const CommandResult four = Batch(input, "--jobs 4");
        EXPECT_EQ(one.status, 0) << lines;
        EXPECT_EQ(four.status, 0) << lines;
        // Two rows for a number of the doubled line, one for the other.
        EXPECT_EQ(CountOf(four.out, "\n"), static_cast<std::size_t>((lines + 1) / 2 + lines))
            << lines;
        EXPECT_TRUE(four.out == one.out) << lines;
    }
}

// A line of control characters, each escaped in six bytes, makes a chunk's
// rows outgrow what a job holds before writing (1 MiB): those go out early,
// still in their place.
TEST_F(JobsLookup, RowsOfAChunkPastAMebibyteGoOutEarlyInTheirPlace)
{
    std::string input;
    for (int block = 0; block < 5; ++block) {
        for (int i = 0; i < kChunkLines / 2 + block; ++i)
            input += i % 2 == 0 ? "01058800001\n" : "13800138000\n";
        input += "x" + std::string(200000, '\x01') + "\n";
    }
    const CommandResult one = Batch(input, "--format jsonl --jobs 1");
    const CommandResult four = Batch(input, "--format jsonl --jobs 4");
    EXPECT_EQ(one.status, 2);
    EXPECT_EQ(four.status, 2);
    EXPECT_EQ(CountOf(one.out, "\\u0001"), 5U * 200000U);
    EXPECT_TRUE(four.out == one.out) << four.out.size() << " bytes against " << one.out.size();
}

TEST_F(JobsLookup, RefusesJobsThatAreNotAWholeNumberFromOneTo256OrWithoutBatch)
{
    const struct {
        std::string arguments;
        std::string err;
    } cases[] = {
        {"--batch --jobs 0", "--jobs takes a whole number from 1 to 256, not '0'"},
        {"--batch --jobs x", "--jobs takes a whole number from 1 to 256, not 'x'"},
        {"--batch --jobs -1", "--jobs takes a whole number from 1 to 256, not '-1'"},
        {"--batch --jobs 257", "--jobs takes a whole number from 1 to 256, not '257'"},
        {"--batch --jobs 99999999999",
         "--jobs takes a whole number from 1 to 256, not '99999999999'"},
        {"--batch --jobs", "--jobs needs a value"},
        {"--jobs 2 01058800001", "--jobs applies to --batch only"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Shell("\"$LOOKUP\" " + c.arguments + " </dev/null");
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_EQ(result.err, "kelvarin-lookup: " + c.err + "\n") << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
    EXPECT_EQ(
        Shell("printf '01058800001\\n' | \"$LOOKUP\" --batch --jobs 256 --table \"$TABLE\"").status,
        0);
}

// A number typed while the program waits for the next is answered at once,
// though the other jobs wait for more.
TEST_F(JobsLookup, AnswersEachNumberBeforeWaitingForTheNext)
{
    const CommandResult result = Shell(
        "mkfifo \"$DIR/in\"; \"$LOOKUP\" --table \"$TABLE\" --batch --jobs 4 <\"$DIR/in\" "
        ">\"$DIR/rows\" & exec 3>\"$DIR/in\"; printf '13800138000\\n' >&3; "
        "for i in $(seq 100); do [ -s \"$DIR/rows\" ] && break; sleep 0.05; done; "
        "cat \"$DIR/rows\"; exec 3>&-; wait $!");
    EXPECT_EQ(result.out, "13800138000\t7\t北京市 中国移动\n");
    EXPECT_EQ(result.status, 0);
}

TEST_F(JobsLookup, AFailedWriteStopsEveryJobWithExitStatus2)
{
    std::string input;
    for (int i = 0; i < 4 * kChunkLines; ++i)
        input += "01058800001\n";
    for (const char* jobs : {"1", "3"}) {
        const CommandResult result =
            Shell("\"$LOOKUP\" --table \"$TABLE\" --batch \"$DIR/numbers.txt\" --jobs " +
                      std::string(jobs) + " >/dev/full",
                  input);
        EXPECT_EQ(result.status, 2) << jobs;
        EXPECT_EQ(result.err,
                  "kelvarin-lookup: cannot write the results: No space left on device\n")
            << jobs;
    }
}

}  // namespace
