#pragma once

#include "service_limits.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvarin::serve {

struct ServerOptions {
    std::string listen = "127.0.0.1:8086";
    std::optional<std::string> tablePath;
    std::vector<std::string> addedTables;      // --add-table, in the order given
    std::optional<std::string> addedTableDir;  // --add-table-dir
    std::optional<int> threads;                // one a processor when not given
    bool accessLog = false;
    bool showHelp = false;
    bool showVersion = false;

    unsigned maxConnections = 1024;
    // Above the 300 slow clients one address may hold open while its
    // ordinary requests still get in: a proxy or a load balancer is one address.
    unsigned maxConnectionsPerAddress = 512;
    std::chrono::seconds idleTimeout{30};
    std::chrono::seconds headerTimeout{10};
    std::size_t maxHeaderBytes = 16 * 1024;
    std::chrono::seconds stopTimeout{10};
    ServiceLimits limits;  // target, body, numbers, request time budget
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name, as GNU tools do: a value
// after its option or after '='. Takes no operands. Throws UsageError. Uses
// getopt's process-wide state, so one thread at a time.
ServerOptions ParseServerOptions(const std::vector<std::string>& arguments);

extern const char* const kServerHelpText;

}  // namespace kelvarin::serve
