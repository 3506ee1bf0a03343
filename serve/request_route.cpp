/*
 * Maps a method and target to an endpoint, whether the method is allowed there, and whether a body
 * is read.
 */
#include "request_route.h"

namespace kelvarin::serve {

Route RouteOf(std::string_view method, std::string_view target)
{
    // Without '?', find gives npos and substr keeps the whole target.
    const std::string_view path = target.substr(0, target.find('?'));
    const bool read = method == "GET" || method == "HEAD";
    if (path == "/v1/lookup") {
        const bool post = method == "POST";
        return {Endpoint::Lookup, read || post, post, "GET, HEAD, POST"};
    }
    if (path == "/healthz")
        return {Endpoint::Health, read, false, "GET, HEAD"};
    if (path == "/metrics")
        return {Endpoint::Metrics, read, false, "GET, HEAD"};
    // An unmatched path gets the default Route: Unknown, method not allowed.
    return {};
}

std::string_view EndpointName(Endpoint endpoint)
{
    switch (endpoint) {
        case Endpoint::Lookup: return "/v1/lookup";
        case Endpoint::Health: return "/healthz";
        case Endpoint::Metrics: return "/metrics";
        case Endpoint::Unknown: break;
    }
    return "other";
}

}  // namespace kelvarin::serve
