#include "descriptor_io.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace kelvarin::cli {
namespace {

// What a reader gives for `input`: each line of its blocks, which of them
// came cut, and the blocks.
struct ReadBack {
    std::vector<std::string> lines;
    std::vector<bool> cut;
    std::vector<std::string> blocks;
    std::vector<std::size_t> rooms;  // the room of the one block filled again and again
};

ReadBack ReadAll(const std::string& input, std::size_t readBytes, std::size_t longestLine)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    std::rewind(file);
    ReadBack back;
    LineBlockReader reader(fileno(file), readBytes, longestLine);
    LineBlock block;
    while (reader.Next(block)) {
        back.blocks.emplace_back(block.Text());
        back.rooms.push_back(block.room.size());
        std::string_view rest = block.Text();
        while (!rest.empty()) {
            const std::size_t end =
                block.cut ? rest.size() : std::min(rest.find('\n'), rest.size());
            back.lines.emplace_back(rest.substr(0, end));
            back.cut.push_back(block.cut);
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    EXPECT_EQ(reader.BytesRead(), input.size());
    std::fclose(file);
    return back;
}

TEST(CliLineBlockReader, GivesWholeLinesWhereverTheReadsEnd)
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
        {"01058800001\n13800138000\n075512345678\n",
         {"01058800001", "13800138000", "075512345678"}},
    };
    for (const auto& c : cases) {
        for (const std::size_t readBytes : {3, 5, 24, 4096}) {
            const ReadBack back = ReadAll(c.input, readBytes, 1 << 20);
            EXPECT_EQ(back.lines, c.lines) << c.input << " in reads of " << readBytes;
            EXPECT_EQ(back.cut, std::vector<bool>(c.lines.size(), false)) << c.input;
            // A block ends at a line end, but for the input's last.
            for (std::size_t i = 0; i + 1 < back.blocks.size(); ++i)
                EXPECT_EQ(back.blocks[i].back(), '\n') << c.input << " in reads of " << readBytes;
        }
    }
}

// Memory stays flat however long a line is: it is cut to the longest line
// taken, and said to be, so that what was cut off is not taken for nothing.
TEST(CliLineBlockReader, CutsALineLongerThanTheLongestTakenAndReadsOnAfterIt)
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
        {"12345678\n9", {"12345678", "9"}, {false, false}},  // as long as the longest taken
        {"12345678", {"12345678"}, {false}},
        {"123456789\n", {"12345678"}, {true}},  // one byte more
        {"        0101\n", {"        "}, {true}},
        {longLine + "\n" + longLine + "\n\n", {"xxxxxxxx", "xxxxxxxx", ""}, {true, true, false}},
        {"a\n1234567" + longLine + "\nb\n", {"a", "1234567x", "b"}, {false, true, false}},
    };
    for (const auto& c : cases) {
        for (const std::size_t readBytes : {3, 8, 24, 4096}) {
            const ReadBack back = ReadAll(c.input, readBytes, 8);
            EXPECT_EQ(back.lines, c.lines) << c.input << " in reads of " << readBytes;
            EXPECT_EQ(back.cut, c.cut) << c.input << " in reads of " << readBytes;
        }
    }
}

// A line longer than a read, but not than the longest taken, grows the room
// and comes whole.
TEST(CliLineBlockReader, ALongLineGrowsTheRoomUpToTheLongestTaken)
{
    const std::string line(1000, '7');
    const ReadBack back = ReadAll("1\n" + line + "\n2\n", 16, 1000);
    EXPECT_EQ(back.lines, (std::vector<std::string>{"1", line, "2"}));
    EXPECT_EQ(back.cut, std::vector<bool>(3, false));
    EXPECT_LE(*std::max_element(back.rooms.begin(), back.rooms.end()), 1001U);
}

// One read a block: what a worker takes is about the size of a read, and the
// room, filled again, is not grown.
TEST(CliLineBlockReader, ReadsInBlocksOfTheReadSize)
{
    const ReadBack back = ReadAll(std::string(10000, '\n'), 4096, 1 << 20);
    EXPECT_EQ(back.blocks,
              (std::vector<std::string>{std::string(4096, '\n'), std::string(4096, '\n'),
                                        std::string(1808, '\n')}));
    EXPECT_EQ(back.rooms, std::vector<std::size_t>(3, 4096));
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
