// The real desktop's message boxes, and Qt's own words on its boxes and
// dialog, answered as a user would.
#include "modal_user.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace kelvarin::testing {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

// ShowMessageBox must show the given text literally: the markup stays visible because the box's
// text format is plain. An error box offers only OK, with the critical icon.
TEST_F(QtDesktopTest, ErrorBoxShowsPlainTextTitleErrorIconAndOk)
{
    // The callback runs once the box is modal, checks it and clicks OK so that ShowMessageBox
    // returns. A failed ASSERT_NE leaves only the lambda, and ModalUser's watchdog then rejects
    // the box.
    ModalUser user([](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("号码"));
        EXPECT_EQ(box->text(), QStringLiteral("<b>无法写入</b>."));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(
        desktop_.ShowMessageBox(nullptr, {QStringLiteral("<b>无法写入</b>."),
                                          QStringLiteral("号码"), MessageButtons::OkWithErrorIcon}),
        MessageAnswer::Ok);
    // Acted shows the checks ran; if no modal window had appeared, the lambda would never be
    // called and its expectations would pass unseen.
    EXPECT_TRUE(user.Acted());
}

// An owned box stays with its owner; one without stays above windows kept
// on top, or it would open hidden beneath them.
TEST_F(QtDesktopTest, OnlyABoxWithoutOwnerIsKeptOnTop)
{
    // The owner is never shown; only its role as the box's parent is checked.
    QWidget owner;
    const struct {
        const char* name;
        QWidget* owner;
        bool keptOnTop;
    } cases[] = {
        {"no owner", nullptr, true},
        {"owned", &owner, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // c stays valid while the callback runs, because ShowMessageBox does not return until the
        // box is answered inside this iteration.
        ModalUser user([&](QWidget* window) {
            EXPECT_EQ(window->parentWidget(), c.owner);
            EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.keptOnTop);
            qobject_cast<QMessageBox*>(window)->button(QMessageBox::Ok)->click();
        });
        desktop_.ShowMessageBox(c.owner, {QStringLiteral("Unable to write to /x/user.ini."),
                                          QStringLiteral("号码"), MessageButtons::OkWithErrorIcon});
        EXPECT_TRUE(user.Acted());
    }
}

// Yes only for Yes; Escape and the close box answer Cancel where the box
// has Cancel, else No.
TEST_F(QtDesktopTest, QuestionBoxesTellTheAnswersApart)
{
    using Buttons = MessageButtons;
    // click, press and close answer the box as a user would. The cases therefore cover the box's
    // own handling of Enter, Escape and the close button, not just direct clicks on buttons.
    const auto click = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox* box) { box->button(button)->click(); };
    };
    const auto press = [](Qt::Key key) {
        return [key](QMessageBox* box) { QTest::keyClick(box, key); };
    };
    const auto close = [](QMessageBox* box) { box->close(); };
    // With Yes and No only, Enter gives Yes, while Escape and closing give No. With Cancel
    // offered, Escape and closing give Cancel instead.
    const struct {
        const char* name;
        Buttons buttons;
        std::function<void(QMessageBox*)> answer;
        MessageAnswer expected;
    } cases[] = {
        {"Yes clicked", Buttons::YesNoWithQuestionIcon, click(QMessageBox::Yes),
         MessageAnswer::Yes},
        {"No clicked", Buttons::YesNoWithQuestionIcon, click(QMessageBox::No), MessageAnswer::No},
        {"Enter pressed", Buttons::YesNoWithQuestionIcon, press(Qt::Key_Return),
         MessageAnswer::Yes},
        {"Escape pressed", Buttons::YesNoWithQuestionIcon, press(Qt::Key_Escape),
         MessageAnswer::No},
        {"closed", Buttons::YesNoWithQuestionIcon, close, MessageAnswer::No},
        {"Yes clicked, with Cancel", Buttons::YesNoCancelWithQuestionIcon, click(QMessageBox::Yes),
         MessageAnswer::Yes},
        {"No clicked, with Cancel", Buttons::YesNoCancelWithQuestionIcon, click(QMessageBox::No),
         MessageAnswer::No},
        {"Cancel clicked", Buttons::YesNoCancelWithQuestionIcon, click(QMessageBox::Cancel),
         MessageAnswer::Cancel},
        {"Escape pressed, with Cancel", Buttons::YesNoCancelWithQuestionIcon, press(Qt::Key_Escape),
         MessageAnswer::Cancel},
        {"closed, with Cancel", Buttons::YesNoCancelWithQuestionIcon, close, MessageAnswer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancel joins Yes and No only for the YesNoCancel kind of request.
        const QMessageBox::StandardButtons offered =
            QMessageBox::Yes | QMessageBox::No |
            (c.buttons == Buttons::YesNoCancelWithQuestionIcon ? QMessageBox::Cancel
                                                               : QMessageBox::NoButton);
        // offered and c are captured by reference; both live until the ShowMessageBox call below
        // returns.
        ModalUser user([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->standardButtons(), offered);
            c.answer(box);
        });
        EXPECT_EQ(desktop_.ShowMessageBox(
                      nullptr, {QStringLiteral("保存结果吗?"), QStringLiteral("号码"), c.buttons}),
                  c.expected);
        EXPECT_TRUE(user.Acted());
    }
}

