// kelvarin-serve: the lookup as an HTTP service.
#include "http_server.h"
#include "listen_socket.h"
#include "server_log.h"
#include "server_options.h"
#include "service_metrics.h"
#include "table_source.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kelvarin::serve;

// Exit statuses: 1 when the table cannot be read or the service cannot start, and 2 for a
// command-line or --listen usage error. Help, version and a signalled stop exit with 0.
constexpr int kStartFailed = 1;
constexpr int kUsageError = 2;

unsigned ProcessorCount()
{
    cpu_set_t processors;
    // The affinity mask counts the processors this process may run on, which can be fewer than the
    // machine has. hardware_concurrency, used when that call fails, may be 0, hence the floor of
    // 1.
    if (sched_getaffinity(0, sizeof processors, &processors) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&processors), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Each connection is a descriptor: raise the soft limit, up to the hard
// one, so that the connection limit and not the descriptors binds.
void AllowDescriptorsFor(unsigned connections)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    // The 64 spare descriptors cover the listening socket and other files beyond the connections.
    // For 1024 connections the soft limit is raised to 1088, or to the hard limit if that is
    // lower. A failing setrlimit is ignored.
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, rlim_t{connections} + 64);
    if (wanted > limit.rlim_cur) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The signals the main thread waits for, blocked before any other thread
// starts so that every thread inherits the block and none takes them.
sigset_t BlockControlSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGHUP, SIGTERM, SIGINT})
        sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

std::string Described(const ServedTable& table)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", table.LoadSeconds());
    return std::to_string(table.Table().EntryCount()) + " table lines read in " + seconds + " s";
}

void Reload(const ServerOptions& options, HttpServer& server, ServiceMetrics& metrics)
{
    // The new table is read completely before SwapTable. A failing reload therefore leaves the
    // running table in place, and no request is answered from a half-read one.
    try {
        std::shared_ptr<const ServedTable> table = LoadTables(options);
        const std::string described = Described(*table);
        server.SwapTable(std::move(table));
        metrics.CountReload(true);
        LogLine("reloaded: " + described);
    } catch (const std::exception& error) {
        metrics.CountReload(false);
        LogLine(std::string("reload failed, the previous table keeps serving: ") + error.what());
    }
}

int Serve(const ServerOptions& options)
{
    const sigset_t signals = BlockControlSignals();
    // A log reader that went away must not end the service.
    signal(SIGPIPE, SIG_IGN);
    AllowDescriptorsFor(options.maxConnections);
    std::shared_ptr<const ServedTable> table;
    try {
        // The table is read before the socket is opened, so a table that cannot be read ends the
        // start with status 1 without binding the port.
        table = LoadTables(options);
    } catch (const std::exception& error) {
        LogLine(std::string("cannot read the table: ") + error.what());
        return kStartFailed;
    }
    // A malformed --listen throws UsageError and a bind failure throws ListenError. Both leave
    // Serve, and main turns them into exit statuses.
    const ListenSocket socket = OpenListenSocket(options.listen);
    ServerSettings settings{
        socket.fd,
        socket.ipv6,
        options.threads ? static_cast<unsigned>(*options.threads) : ProcessorCount(),
        options.maxConnections,
        options.maxConnectionsPerAddress,
        options.idleTimeout,
        options.headerTimeout,
        options.maxHeaderBytes,
        options.limits,
        options.accessLog};
    ServiceMetrics metrics;
    const std::string described = Described(*table);
    // described is computed before table is moved into the server, while this pointer still holds
    // the table.
    HttpServer server(settings, std::move(table), metrics);
    server.Start();
    LogLine("listening on http://" + socket.address + " with " + std::to_string(settings.threads) +
            " threads, " + described);
    for (;;) {
        int signal = 0;
        // A failed sigwait just waits again. SIGHUP reloads and loops. SIGTERM or SIGINT stops the
        // server, which waits at most stopTimeout for requests in flight.
        if (sigwait(&signals, &signal) != 0)
            continue;
        if (signal == SIGHUP) {
            Reload(options, server, metrics);
            continue;
        }
        LogLine("stopping: " + std::to_string(server.InFlight()) + " requests in flight");
        const bool allEnded = server.Stop(options.stopTimeout);
        LogLine(allEnded ? "stopped" : "stopped; requests still in flight were cut off");
        return 0;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ServerOptions options;
    try {
        options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "kelvarin-serve: " << error.what() << " (see --help)\n";
        return kUsageError;
    }
    if (options.showHelp) {
        std::cout << kServerHelpText;
        return 0;
    }
    if (options.showVersion) {
        std::cout << "kelvarin-serve " << KELVARIN_VERSION << '\n';
        return 0;
    }
    // Errors from serving are split by type. A UsageError goes to standard error with the help
    // hint and status 2. Any other exception goes to the log with status 1.
    try {
        return Serve(options);
    } catch (const UsageError& error) {
        std::cerr << "kelvarin-serve: " << error.what() << " (see --help)\n";
        return kUsageError;
    } catch (const std::exception& error) {
        LogLine(error.what());
        return kStartFailed;
    }
}
