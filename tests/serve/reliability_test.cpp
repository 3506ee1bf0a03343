// kelvarin-serve under the abuse and the operations it must survive: slow
// clients, huge requests, reloads and stops under load. Each on a real
// server on a loopback port, each a few seconds long.
#include "http_client.h"
#include "server_process.h"
#include "temp_directory.h"
#include "wrk_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kelvarin::serve::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Returns the body of one GET, or an empty string when no answer came, so callers can search the
// result without first checking for failure.
std::string Answer(int port, const std::string& target)
{
    const std::optional<HttpAnswer> answer = Exchange(port, Get(target));
    return answer ? answer->body : std::string();
}

// With the default connection limits, 300 slow clients from one address
// leave room for that address's ordinary requests, and the header timeout
// closes them however steadily they trickle.
TEST(Reliability, SlowClientsAreClosedWhileOthersAreAnsweredWithinASecond)
{
    // The slow clients get a two-second header timeout. The loop below runs for 3.5 s, which
    // leaves time for every one of them to be closed.
    ServerProcess server({"--header-timeout=2"});
    ASSERT_TRUE(server.Started());
    std::vector<std::unique_ptr<Connection>> slow;
    // Each slow connection sends a request line and one header but never the blank line that ends
    // the head.
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<Connection>(server.Port()));
        ASSERT_TRUE(slow.back()->Connected()) << i;
        ASSERT_TRUE(slow.back()->Send("GET /healthz HTTP/1.1\r\nHost: t\r\n")) << i;
    }
    const Clock::time_point start = Clock::now();
    // Every 700 ms each slow client sends one more header line, so no slow connection stays silent
    // for as long as the two-second timeout.
    Clock::time_point nextLine = start + 700ms;
    Clock::duration slowest{};
    int answered = 0;
    while (Clock::now() - start < 3500ms) {
        if (Clock::now() >= nextLine) {
            for (const auto& connection : slow)
                connection->Send("X-Slow: 1\r\n");  // fails once the server closed it
            nextLine += 700ms;
        }
        // Each ordinary request is timed on its own. slowest keeps the worst wait, which must stay
        // under a second.
        const Clock::time_point asked = Clock::now();
        const std::optional<HttpAnswer> answer = Exchange(server.Port(), Get("/healthz"));
        ASSERT_TRUE(answer) << "an ordinary request got no answer";
        EXPECT_EQ(answer->status, 200);
        slowest = std::max(slowest, Clock::now() - asked);
        ++answered;
        // A 50 ms pause between requests. Plus the time each request takes, this must still leave
        // more than 20 answers within 3.5 s.
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(slowest, 1s);
    EXPECT_GT(answered, 20);
    int closed = 0;
    // Each slow connection gets half a second to show that the server has closed it.
    for (const auto& connection : slow)
        closed += connection->ClosedWithin(500ms) ? 1 : 0;
    EXPECT_EQ(closed, 300);
    // The server's own counter must agree: exactly 300 deadline closes, one for each slow client.
    EXPECT_NE(Answer(server.Port(), "/metrics").find("kelvarin_http_deadline_closes_total 300\n"),
              std::string::npos);
}

// What the server keeps of a request is bounded, whatever the client sends.
TEST(Reliability, HugeHeadersAndBodiesAreRefusedQuicklyWithMemoryBounded)
{
    ServerProcess server({});
    ASSERT_TRUE(server.Started());
    // Resident memory from /proc before the floods. Growth across all three cases must stay under
    // 16 * 1024 KiB.
    const long residentBefore = server.ResidentKibibytes();
    const std::string megabyte(1 << 20, 'a');
    const struct {
        const char* label;
        std::string head;
    } cases[] = {
        {"a 200 MB header", "GET /healthz HTTP/1.1\r\nHost: t\r\nX-Huge: "},
        {"a 2 GB body",
         "POST /v1/lookup HTTP/1.1\r\nHost: t\r\nContent-Length: 2147483648\r\n\r\n"},
        {"a 200 MB chunk",
         "POST /v1/lookup HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
         "\r\n0C800000\r\n"},
    };
    for (const auto& c : cases) {
        Connection connection(server.Port());
        const Clock::time_point start = Clock::now();
        std::size_t sent = 0;
        // A failed send means the server has already closed the connection. It counts as refused
        // and ends the flood for this case.
        bool refused = !connection.Send(c.head);
        for (int i = 0; i < 200 && !refused; ++i) {
            refused = !connection.Send(megabyte);
            sent += refused ? 0 : megabyte.size();
        }
        // Either a send failed, or the server must close the connection within 2 s after the last
        // megabyte.
        EXPECT_TRUE(refused || connection.ClosedWithin(2s)) << c.label;
        EXPECT_LT(Clock::now() - start, 5s) << c.label;
        // sent counts only the megabytes that Send accepted. Under 32 MiB must get through, out of
        // up to 200 offered.
        EXPECT_LT(sent, std::size_t{32} << 20) << c.label << ": the server read on";
    }
    EXPECT_LT(server.ResidentKibibytes() - residentBefore, 16 * 1024);
    // After the three floods the server still answers an ordinary request.
    EXPECT_EQ(Answer(server.Port(), "/healthz"), "ok\n");
}

// A table file inside its own temporary directory. The directory is removed with everything in it
// when the object goes.
class TableFile {
public:
    TableFile() : directory_(kelvarin::testing::NewTempDirectory("kelvarin-serve-table-")) {}
    ~TableFile() { std::filesystem::remove_all(directory_); }

