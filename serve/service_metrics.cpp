/*
 * Keeps the service's counters as relaxed atomics and renders them in the Prometheus text format.
 * CountRequest adds, per answered request, to a counter per endpoint and status, to a duration
 * bucket and to a nanosecond sum. Text writes the request counters, the histogram, the answer-kind
 * counts, and the served table's size and load time. Each counter is loaded on its own, so one
 * scrape during traffic can mix values from slightly different moments.
 */
#include "service_metrics.h"

#include <algorithm>
#include <charconv>

namespace kelvarin::serve {
namespace {

// The order in which the request counters are printed; Unknown is printed with path "other".
constexpr std::array<Endpoint, kEndpointCount> kEndpoints = {Endpoint::Lookup, Endpoint::Health,
                                                             Endpoint::Metrics, Endpoint::Unknown};

// Returns the index of status in kStatuses, or kStatuses.size() for any unlisted status: the extra
// slot that AppendRequests prints as "other".
std::size_t StatusSlot(int status)
{
    const auto* found =
        std::find(ServiceMetrics::kStatuses.begin(), ServiceMetrics::kStatuses.end(), status);
    return static_cast<std::size_t>(found - ServiceMetrics::kStatuses.begin());
}

void AppendNumber(std::string& out, uint64_t value)
{
    // 24 bytes hold the 20 digits of the largest uint64_t.
    std::array<char, 24> digits;
    out.append(digits.data(),
               std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

void AppendNumber(std::string& out, double value)
{
    std::array<char, 32> digits;
    // With no format given, to_chars writes the shortest text that reads back as the same double.
    out.append(digits.data(),
               std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

// Without an exponent, as people write a bucket's bound: 0.0001, not 1e-04.
void AppendFixed(std::string& out, double value)
{
    std::array<char, 32> digits;
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed)
                                  .ptr);
}

void AppendHeading(std::string& out, std::string_view name, std::string_view type,
                   std::string_view help)
{
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

// One line: `name` (labels included) and its value.
template <typename Value>
void AppendSample(std::string& out, std::string_view name, Value value)
{
    out.append(name).append(" ");
    AppendNumber(out, value);
    out += '\n';
}

}  // namespace

void ServiceMetrics::CountRequest(Endpoint endpoint, int status, std::chrono::nanoseconds duration)
{
    requests_[static_cast<std::size_t>(endpoint)][StatusSlot(status)].fetch_add(
        1, std::memory_order_relaxed);
    // Integer division truncates: 1999 nanoseconds count as 1 microsecond.
    const int64_t microseconds = duration.count() / 1000;
    // lower_bound finds the first bound not below the time, so a time equal to a bound counts in
    // that bucket, as le requires. A time past the last bound gets index
    // kBucketMicroseconds.size(), the +Inf bucket, and a negative one gets bucket 0.
    const auto bucket = static_cast<std::size_t>(
        std::lower_bound(kBucketMicroseconds.begin(), kBucketMicroseconds.end(), microseconds) -
        kBucketMicroseconds.begin());
    buckets_[bucket].fetch_add(1, std::memory_order_relaxed);
    // A negative duration adds nothing to the sum.
    durationNanoseconds_.fetch_add(static_cast<uint64_t>(std::max<int64_t>(duration.count(), 0)),
                                   std::memory_order_relaxed);
}

void ServiceMetrics::AppendRequests(std::string& out) const
{
    AppendHeading(out, "kelvarin_http_requests_total", "counter",
                  "Requests answered, by path and status.");
    for (const Endpoint endpoint : kEndpoints) {
        const auto& byStatus = requests_[static_cast<std::size_t>(endpoint)];
        for (std::size_t slot = 0; slot < byStatus.size(); ++slot) {
            const uint64_t count = byStatus[slot].load(std::memory_order_relaxed);
            // Only path and status pairs seen at least once are printed.
            if (count == 0)
                continue;
            out.append("kelvarin_http_requests_total{path=\"")
                .append(EndpointName(endpoint))
                .append("\",status=\"");
            if (slot < kStatuses.size())
                AppendNumber(out, static_cast<uint64_t>(kStatuses[slot]));
            else
                out.append("other");
            out.append("\"} ");
            AppendNumber(out, count);
            out += '\n';
        }
    }
    AppendHeading(out, "kelvarin_http_requests_unanswered_total", "counter",
                  "Requests refused by the HTTP layer or left by the client before an answer.");
    AppendSample(out, "kelvarin_http_requests_unanswered_total",
                 unanswered_.load(std::memory_order_relaxed));
    AppendHeading(out, "kelvarin_http_deadline_closes_total", "counter",
                  "Connections closed for not sending a whole request head, or not ending a "
                  "request, in time.");
    AppendSample(out, "kelvarin_http_deadline_closes_total",
                 deadlineCloses_.load(std::memory_order_relaxed));
}

void ServiceMetrics::AppendHistogram(std::string& out) const
{
    constexpr std::string_view name = "kelvarin_http_request_duration_seconds";
    AppendHeading(out, name, "histogram",
                  "Time from a request line to the last byte of its answer.");
    uint64_t cumulative = 0;
    // The loop runs one past the bounds to print the +Inf bucket; each line carries the running
    // total, so the last one counts every request.
    for (std::size_t i = 0; i <= kBucketMicroseconds.size(); ++i) {
        cumulative += buckets_[i].load(std::memory_order_relaxed);
        out.append(name).append("_bucket{le=\"");
        if (i < kBucketMicroseconds.size())
            AppendFixed(out, static_cast<double>(kBucketMicroseconds[i]) / 1e6);
        else
            out.append("+Inf");
        out.append("\"} ");
        AppendNumber(out, cumulative);
        out += '\n';
    }
    // The sum is kept in nanoseconds and printed in seconds.
    AppendSample(out, std::string(name).append("_sum"),
                 static_cast<double>(durationNanoseconds_.load(std::memory_order_relaxed)) / 1e9);
    // _count reuses the final running total, so it always equals the +Inf bucket.
    AppendSample(out, std::string(name).append("_count"), cumulative);
}

std::string ServiceMetrics::Text(const ServedTable& served) const
{
    std::string out;
    AppendRequests(out);
    AppendHistogram(out);
    AppendHeading(out, "kelvarin_lookups_total", "counter",
                  "Numbers looked up, by result: found, not_found or invalid.");
    // Index i of answers_ is printed with the label at index i here.
    constexpr std::array<std::string_view, 3> kResults = {"found", "not_found", "invalid"};
    for (std::size_t kind = 0; kind < kResults.size(); ++kind) {
        out.append("kelvarin_lookups_total{result=\"").append(kResults[kind]).append("\"} ");
        AppendNumber(out, answers_[kind].load(std::memory_order_relaxed));
        out += '\n';
    }
    AppendHeading(out, "kelvarin_table_lines", "gauge", "Lines of the table being served.");
    AppendSample(out, "kelvarin_table_lines", static_cast<uint64_t>(served.Table().EntryCount()));
    AppendHeading(out, "kelvarin_table_load_seconds", "gauge",
                  "Time taken to read and index the table being served.");
    AppendSample(out, "kelvarin_table_load_seconds", served.LoadSeconds());
    AppendHeading(out, "kelvarin_table_reloads_total", "counter",
                  "Reloads asked for with SIGHUP, by result.");
    // Slot 0 of reloads_ counts successes and slot 1 failures.
    AppendSample(out, "kelvarin_table_reloads_total{result=\"ok\"}",
                 reloads_[0].load(std::memory_order_relaxed));
    AppendSample(out, "kelvarin_table_reloads_total{result=\"failed\"}",
                 reloads_[1].load(std::memory_order_relaxed));
    return out;
}

}  // namespace kelvarin::serve
