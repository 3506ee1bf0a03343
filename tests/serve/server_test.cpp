// kelvarin-serve as a client meets it: a real server on a loopback port.
#include "http_client.h"
#include "server_process.h"
#include "shell_command.h"
#include "temp_directory.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kelvarin::serve::testing {
namespace {

using namespace std::chrono_literals;
using kelvarin::testing::CommandResult;
using kelvarin::testing::RunShellCommand;
using kelvarin::testing::ShellQuoted;

// Every test gets a new server process, and the limits set here are what the status cases depend
// on: 300 digits pass the 256-byte target limit, 65537 newlines pass the 65536-byte body limit by
// one byte, and an 8000-byte header passes the 4096-byte header limit.
class ServerTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp skips the test body, so no test sends requests to port 0 when the
    // server never said where it listens.
    void SetUp() override { ASSERT_TRUE(server.Started()); }

    // Sends one whole request text through Exchange to the server's port; the tests treat an empty
    // optional as no answer at all.
    std::optional<HttpAnswer> Ask(std::string_view request) const
    {
        return Exchange(server.Port(), request);
    }

    ServerProcess server{{"--threads=2", "--access-log", "--max-target-bytes=256",
                          "--max-header-bytes=4096", "--max-body-bytes=65536"}};
};

// The numbers of the answer fields, each answered with its place.
TEST_F(ServerTest, AnswersTheKnownNumbers)
{
    // Each case pairs a number with the text expected inside the "location" field and a fragment
    // of the other fields that must appear word for word.
    const struct {
        const char* number;
        const char* location;
        const char* fields;
    } cases[] = {
        {"13800138000", "北京市 中国移动", "\"kind\":\"mobile\",\"province\":\"北京市\""},
        {"075512345678", "广东省深圳市",
         "\"city\":\"深圳市\",\"carrier\":null,\"area_code\":\"0755\""},
        {"15912345678", "云南省文山壮族苗族自治州 中国移动", "\"area_code\":\"0876\""},
        {"17695361234", "宁夏银川市 中国联通", "\"area_code\":\"0951\""},
        {"19912345678", "中国电信", "\"kind\":\"carrier\",\"province\":null"},
        {"01058800001", "北京师范大学", "\"kind\":\"fixed\""},
    };
    for (const auto& c : cases) {
        const std::optional<HttpAnswer> answer =
            Ask(Get(std::string("/v1/lookup?number=") + c.number));
        ASSERT_TRUE(answer) << c.number;
        EXPECT_EQ(answer->status, 200) << c.number;
        EXPECT_EQ(answer->Header("Content-Type"), "application/json");
        // The location is searched together with its field name and closing quote, so the same
        // text appearing in another field does not count.
        EXPECT_NE(answer->body.find(std::string("\"location\":\"") + c.location + "\""),
                  std::string::npos)
            << answer->body;
        EXPECT_NE(answer->body.find(c.fields), std::string::npos) << answer->body;
    }
}

