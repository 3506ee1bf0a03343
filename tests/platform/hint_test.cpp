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

// The offscreen platform keeps a pointer position that QCursor::setPos
// moves and QApplication::widgetAt finds windows under, so these tests move
// the real pointer over real widgets.
namespace kelvarin::testing {
namespace {

using platform::Application;

QLabel* AddLabel(QWidget* parent, const QString& statusTip)
{
    auto* label = new QLabel(QStringLiteral("label"), parent);
    label->setMinimumSize(80, 30);
    label->setStatusTip(statusTip);
    parent->layout()->addWidget(label);
    return label;
}

void PointAt(const QWidget* widget)
{
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
}

class HintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&App(), &Application::HintChanged, &window_,
                         [this](const QString& hint) { shownHint_ = hint; });
        new QVBoxLayout(&window_);
        ownTip_ = AddLabel(&window_, QStringLiteral("输入要查询的号码"));
        auto* panel = new QFrame(&window_);
        panel->setStatusTip(QStringLiteral("查询结果"));
        new QVBoxLayout(panel);
        window_.layout()->addWidget(panel);
        inPanel_ = AddLabel(panel, QString());
        noTip_ = AddLabel(&window_, QString());
        window_.setGeometry(100, 100, 300, 300);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        QCursor::setPos(QPoint(5, 5));
        App().UpdateHint();
        ASSERT_EQ(shownHint_, QString());
    }

    static Application& App() { return *Application::Instance(); }

    QWidget window_;
    QLabel* ownTip_ = nullptr;
    QLabel* inPanel_ = nullptr;
    QLabel* noTip_ = nullptr;
    QString shownHint_;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.widget);
        App().UpdateHint();
        EXPECT_EQ(shownHint_, c.hint);
    }
}

TEST_F(HintTest, StopsAtTheWindowUnderThePointer)
{
    window_.setStatusTip(QStringLiteral("主窗口"));
    QDialog dialog(&window_);
    new QVBoxLayout(&dialog);
    QLabel* inDialog = AddLabel(&dialog, QString());
    dialog.setGeometry(450, 100, 200, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    PointAt(noTip_);
    App().UpdateHint();
    EXPECT_EQ(shownHint_, QStringLiteral("主窗口"));
    PointAt(inDialog);
    App().UpdateHint();
    EXPECT_EQ(shownHint_, QString());
}

TEST_F(HintTest, IsEmptyWhileAMenuIsOpen)
{
    PointAt(ownTip_);
    App().UpdateHint();
    ASSERT_EQ(shownHint_, QStringLiteral("输入要查询的号码"));
    QMenu menu;
    menu.addAction(QStringLiteral("复制"));
    menu.popup(QPoint(500, 400));
    App().UpdateHint();
    EXPECT_EQ(shownHint_, QString());
    menu.close();
    App().UpdateHint();
    EXPECT_EQ(shownHint_, QStringLiteral("输入要查询的号码"));
}

TEST_F(HintTest, IsAnnouncedOnlyWhenItChanges)
{
    QSignalSpy changes(&App(), &Application::HintChanged);
    PointAt(ownTip_);
    App().UpdateHint();
    App().UpdateHint();
    PointAt(noTip_);
    App().UpdateHint();
    window_.setStatusTip(QStringLiteral("主窗口"));
    App().UpdateHint();
    App().UpdateHint();
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("输入要查询的号码"));
    EXPECT_EQ(changes.at(1).at(0).toString(), QString());
    EXPECT_EQ(changes.at(2).at(0).toString(), QStringLiteral("主窗口"));
}

TEST_F(HintTest, FollowsThePointerWhenTheLoopGoesIdle)
{
    QSignalSpy changes(&App(), &Application::HintChanged);
    PointAt(inPanel_);
    ASSERT_TRUE(changes.wait(1000));
    EXPECT_EQ(shownHint_, QStringLiteral("查询结果"));
}

}  // namespace
}  // namespace kelvarin::testing
