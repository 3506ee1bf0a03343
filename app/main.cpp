// The program block: splash window, main window, about box, a one-second
// pause, then the event loop.
#include "application.h"
#include "startup_sequence.h"
#include "system_services.h"
#include "web_engine_setup.h"

#include <utility>

int main(int argc, char** argv)
{
    kelvarin::PrepareWebEngine();
    kelvarin::platform::Application application(argc, argv);
    kelvarin::NameApplication(application);

    auto splash = kelvarin::ShowSplash(application);
    const kelvarin::MainWindows windows = kelvarin::CreateMainWindows(application);

    kelvarin::platform::SleepMilliseconds(1000);
    kelvarin::ReplaceSplash(std::move(splash), *windows.mainForm);
    return application.Run();
}
