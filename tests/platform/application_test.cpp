/*
 * Tests the platform Application singleton and its helpers: how ErrorMessageText ends a message, a
 * title kept apart from Qt's display name, what happens when an exception escapes a Qt event
 * handler, how RunGuarded catches errors inside a slot, and how Run ends, either by the registered
 * main form closing or by Terminate. Tests that expect a dialog install a ScriptedDesktop, which
 * answers from a queue and records each request so text, title and buttons can be compared
 * exactly. Loops are started through RunEndsByItself, whose watchdog turns a hung loop into a
 * failed expectation rather than a stuck test run.
 */
#include "application.h"

#include "qt_printing.h"
#include "scripted_desktop.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QSplashScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kelvarin::testing {
namespace {

using platform::Application;
using platform::ErrorMessageText;
using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageButtons;

// Dereferences the instance without a check, so an Application must already exist before any test
// here runs.
Application& App()
{
    return *Application::Instance();
}

// Plain text gains a full stop and Chinese text a Chinese one. Text already ending in a full stop,
// question mark, exclamation mark or closing parenthesis is returned unchanged. A closing
// quotation mark still gets the stop, and a null string stays null rather than becoming a lone
// stop.
TEST(ErrorMessageText, EndsTextsThatSortAfterAFullStopWithOne)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("abc.")},
        {QStringLiteral("Unable to write to /x/user.ini"),
         QStringLiteral("Unable to write to /x/user.ini.")},
        // A Chinese text ends with a Chinese full stop, once.
        {QStringLiteral("无法写入文件"), QStringLiteral("无法写入文件。")},
        {QStringLiteral("无法写入文件“/x/user.ini”"),
         QStringLiteral("无法写入文件“/x/user.ini”。")},
        {QStringLiteral("确定吗？"), QStringLiteral("确定吗？")},
        {QStringLiteral("已保存。"), QStringLiteral("已保存。")},
        {QStringLiteral("Done."), QStringLiteral("Done.")},
        {QStringLiteral("Cannot create file (disk)"), QStringLiteral("Cannot create file (disk)")},
        {QStringLiteral("Failed!"), QStringLiteral("Failed!")},
        {QStringLiteral("code 2"), QStringLiteral("code 2.")},
        {QString(), QString()},
    };
    // Printing the input identifies which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorMessageText(c.text), c.shown) << c.text.toStdString();
}

TEST(Application, TitleLeavesWindowCaptionsAlone)
{
    // The title must be readable back through Title, but it must not become Qt's
    // applicationDisplayName.
    App().SetTitle(QStringLiteral("号码归属"));
    EXPECT_EQ(App().Title(), QStringLiteral("号码归属"));
    EXPECT_NE(QGuiApplication::applicationDisplayName(), QStringLiteral("号码归属"));
}

// Throws from its event handler whenever an event of type kThrowingEvent arrives.
class ThrowingObject final : public QObject {
public:
    // Both types sit at or just above QEvent::User, so neither collides with Qt's own event types.
    static constexpr QEvent::Type kThrowingEvent = QEvent::User;
    static constexpr QEvent::Type kQuietEvent = static_cast<QEvent::Type>(QEvent::User + 1);

    bool event(QEvent* event) override
    {
        if (event->type() == kThrowingEvent)
            throw std::runtime_error("Unable to write to /x/user.ini");
        if (event->type() == kQuietEvent) {
            ++quietEvents;
            return true;
        }
        // Any other event goes through QObject's normal handling.
        return QObject::event(event);
    }

    int quietEvents = 0;
};

// Sets how escaped errors are handled for one test, and restores the default.
class EscapedErrorTest : public ::testing::Test {
protected:
    // The Application singleton outlives each fixture, so the destructor puts back the build's
    // default mode: ShowAndQuit with NDEBUG, Abort otherwise. Without this, a mode set by one test
    // would leak into the next.
    ~EscapedErrorTest() override
    {
#ifdef NDEBUG
        App().SetEscapedErrorHandling(Application::EscapedErrorHandling::ShowAndQuit);
#else
        App().SetEscapedErrorHandling(Application::EscapedErrorHandling::Abort);
#endif
    }
};

