/*
 * Turns a parsed request into a response without touching the network. Handle checks the target
 * length, routes by method and path, answers /healthz and /metrics itself, and passes lookups to
 * LookUpQuery for GET and HEAD or to LookUpBody for POST. Both lookup paths write JSON through
 * AppendAnswer with a per-thread AnswerScratch and report answer kinds to the shared
 * ServiceMetrics. Each refusal comes back as a JSON body from ErrorResponse, not as an exception.
 */
#include "request_handler.h"

#include "field_text.h"
#include "lookup_query.h"
#include "number_body.h"
#include "request_route.h"

#include <vector>

namespace kelvarin::serve {
namespace {

// Rough size of one answer, used to reserve response bodies: twice it for a GET, once per number
// for a POST.
constexpr std::size_t kAnswerBytes = 320;
// How many numbers of a POST are looked up between looks at the clock.
constexpr std::size_t kNumbersBetweenClockReadings = 256;

// Returns the part of the target after the first '?': "/v1/lookup?number=1" gives "number=1", and
// a target without '?' gives an empty view, so ReadLookupQuery sees no parameters.
std::string_view QueryOf(std::string_view target)
{
    const std::size_t question = target.find('?');
    return question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
}

HttpResponse ErrorFrom(const RequestError& error)
{
    return ErrorResponse(error.status, error.message);
}

// Each thread's scratch, kept between its requests.
AnswerScratch& ThreadScratch()
{
    // Reused across requests on the same thread, so lookups share it without a lock and keep its
    // allocations.
    thread_local AnswerScratch scratch;
    return scratch;
}

}  // namespace

HttpResponse ErrorResponse(int status, std::string_view message)
{
    // The body opens the JSON object and string; the message goes in through AppendJsonStringBody
    // as UTF-8, and both are closed after it.
    HttpResponse response{status, kJsonType, "{\"error\":\"", ""};
    cli::AppendJsonStringBody(response.body, message, cli::Encoding::Utf8);
    response.body += "\"}\n";
    return response;
}

HttpResponse BodyTooLongResponse(std::size_t maxBodyBytes)
{
    return ErrorResponse(413, std::string("the body is longer than ")
                                  .append(std::to_string(maxBodyBytes))
                                  .append(" bytes"));
}

HttpResponse RequestHandler::Handle(const HttpRequest& request, const ServedTable& served,
                                    bool stopping,
                                    std::chrono::steady_clock::time_point deadline) const
{
    // Checked before routing, so an overlong target gets 414 even on an unknown path.
    if (request.target.size() > limits_.maxTargetBytes)
        return ErrorResponse(414, std::string("the request target is longer than ")
                                      .append(std::to_string(limits_.maxTargetBytes))
                                      .append(" bytes"));
    const Route route = RouteOf(request.method, request.target);
    if (route.endpoint == Endpoint::Unknown)
        return ErrorResponse(404,
                             "no such path: the service answers /v1/lookup, /healthz "
                             "and /metrics");
    if (!route.methodAllowed) {
        HttpResponse response =
            ErrorResponse(405, std::string("this path takes ").append(route.allow));
        // Copied into the response so the HTTP layer can send it as the Allow header.
        response.allow = route.allow;
        return response;
    }
    switch (route.endpoint) {
        case Endpoint::Health:
            return stopping ? HttpResponse{503, kTextType, "stopping\n", ""}
                            : HttpResponse{200, kTextType, "ok\n", ""};
        case Endpoint::Metrics: return {200, kPrometheusType, metrics_.Text(served), ""};
        // Only Lookup falls through to the code below; Unknown has already returned 404.
        case Endpoint::Lookup: break;
        case Endpoint::Unknown: break;
    }
    const std::string_view query = QueryOf(request.target);
    // readsBody is set only for POST /v1/lookup, so GET and HEAD take the number from the query.
    return route.readsBody ? LookUpBody(query, request.body, served, deadline)
                           : LookUpQuery(query, served);
}

HttpResponse RequestHandler::LookUpQuery(std::string_view query, const ServedTable& served) const
{
    LookupQuery read;
    if (std::optional<RequestError> error = ReadLookupQuery(query, read))
        return ErrorFrom(*error);
    if (!read.number)
        return ErrorResponse(400, "no number: ask for /v1/lookup?number=...");
    HttpResponse response{200, kJsonType, {}, ""};
    response.body.reserve(2 * kAnswerBytes);
    const AnswerKind kind =
        AppendAnswer(response.body, served, *read.number, read.options, ThreadScratch());
    response.body += '\n';
    metrics_.CountAnswers(kind, 1);
    return response;
}

HttpResponse RequestHandler::LookUpBody(std::string_view query, std::string_view body,
                                        const ServedTable& served,
                                        std::chrono::steady_clock::time_point deadline) const
{
    // The body length is checked before the query is parsed, so an oversized POST gets 413
    // whatever its query says.
    if (body.size() > limits_.maxBodyBytes)
        return BodyTooLongResponse(limits_.maxBodyBytes);
    LookupQuery read;
    if (std::optional<RequestError> error = ReadLookupQuery(query, read))
        return ErrorFrom(*error);
    if (read.number)
        return ErrorResponse(400, "a POST takes its numbers in the body, not in the query");
    // Kept per thread between requests so the vector's storage is reused.
    thread_local std::vector<std::string> numbers;
    if (std::optional<RequestError> error = ReadNumberBody(body, limits_.maxNumbers, numbers))
        return ErrorFrom(*error);
    HttpResponse response{200, kJsonLinesType, {}, ""};
    // About what an answer with one entry and its fields takes, so that a
    // body of answers is seldom moved as it grows.
    response.body.reserve(numbers.size() * kAnswerBytes);
    std::array<uint64_t, 3> kinds{};
    AnswerScratch& scratch = ThreadScratch();
    // The clock is read at i = 0, 256, 512 and so on: before the first number, then once per 256.
    // When the deadline has passed, the partial body is dropped, and the counts in kinds never
    // reach the metrics.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i % kNumbersBetweenClockReadings == 0 && std::chrono::steady_clock::now() > deadline)
            return ErrorResponse(503, "the request took longer than its time budget");
        ++kinds[static_cast<std::size_t>(
            AppendAnswer(response.body, served, numbers[i], read.options, scratch))];
        response.body += '\n';
    }
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        metrics_.CountAnswers(static_cast<AnswerKind>(kind), kinds[kind]);
    return response;
}

}  // namespace kelvarin::serve