    std::string Path() const { return (directory_ / "table.txt").string(); }
    // Replaces the file whole, as an editor or a deployment does.
    void Write(const std::string& text) const
    {
        // The text is written to a sibling file and then renamed over the table. A rename within
        // one directory replaces the target in one step, so a reader sees the old file or the new
        // one, never a partial file.
        const std::filesystem::path next = directory_ / "table.next";
        std::ofstream(next, std::ios::binary) << text;
        std::filesystem::rename(next, Path());
    }

private:
    std::filesystem::path directory_;
};

// Polls every 20 ms until an answer contains text or wait runs out. kill returns before the server
// acts on the signal, so a single request straight after it could still see the old table.
bool WaitForAnswerWith(int port, const std::string& target, const std::string& text,
                       std::chrono::milliseconds wait)
{
    const Clock::time_point until = Clock::now() + wait;
    while (Clock::now() < until) {
        if (Answer(port, target).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(Reliability, SighupSwapsTheTableUnderLoadAndABrokenOneChangesNothing)
{
    if (!HaveWrk())
        GTEST_SKIP() << "wrk is not installed";
    TableFile table;
    table.Write("075512,旧城\n");
    ServerProcess server({"--table", table.Path()});
    ASSERT_TRUE(server.Started());
    const std::string target = "/v1/lookup?number=075512345678";
    ASSERT_NE(Answer(server.Port(), target).find("旧城"), std::string::npos);
    // Load runs in the background through both reloads. Its result is collected with load.get() at
    // the end.
    std::future<WrkResult> load = StartWrk(server.Port(), target, 16, 3);
    // Half a second for the load to get under way before the first swap.
    std::this_thread::sleep_for(500ms);

    table.Write("075512,新城\n");
    server.Signal(SIGHUP);
    EXPECT_TRUE(WaitForAnswerWith(server.Port(), target, "新城", 2s));
    EXPECT_TRUE(server.WaitForLog("reloaded: 1 table lines", 2s)) << server.Log();

    // The server must refuse this table, log the failure, and keep answering from the second
    // table.
    table.Write("075512,\xff\n");
    server.Signal(SIGHUP);
    EXPECT_TRUE(server.WaitForLog("reload failed, the previous table keeps serving: ", 2s))
        << server.Log();
    EXPECT_NE(Answer(server.Port(), target).find("新城"), std::string::npos);

    const WrkResult result = load.get();
    ASSERT_TRUE(result.ran) << result.output;
    // No socket errors and no non-2xx answers across both reloads: neither the good swap nor the
    // failed one may drop a connection or fail a request.
    EXPECT_GT(result.requests, 100u) << result.output;
    EXPECT_EQ(result.socketErrors, 0u) << result.output;
    EXPECT_EQ(result.non2xx, 0u) << result.output;
    const std::string metrics = Answer(server.Port(), "/metrics");
    EXPECT_NE(metrics.find("kelvarin_table_reloads_total{result=\"ok\"} 1\n"), std::string::npos);
    EXPECT_NE(metrics.find("kelvarin_table_reloads_total{result=\"failed\"} 1\n"),
              std::string::npos);
}

TEST(Reliability, SigtermUnderLoadLetsRequestsInFlightFinishAndExitsZero)
{
    if (!HaveWrk())
        GTEST_SKIP() << "wrk is not installed";
    ServerProcess server({});
    ASSERT_TRUE(server.Started());
    // Steady GET load keeps running while the server stops.
    std::future<WrkResult> load = StartWrk(server.Port(), "/v1/lookup?number=13800138000", 16, 2);
    std::this_thread::sleep_for(500ms);

    // A request in flight when the signal comes: its body not all sent.
    std::string numbers;
    // 1000 lines of 12 bytes each give a body of 12 000 bytes, so half of the whole request ends
    // well inside the body.
    for (int i = 0; i < 1000; ++i)
        numbers += "13800138000\n";
    const std::string request = Post("/v1/lookup", numbers);
    Connection inFlight(server.Port());
    // The head and part of the body go out before the signal, so the request is in flight when
    // SIGTERM lands.
    ASSERT_TRUE(inFlight.Send(request.substr(0, request.size() / 2)));
    std::this_thread::sleep_for(100ms);
    server.Signal(SIGTERM);
    EXPECT_TRUE(server.WaitForLog("stopping: ", 2s)) << server.Log();
    std::this_thread::sleep_for(200ms);
    // The rest of the body goes out only after the stop has begun. The server must still read it
    // and answer.
    ASSERT_TRUE(inFlight.Send(request.substr(request.size() / 2)));
    const std::optional<HttpAnswer> answer = inFlight.Receive(5s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // One answer line for each number, and Connection: close, because the stopping server will
    // take no further request on this connection.
    EXPECT_EQ(std::count(answer->body.begin(), answer->body.end(), '\n'), 1000);
    EXPECT_EQ(answer->Header("Connection"), "close");

    // The server must exit with status 0 within 5 s and log its final line.
    EXPECT_EQ(server.WaitForExit(5s), 0) << server.Log();
    EXPECT_NE(server.Log().find("kelvarin-serve: stopped\n"), std::string::npos) << server.Log();
    const WrkResult result = load.get();
    EXPECT_GT(result.requests, 100u) << result.output;
}

}  // namespace
}  // namespace kelvarin::serve::testing
