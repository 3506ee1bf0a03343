// The about box: its content, and how it opens, closes and remembers its place.
#include "main_window_fixture.h"

#include "about_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kelvarin::testing {
namespace {

const QString kDisclaimer = QStringLiteral(
    "    免责条款：本软件所有数据库均来自网友提交和中国企业黄页。作者对本软件承担有限的责任。"
    "因使用本软件而产生的任何间接、特殊、意外或必然的后果，作者不承担任何责任。");

template <typename T>
T* Child(const QWidget& box, const char* name)
{
    return box.findChild<T*>(QString::fromLatin1(name));
}

TEST(AboutBoxContent, ShowsNameVersionAndTheDisclaimerWrappedWithinItsPlace)
{
    AboutDialog box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("关于 Kelvarin"));
    EXPECT_EQ(box.minimumSize(), QSize(416, 373));
    EXPECT_EQ(box.maximumSize(), QSize(416, 373));
    EXPECT_EQ(Child<QLabel>(box, "productVersionLabel")->text(),
              QStringLiteral("Orvane系列软件 Kelvarin 2.20"));
    EXPECT_EQ(Child<QLabel>(box, "productIcon")->pixmap().size(), QSize(48, 48));
    const auto* disclaimer = Child<QLabel>(box, "disclaimerLabel");
    EXPECT_EQ(disclaimer->text(), kDisclaimer);
    EXPECT_TRUE(disclaimer->wordWrap());
    EXPECT_EQ(disclaimer->pos(), QPoint(16, 264));
    EXPECT_EQ(disclaimer->width(), 369);
    // Every wrapped line shows, inside the panel: none is cut off.
    const QRect wrapped = disclaimer->fontMetrics().boundingRect(
        QRect(0, 0, disclaimer->width(), 1000), Qt::TextWordWrap, kDisclaimer);
    EXPECT_GT(wrapped.height(), disclaimer->fontMetrics().height()) << "not wrapped";
    EXPECT_LE(wrapped.height(), disclaimer->height());
    EXPECT_GE(disclaimer->height(), 41);
    EXPECT_TRUE(
        Child<QFrame>(box, "contentPanel")->contentsRect().contains(disclaimer->geometry()));
    auto* close = Child<QPushButton>(box, "okButton");
    EXPECT_EQ(close->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(close->isDefault());
    for (const QWidget* part : box.findChildren<QWidget*>())
        EXPECT_EQ(part->focusPolicy() != Qt::NoFocus, part == close)
            << part->objectName().toStdString();
}

class AboutBoxShowing : public MainWindowTest {
protected:
    AboutBoxShowing() { CreateMainWindow(); }

    // Runs `command` and, once the about box is up and active, `user`; a box
    // still open 30 s later is closed so that the test fails rather than hangs.
    void WhileShown(const char* command, const std::function<void(AboutDialog&)>& user)
    {
        bool shown = false;
        // Owns the timer's call, which must not outlive this frame's locals.
        const QObject frame;
        QTimer::singleShot(0, &frame, [&] {
            auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no modal about box";
            EXPECT_EQ(box, aboutDialog_);  // the one handed to the window
            shown = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            // The control that has the keyboard while the box is active: the
            // close button, the only one that takes it. (Offscreen, which
            // window is active is not reliable enough to ask Qt's focus.)
            EXPECT_EQ(box->focusWidget(), Child<QPushButton>(*box, "okButton"));
            user(*box);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the about box was still open after 30 s";
            aboutDialog_->reject();
        });
        watchdog.start(30000);
        Action(command)->trigger();
        EXPECT_TRUE(shown) << command;
        EXPECT_FALSE(aboutDialog_->isVisible()) << command;
    }

    // Where the keyboard sends a key: to the box's focus widget.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = aboutDialog_->focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
};

TEST_F(AboutBoxShowing, OpensModallyFromTheMenuAndTheToolBarAndEnterClosesIt)
{
    for (const char* command : {"aboutAction", "aboutToolAction"}) {
        WhileShown(command, [this](AboutDialog& box) {
            EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
            Press(Qt::Key_Return);
        });
    }
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(AboutBoxShowing, OnlyAnUnmodifiedEnterOrTheButtonClosesIt)
{
    const struct {
        const char* name;
        std::function<void()> close;
    } closers[] = {
        {"Return", [this] { Press(Qt::Key_Return); }},
        {"keypad Enter", [this] { Press(Qt::Key_Enter, Qt::KeypadModifier); }},
        {"click",
         [this] {
             QTest::mouseClick(Child<QPushButton>(*aboutDialog_, "okButton"), Qt::LeftButton);
         }},
    };
    for (const auto& closer : closers) {
        WhileShown("aboutAction", [&](AboutDialog& box) {
            for (const auto& [key, modifiers] :
                 {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers(Qt::NoModifier)},
                  std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                  std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::ControlModifier)},
                  std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
                Press(key, modifiers);
                EXPECT_TRUE(box.isVisible())
                    << QKeySequence(key | modifiers).toString().toStdString();
            }
            closer.close();
            EXPECT_FALSE(box.isVisible()) << closer.name;
        });
    }
}

TEST_F(AboutBoxShowing, FirstOpensCentredOnTheScreenThenWhereItWasLeft)
{
    QPoint firstPlace;
    WhileShown("aboutAction", [&](AboutDialog& box) {
        firstPlace = box.frameGeometry().topLeft();
        const QRect screen = box.screen()->geometry();
        EXPECT_EQ(firstPlace,
                  screen.topLeft() + QPoint((screen.width() - box.frameGeometry().width()) / 2,
                                            (screen.height() - box.frameGeometry().height()) / 2));
        box.move(firstPlace + QPoint(37, 21));
        Press(Qt::Key_Return);
    });
    WhileShown("aboutToolAction", [&](AboutDialog& box) {
        EXPECT_EQ(box.frameGeometry().topLeft(), firstPlace + QPoint(37, 21));
        Press(Qt::Key_Return);
    });
}

}  // namespace
}  // namespace kelvarin::testing
