/*
 * Serves as the platform Desktop in tests: construction installs it, and destruction uninstalls it
 * before checking that every queued answer was used. ShowMessageBox and RunSaveDialog each record
 * the request, then pop the oldest queued answer, so answers are given in the order the windows
 * open. ShellOpen records its target and succeeds until RefuseShellOpens is called. The operator==
 * and PrintTo overloads in the platform namespace let gtest compare recorded requests and print
 * them readably when a comparison fails.
 */
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace kelvarin::testing {
namespace {

std::string Quoted(const QString& text)
{
    return '"' + text.toStdString() + '"';
}

// Each enumerator returns its own name; "?" covers a value outside the named ones.
const char* NameOf(platform::MessageButtons buttons)
{
    switch (buttons) {
        case platform::MessageButtons::OkWithErrorIcon: return "OkWithErrorIcon";
        case platform::MessageButtons::YesNoWithQuestionIcon: return "YesNoWithQuestionIcon";
        case platform::MessageButtons::YesNoCancelWithQuestionIcon:
            return "YesNoCancelWithQuestionIcon";
    }
    return "?";
}

}  // namespace

ScriptedDesktop::ScriptedDesktop()
{
    platform::InstallDesktop(this);
}

ScriptedDesktop::~ScriptedDesktop()
{
    // Uninstalling comes first, so nothing reaches this object while it is being destroyed.
    platform::InstallDesktop(nullptr);
    EXPECT_TRUE(messageBoxAnswers_.empty())
        << messageBoxAnswers_.size() << " message box answer(s) queued but never asked for";
    EXPECT_TRUE(saveDialogChoices_.empty())
        << saveDialogChoices_.size() << " save dialog choice(s) queued but never asked for";
}

void ScriptedDesktop::QueueMessageBoxAnswer(platform::MessageAnswer answer)
{
    messageBoxAnswers_.push_back(answer);
}

void ScriptedDesktop::QueueSaveDialogChoice(std::optional<platform::SaveDialogChoice> choice)
{
    saveDialogChoices_.push_back(std::move(choice));
}

platform::MessageAnswer ScriptedDesktop::ShowMessageBox(QWidget*,
                                                        const platform::MessageBoxRequest& request)
{
    messageBoxes_.push_back(request);
    // The request is recorded even when no answer is queued, so the test can still see what was
    // asked.
    if (messageBoxAnswers_.empty()) {
        ADD_FAILURE() << "unexpected message box " << Quoted(request.text) << " titled "
                      << Quoted(request.title);
        // OK is returned after the failure, so the code under test goes on and later failures are
        // still reported.
        return platform::MessageAnswer::Ok;
    }
    const platform::MessageAnswer answer = messageBoxAnswers_.front();
    messageBoxAnswers_.pop_front();
    return answer;
}

std::optional<platform::SaveDialogChoice> ScriptedDesktop::RunSaveDialog(
    QWidget*, const platform::SaveDialogRequest& request)
{
    saveDialogs_.push_back(request);
    if (saveDialogChoices_.empty()) {
        ADD_FAILURE() << "unexpected save dialog for " << Quoted(request.fileName)
                      << " with filters " << Quoted(request.filters.join(u'|'));
        // nullopt is the same result a person cancelling the dialog would give.
        return std::nullopt;
    }
    // Moved out of the front before pop_front, since the choice may hold a file name.
    auto choice = std::move(saveDialogChoices_.front());
    saveDialogChoices_.pop_front();
    return choice;
}

bool ScriptedDesktop::ShellOpen(const QString& target)
{
    shellOpens_.push_back(target);
    return !refuseShellOpens_;
}

}  // namespace kelvarin::testing

namespace kelvarin::platform {

using testing::NameOf;
using testing::Quoted;

bool operator==(const MessageBoxRequest& a, const MessageBoxRequest& b)
{
    return a.text == b.text && a.title == b.title && a.buttons == b.buttons;
}

bool operator==(const SaveDialogRequest& a, const SaveDialogRequest& b)
{
    // All three fields must match; a different filter index alone makes two requests unequal.
    return a.fileName == b.fileName && a.filters == b.filters && a.filterIndex == b.filterIndex;
}

bool operator==(const SaveDialogChoice& a, const SaveDialogChoice& b)
{
    return a.fileName == b.fileName && a.filterIndex == b.filterIndex;
}

void PrintTo(const MessageBoxRequest& request, std::ostream* out)
{
    *out << "{" << Quoted(request.text) << ", " << Quoted(request.title) << ", "
         << NameOf(request.buttons) << "}";
}

// Filters are joined with '|' so that the whole list shows on one line.
void PrintTo(const SaveDialogRequest& request, std::ostream* out)
{
    *out << "{" << Quoted(request.fileName) << ", " << Quoted(request.filters.join(u'|')) << ", "
         << request.filterIndex << "}";
}

void PrintTo(const SaveDialogChoice& choice, std::ostream* out)
{
    *out << "{" << Quoted(choice.fileName) << ", " << choice.filterIndex << "}";
}

}  // namespace kelvarin::platform
