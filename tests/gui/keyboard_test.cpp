// The main window from the keyboard: Tab and Shift+Tab through its three
// stops, and the menus' accelerator letters.
#include "main_window_fixture.h"

#include "about_dialog.h"
#include "application.h"
#include "qt_printing.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kelvarin::testing {
namespace {

using Keyboard = MainWindowTest;

// The one of `stops` that holds the keyboard focus: the web view's lies
// in a widget of its own.
QWidget* StopWithFocus(std::initializer_list<QWidget*> stops)
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* stop : stops) {
        if (focus && (stop == focus || stop->isAncestorOf(focus)))
            return stop;
    }
    return nullptr;
}

QString NameOf(const QWidget* widget)
{
    return widget ? widget->objectName() : QStringLiteral("(none of the three)");
}

// A key in the web view reaches the page first, which hands the focus back
// a little later: each step waits for it.
TEST_F(Keyboard, TabAndShiftTabCycleThroughResultsEntryBoxAndWebView)
{
    CreateMainWindow();
    QWidget* const results = ResultsView();
    QWidget* const entry = NumberBox();
    QWidget* const web = WebView();
    const struct {
        Qt::Key key;
        QWidget* reached;
    } steps[] = {
        {Qt::Key_Backtab, web}, {Qt::Key_Backtab, entry}, {Qt::Key_Backtab, results},
        {Qt::Key_Tab, entry},   {Qt::Key_Tab, web},
    };
    ASSERT_EQ(StopWithFocus({results, entry, web}), results);
    for (const auto& step : steps) {
        const QString from = NameOf(StopWithFocus({results, entry, web}));
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString() + " from " +
                     from.toStdString());
        NumberBox()->deselect();
        QTest::keyClick(QApplication::focusWidget(), step.key,
                        step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        const auto arrived = [&] {
            return StopWithFocus({results, entry, web}) == step.reached &&
                   (step.reached != entry || NumberBox()->selectedText() == NumberBox()->text());
        };
        if (!QTest::qWaitFor(arrived, 10000)) {
            ADD_FAILURE() << "expected the focus in " << NameOf(step.reached).toStdString()
                          << ", found it in "
                          << NameOf(StopWithFocus({results, entry, web})).toStdString()
                          << "; selected in the entry box: \""
                          << NumberBox()->selectedText().toStdString() << '"';
        }
    }
    EXPECT_EQ(ResultsView()->toPlainText(), QString());
}

// Every command the window's actions run, by the action's name.
void RecordCommands(QWidget* window, QStringList* log)
{
    for (QAction* action : window->findChildren<QAction*>()) {
        QObject::connect(action, &QAction::triggered, window,
                         [log, action] { log->append(action->objectName()); });
    }
}

// Closes the modal about box once it is up.
void CloseTheAboutBoxWhenShown()
{
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
}

// Each case runs inside the event loop, as a user's keys would: Exit must
// end that loop, and only that; any other case ends it itself.
TEST_F(Keyboard, AltLetterOpensItsMenuAndAMarkedLetterChoosesItsItem)
{
    const struct {
        const char* name;
        Qt::Key menuKey;
        const char* menu;
        Qt::Key itemKey;
        QStringList chosen;
        std::function<void(ScriptedDesktop&)> answer;  // the modal the item opens
        bool endsTheLoop;
    } cases[] = {
        {"Alt+F, A: save as",
         Qt::Key_F,
         "fileMenu",
         Qt::Key_A,
         {QStringLiteral("saveAsAction")},
         [](ScriptedDesktop& desktop) { desktop.QueueSaveDialogChoice(std::nullopt); },
         false},
        {"Alt+O, O: no item there is marked", Qt::Key_O, "optionsMenu", Qt::Key_O, {}, {}, false},
        {"Alt+H, A: about",
         Qt::Key_H,
         "helpMenu",
         Qt::Key_A,
         {QStringLiteral("aboutAction")},
         [](ScriptedDesktop&) { CloseTheAboutBoxWhenShown(); },
         false},
        {"Alt+F, X: exit",
         Qt::Key_F,
         "fileMenu",
         Qt::Key_X,
         {QStringLiteral("exitAction")},
         {},
         true},
    };
    CreateMainWindow();
    QStringList commands;
    RecordCommands(window_.get(), &commands);
    auto* application = platform::Application::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        // Offscreen, a closed menu keeps the activation; a window manager
        // would hand it back to the window.
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        ResultsView()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), ResultsView());
        QString opened;
        QTimer::singleShot(0, window_.get(), [&] {
            if (c.answer)
                c.answer(desktop_);
            QTest::keyClick(QApplication::focusWidget(), c.menuKey, Qt::AltModifier);
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = menu->objectName();
                QTest::keyClick(menu, c.itemKey);
            }
            if (QWidget* stillOpen = QApplication::activePopupWidget())
                QTest::keyClick(stillOpen, Qt::Key_Escape);
            if (!c.endsTheLoop)
                application->Terminate();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [application] {
            ADD_FAILURE() << "the event loop still ran after 10 s";
            application->Terminate();
        });
        watchdog.start(10000);
        EXPECT_EQ(application->Run(), 0);
        EXPECT_EQ(opened, QString::fromLatin1(c.menu));
        EXPECT_EQ(commands, c.chosen);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(window_->isVisible());
}

}  // namespace
}  // namespace kelvarin::testing