TEST_F(EscapedErrorTest, AbortsWithTheErrorInDebugBuilds)
{
    // The threadsafe style re-executes the test binary for the death test instead of forking the
    // running process, which already has Qt state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child, Abort is set explicitly and the event is sent synchronously. The child must
    // die printing the fixed prefix followed by the exception's what() text.
    EXPECT_DEATH(
        {
            App().SetEscapedErrorHandling(Application::EscapedErrorHandling::Abort);
            ThrowingObject object;
            QEvent throwing(ThrowingObject::kThrowingEvent);
            QCoreApplication::sendEvent(&object, &throwing);
        },
        "An error escaped an event handler through Qt: Unable to write to /x/user.ini");
}

TEST_F(EscapedErrorTest, ShowsTheErrorAndEndsTheLoopInReleaseBuilds)
{
    App().SetEscapedErrorHandling(Application::EscapedErrorHandling::ShowAndQuit);
    App().SetTitle(QStringLiteral("号码"));
    ScriptedDesktop desktop;
    desktop.QueueMessageBoxAnswer(MessageAnswer::Ok);
    ThrowingObject object;
    // The event is posted, not sent, so the throw happens inside Run's loop.
    QCoreApplication::postEvent(&object, new QEvent(ThrowingObject::kThrowingEvent));
    // The timer's context object: if the test ends first, the pending timer dies with it and never
    // touches dead locals.
    const QObject timers;
    bool timedOut = false;
    // A fallback that ends a hung loop after 5000 ms. timedOut staying false shows that the error
    // handling ended the loop by itself.
    QTimer::singleShot(5000, &timers, [&] {
        timedOut = true;
        App().Terminate();
    });

    EXPECT_EQ(App().Run(), Application::kEscapedErrorExitCode);
    EXPECT_FALSE(timedOut);
    // The box text is the ErrorMessageText form of what(), then a blank line, then a fixed closing
    // notice. It is titled with App's title and shown with an error icon.
    EXPECT_EQ(desktop.MessageBoxes(),
              (std::vector<MessageBoxRequest>{
                  {QStringLiteral(
                       "Unable to write to /x/user.ini.\n\n程序遇到无法恢复的错误，将会关闭。"),
                   QStringLiteral("号码"), MessageButtons::OkWithErrorIcon}}));
}

TEST(RunGuarded, ShowsTheErrorBeforeItReachesQtAndTheButtonGoesOnWorking)
{
    App().SetTitle(QStringLiteral("号码"));
    ScriptedDesktop desktop;
    desktop.QueueMessageBoxAnswer(MessageAnswer::Ok);
    QPushButton button(QStringLiteral("查询"));
    int clicks = 0;
    int slotsFinished = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // Only the first call throws. RunGuarded must show the error and return into the slot, so
        // slotsFinished reaches 2 and exactly one box is recorded.
        platform::RunGuarded([&] {
            if (++clicks == 1)
                throw std::runtime_error("无法读取号码表");
        });
        ++slotsFinished;
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(slotsFinished, 2);
    EXPECT_EQ(
        desktop.MessageBoxes(),
        (std::vector<MessageBoxRequest>{{QStringLiteral("无法读取号码表。"), QStringLiteral("号码"),
                                         MessageButtons::OkWithErrorIcon}}));
}

// A form that counts its close events and may refuse to close.
class CountingForm final : public QWidget {
public:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        // A refused close still counts, so closeEvents records every attempt.
        event->setAccepted(acceptsClose);
    }

    int closeEvents = 0;
    bool acceptsClose = true;
};

// Runs the application's loop, with a timer that ends it should the test's
// own way of ending it fail; true when the loop ended without the timer.
bool RunEndsByItself()
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        App().Terminate();
    });
    watchdog.start(5000);
    // Run is expected to return 0 both when the test ends the loop and when the watchdog's
    // Terminate does.
    EXPECT_EQ(App().Run(), 0);
    return !timedOut;
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assert stops the test if the registration did not take, since every test below
        // relies on form_ being the main form.
        App().SetMainForm(&form_);
        ASSERT_EQ(App().MainForm(), &form_);
        form_.show();
    }

    CountingForm form_;
    // Context of the test's timers: one that has not fired dies with the test.
    QObject timers_;
};

