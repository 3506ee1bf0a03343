#pragma once

#include "answer_json.h"
#include "request_route.h"
#include "served_table.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace kelvarin::serve {

// Counts of what the service did since it started, for GET /metrics. Every
// count is a relaxed atomic: threads count without waiting on one another.
class ServiceMetrics final {
public:
    // The statuses counted apart; any other counts as "other".
    static constexpr std::array<int, 10> kStatuses = {200, 400, 404, 405, 408,
                                                      413, 414, 431, 500, 503};
    // The latency histogram's upper bounds, in microseconds.
    static constexpr std::array<int64_t, 16> kBucketMicroseconds = {
        100,    250,     500,     1'000,   2'500,     5'000,     10'000,    25'000,
        50'000, 100'000, 250'000, 500'000, 1'000'000, 2'500'000, 5'000'000, 10'000'000};

    // A request answered with `status`, having taken `duration` from its
    // request line to the last byte of its answer.
    void CountRequest(Endpoint endpoint, int status, std::chrono::nanoseconds duration);
    // A request that got no answer of this service's: the HTTP layer refused
    // it (a head too large, a malformed request) or the client went away.
    void CountUnanswered() { unanswered_.fetch_add(1, std::memory_order_relaxed); }
    // A connection closed for missing its deadline: a whole head, or the
    // request's end, not in time.
    void CountDeadlineClose() { deadlineCloses_.fetch_add(1, std::memory_order_relaxed); }
    void CountAnswers(AnswerKind kind, uint64_t count)
    {
        answers_[static_cast<std::size_t>(kind)].fetch_add(count, std::memory_order_relaxed);
    }
    void CountReload(bool succeeded)
    {
        reloads_[succeeded ? 0 : 1].fetch_add(1, std::memory_order_relaxed);
    }

    // Everything in the Prometheus text format (version 0.0.4), with the
    // lines and load time of `served`.
    std::string Text(const ServedTable& served) const;

private:
    using Counter = std::atomic<uint64_t>;

    void AppendRequests(std::string& out) const;
    void AppendHistogram(std::string& out) const;

    std::array<std::array<Counter, kStatuses.size() + 1>, kEndpointCount> requests_{};
    std::array<Counter, kBucketMicroseconds.size() + 1> buckets_{};  // not cumulative
    Counter durationNanoseconds_{0};
    Counter unanswered_{0};
    Counter deadlineCloses_{0};
    std::array<Counter, 3> answers_{};  // by AnswerKind
    std::array<Counter, 2> reloads_{};  // succeeded, failed
};

}  // namespace kelvarin::serve
