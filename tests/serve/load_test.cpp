// kelvarin-serve under a few seconds of mixed load: wrk's random GETs beside
// POSTs of 10,000 numbers, its resident memory sampled throughout.
#include "http_client.h"
#include "server_process.h"
#include "wrk_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <random>
#include <string>
#include <thread>

namespace kelvarin::serve::testing {
namespace {

using namespace std::chrono_literals;

// Builds ten thousand numbers, one per line, from a fixed seed, so every run posts the same body.
// Every third number is twelve digits starting with 0755; the rest are eleven digits starting with
// 13.
std::string TenThousandNumbers()
{
    std::mt19937 random(24);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string numbers;
    for (int i = 0; i < 10'000; ++i) {
        std::string number = i % 3 == 0 ? "0755" : "13";
        // The target length depends on the first digit: 12 when the number starts with 0,
        // otherwise 11.
        while (number.size() < (number[0] == '0' ? 12u : 11u))
            number += static_cast<char>('0' + digit(random));
        numbers.append(number).push_back('\n');
    }
    return numbers;
}

TEST(Load, MixedLoadKeepsAnsweringInBoundedMemory)
{
    if (!HaveWrk())
        GTEST_SKIP() << "wrk is not installed";
    ServerProcess server({});
    ASSERT_TRUE(server.Started());
    // wrk runs in the background behind a future while this thread samples memory and the poster
    // thread sends POSTs.
    std::future<WrkResult> load = StartWrk(server.Port(), "/v1/lookup", 64, 5,
                                           {"-s", KELVARIN_SERVE_TEST_DIR "/random_numbers.lua"});
    std::atomic<bool> running{true};
    std::atomic<int> posted{0};
    std::atomic<int> postFailures{0};
    // The poster sends the same POST on a new connection each time until running is cleared. A
    // POST counts as a success only if it answers 200 with one line per number.
    std::thread poster([&] {
        const std::string request = Post("/v1/lookup", TenThousandNumbers());
        while (running) {
            const std::optional<HttpAnswer> answer = Exchange(server.Port(), request);
            if (answer && answer->status == 200 &&
                std::count(answer->body.begin(), answer->body.end(), '\n') == 10'000)
                ++posted;
            else
                ++postFailures;
        }
    });
    long mostResident = 0;
    // Samples resident memory every 100 ms for about five seconds and keeps the peak.
    for (auto waited = 0ms; waited < 5s; waited += 100ms) {
        std::this_thread::sleep_for(100ms);
        mostResident = std::max(mostResident, server.ResidentKibibytes());
    }
    // load.get() waits for wrk to finish before the poster is stopped, so POSTs run alongside the
    // GETs for the whole wrk run.
    const WrkResult result = load.get();
    running = false;
    poster.join();
    ASSERT_TRUE(result.ran) << result.output;
    EXPECT_GT(result.requests, 1000u) << result.output;
    EXPECT_EQ(result.socketErrors, 0u) << result.output;
    EXPECT_EQ(result.non2xx, 0u) << result.output;
    EXPECT_GT(posted.load(), 0);
    EXPECT_EQ(postFailures.load(), 0);
    std::cout << "resident memory at most " << mostResident << " KiB, " << result.requests
              << " GET and " << posted.load() << " POST of 10,000 numbers\n";
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow memory would count too.
    EXPECT_LT(mostResident, 64 * 1024) << "KiB resident at most";
#endif
}

}  // namespace
}  // namespace kelvarin::serve::testing
