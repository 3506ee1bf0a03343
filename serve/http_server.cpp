#include "http_server.h"

#include "request_route.h"
#include "server_log.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace kelvarin::serve {

using Clock = std::chrono::steady_clock;

struct HttpServer::Exchange {
    std::string target;
    std::string method;
    std::string body;
    Clock::time_point started;
    Clock::time_point deadline;
    Route route;
    ConnectionDeadlines::Watch* watch = nullptr;
    bool headSeen = false;
    // A body past the limit, arriving without a length announced: read and
    // dropped up to the limit again, to answer 413 at its end.
    std::size_t droppedBytes = 0;
    bool bodyTooLong = false;
    int status = 0;  // 0 until an answer is queued
    std::size_t answerBytes = 0;
};

namespace {

// Bodies below this are copied into the library's response; larger ones are
// handed over without a copy.
constexpr std::size_t kCopiedBodyBytes = 4096;
constexpr std::size_t kReservedBodyBytes = 256 * 1024;
// How much of a target an access log line shows.
constexpr std::size_t kLoggedTargetBytes = 512;

MHD_Result Result(bool goOn)
{
    return goOn ? MHD_YES : MHD_NO;
}

MHD_Response* ResponseOf(std::string&& body)
{
    if (body.size() < kCopiedBodyBytes)
        return MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
    auto* owned = new std::string(std::move(body));
    MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
        owned->size(), owned->data(), [](void* text) { delete static_cast<std::string*>(text); },
        owned);
    if (response == nullptr)
        delete owned;
    return response;
}

// The Content-Length the client announced, when it announced one.
std::optional<uint64_t> AnnouncedLength(MHD_Connection* connection)
{
    const char* text =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (text == nullptr)
        return std::nullopt;
    const std::string_view digits(text);
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    if (error == std::errc::result_out_of_range)
        return UINT64_MAX;
    return error == std::errc() ? std::optional<uint64_t>(length) : std::nullopt;
}

// The size of the request's head: its request line and headers.
std::size_t HeadBytes(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    return info != nullptr ? info->header_size : 0;
}

HttpResponse HeadTooLongResponse(std::size_t maxHeaderBytes)
{
    return ErrorResponse(431, std::string("the request head is longer than ")
                                  .append(std::to_string(maxHeaderBytes))
                                  .append(" bytes"));
}

std::string ClientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    char text[INET6_ADDRSTRLEN] = "?";
    if (info != nullptr && info->client_addr != nullptr) {
        const sockaddr* address = info->client_addr;
        if (address->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                      sizeof text);
        else if (address->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                      sizeof text);
    }
    return text;
}

void LogLibraryMessage(void*, const char* format, va_list arguments)
{
    std::array<char, 512> text{};
    std::vsnprintf(text.data(), text.size(), format, arguments);
    std::string_view message(text.data());
    while (!message.empty() && message.back() == '\n')
        message.remove_suffix(1);
    LogLine(message);
}

}  // namespace

// The library's callbacks, which hand each event to the server.
struct ServerCallbacks {
    static void* RequestLine(void* server, const char* target, MHD_Connection* connection)
    {
        return static_cast<HttpServer*>(server)->RequestLine(target, connection);
    }

    static MHD_Result Request(void* server, MHD_Connection* connection, const char*,
                              const char* method, const char*, const char* upload,
                              std::size_t* uploadSize, void** context)
    {
        auto& self = *static_cast<HttpServer*>(server);
        auto* exchange = static_cast<HttpServer::Exchange*>(*context);
        if (exchange == nullptr)
            return MHD_NO;  // every request line makes one
        if (!exchange->headSeen)
            return Result(self.Head(connection, *exchange, method));
        return Result(self.Body(connection, *exchange, upload, uploadSize));
    }

    static void Completed(void* server, MHD_Connection* connection, void** context,
                          MHD_RequestTerminationCode)
    {
        static_cast<HttpServer*>(server)->Ended(connection,
                                                static_cast<HttpServer::Exchange*>(*context));
        *context = nullptr;
    }

