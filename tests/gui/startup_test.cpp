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
#include "table_error_text.h"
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

// The start page the window is expected to ask for. PageRequested looks for it among the requests
// the outside request blocker refused, so the page never leaves the machine.
const QUrl kStartPage(QStringLiteral("http://www.orvane.example/"));

// Whether the web engine asked for `page` within `timeoutMs`; the request
// starts after the navigation call has returned, and a loaded machine starts
// the engine slowly.
bool PageRequested(const OutsideRequestBlocker& requests, const QUrl& page, int timeoutMs)
{
    // qWaitFor keeps processing events while it polls, so the engine's later request can arrive.
    // It returns true as soon as the page is in Blocked(), and false once timeoutMs passes without
    // it.
    return QTest::qWaitFor([&] { return requests.Blocked().contains(page); }, timeoutMs);
}

// A fresh executable directory has no settings file. Creating the window writes one holding only
// the version key, and no message box is asked for.
TEST_F(Startup, FreshDirectoryGetsTheSettingsFileAndTheStartPageIsRequested)
{
    CreateMainWindow();
    // The exact bytes matter: a lowercase section name, ver=220, and CRLF line ends.
    EXPECT_EQ(ReadBytes(SettingsPath()), QByteArray("[softinfo]\r\nver=220\r\n"));
    EXPECT_TRUE(PageRequested(outsideRequests_, kStartPage, 30000));
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

// An existing file with a comment, another section and a differently cased [SoftInfo] section.
// Only the ver value changes, from 100 to 220, so the section is matched regardless of case rather
// than appended anew.
TEST_F(Startup, OtherSectionsAndKeysStayAsTheyWere)
{
    WriteBytes(SettingsPath(),
               "; kept\r\n[main]\r\nkey=1\r\n\r\n[SoftInfo]\r\nver=100\r\nname=x\r\n");
    CreateMainWindow();
    EXPECT_EQ(ReadBytes(SettingsPath()),
              QByteArray("; kept\r\n[main]\r\nkey=1\r\n\r\n[SoftInfo]\r\nver=220\r\nname=x\r\n"));
}

// With the directory read-only the write fails, yet start-up goes on. There is one error box, the
// table still loads, the window still shows, no start page is requested and no file is created.
TEST_F(Startup, ReadOnlyDirectoryShowsTheWriteErrorAndSkipsTheStartPage)
{
    // Mounting can be refused where the test runs. The test skips then, since it cannot set up its
    // case.
    const ScratchMount readOnly = ScratchMount::ReadOnly(executableDirectory_.path());
    if (!readOnly.Mounted())
        GTEST_SKIP() << "cannot make a read-only directory here: "
                     << readOnly.Failure().toStdString();
    // The answer is queued before the window is created, because the box is asked for during
    // creation.
    desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
    CreateMainWindow();
    ASSERT_EQ(desktop_.MessageBoxes().size(), 1u);
    const platform::MessageBoxRequest expected{
        QStringLiteral("无法写入文件“%1”：只读文件系统。").arg(SettingsPath()),
        QStringLiteral("Orvane - Kelvarin"), platform::MessageButtons::OkWithErrorIcon};
    EXPECT_EQ(desktop_.MessageBoxes().front(), expected);
    EXPECT_NE(window_->LoadedTable(), nullptr);
    // Here the wait is expected to run out. A 2000 ms limit keeps the test short, while the
    // request that should appear gets 30000 ms.
    EXPECT_FALSE(PageRequested(outsideRequests_, kStartPage, 2000));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

// Start-up order: the splash stays visible while both windows are built, and neither the main
// window nor the about box is shown yet.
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
    // This is the timer's context object. If the test ends before the timer fires, destroying it
    // cancels the call, so the lambda never reads dead locals.
    const QObject frame;  // ends the timer's call with this test
    // The zero-delay call runs at the next event processing, while the about box is open over the
    // window. It records whether that box is the active modal widget, then rejects it so that
    // trigger can return.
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
    // The watcher only installs itself as the window's event filter; it does not own the window.
    ShowWatcher(QWidget* window, std::function<void()> shown) : shown_(std::move(shown))
    {
        window->installEventFilter(this);
    }

    // The filter only observes Show events. It returns the base result, so the window still
    // receives every event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

// True when any top-level widget is a visible SplashWindow. It is read at the moment the main
// window is shown.
bool SplashOnScreen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return qobject_cast<const SplashWindow*>(window) && window->isVisible();
    });
}