// Qt's own words on its boxes and dialog are Chinese, as all the program's
// texts are, whatever the user's locale; the given texts stay as they are.
TEST_F(QtDesktopTest, BoxesAndTheSaveDialogSpeakChinese)
{
    // Each case opens a different modal window and collects the texts of its push buttons and
    // non-empty labels in the order findChildren returns them; these must equal the expected lists
    // exactly. The message texts passed in are English, so a match shows they are left
    // untranslated.
    const struct {
        const char* name;
        std::function<void()> open;
        QStringList buttons;
        QStringList labels;
    } cases[] = {
        {"question box",
         [this] {
             desktop_.ShowMessageBox(nullptr, {QStringLiteral("Save?"), QStringLiteral("Orvane"),
                                               MessageButtons::YesNoWithQuestionIcon});
         },
         {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")},
         {QStringLiteral("Save?")}},
        {"error box",
         [this] {
             desktop_.ShowMessageBox(
                 nullptr, {QStringLiteral("Stream write error."), QStringLiteral("Orvane"),
                           MessageButtons::OkWithErrorIcon});
         },
         {QStringLiteral("确定")},
         {QStringLiteral("Stream write error.")}},
        {"save dialog",
         [this] {
             // The request carries only a file name, with no filters and index 0, so the dialog's
             // labels and buttons are all its own.
             desktop_.RunSaveDialog(nullptr, {QStringLiteral("x.txt"), {}, 0});
         },
         {QStringLiteral("保存(&S)"), QStringLiteral("取消")},
         {QStringLiteral("查找范围："), QStringLiteral("文件名称(&N)："),
          QStringLiteral("文件类型：")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalUser user([&](QWidget* window) {
            QStringList buttons;
            for (const auto* button : window->findChildren<QPushButton*>())
                buttons << button->text();
            QStringList labels;
            for (const auto* label : window->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    labels << label->text();
            }
            EXPECT_EQ(buttons, c.buttons);
            EXPECT_EQ(labels, c.labels);
            // The save dialog has its own title, while each message box shows the title it was
            // given.
            EXPECT_EQ(window->windowTitle(), qobject_cast<QFileDialog*>(window)
                                                 ? QStringLiteral("另存为")
                                                 : QStringLiteral("Orvane"));
            // Message boxes and the file dialog are both QDialogs, so reject closes either and
            // lets the opening call return.
            qobject_cast<QDialog*>(window)->reject();
        });
        c.open();
        EXPECT_TRUE(user.Acted());
    }
}

}  // namespace
}  // namespace kelvarin::testing
