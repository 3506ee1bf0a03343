/*
 * Checks that the application's Hint follows the status tip under the mouse pointer. Each test
 * starts from a window holding three labels: one with its own tip, one with no tip inside a frame
 * that has a tip, and one with no tip anywhere. A test moves the pointer with PointAt and compares
 * App().Hint() or the HintChanged emissions with the tip it expects. SetUp parks the pointer at
 * the screen corner before showing the window, so every test starts from an empty hint. Dialogs
 * and menus opened inside tests check where the lookup stops and that an open menu hides the hint.
 */
#include "application.h"

#include "qt_printing.h"

#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The pointer moves over real widgets, so that Qt sends the enter and leave
// events (and with them the status tips) it sends for a user's mouse.
namespace kelvarin::testing {
namespace {

using platform::Application;

// Adds the label to parent's layout, so parent must already have one; for a widget without a
// layout, layout() returns null. The minimum size gives each label an area of its own, so its
// centre is a distinct point for the pointer.
QLabel* AddLabel(QWidget* parent, const QString& statusTip)
{
    auto* label = new QLabel(QStringLiteral("label"), parent);
    label->setMinimumSize(80, 30);
    label->setStatusTip(statusTip);
    parent->layout()->addWidget(label);
    return label;
}

// Qt reads the pointer's position when a window or a menu closes, and
// takes its enter and leave events from the mouse moves.
void PointAt(QWidget* widget, QPoint at = {})
{
    // The default, a null point, stands for the widget's centre, and an explicit (0, 0) is taken
    // the same way.
    if (at.isNull())
        at = widget->rect().center();
    // The point is mapped to global coordinates because QCursor works in screen coordinates, while
    // QTest::mouseMove takes coordinates local to the widget.
    QCursor::setPos(widget->mapToGlobal(at));
    QTest::mouseMove(widget, at);
}

class HintTest : public ::testing::Test {
protected:
    // Builds the tree the cases rely on: ownTip_ has a tip, inPanel_ has none but inherits its
    // frame's tip, and noTip_ has none up to the window, which has no tip of its own here.
    void SetUp() override
    {
        new QVBoxLayout(&window_);
        ownTip_ = AddLabel(&window_, QStringLiteral("输入要查询的号码"));
        auto* panel = new QFrame(&window_);
        panel->setStatusTip(QStringLiteral("查询结果"));
        new QVBoxLayout(panel);
        window_.layout()->addWidget(panel);
        inPanel_ = AddLabel(panel, QString());
        noTip_ = AddLabel(&window_, QString());
        // At (100, 100) with size 300 by 300 the window ends at x 400. It stays clear of the
        // origin where the pointer is parked and of the dialog placed at x 450.
        window_.setGeometry(100, 100, 300, 300);
        // Away from where the last test's window was, so that nothing is
        // entered before the test moves the pointer.
        QCursor::setPos(QPoint(0, 0));
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        // A failed ASSERT in SetUp ends the test before its body runs. An empty starting hint
        // means each expectation measures only the moves the test itself makes.
        ASSERT_EQ(App().Hint(), QString());
    }

    // Dereferences Instance() without a check, so it relies on main creating the Application
    // before RUN_ALL_TESTS.
    static Application& App() { return *Application::Instance(); }

    // The window is a member, so it and the labels it owns are destroyed with the fixture after
    // each test; the three label pointers own nothing.
    QWidget window_;
    QLabel* ownTip_ = nullptr;
    QLabel* inPanel_ = nullptr;
    QLabel* noTip_ = nullptr;
};

TEST_F(HintTest, IsTheTipOfTheWidgetUnderThePointerOrOfItsNearestParentWithOne)
{
    const struct {
        const char* name;
        QWidget* widget;
        QString hint;
    } cases[] = {
        {"own tip", ownTip_, QStringLiteral("输入要查询的号码")},
        {"none anywhere", noTip_, QString()},
        {"parent's tip", inPanel_, QStringLiteral("查询结果")},
        {"own tip again", ownTip_, QStringLiteral("输入要查询的号码")},
    };
    // The cases run in order, each starting where the previous one left the pointer. Moving from
    // ownTip_ to noTip_ checks that leaving clears the hint, and the last case checks that the tip
    // comes back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.widget);
        EXPECT_EQ(App().Hint(), c.hint);
    }
}

TEST_F(HintTest, StopsAtTheWindowUnderThePointer)
{
    // With a tip on the window, noTip_ now takes it from the top of its parent chain. The dialog
    // is a child of window_ but a window of its own, so its label gets no tip.
    window_.setStatusTip(QStringLiteral("主窗口"));
    QDialog dialog(&window_);
    new QVBoxLayout(&dialog);
    QLabel* inDialog = AddLabel(&dialog, QString());
    // The dialog starts at x 450, right of window_, which ends at x 400, so the two never overlap
    // under the pointer.
    dialog.setGeometry(450, 100, 200, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    PointAt(noTip_);
    EXPECT_EQ(App().Hint(), QStringLiteral("主窗口"));
    PointAt(inDialog);
    EXPECT_EQ(App().Hint(), QString());
}

TEST_F(HintTest, IsEmptyWhileAMenuIsOpenAndItsItemsTipsStayOut)
{
    PointAt(ownTip_);
    ASSERT_EQ(App().Hint(), QStringLiteral("输入要查询的号码"));
    QMenu menu;
    QAction* copy = menu.addAction(QStringLiteral("复制"));
    copy->setStatusTip(QStringLiteral("复制选中的文字"));
    menu.popup(QPoint(500, 400));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // Opening the popup alone must empty the hint, even though the pointer still rests on ownTip_
    // and the menu lies away from the window.
    EXPECT_EQ(App().Hint(), QString());
    // Activating an action makes Qt send that action's status tip, and the hint must still stay
    // empty.
    menu.setActiveAction(copy);
    EXPECT_EQ(App().Hint(), QString());
    menu.close();
    // Points at a spot inside ownTip_ other than the centre used before, so this move is not to
    // where the pointer already was.
    PointAt(ownTip_, QPoint(2, 2));
    EXPECT_EQ(App().Hint(), QStringLiteral("输入要查询的号码"));
}

TEST_F(HintTest, IsAnnouncedOnlyWhenItChanges)
{
    QSignalSpy changes(&App(), &Application::HintChanged);
    PointAt(ownTip_);
    PointAt(ownTip_);
    PointAt(noTip_);
    PointAt(inPanel_);
    // Four moves give three emissions because the second PointAt(ownTip_) leaves the hint
    // unchanged. Each emission's argument list holds the new hint at index 0.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("输入要查询的号码"));
    EXPECT_EQ(changes.at(1).at(0).toString(), QString());
    EXPECT_EQ(changes.at(2).at(0).toString(), QStringLiteral("查询结果"));
}

}  // namespace
}  // namespace kelvarin::testing
