// Creating the main window: the table, the settings file, the start page;
// and the splash window.
#include "main_window_fixture.h"

#include "about_dialog.h"
#include "application.h"
#include "command_line.h"
#include "desktop.h"
#include "phone_dat_file.h"
#include "scratch_mount.h"
#include "splash_window.h"
#include "start_page.h"
#include "startup_sequence.h"
#include "test_files.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kelvarin::testing {
namespace {

using Startup = MainWindowTest;

const QUrl kStartPage(QStringLiteral("http://www.orvane.example/"));

// Whether the web engine asked for `page` within `timeoutMs`; the request
// starts after the navigation call has returned, and a loaded machine starts
// the engine slowly.
bool PageRequested(const OutsideRequestBlocker& requests, const QUrl& page, int timeoutMs)
{
    return QTest::qWaitFor([&] { return requests.Blocked().contains(page); }, timeoutMs);
}

TEST_F(Startup, FreshDirectoryGetsTheSettingsFileAndTheStartPageIsRequested)
{
    CreateMainWindow();
    EXPECT_EQ(ReadBytes(SettingsPath()), QByteArray("[softinfo]\r\nver=220\r\n"));
    EXPECT_TRUE(PageRequested(outsideRequests_, kStartPage, 30000));
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

TEST_F(Startup, OtherSectionsAndKeysStayAsTheyWere)
{
    WriteBytes(SettingsPath(),
               "; kept\r\n[main]\r\nkey=1\r\n\r\n[SoftInfo]\r\nver=100\r\nname=x\r\n");
    CreateMainWindow();
    EXPECT_EQ(ReadBytes(SettingsPath()),
              QByteArray("; kept\r\n[main]\r\nkey=1\r\n\r\n[SoftInfo]\r\nver=220\r\nname=x\r\n"));
}

TEST_F(Startup, ReadOnlyDirectoryShowsTheWriteErrorAndSkipsTheStartPage)
{
    const ScratchMount readOnly = ScratchMount::ReadOnly(executableDirectory_.path());
    if (!readOnly.Mounted())
        GTEST_SKIP() << "cannot make a read-only directory here: "
                     << readOnly.Failure().toStdString();
    desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
    CreateMainWindow();
    ASSERT_EQ(desktop_.MessageBoxes().size(), 1u);
    const platform::MessageBoxRequest expected{
        QStringLiteral("Unable to write to ") + SettingsPath() + QStringLiteral("."),
        QStringLiteral("Orvane - Kelvarin"), platform::MessageButtons::OkWithErrorIcon};
    EXPECT_EQ(desktop_.MessageBoxes().front(), expected);
    EXPECT_NE(window_->LoadedTable(), nullptr);
    EXPECT_FALSE(PageRequested(outsideRequests_, kStartPage, 2000));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(Startup, SplashStaysUpWhileTheMainWindowAndTheHiddenAboutBoxAreBuilt)
{
    auto& application = *platform::Application::Instance();
    const std::unique_ptr<SplashWindow> splash = ShowSplash(application);
    ASSERT_TRUE(splash->isVisible());

    const MainWindows windows = CreateMainWindows(application, tables_);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(application.MainForm(), windows.mainWindow.get());
    EXPECT_FALSE(windows.mainWindow->isVisible());
    EXPECT_FALSE(windows.aboutDialog->isVisible());
    EXPECT_NE(windows.mainWindow->LoadedTable(), nullptr);
    EXPECT_EQ(ReadBytes(SettingsPath()), QByteArray("[softinfo]\r\nver=220\r\n"));

    // The about command shows the box start-up made and handed to the window.
    bool aboutShown = false;
    const QObject frame;  // ends the timer's call with this test
    QTimer::singleShot(0, &frame, [&] {
        aboutShown = QApplication::activeModalWidget() == windows.aboutDialog;
        windows.aboutDialog->reject();
    });
    windows.mainWindow->findChild<QAction*>(QStringLiteral("aboutAction"))->trigger();
    EXPECT_TRUE(aboutShown);
}

// Calls `shown` each time the watched window is shown.
class ShowWatcher final : public QObject {
public:
    ShowWatcher(QWidget* window, std::function<void()> shown) : shown_(std::move(shown))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

bool SplashOnScreen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return qobject_cast<const SplashWindow*>(window) && window->isVisible();
    });
}

TEST_F(Startup, SplashIsCentredOnTheScreenAndGoneBeforeTheMainWindowShows)
{
    auto& application = *platform::Application::Instance();
    std::unique_ptr<SplashWindow> splash = ShowSplash(application);
    const QRect screen = splash->screen()->geometry();
    EXPECT_EQ(splash->frameGeometry(), QRect(screen.x() + (screen.width() - 420) / 2,
                                             screen.y() + (screen.height() - 220) / 2, 420, 220));

    const QPointer<SplashWindow> released(splash.get());
    const MainWindows windows = CreateMainWindows(application, tables_);
    std::vector<bool> splashOnScreenAtShow;
    const ShowWatcher watcher(windows.mainWindow.get(),
                              [&] { splashOnScreenAtShow.push_back(SplashOnScreen()); });
    ReplaceSplash(std::move(splash), *windows.mainWindow);
    EXPECT_EQ(splashOnScreenAtShow, std::vector<bool>{false});
    EXPECT_TRUE(released.isNull());
    EXPECT_TRUE(windows.mainWindow->isVisible());
}

// Root writes through permission bits; the platform refuses a read-only
// file to everyone, so these fail for root too.
TEST_F(Startup, UnwritableSettingsFileShowsTheWriteErrorAndKeepsWhatWasThere)
{
    const QByteArray kept = "\xEF\xBB\xBF[softinfo]\r\nver=100\r\n";
    const QString inFolder = SettingsPath() + QStringLiteral("/inside");
    const struct {
        const char* name;
        QString keptFile;  // where `kept` lies
        std::function<void()> prepare;
    } cases[] = {
        {"user.ini is a folder", inFolder,
         [&] {
             ASSERT_TRUE(QDir().mkpath(SettingsPath()));
             WriteBytes(inFolder, kept);
         }},
        {"user.ini is read-only", SettingsPath(),
         [&] {
             WriteBytes(SettingsPath(), kept);
             ASSERT_TRUE(QFile::setPermissions(SettingsPath(), QFile::ReadOwner));
         }},
    };
    const platform::MessageBoxRequest expected{
        QStringLiteral("Unable to write to ") + SettingsPath() + QStringLiteral("."),
        QStringLiteral("Orvane - Kelvarin"), platform::MessageButtons::OkWithErrorIcon};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const QStringList entriesBefore = QDir(executableDirectory_.path()).entryList();
        const std::size_t boxesBefore = desktop_.MessageBoxes().size();
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        CreateMainWindow();
        ASSERT_EQ(desktop_.MessageBoxes().size(), boxesBefore + 1);
        EXPECT_EQ(desktop_.MessageBoxes().back(), expected);
        EXPECT_NE(window_->LoadedTable(), nullptr);
        EXPECT_FALSE(PageRequested(outsideRequests_, kStartPage, 2000));
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(ReadBytes(c.keptFile), kept);
        EXPECT_EQ(QDir(executableDirectory_.path()).entryList(), entriesBefore);

        window_.reset();
        ASSERT_TRUE(QDir(SettingsPath()).removeRecursively() || QFile::remove(SettingsPath()));
    }
}