// The splash is centred for its 420x220 size. For example, on a 1920x1080 screen at the origin it
// lies at (1500/2, 860/2) = (750, 430).
TEST_F(Startup, SplashIsCentredOnTheScreenAndGoneBeforeTheMainWindowShows)
{
    auto& application = *platform::Application::Instance();
    std::unique_ptr<SplashWindow> splash = ShowSplash(application);
    const QRect screen = splash->screen()->geometry();
    EXPECT_EQ(splash->frameGeometry(), QRect(screen.x() + (screen.width() - 420) / 2,
                                             screen.y() + (screen.height() - 220) / 2, 420, 220));

    // The splash itself is moved into ReplaceSplash. This guarded pointer turns null when the
    // splash is destroyed, which is how the test sees that it was released.
    const QPointer<SplashWindow> released(splash.get());
    const MainWindows windows = CreateMainWindows(application, tables_);
    std::vector<bool> splashOnScreenAtShow;
    // The watcher is installed before ReplaceSplash so it sees the main window's Show. It records
    // one bool per Show event.
    const ShowWatcher watcher(windows.mainWindow.get(),
                              [&] { splashOnScreenAtShow.push_back(SplashOnScreen()); });
    ReplaceSplash(std::move(splash), *windows.mainWindow);
    // There was exactly one Show, and the splash was already off the screen when it came.
    EXPECT_EQ(splashOnScreenAtShow, std::vector<bool>{false});
    EXPECT_TRUE(released.isNull());
    EXPECT_TRUE(windows.mainWindow->isVisible());
}

