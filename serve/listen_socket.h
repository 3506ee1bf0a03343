#pragma once

#include <stdexcept>
#include <string>

namespace kelvarin::serve {

// Why the service cannot listen where it was asked to, said plainly.
class ListenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ListenSocket {
    int fd = -1;
    bool ipv6 = false;
    std::string address;  // as bound, port included: "127.0.0.1:41234", "[::1]:8086"
};

// Opens a listening TCP socket, non-blocking and closed on exec, on
// `listen`: "ADDRESS:PORT" with a numeric address, IPv6 in brackets. Port 0
// takes a free port. Throws UsageError for text that is no such address, and
// ListenError when the address cannot be used: the port taken, a port below
// 1024 without the privilege, an address of no interface of this machine.
ListenSocket OpenListenSocket(const std::string& listen);

}  // namespace kelvarin::serve
