// The main window at start, its keyboard and focus rules, hints and menus.
#include "form_fixture.h"

#include "application.h"
#include "program_table.h"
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

using MainWindow = FormTest;

void PointAt(const QWidget* widget)
{
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    platform::Application::Instance()->UpdateHint();
}

TEST_F(MainWindow, StateAtStart)
{
    CreateForm();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Kelvarin 2.20"));
    EXPECT_TRUE(IsInFront(ResultsView()));
    EXPECT_EQ(ResultsView()->toPlainText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), ResultsView());
    EXPECT_EQ(NumberBox()->text(), QStringLiteral("在此输入号码"));
    EXPECT_EQ(form_->StatusPanelText(0), QString());
    EXPECT_EQ(form_->StatusPanelText(1), QStringLiteral("当前搜索精度：低"));
    EXPECT_TRUE(Action("N10")->isChecked());
    EXPECT_TRUE(Action("ToolButton3")->isCheckable());
    EXPECT_FALSE(Action("ToolButton3")->isChecked());
    // The tool bar's items stand side by side from the top of its 38-pixel band.
    const auto* band = form_->findChild<QWidget*>(QStringLiteral("CoolBar1"));
    const auto inBand = [band](const QWidget* item) {
        return QRect(item->mapTo(band, QPoint()), item->size());
    };
    EXPECT_EQ(band->height(), 38);
    EXPECT_EQ(inBand(form_->findChild<QWidget*>(QStringLiteral("ToolBar1"))),
              QRect(0, 0, 169 + 6 * 49, 38));
    EXPECT_EQ(inBand(NumberBox()), QRect(0, 0, 169, 38));
    int left = 169;
    for (const char* name : {"ToolButton1", "ToolButton9", "ToolButton4", "ToolButton3",
                             "ToolButton2", "ToolButton12"}) {
        EXPECT_EQ(Button(name)->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_EQ(Button(name)->focusPolicy(), Qt::NoFocus) << name;
        EXPECT_EQ(inBand(Button(name)), QRect(left, 0, 49, 38)) << name;
        left += 49;
    }
    // The menu bar, its menus and the status bar keep the system's fonts;
    // the other controls use the form's.
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"MainMenu1", QApplication::font("QMenuBar")},
        {"N1", QApplication::font("QMenu")},
        {"StatusPanel0", QApplication::font("QStatusBar")},
        {"StatusPanel1", QApplication::font("QStatusBar")},
        {"Memo1", form_->font()},
        {"Label2", form_->font()},
    };
    for (const auto& f : fonts)
        EXPECT_EQ(form_->findChild<QWidget*>(QString::fromLatin1(f.name))->font(), f.font)
            << f.name;
    EXPECT_EQ(form_->font().pixelSize(), 12);
    EXPECT_NE(form_->font(), QApplication::font("QStatusBar"));  // else the above shows nothing
    EXPECT_NE(ProgramLocationTable(), nullptr);
}

TEST_F(MainWindow, HintFollowsThePointerAndIsEmptyWhileAMenuIsOpen)
{
    CreateForm();
    PointAt(Button("ToolButton9"));
    EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("清空搜索数据"));
    EXPECT_EQ(Button("ToolButton9")->toolTip(), QStringLiteral("清空搜索数据"));
    PointAt(NumberBox());
    EXPECT_EQ(form_->StatusPanelText(0), QString());
    PointAt(Button("ToolButton4"));
    EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("将结果导出至文件"));
    auto* fileMenu = form_->findChild<QMenu*>(QStringLiteral("N1"));
    fileMenu->popup(form_->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    platform::Application::Instance()->UpdateHint();
    EXPECT_EQ(form_->StatusPanelText(0), QString());
    fileMenu->close();
}

TEST_F(MainWindow, EntryBoxRefusesAThirteenthCharacter)
{
    CreateForm();
    NumberBox()->clear();
    QTest::keyClicks(NumberBox(), QStringLiteral("0105880000123"));
    EXPECT_EQ(NumberBox()->text(), QStringLiteral("010588000012"));
}

