// The program block: splash window, main window, about box, a one-second
// pause, then the event loop.
#include "Unit1.h"
#include "about.h"
#include "application.h"
#include "open.h"
#include "system_services.h"
#include "web_engine_setup.h"

#include <memory>

int main(int argc, char** argv)
{
    kelvarin::PrepareWebEngine();
    kelvarin::platform::Application application(argc, argv);
    application.SetTitle(QStringLiteral("Orvane - Kelvarin"));
    application.setWindowIcon(QIcon(QStringLiteral(":/kelvarin/app-icon.png")));

    auto splash = std::make_unique<kelvarin::TForm2>();
    splash->show();
    splash->repaint();
    application.processEvents(QEventLoop::ExcludeUserInputEvents);

    kelvarin::TForm1 mainForm;
    application.SetMainForm(&mainForm);
    kelvarin::TAboutBox aboutBox(&mainForm);
    kelvarin::SetAboutBox(&aboutBox);

    kelvarin::platform::SleepMilliseconds(1000);
    splash.reset();

    mainForm.show();
    return application.Run();
}