TEST_F(ServerTest, StatusesAndHeadersOverHttp)
{
    // An empty header name means that only the status is checked; the 431 case uses it.
    const struct {
        std::string request;
        int status;
        const char* header;
        const char* value;
    } cases[] = {
        {Get("/v1/lookup"), 400, "Content-Type", "application/json"},
        {Get("/nowhere"), 404, "Content-Type", "application/json"},
        {"DELETE /v1/lookup HTTP/1.1\r\nHost: t\r\n\r\n", 405, "Allow", "GET, HEAD, POST"},
        {Post("/healthz", "x"), 405, "Allow", "GET, HEAD"},
        {Get("/healthz"), 200, "Content-Type", "text/plain; charset=utf-8"},
        {Get("/metrics"), 200, "Content-Type", "text/plain; version=0.0.4; charset=utf-8"},
        {Post("/v1/lookup", "01058800001\n"), 200, "Content-Type", "application/x-ndjson"},
        {Get("/v1/lookup?number=" + std::string(300, '1')), 414, "Content-Type",
         "application/json"},
        {Post("/v1/lookup", std::string(65537, '\n')), 413, "Content-Type", "application/json"},
        {"GET /healthz HTTP/1.1\r\nHost: t\r\nX-Big: " + std::string(8000, 'a') + "\r\n\r\n", 431,
         "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<HttpAnswer> answer = Ask(c.request);
        // Only the first 40 characters of the request go into the failure message, because some
        // requests here are thousands of bytes long.
        ASSERT_TRUE(answer) << c.request.substr(0, 40);
        EXPECT_EQ(answer->status, c.status) << c.request.substr(0, 40);
        if (*c.header != '\0') {
            EXPECT_EQ(answer->Header(c.header), c.value) << c.request.substr(0, 40);
        }
    }
}

// What the query may hold: percent-encoding, '+', NUL bytes, bytes that are
// no UTF-8, a parameter given twice.
TEST_F(ServerTest, QueryTextIsDecodedAndEchoedSafely)
{
    // For the 200 cases the fragment is the echoed number in JSON, and for the 400 cases it is
    // part of the error message.
    const struct {
        const char* target;
        int status;
        const char* part;
    } cases[] = {
        {"/v1/lookup?number=%2B86+755+1234+5678&lenient=1", 200,
         "\"number\":\"+86 755 1234 5678\",\"looked_up\":\"075512345678\""},
        {"/v1/lookup?number=0755%0012345678", 200, "\"number\":\"0755\\u000012345678\""},
        {"/v1/lookup?number=%FF%FE", 200, "\"number\":\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"/v1/lookup?number=1&number=2", 400, "given twice"},
        {"/v1/lookup?number=%G1", 400, "two hexadecimal digits"},
    };
    for (const auto& c : cases) {
        const std::optional<HttpAnswer> answer = Ask(Get(c.target));
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, c.status) << c.target;
        EXPECT_NE(answer->body.find(c.part), std::string::npos) << answer->body;
    }
}

TEST_F(ServerTest, PostAnswersLinesAndJsonArraysInOrder)
{
    const std::string expected = "\"number\":\"01058800001\"";
    // Both bodies hold the same three entries, first as lines (CRLF, LF and an empty line) and
    // then as a JSON array, and each must produce the same answer.
    for (const char* body : {"01058800001\r\nnot a number\n\n13800138000\n",
                             "[\"01058800001\", \"not a number\", \"13800138000\"]"}) {
        const std::optional<HttpAnswer> answer = Ask(Post("/v1/lookup", body));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
        const std::string& text = answer->body;
        const std::size_t first = text.find("\"number\":\"01058800001\"");
        const std::size_t second = text.find("\"number\":\"not a number\"");
        const std::size_t third = text.find("\"number\":\"13800138000\"");
        // npos is the largest size_t, so this passes only when all three are found in order: a
        // missing first fails first < second, a missing second fails second < third, and a missing
        // third is caught explicitly.
        EXPECT_TRUE(first < second && second < third && third != std::string::npos) << text;
        // Exactly three newlines: one ending each of the three answer lines, so the empty input
        // line gets no answer line of its own.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    }
}

TEST_F(ServerTest, HeadAnswersWithTheLengthAndWithoutTheBody)
{
    Connection connection(server.Port());
    // The HEAD request and a GET for /healthz are sent in one write, so any body bytes after the
    // HEAD answer would be read as the start of the next answer.
    ASSERT_TRUE(connection.Send("HEAD /v1/lookup?number=01058800001 HTTP/1.1\r\nHost: t\r\n\r\n" +
                                Get("/healthz")));
    const std::optional<HttpAnswer> head = connection.Receive(2s, true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    // A length above 100 shows that HEAD announces the length the GET body would have, even though
    // no body is sent.
    EXPECT_GT(std::stoi(head->Header("Content-Length")), 100);
    // What follows on the connection is the next answer, not a body.
    const std::optional<HttpAnswer> next = connection.Receive(2s);
    ASSERT_TRUE(next);
    // Getting exactly the /healthz body shows that the HEAD answer left no body bytes on the
    // connection.
    EXPECT_EQ(next->body, "ok\n");
}

TEST_F(ServerTest, KeepAliveAndPipelinedRequestsAreAnsweredInOrder)
{
    // The first exchange leaves the connection open, and the pipelined requests below reuse it.
    Connection connection(server.Port());
    ASSERT_TRUE(connection.Send(Get("/v1/lookup?number=01058800001")));
    const std::optional<HttpAnswer> first = connection.Receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    // Three requests in one write, answered one after another on the same
    // connection.
    ASSERT_TRUE(
        connection.Send(Get("/healthz") + Post("/v1/lookup", "13800138000\n") + Get("/nowhere")));
    // Statuses in the order the requests were written; the POST answers 200 like the first lookup.
    const std::vector<int> statuses = {200, 200, 404};
    for (const int status : statuses) {
        const std::optional<HttpAnswer> answer = connection.Receive();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, status) << answer->body;
    }
}

TEST_F(ServerTest, Http10ClosesAfterItsAnswer)
{
    Connection connection(server.Port());
    // An HTTP/1.0 request with no Host and no Connection header; the server must answer and then
    // close on its own.
    ASSERT_TRUE(connection.Send("GET /v1/lookup?number=01058800001 HTTP/1.0\r\n\r\n"));
    const std::optional<HttpAnswer> answer = connection.Receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(connection.ClosedWithin(2s));
}

TEST_F(ServerTest, AHugeContentLengthIsRefusedBeforeAnyBody)
{
    // 2147483648 is 2^31, one past the largest signed 32-bit value. The lookup path refuses it
    // with 413, while /healthz refuses the method first with 405; both close because the body is
    // never read.
    for (const char* target : {"/v1/lookup", "/healthz"}) {
        Connection connection(server.Port());
        ASSERT_TRUE(connection.Send(std::string("POST ") + target +
                                    " HTTP/1.1\r\nHost: t\r\nContent-Length: 2147483648\r\n\r\n"));
        const std::optional<HttpAnswer> answer = connection.Receive(2s);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->status, target == std::string("/healthz") ? 405 : 413) << target;
        EXPECT_TRUE(connection.ClosedWithin(2s)) << target;
    }
}

// Without a length announced, a body past the limit is read to its end and
// refused; one that goes on past twice the limit ends the connection.
TEST_F(ServerTest, AChunkedBodyOverTheLimitIsRefused)
{
    const std::string head =
        "POST /v1/lookup HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The hex size 4000 is 16384 bytes of newlines, so five chunks make 80 KiB against the 64 KiB
    // limit.
    const std::string chunk = "4000\r\n" + std::string(0x4000, '\n') + "\r\n";
    Connection connection(server.Port());
    // 80 KiB against a limit of 64 KiB.
    std::string body = head;
    for (int i = 0; i < 5; ++i)
        body += chunk;
    // The terminating zero-size chunk ends the body, so the server can read it all and answer 413
    // on a live connection.
    ASSERT_TRUE(connection.Send(body + "0\r\n\r\n"));
    const std::optional<HttpAnswer> answer = connection.Receive(2s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 413);

    Connection endless(server.Port());
    ASSERT_TRUE(endless.Send(head));
    // With no terminating chunk the body never ends; up to 64 chunks (1 MiB, past twice the limit)
    // are sent, and the loop stops early once Send fails because the server has closed.
    for (int i = 0; i < 64 && endless.Send(chunk); ++i) {
    }
    EXPECT_TRUE(endless.ClosedWithin(2s));
}

// A request is counted once its answer has gone, after the client may
// already have read it: the counts are waited for.
TEST_F(ServerTest, MetricsCountWhatWasAnswered)
{
    // The answers are ignored; these three requests are a found number, an invalid number and an
    // unknown path, and they are counted only through /metrics.
    Ask(Get("/v1/lookup?number=01058800001"));
    Ask(Get("/v1/lookup?number=abc"));
    Ask(Get("/nowhere"));
    // The /v1/lookup count for status 200 is 2, so the invalid number "abc" is answered with 200
    // as well.
    const std::vector<std::string> lines = {
        "kelvarin_http_requests_total{path=\"/v1/lookup\",status=\"200\"} 2\n",
        "kelvarin_http_requests_total{path=\"other\",status=\"404\"} 1\n",
        "kelvarin_lookups_total{result=\"found\"} 1\n",
        "kelvarin_lookups_total{result=\"invalid\"} 1\n"};
    std::string text;
    const auto allThere = [&] {
        return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return text.find(line) != std::string::npos;
        });
    };
    // Polls /metrics every 10 ms for up to 2 s. The text starts empty, so allThere is false and at
    // least one fetch happens.
    for (const auto until = std::chrono::steady_clock::now() + 2s;
         !allThere() && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(10ms)) {
        const std::optional<HttpAnswer> answer = Ask(Get("/metrics"));
        // A failed fetch empties the text, so counts from an earlier fetch cannot satisfy the
        // check.
        text = answer ? answer->body : std::string();
    }
    for (const std::string& line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    const std::size_t count = text.find("kelvarin_http_request_duration_seconds_count ");
    ASSERT_NE(count, std::string::npos) << text;
    // 45 is the length of the metric name plus its space, so stoi reads the count; at least the
    // three requests above have finished.
    EXPECT_GE(std::stoi(text.substr(count + 45)), 3) << text;
    EXPECT_NE(text.find("kelvarin_table_lines "), std::string::npos);
}

