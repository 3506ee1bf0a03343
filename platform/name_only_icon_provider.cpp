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
    // Qt names folders, links and devices by their kind alone; only for a
    // file would it read the contents, so here a file's name tells its type.
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mimeType = mimeTypes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return mimeType.comment().isEmpty() ? mimeType.name() : mimeType.comment();
}

}  // namespace kelvarin::platform
