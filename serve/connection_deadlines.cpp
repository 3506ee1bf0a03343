#include "connection_deadlines.h"

#include <sys/socket.h>

namespace kelvarin::serve {
namespace {

// How often deadlines are looked at: a connection lives at most this much
// past its deadline.
constexpr std::chrono::milliseconds kCheckInterval(100);

int64_t Ticks(ConnectionDeadlines::Clock::time_point time)
{
    return time.time_since_epoch().count();
}

}  // namespace

class ConnectionDeadlines::Watch {
public:
    Watch(int fd, Clock::time_point deadline) : fd(fd), deadline(Ticks(deadline)) {}

    const int fd;
    std::atomic<int64_t> deadline;  // a Clock time's ticks
    bool shutDown = false;          // guarded by the owner's mutex
};

ConnectionDeadlines::ConnectionDeadlines(std::chrono::milliseconds headTimeout,
                                         ServiceMetrics& metrics)
    : headTimeout_(headTimeout), metrics_(metrics), thread_([this] { WatchLoop(); })
{
}

ConnectionDeadlines::~ConnectionDeadlines()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    for (Watch* watch : watches_)
        delete watch;
}

ConnectionDeadlines::Watch* ConnectionDeadlines::Opened(int fd)
{
    auto* watch = new Watch(fd, Clock::now() + headTimeout_);
    const std::lock_guard<std::mutex> lock(mutex_);
    watches_.insert(watch);
    return watch;
}

void ConnectionDeadlines::Closed(Watch* watch)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        watches_.erase(watch);
    }
    delete watch;
}

void ConnectionDeadlines::HeadReceived(Watch* watch, Clock::time_point deadline)
{
    watch->deadline.store(Ticks(deadline), std::memory_order_relaxed);
}

void ConnectionDeadlines::Answered(Watch* watch) const
{
    watch->deadline.store(Ticks(Clock::now() + headTimeout_), std::memory_order_relaxed);
}

void ConnectionDeadlines::WatchLoop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, kCheckInterval, [this] { return stopping_; }))
        ShutDownLate(Clock::now());
}

// With the mutex held: a watch in the set is a connection whose socket the
// library has not closed yet, so its descriptor is still that socket's.
void ConnectionDeadlines::ShutDownLate(Clock::time_point now)
{
    for (Watch* watch : watches_) {
        if (watch->shutDown || watch->deadline.load(std::memory_order_relaxed) > Ticks(now))
            continue;
        // Counted first: a client that sees its connection end may ask
        // /metrics at once.
        metrics_.CountDeadlineClose();
        shutdown(watch->fd, SHUT_RDWR);
        watch->shutDown = true;
    }
}

}  // namespace kelvarin::serve
