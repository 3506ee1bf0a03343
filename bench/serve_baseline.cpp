// kelvarin-serve-baseline: what libmicrohttpd alone serves on this machine,
// for bench/serve_bench.sh. Set up as kelvarin-serve sets up the library
// (epoll, a thread pool, the answer queued once the request is whole so that
// keep-alive holds), it answers every request with one fixed JSON body of
// the size of a lookup's answer, made once: a ceiling for the service.
//   kelvarin-serve-baseline PORT THREADS   (port 0: a free one, printed)
#include <microhttpd.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kBody[] =
    "{\"number\":\"075512345678\",\"looked_up\":\"075512345678\",\"valid\":true,"
    "\"found\":true,\"level\":6,\"caption\":\"当前搜索精度：低\",\"reason\":null,"
    "\"entries\":[{\"location\":\"广东省深圳市\",\"kind\":\"fixed\",\"province\":\"广东省\","
    "\"city\":\"深圳市\",\"carrier\":null,\"area_code\":\"0755\",\"postcode\":null}]}\n";

// The first call for a request only marks it seen: an answer queued before
// the request is whole would end the connection.
MHD_Result Answer(void* response, MHD_Connection* connection, const char*, const char*, const char*,
                  const char*, std::size_t* uploadSize, void** seen)
{
    if (*seen == nullptr) {
        *seen = response;
        return MHD_YES;
    }
    if (*uploadSize != 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    return MHD_queue_response(connection, MHD_HTTP_OK, static_cast<MHD_Response*>(response));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvarin-serve-baseline PORT THREADS\n");
        return 2;
    }
    const auto port = static_cast<uint16_t>(std::atoi(argv[1]));
    const auto threads = static_cast<unsigned>(std::atoi(argv[2]));
    // Blocked before the library's threads start, so that they inherit it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    MHD_Response* response = MHD_create_response_from_buffer(
        sizeof kBody - 1, const_cast<char*>(kBody), MHD_RESPMEM_PERSISTENT);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_USE_ERROR_LOG, port,
        nullptr, nullptr, &Answer, response, MHD_OPTION_THREAD_POOL_SIZE,
        threads > 1 ? threads : 0u, MHD_OPTION_CONNECTION_LIMIT, 1024u, MHD_OPTION_END);
    if (daemon == nullptr) {
        std::fprintf(stderr, "kelvarin-serve-baseline: cannot listen on port %s\n", argv[1]);
        return 1;
    }
    const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    std::printf("listening on port %u\n", bound != nullptr ? bound->port : 0u);
    std::fflush(stdout);
    int signal = 0;
    sigwait(&signals, &signal);
    MHD_stop_daemon(daemon);
    MHD_destroy_response(response);
    return 0;
}
