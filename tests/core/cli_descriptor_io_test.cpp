#include "descriptor_io.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace kelvarin::cli {
namespace {

// Every line a reader with a `bufferBytes` buffer gives for `input`, which of
// them it gave cut, and how many times it read.
struct ReadBack {
    std::vector<std::string> lines;
    std::vector<bool> cut;
    int reads = 0;
};

ReadBack ReadAll(const std::string& input, std::size_t bufferBytes)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    std::rewind(file);
    ReadBack back;
    LineReader reader(
        fileno(file), [&back] { ++back.reads; }, bufferBytes);
    std::string_view line;
    while (reader.Next(line)) {
        back.lines.emplace_back(line);
        back.cut.push_back(reader.LastLineCut());
    }
    EXPECT_EQ(reader.BytesRead(), input.size());
    std::fclose(file);
    return back;
}

TEST(CliLineReader, SplitsLinesAcrossRefills)
{
    const struct {
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\nbb\n", {"a", "bb"}},
        {"a\nlast without newline", {"a", "last without newline"}},
        {"0105880000\r\n\n0202220123\n", {"0105880000\r", "", "0202220123"}},
    };
    for (const auto& c : cases) {
        for (const std::size_t bufferBytes : {24, 4096}) {
            const ReadBack back = ReadAll(c.input, bufferBytes);
            EXPECT_EQ(back.lines, c.lines) << c.input;
            EXPECT_EQ(back.cut, std::vector<bool>(c.lines.size(), false)) << c.input;
        }
    }
}

// Memory stays flat however long a line is: it is cut to the buffer's size,
// and said to be, so that what was cut off is not taken for nothing.
TEST(CliLineReader, CutsALineLongerThanTheBufferAndReadsOnAfterIt)
{
    const std::string longLine(50, 'x');
    const struct {
        std::string input;
        std::vector<std::string> lines;
        std::vector<bool> cut;
    } cases[] = {
        {"ab\n" + longLine + "\ncd", {"ab", "xxxxxxxx", "cd"}, {false, true, false}},
        {longLine, {"xxxxxxxx"}, {true}},
        {longLine + "\n", {"xxxxxxxx"}, {true}},
        {"12345678\n9", {"12345678", "9"}, {false, false}},  // as long as the buffer
        {"12345678", {"12345678"}, {false}},
        {"123456789\n", {"12345678"}, {true}},  // one byte more
        {"        0101\n", {"        "}, {true}},
        {longLine + "\n" + longLine + "\n\n", {"xxxxxxxx", "xxxxxxxx", ""}, {true, true, false}},
    };
    for (const auto& c : cases) {
        const ReadBack back = ReadAll(c.input, 8);
        EXPECT_EQ(back.lines, c.lines) << c.input;
        EXPECT_EQ(back.cut, c.cut) << c.input;
    }
}

TEST(CliLineReader, ReadsInBlocksOfTheBufferSize)
{
    const std::string input(10000, '\n');
    EXPECT_EQ(ReadAll(input, 4096).reads, 4);  // three blocks and the end
}

void Interrupted(int) {}

// A write into a full pipe that a signal interrupts ends early: short, or
// with EINTR when nothing was written yet. Signals come every millisecond
// while a slow reader empties the pipe.
TEST(CliWriteAll, WritesEveryByteThroughSignalsAndShortWrites)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::string bytes(4 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);

    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);  // the reader inherits the block
    std::string received;
    std::thread reader([&] {
        char block[16384];
        for (ssize_t count; (count = ::read(pipeEnds[0], block, sizeof block)) > 0;) {
            received.append(block, static_cast<std::size_t>(count));
            ::usleep(100);
        }
    });
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    struct sigaction action {};
    action.sa_handler = Interrupted;  // without SA_RESTART
    struct sigaction before {};
    sigaction(SIGALRM, &action, &before);
    const itimerval everyMillisecond{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &everyMillisecond, nullptr);

    const int error = WriteAll(pipeEnds[1], bytes);

    const itimerval stopped{};
    setitimer(ITIMER_REAL, &stopped, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    ::close(pipeEnds[1]);
    reader.join();
    ::close(pipeEnds[0]);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(received == bytes) << received.size() << " bytes of " << bytes.size();
}

TEST(CliWriteAll, GivesTheErrnoOfAFailedWrite)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(WriteAll(fileno(full), "01058800001\n"), ENOSPC);
    std::fclose(full);
    EXPECT_EQ(WriteAll(-1, "x"), EBADF);
}

}  // namespace
}  // namespace kelvarin::cli