TEST_F(ServerTest, AccessLogHasALineForEachRequest)
{
    // The escape byte arrives percent-encoded, and the access log must keep the target exactly as
    // it was sent.
    Ask(Get("/v1/lookup?number=%1B%5B2J"));
    EXPECT_TRUE(server.WaitForLog("127.0.0.1 \"GET /v1/lookup?number=%1B%5B2J\" 200 ", 2s))
        << server.Log();
    // Here a raw escape byte is in the request line, and the log must show it as the four
    // characters \x1b instead of writing the byte out; the path is unknown, hence 404.
    Ask("GET /x\x1b[2J HTTP/1.1\r\nHost: t\r\n\r\n");
    EXPECT_TRUE(server.WaitForLog("\"GET /x\\x1b[2J\" 404 ", 2s)) << server.Log();
}

TEST(ServerStart, APortInUseIsNamedAndEndsTheProgram)
{
    // The first server, started with no extra arguments, holds a port that the second program then
    // tries to take.
    ServerProcess first({});
    ASSERT_TRUE(first.Started());
    const auto directory = kelvarin::testing::NewTempDirectory("kelvarin-serve-port-");
    // The second program runs through the shell with its output captured in files in the temporary
    // directory.
    const CommandResult result = RunShellCommand(
        ShellQuoted(ServeProgram()) + " --listen 127.0.0.1:" + std::to_string(first.Port()),
        directory);
    std::filesystem::remove_all(directory);
    EXPECT_EQ(result.status, 1);
    // The whole standard error is compared, including the closing newline.
    EXPECT_EQ(result.err,
              "kelvarin-serve: cannot listen on 127.0.0.1:" + std::to_string(first.Port()) +
                  ": the port is taken by another program (stop it, or choose "
                  "another port with --listen)\n");
}

