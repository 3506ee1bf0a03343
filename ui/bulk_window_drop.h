#pragma once

#include <QMimeData>
#include <QStringList>
#include <QUrl>

// The local files a drag carries, for the windows that open dropped files
// in bulk windows.
namespace kelvarin::bulk {

inline QStringList DroppedFiles(const QMimeData* mime)
{
    QStringList paths;
    if (mime != nullptr)
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}

}  // namespace kelvarin::bulk
