#include "name_only_icon_provider.h"

#include <QFileInfo>

namespace kelvarin::platform {

NameOnlyIconProvider::NameOnlyIconProvider()
    : driveIcon_(QFileIconProvider::icon(Drive)),
      folderIcon_(QFileIconProvider::icon(Folder)),
      fileIcon_(QFileIconProvider::icon(File))
{
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return driveIcon_;
    return info.isDir() ? folderIcon_ : fileIcon_;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    // The kind (folder, device) from the file system, else the name; in the
    // locale's words, which Qt's own "Folder" is not.
    const QMimeType mimeType = mimeTypes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return mimeType.comment().isEmpty() ? mimeType.name() : mimeType.comment();
}

}  // namespace kelvarin::platform
