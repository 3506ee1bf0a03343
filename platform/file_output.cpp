#include "file_output.h"

#include "atomic_file_write.h"
#include "platform_error.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace kelvarin::platform {
namespace {

// The C library's words for `error`, as the system says them. Qt's words
// for the commonest errors would follow the Chinese catalogue the program
// loads, and turn half of an error text into another language.
QString SystemReason(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

}  // namespace

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    const auto failure = WriteFileAtomically(path, bytes);
    if (!failure)
        return;
    if (failure->stage == FileWriteFailure::Stage::Write)
        throw PlatformError(QStringLiteral("Stream write error"));
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    throw PlatformError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(fullPath, SystemReason(failure->systemError)));
}

}  // namespace kelvarin::platform