// Table files named on the desktop program's command line.
class TableArguments : public MainWindowTest {
protected:
    QString Write(const QString& name, const std::string& bytes)
    {
        const QString path = executableDirectory_.filePath(name);
        WriteBytes(path, QByteArray::fromStdString(bytes));
        return path;
    }

    static std::string SmallPhoneDat()
    {
        testing::PhoneDatFile file;
        file.AddEntry(1895750, file.AddRecord("浙江|绍兴|312000|0575"), 3);
        return file.Bytes();
    }
};

TEST_F(TableArguments, ATableThatCannotBeReadIsShownInTheErrorBoxAndNothingIsLoaded)
{
    std::string cut = SmallPhoneDat();
    cut.pop_back();
    const QString broken = Write(QStringLiteral("broken.dat"), cut);
    const QString missing = executableDirectory_.filePath(QStringLiteral("missing.txt"));
    const struct {
        QStringList arguments;
        QString message;  // as kelvarin-lookup writes it after its name
    } cases[] = {
        {{QStringLiteral("--table"), broken},
         QStringLiteral("cannot read table ") + broken +
             QStringLiteral(": phone.dat index (byte 34): its 8 bytes are not a whole number of "
                            "9-byte entries")},
        {{QStringLiteral("--add-table"), missing},
         QStringLiteral("cannot read table ") + missing +
             QStringLiteral(": No such file or directory")},
        {{QStringLiteral("--table=") + missing},
         QStringLiteral("cannot read table ") + missing +
             QStringLiteral(": No such file or directory")},
    };
    auto& application = *platform::Application::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        EXPECT_FALSE(ChooseTables(application, c.arguments));
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        const platform::MessageBoxRequest expected{c.message + QStringLiteral("."),
                                                   QStringLiteral("Orvane - Kelvarin"),
                                                   platform::MessageButtons::OkWithErrorIcon};
        EXPECT_EQ(desktop_.MessageBoxes().back(), expected);
    }
}

