/*
 * A test HTTP/1.1 client over a blocking loopback TCP socket. Connection keeps one buffer_ across
 * calls. ReadMore appends whatever recv returns, and Receive cuts one answer off the front of the
 * buffer, leaving any bytes of a following answer for the next call. Exchange, Get and Post
 * combine these for one-shot requests.
 */
#include "http_client.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace kelvarin::serve::testing {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string HttpAnswer::Header(std::string_view name) const
{
    // Returns the first line whose name matches. Only leading spaces of the value are dropped;
    // trailing whitespace is kept.
    std::string_view rest = head;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && EqualIgnoringCase(line.substr(0, colon), name)) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            return std::string(value);
        }
        // The last line of the head ends without CRLF, because Receive cuts the head off before
        // the blank line.
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 2);
    }
    return {};
}

Connection::Connection(int port)
{
    // SOCK_CLOEXEC keeps the socket from being inherited by child processes the tests start.
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After a failed connect, the socket is closed and fd_ becomes -1, which Connected reports as
    // false.
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) {
        const int on = 1;
        // TCP_NODELAY sends small writes at once, so a request split over several Send calls
        // reaches the server without Nagle's delay.
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
}

Connection::~Connection()
{
    if (fd_ >= 0)
        close(fd_);
}

bool Connection::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, instead of a
        // SIGPIPE that would end the test program.
        const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool Connection::ReadMore(std::chrono::steady_clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd ready{fd_, POLLIN, 0};
    // poll waits for the whole milliseconds left until the deadline. A deadline already past, a
    // timeout and a poll error all return false without reading.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
        return false;
    char chunk[65536];
    const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    // recv returns 0 when the peer closes in order. Both that and an error end the reading.
    if (got <= 0)
        return false;
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

std::optional<HttpAnswer> Connection::Receive(std::chrono::milliseconds wait, bool toHead)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    std::size_t headEnd;
    // Reads until the blank line that ends the head; headEnd is the offset of its CRLFCRLF.
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!ReadMore(until))
            return std::nullopt;
    }
    HttpAnswer answer;
    answer.head = buffer_.substr(0, headEnd);
    // The status code is the three characters after "HTTP/1.1 ": for "HTTP/1.1 404 Not Found" that
    // gives 404.
    answer.status = std::stoi(answer.head.substr(9, 3));
    const std::string length = answer.Header("Content-Length");
    const std::size_t bodyStart = headEnd + 4;
    // The answer to a HEAD request carries a Content-Length but no body, so only the head is taken
    // off the buffer.
    if (toHead) {
        buffer_.erase(0, bodyStart);
        return answer;
    }
    // Without a Content-Length, the body is whatever arrived before the close or the deadline,
    // whichever comes first.
    if (length.empty()) {
        while (ReadMore(until)) {
        }
        answer.body = buffer_.substr(bodyStart);
        buffer_.clear();
        return answer;
    }
    // With a Content-Length, a body cut short by a close or the deadline gives no answer at all.
    // Bytes past the body stay in buffer_ for the next Receive.
    const std::size_t bodyBytes = std::stoul(length);
    while (buffer_.size() < bodyStart + bodyBytes) {
        if (!ReadMore(until))
            return std::nullopt;
    }
    answer.body = buffer_.substr(bodyStart, bodyBytes);
    buffer_.erase(0, bodyStart + bodyBytes);
    return answer;
}

bool Connection::ClosedWithin(std::chrono::milliseconds wait)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    // Each pass discards what arrived. A recv of 0 or an error means the server closed; reaching
    // the deadline with the socket still open means it did not.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd ready{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[65536];
        if (recv(fd_, chunk, sizeof chunk, 0) <= 0)
            return true;
    }
}

std::optional<HttpAnswer> Exchange(int port, std::string_view request)
{
    Connection connection(port);
    if (!connection.Connected() || !connection.Send(request))
        return std::nullopt;
    return connection.Receive();
}

std::string Get(std::string_view target)
{
    // The Host header is included because HTTP/1.1 requires it.
    return std::string("GET ").append(target).append(" HTTP/1.1\r\nHost: test\r\n\r\n");
}

std::string Post(std::string_view target, std::string_view body)
{
    // Content-Length is body's byte count, so the server reads exactly that much after the blank
    // line.
    return std::string("POST ")
        .append(target)
        .append(" HTTP/1.1\r\nHost: test\r\nContent-Length: ")
        .append(std::to_string(body.size()))
        .append("\r\n\r\n")
        .append(body);
}

}  // namespace kelvarin::serve::testing
