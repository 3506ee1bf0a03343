#pragma once

#include "connection_deadlines.h"
#include "request_handler.h"
#include "served_table.h"
#include "service_limits.h"
#include "service_metrics.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

struct MHD_Daemon;
struct MHD_Connection;

// The service on libmicrohttpd: its threads, each with its own epoll set,
// take connections from one listening socket and answer through
// RequestHandler. The table is swapped whole: a request keeps the table it
// started with until its answer is made.
namespace kelvarin::serve {

struct ServerSettings {
    int listenFd = -1;  // listening and non-blocking; the server closes it
    bool ipv6 = false;
    unsigned threads = 1;
    unsigned maxConnections = 1024;
    unsigned maxConnectionsPerAddress = 512;
    std::chrono::seconds idleTimeout{30};
    std::chrono::seconds headerTimeout{10};
    std::size_t maxHeaderBytes = 16 * 1024;
    ServiceLimits limits;
    bool accessLog = false;
};

class HttpServer final {
public:
    HttpServer(const ServerSettings& settings, std::shared_ptr<const ServedTable> table,
               ServiceMetrics& metrics);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Starts answering. Throws std::runtime_error when the library cannot start.
    void Start();

    // Requests from now on are answered from `table`.
    void SwapTable(std::shared_ptr<const ServedTable> table);

    // Stops taking connections, lets the requests in flight end (each
    // answer closes its connection) for at most `wait`, then closes every
    // connection. Returns whether every request ended in time.
    bool Stop(std::chrono::milliseconds wait);

    // Requests begun and not yet ended.
    int InFlight() const { return inFlight_.load(std::memory_order_relaxed); }

private:
    // One request, from its request line to its end.
    struct Exchange;
    // The library's callbacks, with its types, in http_server.cpp.
    friend struct ServerCallbacks;

    Exchange* RequestLine(const char* target, MHD_Connection* connection);
    // The library's result: true to go on with the connection.
    bool Head(MHD_Connection* connection, Exchange& exchange, const char* method);
    bool Body(MHD_Connection* connection, Exchange& exchange, const char* upload,
              std::size_t* uploadSize);
    bool Answer(MHD_Connection* connection, Exchange& exchange, HttpResponse response);
    HttpResponse Handled(const Exchange& exchange) const;
    void Ended(MHD_Connection* connection, Exchange* exchange);
    void LogAccess(MHD_Connection* connection, const Exchange& exchange) const;

    ServerSettings settings_;
    ServiceMetrics& metrics_;
    RequestHandler handler_;
    std::atomic<std::shared_ptr<const ServedTable>> table_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> inFlight_{0};
    ConnectionDeadlines deadlines_;
    MHD_Daemon* daemon_ = nullptr;
};

}  // namespace kelvarin::serve