TEST_F(TableArguments, AWrongCommandLineIsShownInChineseInABoxAndOnStandardError)
{
    const QString good = Write(QStringLiteral("good.dat"), SmallPhoneDat());
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{QStringLiteral("--tabel"), good},
         QStringLiteral("未知的选项：--tabel（用 --help 查看用法）")},
        {{QStringLiteral("-t"), good}, QStringLiteral("未知的选项：-t（用 --help 查看用法）")},
        {{QStringLiteral("--table=")}, QStringLiteral("选项 --table 的文件名是空的")},
        {{QStringLiteral("--add-table"), QString()},
         QStringLiteral("选项 --add-table 的文件名是空的")},
        {{QStringLiteral("--table"), good, QStringLiteral("--add-table")},
         QStringLiteral("选项 --add-table 后面缺少文件名")},
        {{QStringLiteral("01058800001")},
         QStringLiteral("多余的参数：01058800001（用 --help 查看用法）")},
    };
    auto& application = *platform::Application::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(ChooseTables(application, c.arguments));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "kelvarin: " + c.message.toStdString() + "\n");
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        const platform::MessageBoxRequest expected{c.message, QStringLiteral("Orvane - Kelvarin"),
                                                   platform::MessageButtons::OkWithErrorIcon};
        EXPECT_EQ(desktop_.MessageBoxes().back(), expected);
    }
}

TEST(InformationRequested, FindsHelpOrVersionAmongTheProgramsOwnArguments)
{
    const struct {
        QStringList arguments;
        InformationRequest request;
    } cases[] = {
        {{}, InformationRequest::None},
        {{QStringLiteral("--table"), QStringLiteral("a.txt")}, InformationRequest::None},
        {{QStringLiteral("--help")}, InformationRequest::Help},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")},
         InformationRequest::Version},
        {{QStringLiteral("--webEngineArgs"), QStringLiteral("--help")}, InformationRequest::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InformationRequested(c.arguments), c.request)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST_F(TableArguments, AnAddedPhoneDatAnswersBesideTheBuiltInTable)
{
    const QString phoneDat = Write(QStringLiteral("phone.dat"), SmallPhoneDat());
    std::optional<TableSource> chosen =
        ChooseTables(*platform::Application::Instance(),
                     {QStringLiteral("--add-table"), phoneDat, QStringLiteral("--webEngineArgs"),
                      QStringLiteral("--no-sandbox"), QStringLiteral("--tabel")});
    ASSERT_TRUE(chosen);
    tables_ = std::move(*chosen);
    // Each window loads its own table: one made again takes the chosen table too.
    for (const char* window : {"first window", "window made again"}) {
        SCOPED_TRACE(window);
        CreateMainWindow();
        RunLookup(QStringLiteral("18957501234"));
        EXPECT_TRUE(ResultsView()->toPlainText().contains(
            QStringLiteral("浙江绍兴 中国电信\n浙江省绍兴市 中国电信")))
            << ResultsView()->toPlainText().toStdString();
    }
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

TEST(StartPage, AnAddressTheViewCannotReadIsRaisedAsThePlatformsError)
{
    QWebEngineView view;
    for (const QString& address : {QString(), QStringLiteral("["), QStringLiteral("%")}) {
        EXPECT_EQ(PlatformErrorOf([&] { Navigate(&view, address); }),
                  QStringLiteral("Invalid address: ") + address);
    }
    EXPECT_TRUE(view.url().isEmpty());
}

TEST(SplashWindow, ShowsThePictureAndTheVersionLabel)
{
    SplashWindow splash;
    const auto* picture = splash.findChild<QLabel*>(QStringLiteral("pictureLabel"));
    const auto* version = splash.findChild<QLabel*>(QStringLiteral("versionLabel"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(420, 220));
    EXPECT_EQ(version->text(), QStringLiteral("2.20 正式版"));
    EXPECT_EQ(version->geometry(), QRect(196, 126, 74, 12));
    EXPECT_EQ(splash.size(), QSize(420, 220));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace
}  // namespace kelvarin::testing
