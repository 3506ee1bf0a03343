// The main window at start, its keyboard and focus rules, hints and menus.
#include "main_window_fixture.h"

#include "application.h"
#include "qt_printing.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kelvarin::testing {
namespace {

// Qt reads the pointer's position when a window or a menu closes, and
// takes its enter and leave events from the mouse moves.
void PointAt(QWidget* widget, QPoint at = {})
{
    // The default QPoint is (0,0), which isNull reports as null. The centre is used instead, so
    // the exact top-left corner cannot be asked for.
    if (at.isNull())
        at = widget->rect().center();
    QCursor::setPos(widget->mapToGlobal(at));
    // setPos is for what Qt reads directly; the synthetic move produces the enter and leave
    // events.
    QTest::mouseMove(widget, at);
}

TEST_F(MainWindowTest, StateAtStart)
{
    CreateMainWindow();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Kelvarin 2.20"));
    EXPECT_TRUE(IsInFront(ResultsView()));
    EXPECT_EQ(ResultsView()->toPlainText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), ResultsView());
    EXPECT_EQ(NumberBox()->text(), QStringLiteral("在此输入号码"));
    EXPECT_EQ(window_->HintText(), QString());
    EXPECT_EQ(window_->PrecisionText(), QStringLiteral("当前搜索精度：低"));
    EXPECT_TRUE(Action("autoAdjustAction")->isChecked());
    EXPECT_TRUE(Action("webViewAction")->isCheckable());
    EXPECT_FALSE(Action("webViewAction")->isChecked());
    // The tool bar's items stand side by side from the top of its 38-pixel band.
    const auto* band = window_->findChild<QWidget*>(QStringLiteral("toolBand"));
    // An item's rectangle in band coordinates, so nesting inside the tool bar doesn't matter.
    const auto inBand = [band](const QWidget* item) {
        return QRect(item->mapTo(band, QPoint()), item->size());
    };
    EXPECT_EQ(band->height(), 38);
    EXPECT_EQ(inBand(window_->findChild<QWidget*>(QStringLiteral("toolBar"))),
              QRect(0, 0, 169 + 6 * 49, 38));
    EXPECT_EQ(inBand(NumberBox()), QRect(0, 0, 169, 38));
    // Buttons start right after the box: runAction at 169, clearAction at 218, and so on up to
    // aboutToolAction at 414, ending at 463 as the tool bar does.
    int left = 169;
    for (const char* name : {"runAction", "clearAction", "saveAction", "webViewAction",
                             "feedbackAction", "aboutToolAction"}) {
        EXPECT_EQ(Button(name)->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_EQ(Button(name)->focusPolicy(), Qt::NoFocus) << name;
        EXPECT_EQ(inBand(Button(name)), QRect(left, 0, 49, 38)) << name;
        left += 49;
    }
    // The menu bar, its menus and the status bar keep the system's fonts;
    // the other controls use the window's.
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"menuBar", QApplication::font("QMenuBar")},
        {"fileMenu", QApplication::font("QMenu")},
        {"hintPanel", QApplication::font("QStatusBar")},
        {"precisionPanel", QApplication::font("QStatusBar")},
        {"resultsView", window_->font()},
        {"taglineLabel", window_->font()},
    };
    for (const auto& f : fonts)
        EXPECT_EQ(window_->findChild<QWidget*>(QString::fromLatin1(f.name))->font(), f.font)
            << f.name;
    EXPECT_EQ(window_->font().pixelSize(), 12);
    // If the window's font matched the status bar's, the per-widget checks could not tell the two
    // apart.
    EXPECT_NE(window_->font(), QApplication::font("QStatusBar"));  // else the above shows nothing
    EXPECT_NE(window_->LoadedTable(), nullptr);
}

