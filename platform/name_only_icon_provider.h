#pragma once

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>

// Icons and type names for the file dialog, from a file's kind and name
// alone. Qt's own provider tells a file's type from its first bytes, and
// reading some files never ends (/proc/kmsg): the dialog would hang on
// listing their folder.
namespace kelvarin::platform {

class NameOnlyIconProvider final : public QFileIconProvider {
public:
    NameOnlyIconProvider();
    Q_DISABLE_COPY_MOVE(NameOnlyIconProvider)

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    // Made here, on the GUI thread: Qt asks for icons on its own thread too.
    QIcon driveIcon_;
    QIcon folderIcon_;
    QIcon fileIcon_;
    QMimeDatabase mimeTypes_;
};

}  // namespace kelvarin::platform
