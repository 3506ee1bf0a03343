/*
 * Drives RequestHandler directly, without sockets. A fixture holds small limits, one
 * ServiceMetrics and a five-line ServedTable, and each test passes a method, target and body
 * through Handle, then checks status, content type, Allow and body. metrics is a fixture member,
 * so all Handle calls within one test add to the same counters, which the metrics test reads back
 * through /metrics. A last test drives ServiceMetrics on its own and checks its Prometheus text.
 */
#include "request_handler.h"

#include "served_table.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace kelvarin::serve {
namespace {

using Clock = std::chrono::steady_clock;

class RequestHandlerTest : public ::testing::Test {
protected:
    // Builds a new handler for each call over the shared limits and metrics. stopping and deadline
    // default to a running service with an hour's budget, so only the tests about them need to set
    // them.
    HttpResponse Handle(std::string_view method, std::string_view target,
                        std::string_view body = {}, bool stopping = false,
                        Clock::time_point deadline = Clock::now() + std::chrono::hours(1))
    {
        const RequestHandler handler(limits, metrics);
        return handler.Handle({method, target, body}, served, stopping, deadline);
    }

    // The error messages below bear these out as 64 target bytes, 200 body bytes, 3 numbers and a
    // 10-second time budget.
    ServiceLimits limits{64, 200, 3, std::chrono::milliseconds(10'000)};
    ServiceMetrics metrics;
    // Five table lines built through the fixture helpers, so /metrics reports kelvarin_table_lines
    // 5.
    const ServedTable served{testing::TableInListOrder(testing::GbkLines(
                                 {"010588,北京师范大学", "075512,广东省深圳市",
                                  "1380013,北京市 中国移动", "087112,昆明", "139,无"})),
                             Clock::now()};
};

TEST_F(RequestHandlerTest, RoutesByPathAndMethod)
{
    // Paths match exactly and case-sensitively, before any percent-decoding, and the query plays
    // no part in routing. A method the path does not take gives 405 with an Allow list, and method
    // names are case-sensitive too, so 'get' is a 405. An unknown path is a 404 whatever the
    // method.
    const struct {
        const char* method;
        const char* target;
        int status;
        const char* type;
        const char* allow;
    } cases[] = {
        {"GET", "/v1/lookup?number=01058800001", 200, kJsonType, ""},
        {"HEAD", "/v1/lookup?number=01058800001", 200, kJsonType, ""},
        {"POST", "/v1/lookup", 200, kJsonLinesType, ""},
        {"GET", "/healthz", 200, kTextType, ""},
        {"GET", "/metrics", 200, kPrometheusType, ""},
        {"GET", "/healthz?probe=1", 200, kTextType, ""},
        {"GET", "/v1/lookup", 400, kJsonType, ""},
        {"GET", "/", 404, kJsonType, ""},
        {"GET", "/v1/lookup/", 404, kJsonType, ""},
        {"GET", "/V1/LOOKUP", 404, kJsonType, ""},
        {"GET", "/v1/%6cookup?number=01058800001", 404, kJsonType, ""},
        {"GET", "", 404, kJsonType, ""},
        {"DELETE", "/v1/lookup", 405, kJsonType, "GET, HEAD, POST"},
        {"get", "/v1/lookup", 405, kJsonType, "GET, HEAD, POST"},
        {"POST", "/healthz", 405, kJsonType, "GET, HEAD"},
        {"PUT", "/metrics", 405, kJsonType, "GET, HEAD"},
        {"DELETE", "/nowhere", 404, kJsonType, ""},
    };
    for (const auto& c : cases) {
        const HttpResponse response = Handle(c.method, c.target);
        EXPECT_EQ(response.status, c.status) << c.method << ' ' << c.target;
        EXPECT_STREQ(response.contentType, c.type) << c.method << ' ' << c.target;
        EXPECT_STREQ(response.allow, c.allow) << c.method << ' ' << c.target;
    }
}

TEST_F(RequestHandlerTest, ErrorsAreJsonWithTheirMessage)
{
    const struct {
        const char* method;
        const char* target;
        const char* body;
        int status;
        const char* message;
    } cases[] = {
        {"GET", "/v1/lookup", "", 400, "no number: ask for /v1/lookup?number=..."},
        {"GET", "/v1/lookup?number=1&number=2", "", 400, "the parameter number is given twice"},
        {"POST", "/v1/lookup?number=1", "", 400,
         "a POST takes its numbers in the body, not in the query"},
        {"POST", "/v1/lookup", "[1]", 400,
         "the body is not a JSON array of strings: expected a string at byte 1"},
        {"POST", "/v1/lookup", "1\n2\n3\n4", 413, "more than 3 numbers in one request"},
        {"POST", "/v1/lookup", "", 405, "this path takes GET, HEAD"},
        {"GET", "/v1/lookup?number=0123456789012345678901234567890123456789012345678901", "", 414,
         "the request target is longer than 64 bytes"},
        {"GET", "/x", "", 404,
         "no such path: the service answers /v1/lookup, /healthz and /metrics"},
    };
    for (const auto& c : cases) {
        // The 405 rows are sent to /healthz, which takes no POST, because /v1/lookup does take
        // POST.
        const std::string_view target =
            c.status == 405 ? std::string_view("/healthz") : std::string_view(c.target);
        const HttpResponse response = Handle(c.method, target, c.body);
        EXPECT_EQ(response.status, c.status) << c.target;
        // Every error is one JSON object with an error member and a trailing newline.
        EXPECT_EQ(response.body, std::string("{\"error\":\"") + c.message + "\"}\n") << c.target;
    }
}

TEST_F(RequestHandlerTest, ABodyOverTheLimitIsRefused)
{
    // 200 newlines is exactly the limit and passes, with no numbers in it. One byte more is
    // refused as 413.
    EXPECT_EQ(Handle("POST", "/v1/lookup", std::string(200, '\n')).status, 200);
    const HttpResponse response = Handle("POST", "/v1/lookup", std::string(201, '\n'));
    EXPECT_EQ(response.status, 413);
    EXPECT_EQ(response.body, "{\"error\":\"the body is longer than 200 bytes\"}\n");
}

TEST_F(RequestHandlerTest, GetAnswersOneObjectALine)
{
    // %20 decodes to a space, and lenient=1 drops it for the lookup. number keeps the text as
    // sent, while looked_up is 087112345678, found through the 087112 table line. The entry's
    // unset fields come out as null.
    const HttpResponse response = Handle("GET", "/v1/lookup?number=0871%2012345678&lenient=1");
    EXPECT_EQ(response.body,
              "{\"number\":\"0871 12345678\",\"looked_up\":\"087112345678\",\"valid\":true,"
              "\"found\":true,\"level\":6,\"caption\":\"当前搜索精度：低\",\"reason\":null,"
              "\"entries\":[{\"location\":\"昆明\",\"kind\":null,\"province\":null,\"city\":null,"
              "\"carrier\":null,\"area_code\":null,\"postcode\":null}]}\n");
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The "number" and "found" members of each line, as "number:found".
std::vector<std::string> NumbersAndFound(const std::string& body)
{
    std::vector<std::string> seen;
    for (const std::string& line : Lines(body)) {
        const std::size_t start = line.find("\"number\":\"") + 10;
        const std::string number = line.substr(start, line.find('"', start) - start);
        const bool found = line.find("\"found\":true") != std::string::npos;
        seen.push_back(number + (found ? ":found" : ":not"));
    }
    return seen;
}

TEST_F(RequestHandlerTest, PostAnswersEachNumberInOrderWithTheQuerysOptions)
{
    // The blank line is skipped, x is answered as not found, and the answers follow the body's
    // order, whether it is sent as lines or as a JSON array.
    const std::vector<std::string> lines = {"01058800001:found", "x:not", "13800138000:found"};
    EXPECT_EQ(
        NumbersAndFound(Handle("POST", "/v1/lookup", "01058800001\r\nx\n\n13800138000\n").body),
        lines);
    EXPECT_EQ(NumbersAndFound(
                  Handle("POST", "/v1/lookup", "[\"01058800001\",\"x\",\"13800138000\"]").body),
              lines);
    // Read leniently, the first number is looked up as 01058800001.
    const std::string lenient = Handle("POST", "/v1/lookup?lenient=1", "010 5880 0001\n").body;
    EXPECT_NE(lenient.find("\"looked_up\":\"01058800001\""), std::string::npos) << lenient;
    // A POST's query options are checked too: a bad flag value refuses the whole request with 400.
    EXPECT_EQ(Handle("POST", "/v1/lookup?lenient=maybe", "1").status, 400);
    // An empty body holds no numbers, so it gives an empty answer body rather than an error.
    EXPECT_EQ(Handle("POST", "/v1/lookup", "").body, "");
}

TEST_F(RequestHandlerTest, APostPastItsDeadlineGets503)
{
    // A deadline already one second in the past turns the lookup into a 503.
    const HttpResponse response = Handle("POST", "/v1/lookup", "01058800001\n", false,
                                         Clock::now() - std::chrono::seconds(1));
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, "{\"error\":\"the request took longer than its time budget\"}\n");
}

TEST_F(RequestHandlerTest, HealthSaysStoppingWhileTheServiceStops)
{
    EXPECT_EQ(Handle("GET", "/healthz").body, "ok\n");
    // While stopping, /healthz answers 503 with the text "stopping".
    const HttpResponse stopping = Handle("GET", "/healthz", {}, true);
    EXPECT_EQ(stopping.status, 503);
    EXPECT_EQ(stopping.body, "stopping\n");
}

TEST_F(RequestHandlerTest, MetricsCountTheLookupsAndDescribeTheTable)
{
    // Five numbers across these calls: two found, one not found and two invalid.
    Handle("GET", "/v1/lookup?number=01058800001");
    Handle("GET", "/v1/lookup?number=nonsense");
    Handle("POST", "/v1/lookup", "13800138000\n16212345678\n0871\n");
    const std::string text = Handle("GET", "/metrics").body;
    for (const char* line : {"kelvarin_lookups_total{result=\"found\"} 2\n",
                             "kelvarin_lookups_total{result=\"not_found\"} 1\n",
                             "kelvarin_lookups_total{result=\"invalid\"} 2\n",
                             "kelvarin_table_lines 5\n", "# TYPE kelvarin_table_lines gauge\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
}

TEST(ServiceMetricsTest, CountsRequestsByPathStatusAndLatency)
{
    ServiceMetrics metrics;
    using std::chrono::microseconds;
    // Latencies of 50 µs and 100 µs land in the 0.0001 bucket, 2 s first lands in the 2.5 bucket,
    // and 20 s lands only in +Inf. Their sum is 0.00005 + 0.0001 + 2 + 20 = 22.00015.
    metrics.CountRequest(Endpoint::Lookup, 200, microseconds(50));
    metrics.CountRequest(Endpoint::Lookup, 200, microseconds(100));
    metrics.CountRequest(Endpoint::Lookup, 413, microseconds(2'000'000));
    // An unknown endpoint with an unusual status is counted under path "other" and status "other".
    metrics.CountRequest(Endpoint::Unknown, 418, microseconds(20'000'000));
    metrics.CountUnanswered();
    metrics.CountReload(true);
    metrics.CountReload(false);
    metrics.CountReload(false);
    const ServedTable served(testing::TableInListOrder(testing::GbkLines({"010588,北京"})),
                             Clock::now());
    const std::string text = metrics.Text(served);
    for (const char* line : {
             "kelvarin_http_requests_total{path=\"/v1/lookup\",status=\"200\"} 2\n",
             "kelvarin_http_requests_total{path=\"/v1/lookup\",status=\"413\"} 1\n",
             "kelvarin_http_requests_total{path=\"other\",status=\"other\"} 1\n",
             "kelvarin_http_requests_unanswered_total 1\n",
             // Buckets are cumulative; 100 µs falls in the bucket it bounds.
             "kelvarin_http_request_duration_seconds_bucket{le=\"0.0001\"} 2\n",
             "kelvarin_http_request_duration_seconds_bucket{le=\"1\"} 2\n",
             "kelvarin_http_request_duration_seconds_bucket{le=\"2.5\"} 3\n",
             "kelvarin_http_request_duration_seconds_bucket{le=\"10\"} 3\n",
             "kelvarin_http_request_duration_seconds_bucket{le=\"+Inf\"} 4\n",
             "kelvarin_http_request_duration_seconds_sum 22.00015\n",
             "kelvarin_http_request_duration_seconds_count 4\n",
             "kelvarin_table_lines 1\n",
             "kelvarin_table_reloads_total{result=\"ok\"} 1\n",
             "kelvarin_table_reloads_total{result=\"failed\"} 2\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
    // Only statuses that were seen get a series, and no 404 was counted here.
    EXPECT_EQ(text.find("status=\"404\""), std::string::npos) << "a status never seen is listed";
}

}  // namespace
}  // namespace kelvarin::serve
