/*
 * Tests the platform desktop layer. QtFiltersFromPairs turns a "|"-separated list of description
 * and pattern pairs into Qt file-dialog filters. CurrentDesktop switches implementations: a
 * ScriptedDesktop is current while it exists, and the QtDesktop comes back when it is destroyed.
 * The ScriptedDesktop tests pin down the contract other tests rely on. Queued answers are handed
 * out in order and each request is recorded. A request with nothing queued records a non-fatal
 * failure and returns a default, and answers still queued at destruction are reported.
 */
#include "desktop.h"

#include "qt_desktop.h"
#include "qt_printing.h"
#include "scripted_desktop.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace kelvarin::testing {
namespace {

using platform::CurrentDesktop;
using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageButtons;
using platform::SaveDialogChoice;
using platform::SaveDialogRequest;

// Each pair becomes the description plus its patterns in parentheses, with semicolons turned into
// spaces. A description whose last parentheses already hold the pair's patterns is kept, with
// semicolons turned into spaces, while "Text (plain)" still gets its own group. A trailing
// description with no pattern ("Half") is dropped, and empty input gives no filters.
TEST(QtFiltersFromPairs, NamesThePatternsInTheLastParentheses)
{
    const struct {
        QString pairs;
        QStringList filters;
    } cases[] = {
        {QStringLiteral("文本文档(*.txt)|*.txt|所有文件|*.*"),
         {QStringLiteral("文本文档(*.txt)"), QStringLiteral("所有文件 (*.*)")}},
        {QStringLiteral("Text (plain)|*.txt"), {QStringLiteral("Text (plain) (*.txt)")}},
        {QStringLiteral("Logs|*.txt;*.log"), {QStringLiteral("Logs (*.txt *.log)")}},
        {QStringLiteral("Logs (*.txt;*.log)|*.txt;*.log"), {QStringLiteral("Logs (*.txt *.log)")}},
        {QStringLiteral("Text|*.txt|Half"), {QStringLiteral("Text (*.txt)")}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::QtFiltersFromPairs(c.pairs), c.filters) << c.pairs.toStdString();
}

TEST(CurrentDesktop, IsTheInstalledOneUntilTheRealOneIsRestored)
{
    // The default must be a QtDesktop.
    EXPECT_NE(dynamic_cast<platform::QtDesktop*>(&CurrentDesktop()), nullptr);
    {
        ScriptedDesktop scripted;
        // Constructing the ScriptedDesktop installs it. The free ShowMessageBox must route through
        // it, return the queued No and record the request.
        EXPECT_EQ(&CurrentDesktop(), &scripted);
        scripted.QueueMessageBoxAnswer(MessageAnswer::No);
        EXPECT_EQ(
            platform::ShowMessageBox(nullptr, QStringLiteral("保存吗?"), QStringLiteral("号码"),
                                     MessageButtons::YesNoWithQuestionIcon),
            MessageAnswer::No);
        EXPECT_EQ(
            scripted.MessageBoxes(),
            (std::vector<MessageBoxRequest>{{QStringLiteral("保存吗?"), QStringLiteral("号码"),
                                             MessageButtons::YesNoWithQuestionIcon}}));
    }
    // Leaving the scope must restore the QtDesktop.
    EXPECT_NE(dynamic_cast<platform::QtDesktop*>(&CurrentDesktop()), nullptr);
}

TEST(ScriptedDesktop, AnswersInQueueOrderAndRecordsEveryRequest)
{
    ScriptedDesktop desktop;
    desktop.QueueMessageBoxAnswer(MessageAnswer::Yes);
    desktop.QueueMessageBoxAnswer(MessageAnswer::No);
    const SaveDialogChoice chosen{QStringLiteral("/tmp/结果.txt"), 1};
    desktop.QueueSaveDialogChoice(chosen);
    // Message-box answers and save-dialog choices sit in separate queues. Each call takes from its
    // own queue, and a queued nullopt is returned as is.
    desktop.QueueSaveDialogChoice(std::nullopt);

    const MessageBoxRequest question{QStringLiteral("a"), QStringLiteral("t"),
                                     MessageButtons::YesNoWithQuestionIcon};
    const SaveDialogRequest save{QStringLiteral("结果.txt"), {QStringLiteral("T (*.txt)")}, 0};
    EXPECT_EQ(CurrentDesktop().ShowMessageBox(nullptr, question), MessageAnswer::Yes);
    EXPECT_EQ(CurrentDesktop().ShowMessageBox(nullptr, question), MessageAnswer::No);
    EXPECT_EQ(CurrentDesktop().RunSaveDialog(nullptr, save), chosen);
    EXPECT_EQ(CurrentDesktop().RunSaveDialog(nullptr, save), std::nullopt);
    // ShellOpen needs nothing queued; it is only recorded.
    CurrentDesktop().ShellOpen(QStringLiteral("mailto:a@b.cn"));

    EXPECT_EQ(desktop.MessageBoxes(), (std::vector<MessageBoxRequest>{question, question}));
    EXPECT_EQ(desktop.SaveDialogs(), (std::vector<SaveDialogRequest>{save, save}));
    EXPECT_EQ(desktop.ShellOpens(), std::vector<QString>{QStringLiteral("mailto:a@b.cn")});
}

TEST(ScriptedDesktop, FailsTheTestOnAnUnexpectedWindowAndGoesOn)
{
    ScriptedDesktop desktop;
    // With nothing queued, a message box yields Ok and a save dialog yields nullopt. choice starts
    // as a non-empty value so that nullopt shows the call really assigned it.
    MessageAnswer answer{};
    EXPECT_NONFATAL_FAILURE(answer = CurrentDesktop().ShowMessageBox(
                                nullptr, {QStringLiteral("Disk full."), QStringLiteral("号码"),
                                          MessageButtons::OkWithErrorIcon}),
                            "unexpected message box \"Disk full.\" titled \"号码\"");
    EXPECT_EQ(answer, MessageAnswer::Ok);

    std::optional<SaveDialogChoice> choice = SaveDialogChoice{};
    EXPECT_NONFATAL_FAILURE(
        choice = CurrentDesktop().RunSaveDialog(
            nullptr, {QStringLiteral("结果.txt"), {QStringLiteral("T (*.txt)")}, 0}),
        "unexpected save dialog for \"结果.txt\"");
    EXPECT_EQ(choice, std::nullopt);
}

TEST(ScriptedDesktop, ReportsAnswersNobodyAskedFor)
{
    // The destructor reports leftover answers as non-fatal failures, with the count, separately
    // for each queue.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop desktop;
            desktop.QueueMessageBoxAnswer(MessageAnswer::Ok);
        },
        "1 message box answer(s) queued but never asked for");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop desktop;
            desktop.QueueSaveDialogChoice(std::nullopt);
        },
        "1 save dialog choice(s) queued but never asked for");
}

}  // namespace
}  // namespace kelvarin::testing