TEST_F(MainWindowTest, HintFollowsThePointerAndIsEmptyWhileAMenuIsOpen)
{
    CreateMainWindow();
    PointAt(Button("clearAction"));
    EXPECT_EQ(window_->HintText(), QStringLiteral("清空搜索数据"));
    EXPECT_EQ(Button("clearAction")->toolTip(), QStringLiteral("清空搜索数据"));
    PointAt(NumberBox());
    // Leaving the buttons for the entry box clears the hint.
    EXPECT_EQ(window_->HintText(), QString());
    PointAt(Button("saveAction"));
    EXPECT_EQ(window_->HintText(), QStringLiteral("将结果导出至文件"));
    auto* fileMenu = window_->findChild<QMenu*>(QStringLiteral("fileMenu"));
    fileMenu->popup(window_->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    EXPECT_EQ(window_->HintText(), QString());
    // Closed here so the menu does not outlive the window.
    fileMenu->close();
}

TEST_F(MainWindowTest, EntryBoxRefusesAThirteenthCharacter)
{
    CreateMainWindow();
    NumberBox()->clear();
    // Thirteen digits are typed and only the first twelve remain.
    QTest::keyClicks(NumberBox(), QStringLiteral("0105880000123"));
    EXPECT_EQ(NumberBox()->text(), QStringLiteral("010588000012"));
}

// Enter in the entry box runs the lookup (see RunCommand); F1 has no help to open.
TEST_F(MainWindowTest, F1StartsNothing)
{
    CreateMainWindow();
    NumberBox()->setText(QStringLiteral("01058800001"));
    NumberBox()->setFocus();
    QTest::keyClick(NumberBox(), Qt::Key_F1);
    ResultsView()->setFocus();
    QTest::keyClick(ResultsView(), Qt::Key_F1);
    // Runs any queued handlers the keys might have scheduled before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(ResultsView()->toPlainText(), QString());
    EXPECT_EQ(window_->PrecisionText(), QStringLiteral("当前搜索精度：低"));
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, TabFromTheResultsSelectsTheWholeEntryText)
{
    CreateMainWindow();
    QTest::keyClick(ResultsView(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), NumberBox());
    // The whole text is selected, so the typing below replaces it rather than adding to it.
    EXPECT_EQ(NumberBox()->selectedText(), QStringLiteral("在此输入号码"));
    EXPECT_EQ(ResultsView()->toPlainText(), QString());  // no tab character typed
    QTest::keyClicks(NumberBox(), QStringLiteral("01058800001"));
    EXPECT_EQ(NumberBox()->text(), QStringLiteral("01058800001"));
}

TEST_F(MainWindowTest, AClickInTheEntryBoxSelectsNothing)
{
    CreateMainWindow();
    // (20,19) lies inside the 169 x 38 box, about halfway down.
    QTest::mouseClick(NumberBox(), Qt::LeftButton, {}, QPoint(20, 19));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), NumberBox());
    EXPECT_EQ(NumberBox()->selectedText(), QString());
}

TEST_F(MainWindowTest, ActivatingTheWindowAgainSelectsNothing)
{
    CreateMainWindow();
    QTest::mouseClick(NumberBox(), Qt::LeftButton, {}, QPoint(20, 19));
    // Deactivating and then reactivating sends the window's focus-in again.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), NumberBox());
    EXPECT_EQ(NumberBox()->selectedText(), QString());
}

TEST_F(MainWindowTest, AutoAdjustTogglesAndStartsCheckedInEveryWindow)
{
    CreateMainWindow();
    Action("autoAdjustAction")->trigger();
    EXPECT_FALSE(Action("autoAdjustAction")->isChecked());
    Action("autoAdjustAction")->trigger();
    EXPECT_TRUE(Action("autoAdjustAction")->isChecked());
    // The third trigger leaves it unchecked just before a new window replaces this one, which must
    // still start checked.
    Action("autoAdjustAction")->trigger();
    CreateMainWindow();
    EXPECT_TRUE(Action("autoAdjustAction")->isChecked());
}

TEST_F(MainWindowTest, ClosingReleasesTheTableAndEndsTheLoop)
{
    CreateMainWindow();
    // Queued so the close happens inside the loop that Run starts.
    QTimer::singleShot(0, window_.get(), &QWidget::close);
    EXPECT_EQ(platform::Application::Instance()->Run(), 0);
    // Closing through the window releases the table.
    EXPECT_EQ(window_->LoadedTable(), nullptr);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, ExitEndsTheLoopWithoutTheCloseHandler)
{
    CreateMainWindow();
    // Exit ends the loop, yet the window stays visible and keeps its table, so the close path was
    // not taken.
    QTimer::singleShot(0, Action("exitAction"), &QAction::trigger);
    EXPECT_EQ(platform::Application::Instance()->Run(), 0);
    EXPECT_NE(window_->LoadedTable(), nullptr);
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsInOrder)
{
    CreateMainWindow();
    const auto captions = [this](const char* menuName) {
        QStringList texts;
        // Separators show as "-" and hidden entries carry a marker, so visibility is checked along
        // with order.
        for (const QAction* action :
             window_->findChild<QMenu*>(QString::fromLatin1(menuName))->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text()) +
                         (action->isVisible() ? QString() : QStringLiteral(" (hidden)"));
        return texts;
    };
    EXPECT_EQ(captions("fileMenu"),
              (QStringList{QStringLiteral("批量查询(&B)..."), QStringLiteral("另存为(&A)..."),
                           QStringLiteral("-"), QStringLiteral("退出(&X)")}));
    EXPECT_EQ(
        captions("optionsMenu"),
        (QStringList{QStringLiteral("自动调整精度"), QStringLiteral("-"),
                     QStringLiteral("Orvane邮编查询WEB版"), QStringLiteral("KelvarinWEB版")}));
    EXPECT_EQ(captions("helpMenu"),
              (QStringList{QStringLiteral("帮助主题 (hidden)"), QStringLiteral("- (hidden)"),
                           QStringLiteral("广告合作..."), QStringLiteral("联系我们..."),
                           QStringLiteral("-"), QStringLiteral("官方网站..."), QStringLiteral("-"),
                           QStringLiteral("关于(&A)...")}));
    // Help topics is hidden yet keeps F1, and F1StartsNothing checks that pressing F1 does nothing
    // visible.
    EXPECT_EQ(Action("helpTopicsAction")->shortcut(), QKeySequence(Qt::Key_F1));
}

}  // namespace
}  // namespace kelvarin::testing
