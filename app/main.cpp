// The program block: splash window, main window, about box, a one-second
// pause, then the event loop.
#include "application.h"
#include "startup_sequence.h"
#include "system_services.h"
#include "web_engine_setup.h"

int main(int argc, char** argv)
{
    kelvarin::PrepareWebEngine();
    kelvarin::platform::Application application(argc, argv);
    kelvarin::NameApplication(application);

    auto splash = kelvarin::ShowSplash(application);
    const kelvarin::MainWindows windows = kelvarin::CreateMainWindows(application);

    kelvarin::platform::SleepMilliseconds(1000);
    splash.reset();

    windows.mainForm->show();
    return application.Run();
}
