#include "startup_sequence.h"

#include "application.h"
#include "command_line.h"
#include "desktop.h"
#include "table_error_text.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QThread>
#include <QWindow>

#include <cstdio>

namespace kelvarin {

namespace {

// Long enough for any window manager at work, short enough that a display
// that never shows the window delays start-up only a little.
constexpr int kMostExposeWaitMilliseconds = 3000;

void WaitUntilExposed(platform::Application& application, QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           waited.elapsed() < kMostExposeWaitMilliseconds) {
        application.processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

// In a box, and on standard error for a script or a launcher's log, which
// see no box; standard error takes the English words kelvarin-lookup uses.
void ReportStartFailure(platform::Application& application, const std::exception& error,
                        const QString& shown)
{
    std::fprintf(stderr, "kelvarin: %s\n", error.what());
    platform::ShowMessageBox(nullptr, shown, application.Title(),
                             platform::MessageButtons::OkWithErrorIcon);
}

}  // namespace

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
    } catch (const UsageError& error) {
        ReportStartFailure(application, error, QString::fromUtf8(error.what()));
        return std::nullopt;
    } catch (const TableFileError& error) {
        ReportStartFailure(application, error, platform::ErrorMessageText(TableErrorText(error)));
        return std::nullopt;
    } catch (const std::exception& error) {
        // Also for a script or a launcher's log, which see no box.
        std::fprintf(stderr, "kelvarin: %s\n", error.what());
        application.ShowException(error);
        return std::nullopt;
    }
}

std::optional<int> AnswerInformationRequest(int argc, char** argv)
{
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    switch (InformationRequested(rawArguments)) {
        case InformationRequest::Help:
            std::fputs(HelpText().toLocal8Bit().constData(), stdout);
            return 0;
        case InformationRequest::Version:
            std::fputs(VersionText().toLocal8Bit().constData(), stdout);
            return 0;
        case InformationRequest::None: break;
    }
    return std::nullopt;
}

std::unique_ptr<SplashWindow> ShowSplash(platform::Application& application)
{
    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    splash->raise();
    // A window manager puts the window on the screen in its own time, and
    // the pause that follows serves no events: paint only once it is there.
    WaitUntilExposed(application, *splash);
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
    windows.bulkWindows = new bulk::BulkWindows(*windows.mainWindow, tables);
    return windows;
}

void ReplaceSplash(std::unique_ptr<SplashWindow> splash, MainWindow& mainWindow)
{
    splash.reset();
    mainWindow.show();
}

// The command line was checked before any window opened.
void OpenNamedFiles(const MainWindows& windows, const QStringList& arguments)
{
    for (const QString& file : ParseArguments(arguments).files)
        windows.bulkWindows->Open(file);
}

}  // namespace kelvarin
