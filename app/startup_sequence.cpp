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

std::optional<TableSource> ChooseTables(platform::Application& application,
                                        const QStringList& arguments)
{
    try {
        return TableSource(TableChoiceFromArguments(arguments));
    } catch (const std::exception& error) {
        application.ShowException(error);
        return std::nullopt;
    }
}

std::unique_ptr<SplashWindow> ShowSplash(platform::Application& application)
{
    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    splash->repaint();
    application.processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

MainWindows CreateMainWindows(platform::Application& application, const TableSource& tables)
{
    MainWindows windows;
    windows.mainWindow = std::make_unique<MainWindow>(tables);
    application.SetMainForm(windows.mainWindow.get());
    windows.aboutDialog = new AboutDialog(windows.mainWindow.get());
    windows.mainWindow->SetAboutDialog(windows.aboutDialog);
    return windows;
}

void ReplaceSplash(std::unique_ptr<SplashWindow> splash, MainWindow& mainWindow)
{
    splash.reset();
    mainWindow.show();
}

}  // namespace kelvarin
