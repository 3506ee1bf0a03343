#pragma once

#include "answer_json.h"
#include "served_table.h"
#include "service_limits.h"
#include "service_metrics.h"

#include <chrono>
#include <string>
#include <string_view>

// The service's answers, apart from the HTTP library: a request's method,
// target and body in, status, type and body out. What the server program
// adds is the network, the limits on heads and connections, and the timing.
namespace kelvarin::serve {

struct HttpRequest {
    std::string_view method;
    std::string_view target;  // as received: the path, then '?' and the query
    std::string_view body;
};

// The header values are literals, to be handed to the HTTP library as they are.
struct HttpResponse {
    int status = 200;
    const char* contentType = "";
    std::string body;
    const char* allow = "";  // for 405: the methods the path takes
};

inline constexpr const char* kJsonType = "application/json";
inline constexpr const char* kJsonLinesType = "application/x-ndjson";
inline constexpr const char* kTextType = "text/plain; charset=utf-8";
inline constexpr const char* kPrometheusType = "text/plain; version=0.0.4; charset=utf-8";

// A JSON {"error": message} answer with `status`.
HttpResponse ErrorResponse(int status, std::string_view message);

// The 413 answer to a body longer than `maxBodyBytes`.
HttpResponse BodyTooLongResponse(std::size_t maxBodyBytes);

class RequestHandler final {
public:
    RequestHandler(const ServiceLimits& limits, ServiceMetrics& metrics)
        : limits_(limits), metrics_(metrics)
    {
    }

    // The answer to `request` from `served`. While `stopping`, /healthz
    // answers 503 so that a load balancer sends no more. A POST's numbers
    // not all looked up by `deadline` get 503 instead of an answer.
    HttpResponse Handle(const HttpRequest& request, const ServedTable& served, bool stopping,
                        std::chrono::steady_clock::time_point deadline) const;

private:
    HttpResponse LookUpQuery(std::string_view query, const ServedTable& served) const;
    HttpResponse LookUpBody(std::string_view query, std::string_view body,
                            const ServedTable& served,
                            std::chrono::steady_clock::time_point deadline) const;

    ServiceLimits limits_;
    ServiceMetrics& metrics_;
};

}  // namespace kelvarin::serve
