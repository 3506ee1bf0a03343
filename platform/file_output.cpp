/*
 * Turns a failed atomic write into a PlatformError whose Chinese text names the failing stage, the
 * file's absolute path in native separators, and the system's reason.
 */
#include "file_output.h"

#include "atomic_file_write.h"
#include "platform_error.h"
#include "system_reason.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin::platform {

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    const auto failure = WriteFileAtomically(path, bytes);
    if (!failure)
        return;
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // A failure at the Write stage gets the write message; the only other stage, Create, gets the
    // create message.
    const QString text = failure->stage == FileWriteFailure::Stage::Write
                             ? QStringLiteral("无法写入文件“%1”：%2")
                             : QStringLiteral("无法创建文件“%1”：%2");
    // Qt may leave no errno behind when a write fails.
    const QString reason = failure->systemError != 0 ? SystemReasonInChinese(failure->systemError)
                                                     : QStringLiteral("写入时出错");
    throw PlatformError(text.arg(fullPath, reason));
}

}  // namespace kelvarin::platform
