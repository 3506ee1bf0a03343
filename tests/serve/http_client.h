#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A client that writes requests byte for byte, for the requests no ordinary
// client would send.
namespace kelvarin::serve::testing {

struct HttpAnswer {
    int status = 0;
    std::string head;  // the status line and headers
    std::string body;

    // The value of header `name` (matched without regard to case), or empty.
    std::string Header(std::string_view name) const;
};

// A connection to 127.0.0.1:port; closed when it goes.
class Connection final {
public:
    explicit Connection(int port);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // Writes all of `bytes`; false when the server closed or refused them.
    bool Send(std::string_view bytes);
    // Reads one answer (its body by Content-Length, or to the end; none for
    // the answer to a HEAD, `toHead`); nothing when the connection ended
    // first or `wait` ran out.
    std::optional<HttpAnswer> Receive(std::chrono::milliseconds wait = std::chrono::seconds(10),
                                      bool toHead = false);
    // Whether the server has closed the connection (read gives its end or an
    // error) within `wait`; what it sent before is skipped.
    bool ClosedWithin(std::chrono::milliseconds wait);

private:
    // Reads more into buffer_; false at the end, on an error or when `until` passes.
    bool ReadMore(std::chrono::steady_clock::time_point until);

    int fd_ = -1;
    std::string buffer_;
};

// Sends `request` on a new connection and reads the answer.
std::optional<HttpAnswer> Exchange(int port, std::string_view request);

// A GET of `target` with HTTP/1.1 and the headers a client sends.
std::string Get(std::string_view target);
// A POST of `body` to `target`.
std::string Post(std::string_view target, std::string_view body);

}  // namespace kelvarin::serve::testing
