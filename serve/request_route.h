#pragma once

#include <string_view>

// Which of the service's paths a request asks for, known from its method and
// target alone, before any body is read.
namespace kelvarin::serve {

enum class Endpoint { Lookup, Health, Metrics, Unknown };

inline constexpr int kEndpointCount = 4;

struct Route {
    Endpoint endpoint = Endpoint::Unknown;
    bool methodAllowed = false;
    bool readsBody = false;  // only POST /v1/lookup reads a body
    const char* allow = "";  // the methods the path takes, for the Allow header
};

// The path is the target up to '?', compared as it is: "/v1/lookup",
// "/healthz" and "/metrics" take GET and HEAD, /v1/lookup POST too.
Route RouteOf(std::string_view method, std::string_view target);

// The path's name for metrics: the path itself, or "other".
std::string_view EndpointName(Endpoint endpoint);

}  // namespace kelvarin::serve
