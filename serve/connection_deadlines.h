#pragma once

#include "service_metrics.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_set>

// Deadlines that the HTTP library does not keep: its timeout is for a
// connection that is silent, so a client sending a header line every few
// seconds would hold its connection for ever. Here each connection has a
// deadline: for a whole request head, from its opening or its last answer;
// for the request, from its head to the last byte of its answer. A thread
// shuts down the socket of a connection past its deadline, and the library,
// seeing it end, closes the connection as if the client had gone.
namespace kelvarin::serve {

class ConnectionDeadlines final {
public:
    using Clock = std::chrono::steady_clock;

    // One connection's deadline; made by Opened, ended by Closed.
    class Watch;

    // Counts each connection it shuts down in `metrics`.
    ConnectionDeadlines(std::chrono::milliseconds headTimeout, ServiceMetrics& metrics);
    ~ConnectionDeadlines();
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    // A connection on socket `fd` opened: its head is due within the head timeout.
    Watch* Opened(int fd);
    // The connection has closed and its socket is still open; forgets it.
    void Closed(Watch* watch);

    // A whole head arrived: the request is due by `deadline`.
    static void HeadReceived(Watch* watch, Clock::time_point deadline);
    // An answer was sent: the next head is due within the head timeout.
    void Answered(Watch* watch) const;

private:
    void WatchLoop();
    void ShutDownLate(Clock::time_point now);

    std::chrono::milliseconds headTimeout_;
    ServiceMetrics& metrics_;
    std::mutex mutex_;  // guards what follows
    std::unordered_set<Watch*> watches_;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace kelvarin::serve
