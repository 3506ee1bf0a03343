/*
 * Writes one INI value by reading the whole existing file, editing its bytes with
 * WithProfileString and replacing the file atomically. A failure while reading and a failure while
 * writing both raise the same PlatformError, which names the file's absolute path.
 */
#include "profile_file.h"

#include "atomic_file_write.h"
#include "platform_error.h"
#include "profile_text.h"
#include "system_reason.h"

#include <QFile>
#include <QFileInfo>

namespace kelvarin::platform {
namespace {

[[noreturn]] void RefuseWriting(const QString& path, int systemError = 0)
{
    // The reason is appended only when a nonzero errno is known; read failures pass none.
    QString text = QStringLiteral("无法写入文件“%1”").arg(QFileInfo(path).absoluteFilePath());
    if (systemError != 0)
        text += QStringLiteral("：") + SystemReasonInChinese(systemError);
    throw PlatformError(text);
}

QByteArray ReadExisting(const QString& path)
{
    QFile file(path);
    // A missing file reads as empty, so the new file holds just the section and the entry.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        RefuseWriting(path);
    const QByteArray contents = file.readAll();
    // Half a file read must not be written back as the whole of it.
    if (file.error() != QFileDevice::NoError)
        RefuseWriting(path);
    return contents;
}

}  // namespace

void WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value)
{
    const QByteArray updated = WithProfileString(ReadExisting(path), section, key, value);
    if (const auto failure = WriteFileAtomically(path, updated))
        RefuseWriting(path, failure->systemError);
}

}  // namespace kelvarin::platform