TEST_F(MainFormTest, ClosingTheMainFormEndsTheLoop)
{
    // With a delay of 0 the close runs only once Run's loop is processing events. The loop must
    // end after one close event, with the form hidden.
    QTimer::singleShot(0, &form_, &QWidget::close);
    EXPECT_TRUE(RunEndsByItself());
    EXPECT_EQ(form_.closeEvents, 1);
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(MainFormTest, AMainFormThatRefusesToCloseKeepsTheLoopRunning)
{
    form_.acceptsClose = false;
    bool stillRunning = false;
    // The first close is refused, so the loop must keep running. After 50 ms the form accepts and
    // closes again, giving two close events in all.
    QTimer::singleShot(0, &form_, &QWidget::close);
    QTimer::singleShot(50, &timers_, [&] {
        stillRunning = true;
        form_.acceptsClose = true;
        form_.close();
    });
    EXPECT_TRUE(RunEndsByItself());
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(form_.closeEvents, 2);
}

TEST_F(MainFormTest, TerminateEndsTheLoopWithoutClosingTheMainForm)
{
    // Terminate ends the loop without any close event, and the form stays visible.
    QTimer::singleShot(0, &timers_, [] { App().Terminate(); });
    EXPECT_TRUE(RunEndsByItself());
    EXPECT_EQ(form_.closeEvents, 0);
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(MainFormTest, EndingBeforeTheLoopRunsEndsItAsSoonAsItStarts)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"Terminate", [] { App().Terminate(); }},
        {"main form closed", [this] { form_.close(); }},
    };
    // Each case ends the loop before Run is called. Run must then return at once, before even a 0
    // ms timer fires. The iteration object discards that timer at the end of the pass, so loopRan
    // is never written after the pass ends. form_.show() re-shows the form that the previous case
    // closed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form_.show();
        c.end();
        bool loopRan = false;
        const QObject iteration;
        QTimer::singleShot(0, &iteration, [&] { loopRan = true; });
        EXPECT_TRUE(RunEndsByItself());
        EXPECT_FALSE(loopRan);
    }
    // Once ended, the request is spent: the next loop runs.
    bool loopRan = false;
    // A normal Run now processes this timer, which shows the earlier end request was used up.
    QTimer::singleShot(0, &timers_, [&] {
        loopRan = true;
        App().Terminate();
    });
    EXPECT_TRUE(RunEndsByItself());
    EXPECT_TRUE(loopRan);
}

TEST_F(MainFormTest, OtherWindowsNeitherEndTheLoopNorKeepItAlive)
{
    // Splash and about box close while they are the only windows shown.
    form_.hide();
    // With the form hidden, splash and about are the only visible windows. Closing them at 0 ms
    // must not end the loop. At 20 ms the form and another dialog are shown. At 40 ms closing the
    // form must end the loop even though stillShown stays open.
    QSplashScreen splash;
    splash.show();
    QDialog about;
    about.show();
    QDialog hiddenAbout(&form_);
    QDialog stillShown;
    bool ranAfterTheyClosed = false;
    QTimer::singleShot(0, &about, &QWidget::close);
    QTimer::singleShot(0, &splash, &QWidget::close);
    QTimer::singleShot(20, &timers_, [&] {
        ranAfterTheyClosed = true;
        form_.show();
        stillShown.show();
    });
    QTimer::singleShot(40, &form_, &QWidget::close);
    EXPECT_TRUE(RunEndsByItself());
    EXPECT_TRUE(ranAfterTheyClosed);
    EXPECT_TRUE(stillShown.isVisible());
}

TEST_F(MainFormTest, TheFirstFormRegisteredStaysTheMainForm)
{
    QWidget later;
    // A second registration is ignored while form_ is registered.
    App().SetMainForm(&later);
    EXPECT_EQ(App().MainForm(), &form_);
}

}  // namespace
}  // namespace kelvarin::testing
