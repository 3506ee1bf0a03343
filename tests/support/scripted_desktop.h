#pragma once

#include "desktop.h"

#include <deque>
#include <iosfwd>
#include <optional>
#include <vector>

// A Desktop for tests: answers come from a queue the test fills, and every
// request is recorded, so no window ever waits for a person.
namespace kelvarin::testing {

class ScriptedDesktop final : public platform::Desktop {
public:
    // Installs itself as the current Desktop until destroyed.
    ScriptedDesktop();
    // Reports answers queued but never asked for: a window the test expected did not open.
    ~ScriptedDesktop() override;
    Q_DISABLE_COPY_MOVE(ScriptedDesktop)

    void QueueMessageBoxAnswer(platform::MessageAnswer answer);
    // From now on ShellOpen records its target and says nothing could open it.
    void RefuseShellOpens() { refuseShellOpens_ = true; }
    void QueueSaveDialogChoice(std::optional<platform::SaveDialogChoice> choice);

    const std::vector<platform::MessageBoxRequest>& MessageBoxes() const { return messageBoxes_; }
    const std::vector<platform::SaveDialogRequest>& SaveDialogs() const { return saveDialogs_; }
    const std::vector<QString>& ShellOpens() const { return shellOpens_; }

    // A request with nothing queued fails the current test and answers OK
    // (a message box) or cancel (a save dialog), so the test goes on.
    platform::MessageAnswer ShowMessageBox(QWidget* owner,
                                           const platform::MessageBoxRequest& request) override;
    std::optional<platform::SaveDialogChoice> RunSaveDialog(
        QWidget* owner, const platform::SaveDialogRequest& request) override;
    bool ShellOpen(const QString& target) override;

private:
    std::deque<platform::MessageAnswer> messageBoxAnswers_;
    std::deque<std::optional<platform::SaveDialogChoice>> saveDialogChoices_;
    std::vector<platform::MessageBoxRequest> messageBoxes_;
    std::vector<platform::SaveDialogRequest> saveDialogs_;
    std::vector<QString> shellOpens_;
    bool refuseShellOpens_ = false;
};

}  // namespace kelvarin::testing

// So tests compare and print recorded requests whole.
namespace kelvarin::platform {

bool operator==(const MessageBoxRequest& a, const MessageBoxRequest& b);
bool operator==(const SaveDialogRequest& a, const SaveDialogRequest& b);
bool operator==(const SaveDialogChoice& a, const SaveDialogChoice& b);
void PrintTo(const MessageBoxRequest& request, std::ostream* out);
void PrintTo(const SaveDialogRequest& request, std::ostream* out);
void PrintTo(const SaveDialogChoice& choice, std::ostream* out);

}  // namespace kelvarin::platform