// Root writes through permission bits; the platform refuses a read-only
// file to everyone, so these fail for root too.
TEST_F(Startup, UnwritableSettingsFileShowsTheWriteErrorAndKeepsWhatWasThere)
{
    // The prior content. It is compared afterward to prove that the failed write left it
    // untouched.
    const QByteArray kept = "\xEF\xBB\xBF[softinfo]\r\nver=100\r\n";
    // In the folder case the settings path is a directory, and `kept` goes into a file inside it.
    const QString inFolder = SettingsPath() + QStringLiteral("/inside");
    // Each case makes the settings path unwritable in its own way. The folder case gives no system
    // reason, so the expected text ends with the closing quote and the full stop.
    const struct {
        const char* name;
        QString keptFile;  // where `kept` lies
        std::function<void()> prepare;
        QString reason;  // the system's, where it gives one
    } cases[] = {
        {"user.ini is a folder", inFolder,
         [&] {
             ASSERT_TRUE(QDir().mkpath(SettingsPath()));
             WriteBytes(inFolder, kept);
         },
         QString()},
        {"user.ini is read-only", SettingsPath(),
         [&] {
             WriteBytes(SettingsPath(), kept);
             ASSERT_TRUE(QFile::setPermissions(SettingsPath(), QFile::ReadOwner));
         },
         QStringLiteral("：权限不够")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // The listing before start-up is compared afterward, showing that the failed write left no
        // extra file behind.
        const QStringList entriesBefore = QDir(executableDirectory_.path()).entryList();
        // Boxes accumulate across cases in one fixture, so the count is checked relative to this
        // one.
        const std::size_t boxesBefore = desktop_.MessageBoxes().size();
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        CreateMainWindow();
        ASSERT_EQ(desktop_.MessageBoxes().size(), boxesBefore + 1);
        const platform::MessageBoxRequest expected{
            QStringLiteral("无法写入文件“%1”").arg(SettingsPath()) + c.reason + u'。',
            QStringLiteral("Orvane - Kelvarin"), platform::MessageButtons::OkWithErrorIcon};
        EXPECT_EQ(desktop_.MessageBoxes().back(), expected);
        EXPECT_NE(window_->LoadedTable(), nullptr);
        EXPECT_FALSE(PageRequested(outsideRequests_, kStartPage, 2000));
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(ReadBytes(c.keptFile), kept);
        EXPECT_EQ(QDir(executableDirectory_.path()).entryList(), entriesBefore);

        // The window is dropped and the settings path cleared so the next case prepares from a
        // missing file.
        window_.reset();
        ASSERT_TRUE(QDir(SettingsPath()).removeRecursively() || QFile::remove(SettingsPath()));
    }
}

// Table files named on the desktop program's command line.
class TableArguments : public MainWindowTest {
protected:
    // Writes the bytes into the executable directory and returns the full path, which the expected
    // messages quote.
    QString Write(const QString& name, const std::string& bytes)
    {
        const QString path = executableDirectory_.filePath(name);
        WriteBytes(path, QByteArray::fromStdString(bytes));
        return path;
    }

    // A minimal phone.dat with one record and one index entry pointing at it.
    static std::string SmallPhoneDat()
    {
        testing::PhoneDatFile file;
        file.AddEntry(1895750, file.AddRecord("浙江|绍兴|312000|0575"), 3);
        return file.Bytes();
    }

    // Start-up with `arguments` ends before any window, having shown
    // `shown` in the error box and written `written` on standard error.
    void ExpectRefused(const QStringList& arguments, const QString& shown,
                       const std::string& written)
    {
        // Each failure is labelled with the arguments joined by spaces.
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        ::testing::internal::CaptureStderr();
        // ChooseTables yields an empty optional on refusal. Standard error must then read exactly
        // "kelvarin: ", the text and a newline.
        EXPECT_FALSE(ChooseTables(*platform::Application::Instance(), arguments));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvarin: " + written + "\n");
        // This guards the back() call below, which needs at least one box.
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        const platform::MessageBoxRequest expected{shown, QStringLiteral("Orvane - Kelvarin"),
                                                   platform::MessageButtons::OkWithErrorIcon};
        EXPECT_EQ(desktop_.MessageBoxes().back(), expected);
    }
};

// The box says it in Chinese with the whole path; standard error keeps the
// words kelvarin-lookup uses.
TEST_F(TableArguments, ATableThatCannotBeReadIsShownInChineseAndNothingIsLoaded)
{
    // Dropping the last byte leaves the single 9-byte index entry 8 bytes long. That is the fault
    // the expected message names at byte 34.
    std::string cut = SmallPhoneDat();
    cut.pop_back();
    const QString broken = Write(QStringLiteral("broken.dat"), cut);
    const QString missing = executableDirectory_.filePath(QStringLiteral("missing.txt"));
    // The 0xFF byte sits in column 9, right after the eight characters "0105880,". That is where
    // the message places the fault.
    const QString badUtf8 = Write(QStringLiteral("badutf8.txt"), "0105880,\xFF\n");
    // Only a blank line, so the file reads but holds no entries.
    const QString empty = Write(QStringLiteral("empty.txt"), "\r\n");
    const struct {
        QStringList arguments;
        QString shown;
        std::string written;  // after "kelvarin: "
    } cases[] = {
        {{QStringLiteral("--table"), broken},
         QStringLiteral("号码表“%1”不是完好的 phone.dat 文件（详情可用 kelvarin-lookup 查看）。")
             .arg(broken),
         "cannot read table " + broken.toStdString() +
             ": phone.dat index (byte 34): its 8 bytes are not a whole number of 9-byte entries"},
        {{QStringLiteral("--add-table"), missing},
         QStringLiteral("无法读取号码表“%1”：没有那个文件或目录。").arg(missing),
         "cannot read table " + missing.toStdString() + ": No such file or directory"},
        // Named without its folder: the box names the whole path.
        {{QStringLiteral("--table=badutf8.txt")},
         QStringLiteral("号码表“%1”第 1 行第 9 列有误：不是有效的 UTF-8 文字。").arg(badUtf8),
         "badutf8.txt:1:9: not valid UTF-8"},
        {{QStringLiteral("--add-table"), empty},
         QStringLiteral("号码表“%1”中没有任何号码。").arg(empty),
         "table " + empty.toStdString() + " holds no entries"},
    };
    // The bare "badutf8.txt" resolves in this directory. The scope restores the previous current
    // directory when the test ends.
    const CurrentDirectoryScope inDirectory(executableDirectory_.path());
    for (const auto& c : cases)
        ExpectRefused(c.arguments, c.shown, c.written);
}

// What is wrong in a line, where the parser finds it.
TEST(TableErrorText, NamesTheLineTheColumnAndTheFaultInChinese)
{
    // The shown text quotes the name resolved against the current directory, although the parser
    // was given the bare name.
    const QString where = QDir::current().filePath(QStringLiteral("t.txt"));
    const struct {
        std::string text;
        QString shown;
    } cases[] = {
        {"0105880,a\tb\n", QStringLiteral("第 1 行第 10 列有误：含有控制字符")},
        {"\n0105880,\xF0\x9F\x98\x80\n",
         QStringLiteral("第 2 行第 9 列有误：含有 GBK 编码无法表示的字符")},
        {"\xFF\xFE"
         "0\x00",
         QStringLiteral("第 1 行第 1 列有误：是 UTF-16 文字，号码表须为 UTF-8")},
        {"0105880," + std::string(kLongestTableLine, 'x'),
         QStringLiteral("第 1 行有误：这一行超过 65536 字节")},
    };
    for (const auto& c : cases) {
        try {
            // Each text must throw TableFileError. An accepted text is reported with its first 20
            // characters.
            ParseTableText(c.text, "t.txt");
            ADD_FAILURE() << "accepted " << c.text.substr(0, 20);
        } catch (const TableFileError& error) {
            EXPECT_EQ(TableErrorText(error), QStringLiteral("号码表“%1”").arg(where) + c.shown);
        }
    }
}

// Each refused command line gives the same text in the box and on standard error. The last case is
// refused even though the file is good, because --table appears twice.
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
        // The second would replace the first unseen.
        {{QStringLiteral("--table"), good, QStringLiteral("--add-table"), good,
          QStringLiteral("--table=") + good},
         QStringLiteral("选项 --table 只能给一次；要再查别的号码表，请用 --add-table")},
    };
    for (const auto& c : cases)
        ExpectRefused(c.arguments, c.message, c.message.toStdString());
}

