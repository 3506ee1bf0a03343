/*
 * Turns the text of --listen into a bound, listening TCP socket. SplitListen checks the
 * ADDRESS:PORT shape, getaddrinfo converts the numeric parts, and the first address it returns is
 * bound. Malformed text throws UsageError. A socket or bind failure throws ListenError with a
 * plain reason from Reason. The result carries the address read back from the socket, so port 0
 * shows the port actually given.
 */
#include "listen_socket.h"

#include "server_options.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kelvarin::serve {
namespace {

struct HostAndPort {
    std::string host;
    std::string port;
};

HostAndPort SplitListen(const std::string& listen)
{
    // Splitting at the last colon lets an IPv6 address keep its own colons: "[::1]:8086" gives
    // host "[::1]" and port "8086". Because colon is not 0, host is never empty, and front() and
    // back() are safe.
    const std::size_t colon = listen.rfind(':');
    const UsageError wrong(
        "--listen takes ADDRESS:PORT with a numeric address, such as "
        "127.0.0.1:8086 or [::1]:8086, not '" +
        listen + "'");
    if (colon == std::string::npos || colon == 0 || colon + 1 == listen.size())
        throw wrong;
    std::string host = listen.substr(0, colon);
    if (host.front() == '[') {
        if (host.back() != ']')
            throw wrong;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        throw wrong;  // an IPv6 address needs its brackets
    }
    const std::string port = listen.substr(colon + 1);
    // Allowing at most five digits keeps std::stoi from overflowing before the 65535 check;
    // "70000" is refused there.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535)
        throw wrong;
    return {host, port};
}

struct AddressInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

std::string Reason(int error)
{
    switch (error) {
        case EADDRINUSE:
            return "the port is taken by another program (stop it, or choose "
                   "another port with --listen)";
        case EACCES: return "permission denied (a port below 1024 needs privileges)";
        case EADDRNOTAVAIL: return "no network interface of this machine has that address";
        default: return std::strerror(error);
    }
}

// The address a socket is bound to, as ADDRESS:PORT.
std::string BoundAddress(int fd)
{
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // "?" is returned when getsockname fails, so the start message still has text.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return "?";
    char text[INET6_ADDRSTRLEN] = "";
    if (bound.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(bound);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return std::string("[").append(text).append("]:") + std::to_string(ntohs(v6.sin6_port));
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(bound);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return std::string(text).append(":") + std::to_string(ntohs(v4.sin_port));
}

}  // namespace

ListenSocket OpenListenSocket(const std::string& listen)
{
    const HostAndPort where = SplitListen(listen);
    addrinfo hints{};
    // The numeric flags make getaddrinfo fail on a host name or a service name instead of
    // resolving it, and that failure becomes the UsageError below.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(where.host.c_str(), where.port.c_str(), &hints, &found) != 0)
        throw UsageError("--listen takes a numeric address, such as 127.0.0.1 or [::1], not '" +
                         where.host + "'");
    const std::unique_ptr<addrinfo, AddressInfoDeleter> info(found);
    const int fd = socket(info->ai_family, info->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          info->ai_protocol);
    if (fd < 0)
        throw ListenError("cannot listen on " + listen + ": " + std::strerror(errno));
    // A restart may bind while the last run's connections linger in TIME_WAIT.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, info->ai_addr, info->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        close(fd);
        throw ListenError("cannot listen on " + listen + ": " + Reason(error));
    }
    return {fd, info->ai_family == AF_INET6, BoundAddress(fd)};
}

}  // namespace kelvarin::serve