    static void Connection(void* server, MHD_Connection* connection, void** socketContext,
                           MHD_ConnectionNotificationCode event)
    {
        ConnectionDeadlines& deadlines = static_cast<HttpServer*>(server)->deadlines_;
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            if (info != nullptr)
                *socketContext = deadlines.Opened(info->connect_fd);
            return;
        }
        if (*socketContext != nullptr)
            deadlines.Closed(static_cast<ConnectionDeadlines::Watch*>(*socketContext));
        *socketContext = nullptr;
    }
};

HttpServer::HttpServer(const ServerSettings& settings, std::shared_ptr<const ServedTable> table,
                       ServiceMetrics& metrics)
    : settings_(settings),
      metrics_(metrics),
      handler_(settings.limits, metrics),
      table_(std::move(table)),
      deadlines_(settings.headerTimeout, metrics)
{
}

HttpServer::~HttpServer()
{
    if (daemon_ != nullptr)
        MHD_stop_daemon(daemon_);
    else if (settings_.listenFd >= 0)
        close(settings_.listenFd);
}

void HttpServer::Start()
{
    unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_USE_ERROR_LOG;
    if (settings_.ipv6)
        flags |= MHD_USE_IPv6;
    // A connection's memory holds its request's head and the answer's
    // headers. A head longer than the limit is refused here with room to
    // spare for the answer; one that fills the memory, by the library.
    const std::size_t poolBytes = 2 * settings_.maxHeaderBytes + 4096;
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &ServerCallbacks::Request, this, MHD_OPTION_EXTERNAL_LOGGER,
        &LogLibraryMessage, nullptr, MHD_OPTION_LISTEN_SOCKET, settings_.listenFd,
        MHD_OPTION_THREAD_POOL_SIZE, settings_.threads > 1 ? settings_.threads : 0u,
        MHD_OPTION_CONNECTION_LIMIT, settings_.maxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        settings_.maxConnectionsPerAddress, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(settings_.idleTimeout.count()), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        poolBytes, MHD_OPTION_URI_LOG_CALLBACK, &ServerCallbacks::RequestLine, this,
        MHD_OPTION_NOTIFY_COMPLETED, &ServerCallbacks::Completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::Connection, this, MHD_OPTION_END);
    if (daemon_ == nullptr)
        throw std::runtime_error("libmicrohttpd could not start");
}

void HttpServer::SwapTable(std::shared_ptr<const ServedTable> table)
{
    table_.store(std::move(table));
}

bool HttpServer::Stop(std::chrono::milliseconds wait)
{
    if (daemon_ == nullptr)
        return true;
    stopping_.store(true);
    const MHD_socket listening = MHD_quiesce_daemon(daemon_);
    if (listening != MHD_INVALID_SOCKET)
        close(listening);
    const Clock::time_point until = Clock::now() + wait;
    while (InFlight() > 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool allEnded = InFlight() == 0;
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    return allEnded;
}

HttpServer::Exchange* HttpServer::RequestLine(const char* target, MHD_Connection* connection)
{
    auto* exchange = new Exchange;
    exchange->target = target;
    exchange->started = Clock::now();
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info != nullptr)
        exchange->watch = static_cast<ConnectionDeadlines::Watch*>(info->socket_context);
    inFlight_.fetch_add(1, std::memory_order_relaxed);
    return exchange;
}

// The head is whole. An answer queued now ends the connection, since the
// library then reads nothing more of it: a request with no body waits for
// the next call, where keep-alive holds. A body that is too long, or that
// the path does not take, is answered now without being read.
bool HttpServer::Head(MHD_Connection* connection, Exchange& exchange, const char* method)
{
    exchange.headSeen = true;
    exchange.method = method;
    exchange.route = RouteOf(exchange.method, exchange.target);
    exchange.deadline = Clock::now() + settings_.limits.timeBudget;
    if (exchange.watch != nullptr)
        ConnectionDeadlines::HeadReceived(exchange.watch, exchange.deadline);
    if (HeadBytes(connection) > settings_.maxHeaderBytes)
        return Answer(connection, exchange, HeadTooLongResponse(settings_.maxHeaderBytes));
    const std::optional<uint64_t> announced = AnnouncedLength(connection);
    const bool chunked = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                     MHD_HTTP_HEADER_TRANSFER_ENCODING) != nullptr;
    const bool hasBody = chunked || (announced && *announced > 0);
    if (!exchange.route.readsBody || !exchange.route.methodAllowed)
        return !hasBody || Answer(connection, exchange, Handled(exchange));
    if (announced && *announced > settings_.limits.maxBodyBytes)
        return Answer(connection, exchange, BodyTooLongResponse(settings_.limits.maxBodyBytes));
    // Room for a body as announced, but not more than a few numbers' worth
    // before any arrives: a client may announce and send nothing.
    if (announced)
        exchange.body.reserve(std::min<std::size_t>(*announced, kReservedBodyBytes));
    return true;
}

