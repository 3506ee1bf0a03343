#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Everything that waits for the user or hands work to the desktop: message
// boxes, the save dialog and the shell open. The program talks to the
// current Desktop; tests install a scripted one, so nothing waits for a person.
namespace kelvarin::platform {

enum class MessageButtons {
    OkWithErrorIcon,
    YesNoWithQuestionIcon,
    YesNoCancelWithQuestionIcon,
};

// The button the user chose. Closing a question box counts as No, or as
// Cancel where it has Cancel.
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageBoxRequest {
    QString text;
    QString title;
    MessageButtons buttons = MessageButtons::OkWithErrorIcon;
};

struct SaveDialogRequest {
    QString fileName;     // proposed name or full path
    QStringList filters;  // Qt filter entries, e.g. "Text (*.txt)"
    int filterIndex = 0;  // the entry selected at first
};

struct SaveDialogChoice {
    QString fileName;  // full path, as accepted
    int filterIndex = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Modal; Ok for an error box, Yes, No or Cancel for a question.
    virtual MessageAnswer ShowMessageBox(QWidget* owner, const MessageBoxRequest& request) = 0;

    // Modal; nothing when the user cancels.
    virtual std::optional<SaveDialogChoice> RunSaveDialog(QWidget* owner,
                                                          const SaveDialogRequest& request) = 0;

    // Opens a web or mailto: address in the desktop's handler, or starts a
    // program file detached without arguments; does not wait. False when
    // nothing could take it: no handler for the address, a program that
    // cannot be started.
    virtual bool ShellOpen(const QString& target) = 0;
};

// The Desktop in use: the real one unless a test installed another.
Desktop& CurrentDesktop();

// Installs `desktop` (not owned) in place of the real one; nullptr restores it.
void InstallDesktop(Desktop* desktop);

// The Qt filter entries of a filter text "Description|pattern|Description|pattern".
QStringList QtFiltersFromPairs(const QString& pairs);

// Shorthand for CurrentDesktop().ShowMessageBox.
MessageAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& title,
                             MessageButtons buttons);

}  // namespace kelvarin::platform
