#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A one-line progress bar on a terminal: share of the input read, numbers
// per second and time left, redrawn a few times a second at most.
namespace kelvarin::cli {

// The text of the bar, without the carriage return that redraws it.
std::string ProgressLine(uint64_t bytesDone, uint64_t totalBytes, uint64_t numbersDone,
                         double seconds);

// The closing line: how many numbers, in how long, how fast.
std::string ProgressSummary(uint64_t numbersDone, double seconds);

class ProgressBar final {
public:
    // Draws the empty bar on `fd` at once.
    ProgressBar(int fd, uint64_t totalBytes);

    // Redraws if the last drawing is old enough; cheap to call otherwise,
    // but it reads the clock, so callers call it every few thousand numbers.
    void Update(uint64_t bytesDone, uint64_t numbersDone);

    // Replaces the bar with the summary and ends the line.
    void Finish(uint64_t numbersDone);

private:
    using Clock = std::chrono::steady_clock;

    double SecondsSinceStart(Clock::time_point now) const;
    void Draw(const std::string& text, bool endLine) const;

    int fd_;
    uint64_t totalBytes_;
    Clock::time_point start_;
    Clock::time_point lastDrawn_;
};

}  // namespace kelvarin::cli
