#pragma once

#include <chrono>
#include <cstddef>

namespace kelvarin::serve {

// What one request may ask of the service; the server's options set them.
struct ServiceLimits {
    std::size_t maxTargetBytes = 8 * 1024;         // the request target: 414 beyond
    std::size_t maxBodyBytes = 1024 * 1024;        // 413 beyond
    std::size_t maxNumbers = 10'000;               // numbers in one POST: 413 beyond
    std::chrono::milliseconds timeBudget{10'000};  // from a whole head to the answer: 503 beyond
};

}  // namespace kelvarin::serve