// The Qt option -platform offscreen before --version does not hide the request. A --help after
// --webEngineArgs belongs to the engine, not to the program.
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

// Everything after --webEngineArgs, including the misspelled --tabel refused in the test above, is
// left to the engine and not checked.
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
        // 18957501234 begins with the added entry's 1895750, so the lookup reaches the record
        // added in SmallPhoneDat.
        RunLookup(QStringLiteral("18957501234"));
        EXPECT_TRUE(ResultsView()->toPlainText().contains(
            QStringLiteral("浙江绍兴 中国电信\n浙江省绍兴市 中国电信")))
            << ResultsView()->toPlainText().toStdString();
    }
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

// The empty, "[" and "%" addresses are each refused by Navigate. The view's URL stays empty, so
// nothing was loaded.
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
    // The picture fills the whole 420x220 window, and the version label sits at fixed coordinates
    // inside it.
    EXPECT_EQ(picture->pixmap().size(), QSize(420, 220));
    EXPECT_EQ(version->text(), QStringLiteral("2.20 正式版"));
    EXPECT_EQ(version->geometry(), QRect(196, 126, 74, 12));
    EXPECT_EQ(splash.size(), QSize(420, 220));
    // Stays on top and has no frame, so other windows cannot cover the splash during start-up.
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace
}  // namespace kelvarin::testing