TEST(ServerStart, ProblemsBeforeServingEndWithTheirStatus)
{
    const auto directory = kelvarin::testing::NewTempDirectory("kelvarin-serve-start-");
    const struct {
        std::string arguments;
        int status;
        const char* message;
    } cases[] = {
        {"--threads=300", 2, "kelvarin-serve: --threads takes a whole number from 1 to 256"},
        {"--listen=localhost:80", 2, "kelvarin-serve: --listen takes a numeric address"},
        {"--listen=127.0.0.1:0 --table=/nonexistent/table.txt", 1,
         "kelvarin-serve: cannot read the table: "},
        {"--listen=192.0.2.1:8086", 1,
         "kelvarin-serve: cannot listen on 192.0.2.1:8086: no network interface of this "
         "machine has that address"},
    };
    for (const auto& c : cases) {
        const CommandResult result =
            RunShellCommand(ShellQuoted(ServeProgram()) + " " + c.arguments, directory);
        EXPECT_EQ(result.status, c.status) << c.arguments << result.err;
        // rfind with position 0 returns 0 only when the error text starts with the expected
        // message, so the details that follow are not compared.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    }
    const CommandResult help = RunShellCommand(ShellQuoted(ServeProgram()) + " --help", directory);
    EXPECT_EQ(help.status, 0);
    // --help ends with status 0 and prints its usage on standard output, not standard error.
    EXPECT_EQ(help.out.rfind("Usage: kelvarin-serve [OPTION]...\n", 0), 0u);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace kelvarin::serve::testing
