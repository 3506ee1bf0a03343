#include "file_output.h"

#include "atomic_file_write.h"
#include "platform_error.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin::platform {

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    const auto failure = WriteFileAtomically(path, bytes);
    if (!failure)
        return;
    if (failure->stage == FileWriteFailure::Stage::Write)
        throw PlatformError(QStringLiteral("Stream write error"));
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    throw PlatformError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(fullPath, qt_error_string(failure->systemError)));
}

}  // namespace kelvarin::platform
