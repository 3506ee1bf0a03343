// Times the desktop program's start-up work before its one-second pause, step
// by step, in a fresh process: what a person waits for besides the pause.
// Prints one JSON object of microseconds; bench/run.sh starts it repeatedly.
#include "application.h"
#include "startup_sequence.h"
#include "table_source.h"
#include "web_engine_setup.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

long long MicrosecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const auto start = Clock::now();
    kelvarin::PrepareWebEngine();
    kelvarin::platform::Application application(argc, argv);
    kelvarin::NameApplication(application);
    const auto applicationReady = Clock::now();

    // The main window loads the table itself; loading it once here on its own
    // shows what that part costs on a cold process.
    const kelvarin::TableSource tables;
    auto tableLoaded = applicationReady;
    {
        const kelvarin::LocationTable table = tables.Load();
        tableLoaded = Clock::now();
    }

    const auto splashStart = Clock::now();
    auto splash = kelvarin::ShowSplash(application);
    const auto splashShown = Clock::now();
    const kelvarin::MainWindows windows = kelvarin::CreateMainWindows(application, tables);
    const auto windowsBuilt = Clock::now();
    // Built again with the web engine already running, the windows cost only
    // what is ours: widgets, table, settings file, the request for the page.
    const kelvarin::MainWindows again = kelvarin::CreateMainWindows(application, tables);
    const auto builtAgain = Clock::now();

    const long long applicationUs = MicrosecondsBetween(start, applicationReady);
    const long long splashUs = MicrosecondsBetween(splashStart, splashShown);
    const long long windowsUs = MicrosecondsBetween(splashShown, windowsBuilt);
    std::printf(
        "{\"application\": %lld, \"table load\": %lld, \"splash\": %lld, "
        "\"main window and about box\": %lld, \"total before the pause\": %lld, "
        "\"windows again, engine running\": %lld}\n",
        applicationUs, MicrosecondsBetween(applicationReady, tableLoaded), splashUs, windowsUs,
        applicationUs + splashUs + windowsUs, MicrosecondsBetween(windowsBuilt, builtAgain));
    return 0;
}
