#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

// wrk (Debian's) run beside a test, against a kelvarin-serve on a loopback port.
namespace kelvarin::serve::testing {

struct WrkResult {
    bool ran = false;  // wrk was found and printed its summary
    uint64_t requests = 0;
    uint64_t socketErrors = 0;  // connect, read, write and timeout together
    uint64_t non2xx = 0;
    std::string output;
};

// Whether the build found wrk.
bool HaveWrk();

// Starts `wrk -t2 -cCONNECTIONS -dSECONDS` on `target` with `extra`
// arguments (a script, say); the future holds its summary.
std::future<WrkResult> StartWrk(int port, const std::string& target, int connections, int seconds,
                                const std::vector<std::string>& extra = {});

}  // namespace kelvarin::serve::testing
