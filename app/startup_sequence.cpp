#include "startup_sequence.h"

#include "application.h"
#include "table_arguments.h"

#include <QIcon>

namespace kelvarin {

void NameApplication(platform::Application& application)
{
    application.SetTitle(QStringLiteral("Orvane - Kelvarin"));
    application.setWindowIcon(QIcon(QStringLiteral(":/kelvarin/app-icon.png")));
    // Lets the desktop match the windows to the installed desktop entry.
    application.setDesktopFileName(QStringLiteral(KELVARIN_APP_ID));
}

bool ChooseTables(platform::Application& application, const QStringList& arguments)
{
    try {
        ChooseLocationTable(TableChoiceFromArguments(arguments));
        return true;
    } catch (const std::exception& error) {
        application.ShowException(error);
        return false;
    }
}

std::unique_ptr<TForm2> ShowSplash(platform::Application& application)
{
    auto splash = std::make_unique<TForm2>();
    splash->show();
    splash->repaint();
    application.processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

MainWindows CreateMainWindows(platform::Application& application)
{
    MainWindows windows;
    windows.mainForm = std::make_unique<TForm1>();
    application.SetMainForm(windows.mainForm.get());
    windows.aboutBox = new TAboutBox(windows.mainForm.get());
    SetAboutBox(windows.aboutBox);
    return windows;
}

void ReplaceSplash(std::unique_ptr<TForm2> splash, TForm1& mainForm)
{
    splash.reset();
    mainForm.show();
}

}  // namespace kelvarin
