// The web and mail links and the feedback program, through the scripted
// desktop's shell open.
#include "main_window_fixture.h"

#include "desktop.h"
#include "test_files.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

namespace kelvarin::testing {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageButtons;

using Links = MainWindowTest;

const QString kSite = QStringLiteral("https://www.orvane.example/");

// Each trigger must add exactly one shell open. The final count rules out extra opens, and the
// empty box list shows that success needs no message.
TEST_F(Links, EachMenuLinkOpensItsTargetThroughTheShell)
{
    CreateMainWindow();
    const struct {
        const char* item;
        QString opened;
    } cases[] = {
        {"contactMailAction",
         QStringLiteral("mailto:support@orvane.example?subject=Kelvarin%E5%8F%8D%E9%A6%88")},
        {"advertisingMailAction", QStringLiteral("mailto:support@orvane.example?subject="
                                                 "Orvane%E5%B9%BF%E5%91%8A%E5%90%88%E4%BD%9C")},
        {"siblingWebEditionAction", QStringLiteral("https://postcode.orvane.example/")},
        {"webEditionAction", kSite},
    };
    for (const auto& c : cases) {
        // QAction::trigger emits synchronously, so the handler has run by the next line.
        Action(c.item)->trigger();
        ASSERT_FALSE(desktop_.ShellOpens().empty()) << c.item;
        EXPECT_EQ(desktop_.ShellOpens().back(), c.opened) << c.item;
    }
    EXPECT_EQ(desktop_.ShellOpens().size(), std::size(cases));
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

TEST_F(Links, WhatNothingCouldOpenIsNamedInABoxToCopy)
{
    CreateMainWindow();
    // With every shell open refused, each item must fall back to a message box.
    desktop_.RefuseShellOpens();
    const QString unopenedPage = QStringLiteral("无法打开网页，请把网址复制到浏览器中打开：\n");
    const QString unsentMail =
        QStringLiteral("无法打开邮件程序，请发邮件至：\nsupport@orvane.example\n主题：");
    const struct {
        const char* item;
        QString text;
    } cases[] = {
        {"contactMailAction", unsentMail + QStringLiteral("Kelvarin反馈")},
        {"advertisingMailAction", unsentMail + QStringLiteral("Orvane广告合作")},
        {"siblingWebEditionAction",
         unopenedPage + QStringLiteral("https://postcode.orvane.example/")},
        {"webEditionAction", unopenedPage + kSite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The answer is queued before the trigger because the box is raised during the trigger.
        // Each case uses up one answer.
        desktop_.QueueMessageBoxAnswer(MessageAnswer::Ok);
        Action(c.item)->trigger();
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        EXPECT_EQ(
            desktop_.MessageBoxes().back(),
            (MessageBoxRequest{c.text, QStringLiteral("Orvane"), MessageButtons::OkWithErrorIcon}));
    }
    // One box per item and no more.
    EXPECT_EQ(desktop_.MessageBoxes().size(), std::size(cases));
}

TEST_F(Links, OfficialSiteAsksFirstAndOpensOnlyOnYes)
{
    CreateMainWindow();
    const MessageBoxRequest question{QStringLiteral("是否立即访问Orvane官方网站？"),
                                     QStringLiteral("Orvane"),
                                     MessageButtons::YesNoWithQuestionIcon};
    const struct {
        MessageAnswer answer;
        std::vector<QString> opened;
    } cases[] = {
        {MessageAnswer::No, {}},
        {MessageAnswer::Yes, {kSite}},
    };
    for (const auto& c : cases) {
        // Only the opens made after this snapshot belong to this case, so the No case expects an
        // empty slice even though the Yes case adds one later.
        const auto before = desktop_.ShellOpens().size();
        desktop_.QueueMessageBoxAnswer(c.answer);
        Action("officialSiteAction")->trigger();
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        EXPECT_EQ(desktop_.MessageBoxes().back(), question);
        EXPECT_EQ(std::vector<QString>(desktop_.ShellOpens().begin() + before,
                                       desktop_.ShellOpens().end()),
                  c.opened)
            << "answer " << static_cast<int>(c.answer);
    }
}

class Feedback : public MainWindowTest {
protected:
    // Each Feedback test starts with the window already built.
    Feedback() { CreateMainWindow(); }

    // Clicks the feedback button with `directory` as the current directory.
    void ClickFeedbackIn(const QString& directory)
    {
        // The click happens while inDirectory is alive, so the lookup of the program sees
        // `directory` as the current directory.
        const CurrentDirectoryScope inDirectory(directory);
        QTest::mouseClick(Button("feedbackAction"), Qt::LeftButton);
    }

    QTemporaryDir workplace_;
};

const MessageBoxRequest kNoFeedbackProgram{QStringLiteral("系统找不到反馈程序，请重新安装Orvane。"),
                                           QStringLiteral("Orvane"),
                                           MessageButtons::OkWithErrorIcon};

TEST_F(Feedback, AProgramFileInTheCurrentDirectoryIsStartedByItsName)
{
    WriteBytes(QDir(workplace_.path()).filePath(QStringLiteral("feedback.exe")), "program");
    ClickFeedbackIn(workplace_.path());
    // The program is opened by its bare name, not by its full path.
    EXPECT_EQ(desktop_.ShellOpens(), std::vector<QString>{QStringLiteral("feedback.exe")});
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

TEST_F(Feedback, AProgramThatCannotBeStartedIsNamedWithItsFullPath)
{
    WriteBytes(QDir(workplace_.path()).filePath(QStringLiteral("feedback.exe")), "program");
    desktop_.RefuseShellOpens();
    desktop_.QueueMessageBoxAnswer(MessageAnswer::Ok);
    ClickFeedbackIn(workplace_.path());
    // When the start fails, the message names the full path in the current directory.
    EXPECT_EQ(desktop_.MessageBoxes(),
              (std::vector<MessageBoxRequest>{
                  {QStringLiteral("无法运行反馈程序：\n") +
                       QDir(workplace_.path()).filePath(QStringLiteral("feedback.exe")),
                   QStringLiteral("Orvane"), MessageButtons::OkWithErrorIcon}}));
}

TEST_F(Feedback, MissingFromTheCurrentDirectoryIsReportedAndNothingStarts)
{
    // Used by the second case to place the program only beside the executable. That case proves
    // the executable's directory is not searched.
    const QDir executable(executableDirectory_.path());
    const struct {
        const char* name;
        std::function<void(const QDir&)> arrange;
    } cases[] = {
        {"nowhere", [](const QDir&) {}},
        {"only next to the executable",
         [&](const QDir&) {
             WriteBytes(executable.filePath(QStringLiteral("feedback.exe")), "program");
         }},
        {"a directory of that name",
         [](const QDir& current) { ASSERT_TRUE(current.mkdir(QStringLiteral("feedback.exe"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so one arrangement never leaks into the next.
        const QTemporaryDir current;
        c.arrange(QDir(current.path()));
        desktop_.QueueMessageBoxAnswer(MessageAnswer::Ok);
        ClickFeedbackIn(current.path());
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        EXPECT_EQ(desktop_.MessageBoxes().back(), kNoFeedbackProgram);
    }
    EXPECT_EQ(desktop_.MessageBoxes().size(), std::size(cases));
    // No case may start anything.
    EXPECT_TRUE(desktop_.ShellOpens().empty());
}

}  // namespace
}  // namespace kelvarin::testing
