// The program block: the table files named on the command line, splash
// window, main window, about box, a one-second pause, the bulk windows of the
// files named, then the event loop.
#include "application.h"
#include "startup_sequence.h"
#include "system_services.h"
#include "web_engine_setup.h"

#include <optional>
#include <utility>

int main(int argc, char** argv)
{
    if (const std::optional<int> status = kelvarin::AnswerInformationRequest(argc, argv))
        return *status;
    kelvarin::PrepareWebEngine();
    kelvarin::platform::Application application(argc, argv);
    kelvarin::NameApplication(application);
    // Before the splash window, which stays on top and would hide the error box.
    const std::optional<kelvarin::TableSource> tables =
        kelvarin::ChooseTables(application, application.arguments().mid(1));
    if (!tables)
        return kelvarin::kStartFailureStatus;

    auto splash = kelvarin::ShowSplash(application);
    const kelvarin::MainWindows windows = kelvarin::CreateMainWindows(application, *tables);

    kelvarin::platform::SleepMilliseconds(1000);
    kelvarin::ReplaceSplash(std::move(splash), *windows.mainWindow);
    kelvarin::OpenNamedFiles(windows, application.arguments().mid(1));
    return application.Run();
}
