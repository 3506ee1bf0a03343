#pragma once

#include "desktop.h"

// The real desktop: Qt's message box and file dialog, the desktop's URL
// handler and detached processes.
namespace kelvarin::platform {

class QtDesktop final : public Desktop {
public:
    QtDesktop() = default;
    Q_DISABLE_COPY_MOVE(QtDesktop)

    MessageAnswer ShowMessageBox(QWidget* owner, const MessageBoxRequest& request) override;
    std::optional<SaveDialogChoice> RunSaveDialog(QWidget* owner,
                                                  const SaveDialogRequest& request) override;
    bool ShellOpen(const QString& target) override;
};

}  // namespace kelvarin::platform