// The library takes an answer only before a body or after it: a body that
// outgrows the limit is dropped as it comes and refused at its end, unless
// it goes on past twice the limit, which closes the connection.
bool HttpServer::Body(MHD_Connection* connection, Exchange& exchange, const char* upload,
                      std::size_t* uploadSize)
{
    const std::size_t limit = settings_.limits.maxBodyBytes;
    if (*uploadSize == 0) {
        return Answer(connection, exchange,
                      exchange.bodyTooLong ? BodyTooLongResponse(limit) : Handled(exchange));
    }
    if (!exchange.bodyTooLong && *uploadSize > limit - exchange.body.size()) {
        exchange.bodyTooLong = true;
        exchange.body = {};
    }
    if (exchange.bodyTooLong) {
        exchange.droppedBytes += *uploadSize;
        *uploadSize = 0;
        return exchange.droppedBytes <= limit;
    }
    exchange.body.append(upload, *uploadSize);
    *uploadSize = 0;
    return true;
}

HttpResponse HttpServer::Handled(const Exchange& exchange) const
{
    // Held for this request alone: a swap meanwhile leaves it whole.
    const std::shared_ptr<const ServedTable> table = table_.load();
    return handler_.Handle({exchange.method, exchange.target, exchange.body}, *table,
                           stopping_.load(std::memory_order_relaxed), exchange.deadline);
}

bool HttpServer::Answer(MHD_Connection* connection, Exchange& exchange, HttpResponse response)
{
    const std::size_t bytes = response.body.size();
    MHD_Response* answer = ResponseOf(std::move(response.body));
    if (answer == nullptr)
        return false;
    MHD_add_response_header(answer, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType);
    if (*response.allow != '\0')
        MHD_add_response_header(answer, MHD_HTTP_HEADER_ALLOW, response.allow);
    // While stopping, each connection ends with its answer.
    if (stopping_.load(std::memory_order_relaxed))
        MHD_add_response_header(answer, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
    MHD_destroy_response(answer);
    if (queued == MHD_YES) {
        exchange.status = response.status;
        exchange.answerBytes = bytes;
    }
    return queued == MHD_YES;
}

void HttpServer::Ended(MHD_Connection* connection, Exchange* exchange)
{
    if (exchange == nullptr)
        return;
    if (exchange->status != 0)
        metrics_.CountRequest(exchange->route.endpoint, exchange->status,
                              Clock::now() - exchange->started);
    else
        metrics_.CountUnanswered();
    if (settings_.accessLog)
        LogAccess(connection, *exchange);
    if (exchange->watch != nullptr)
        deadlines_.Answered(exchange->watch);
    delete exchange;
    inFlight_.fetch_sub(1, std::memory_order_relaxed);
}

void HttpServer::LogAccess(MHD_Connection* connection, const Exchange& exchange) const
{
    const std::chrono::duration<double, std::milli> took = Clock::now() - exchange.started;
    std::array<char, 32> milliseconds{};
    std::snprintf(milliseconds.data(), milliseconds.size(), "%.3f", took.count());
    LogLine(ClientAddress(connection) + " \"" + Printable(exchange.method, 16) + ' ' +
            Printable(exchange.target, kLoggedTargetBytes) + "\" " +
            (exchange.status != 0 ? std::to_string(exchange.status) : std::string("-")) + ' ' +
            std::to_string(exchange.answerBytes) + ' ' + milliseconds.data() + "ms");
}

}  // namespace kelvarin::serve