TEST_F(MainWindow, EnterAndF1StartNothing)
{
    CreateForm();
    NumberBox()->setText(QStringLiteral("01058800001"));
    NumberBox()->setFocus();
    QTest::keyClick(NumberBox(), Qt::Key_Return);
    QTest::keyClick(NumberBox(), Qt::Key_F1);
    ResultsView()->setFocus();
    QTest::keyClick(ResultsView(), Qt::Key_F1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ResultsView()->toPlainText(), QString());
    EXPECT_EQ(form_->StatusPanelText(1), QStringLiteral("当前搜索精度：低"));
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindow, TabFromTheResultsSelectsTheWholeEntryText)
{
    CreateForm();
    QTest::keyClick(ResultsView(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), NumberBox());
    EXPECT_EQ(NumberBox()->selectedText(), QStringLiteral("在此输入号码"));
    EXPECT_EQ(ResultsView()->toPlainText(), QString());  // no tab character typed
    QTest::keyClicks(NumberBox(), QStringLiteral("01058800001"));
    EXPECT_EQ(NumberBox()->text(), QStringLiteral("01058800001"));
}

TEST_F(MainWindow, AClickInTheEntryBoxSelectsNothing)
{
    CreateForm();
    QTest::mouseClick(NumberBox(), Qt::LeftButton, {}, QPoint(20, 19));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), NumberBox());
    EXPECT_EQ(NumberBox()->selectedText(), QString());
}

TEST_F(MainWindow, ActivatingTheWindowAgainSelectsNothing)
{
    CreateForm();
    QTest::mouseClick(NumberBox(), Qt::LeftButton, {}, QPoint(20, 19));
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), NumberBox());
    EXPECT_EQ(NumberBox()->selectedText(), QString());
}

TEST_F(MainWindow, AutoAdjustTogglesAndStartsCheckedInEveryWindow)
{
    CreateForm();
    Action("N10")->trigger();
    EXPECT_FALSE(Action("N10")->isChecked());
    Action("N10")->trigger();
    EXPECT_TRUE(Action("N10")->isChecked());
    Action("N10")->trigger();
    CreateForm();
    EXPECT_TRUE(Action("N10")->isChecked());
}

TEST_F(MainWindow, ClosingReleasesTheTableAndEndsTheLoop)
{
    CreateForm();
    QTimer::singleShot(0, form_.get(), &QWidget::close);
    EXPECT_EQ(platform::Application::Instance()->Run(), 0);
    EXPECT_EQ(ProgramLocationTable(), nullptr);
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(MainWindow, ExitEndsTheLoopWithoutTheCloseHandler)
{
    CreateForm();
    QTimer::singleShot(0, Action("N11"), &QAction::trigger);
    EXPECT_EQ(platform::Application::Instance()->Run(), 0);
    EXPECT_NE(ProgramLocationTable(), nullptr);
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(MainWindow, MenusCarryTheirCaptionsInOrder)
{
    CreateForm();
    const auto captions = [this](const char* menuName) {
        QStringList texts;
        for (const QAction* action :
             form_->findChild<QMenu*>(QString::fromLatin1(menuName))->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text()) +
                         (action->isVisible() ? QString() : QStringLiteral(" (hidden)"));
        return texts;
    };
    EXPECT_EQ(captions("N1"), (QStringList{QStringLiteral("另存为(&A)..."), QStringLiteral("-"),
                                           QStringLiteral("退出(&X)")}));
    EXPECT_EQ(captions("N2"), (QStringList{QStringLiteral("自动调整精度"), QStringLiteral("-"),
                                           QStringLiteral("Orvane邮编查询WEB版"),
                                           QStringLiteral("KelvarinWEB版")}));
    EXPECT_EQ(captions("N3"),
              (QStringList{QStringLiteral("帮助主题 (hidden)"), QStringLiteral("- (hidden)"),
                           QStringLiteral("广告合作..."), QStringLiteral("联系我们..."),
                           QStringLiteral("-"), QStringLiteral("官方网站..."), QStringLiteral("-"),
                           QStringLiteral("关于(&A)...")}));
    EXPECT_EQ(Action("N15")->shortcut(), QKeySequence(Qt::Key_F1));
}

}  // namespace
}  // namespace kelvarin::testing
