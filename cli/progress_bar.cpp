/*
 * Formats progress text and draws it on a descriptor. ProgressBar keeps the start time and the
 * time of its last drawing. The constructor draws an empty bar. Update redraws at most every 250
 * ms, with the rate and the time left worked out from the seconds elapsed. Finish replaces the bar
 * with the summary and ends the line.
 */
#include "progress_bar.h"

#include "descriptor_io.h"

#include <algorithm>
#include <cstdio>

namespace kelvarin::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

// 1234 -> "1234", 56789 -> "56.8k", 2130000 -> "2.13M".
std::string ShortCount(double count)
{
    char text[32];
    if (count >= 1e6)
        std::snprintf(text, sizeof text, "%.2fM", count / 1e6);
    else if (count >= 1e4)
        std::snprintf(text, sizeof text, "%.1fk", count / 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

std::string Duration(double seconds)
{
    // Rounds to whole seconds before splitting, so 59.6 becomes 60 and shows "1:00", not "0:60".
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace

std::string ProgressLine(uint64_t bytesDone, uint64_t totalBytes, uint64_t numbersDone,
                         double seconds)
{
    // A total of zero shows a full bar, and bytes past the total are held at 100%.
    const double share =
        totalBytes == 0 ? 1.0 : std::min(1.0, static_cast<double>(bytesDone) / totalBytes);
    const int filled = static_cast<int>(share * kBarWidth);
    // Until a byte is read and time has passed, the rate and time left show dashes, which also
    // keeps both divisions off zero.
    const bool measured = seconds > 0 && bytesDone > 0;
    const std::string rate = measured ? ShortCount(numbersDone / seconds) : "-";
    // Assumes the rest goes at the rate so far: 250 of 1000 bytes in 10 s gives 10 * 750 / 250 =
    // 30 s, "0:30".
    const std::string left =
        measured ? Duration(seconds * (static_cast<double>(totalBytes) - bytesDone) / bytesDone)
                 : "-:--";
    char text[128];
    std::snprintf(text, sizeof text, "%3d%% [%s%s] %s numbers/s, %s left",
                  static_cast<int>(share * 100), std::string(filled, '#').c_str(),
                  std::string(kBarWidth - filled, '.').c_str(), rate.c_str(), left.c_str());
    return text;
}

std::string ProgressSummary(uint64_t numbersDone, double seconds)
{
    const std::string rate = seconds > 0 ? ShortCount(numbersDone / seconds) : "-";
    char text[128];
    std::snprintf(text, sizeof text, "%llu numbers in %.2f s, %s numbers/s",
                  static_cast<unsigned long long>(numbersDone), seconds, rate.c_str());
    return text;
}

ProgressBar::ProgressBar(int fd, uint64_t totalBytes)
    : fd_(fd), totalBytes_(totalBytes), start_(Clock::now()), lastDrawn_(start_)
{
    Draw(ProgressLine(0, totalBytes_, 0, 0), false);
}

void ProgressBar::Update(uint64_t bytesDone, uint64_t numbersDone)
{
    const Clock::time_point now = Clock::now();
    // An early return leaves lastDrawn_ unchanged, so the next drawing comes 250 ms after the last
    // one drawn.
    if (now - lastDrawn_ < kRedrawInterval)
        return;
    lastDrawn_ = now;
    Draw(ProgressLine(bytesDone, totalBytes_, numbersDone, SecondsSinceStart(now)), false);
}

void ProgressBar::Finish(uint64_t numbersDone)
{
    Draw(ProgressSummary(numbersDone, SecondsSinceStart(Clock::now())), true);
}

double ProgressBar::SecondsSinceStart(Clock::time_point now) const
{
    return std::chrono::duration<double>(now - start_).count();
}

// "\r" returns to the start of the line and "\x1b[K" clears what a longer
// earlier drawing left. A failed write is ignored: progress is a courtesy.
void ProgressBar::Draw(const std::string& text, bool endLine) const
{
    static_cast<void>(WriteAll(fd_, "\r" + text + "\x1b[K" + (endLine ? "\n" : "")));
}

}  // namespace kelvarin::cli
