/*
 * Replaces a file whole or not at all. AtomicStreamOutput streams into a QSaveFile and Commit
 * moves it over the target. AtomicNamedOutput creates an empty hidden temporary file beside the
 * target and leaves it closed for writing by name; its Commit sets the mode, syncs the file and
 * renames it into place. Every failure throws PlatformError, naming the file as the user gave it
 * plus a Chinese reason.
 */
#include "bulk_atomic_output.h"

#include "platform_error.h"
#include "system_reason.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin::bulk {
namespace {

enum class Stage { Create, Write };

[[noreturn]] void Fail(const QString& path, Stage stage, int error)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString text = stage == Stage::Write ? QStringLiteral("无法写入文件“%1”：%2")
                                               : QStringLiteral("无法创建文件“%1”：%2");
    // An errno of 0 carries no reason, so a generic write-error text is shown instead.
    const QString reason =
        error != 0 ? platform::SystemReasonInChinese(error) : QStringLiteral("写入时出错");
    throw platform::PlatformError(text.arg(shown, reason));
}

// The file a symbolic link names: replacing the link would leave it as it was.
QString Target(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// An existing file that may not be written is not replaced either, as the
// log's save refuses it.
void RefuseReadOnly(const QString& path, const QString& target)
{
    const QFileInfo info(target);
    if (info.exists() && !info.isWritable())
        Fail(path, Stage::Create, EACCES);
}

// A new file gets what the user's umask allows; a replaced one keeps its bits.
mode_t ModeFor(const QString& target)
{
    struct stat status {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type.
    if (::stat(QFile::encodeName(target).constData(), &status) == 0)
        return status.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and put back at once: a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicStreamOutput::AtomicStreamOutput(const QString& path) : path_(path), file_(Target(path))
{
    // Checks the resolved target, while messages still show the path the user gave.
    RefuseReadOnly(path, file_.fileName());
    // QSaveFile keeps errno of the call that failed.
    if (!file_.open(QIODevice::WriteOnly))
        Fail(path_, Stage::Create, errno);
}

void AtomicStreamOutput::Write(std::string_view bytes)
{
    // A short write counts as a failure just like an error.
    if (file_.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        Fail(path_, Stage::Write, errno);
}

void AtomicStreamOutput::Commit()
{
    // A failed rename means the target could not be made, so it is reported as a create error;
    // other commit failures are reported as write errors.
    if (!file_.commit())
        Fail(path_, file_.error() == QFileDevice::RenameError ? Stage::Create : Stage::Write,
             errno);
}

// The temporary file sits in the target's own folder, so the final rename stays on one file
// system.
AtomicNamedOutput::AtomicNamedOutput(const QString& path)
    : target_(Target(path)),
      file_(QFileInfo(target_).absolutePath() + QStringLiteral("/.") +
            QFileInfo(target_).fileName() + QStringLiteral(".XXXXXX"))
{
    RefuseReadOnly(path, target_);
    if (!file_.open())
        Fail(path, Stage::Create, errno);
    // Only closed, not removed: with auto-remove still on, the temporary file is deleted unless
    // Commit succeeds.
    file_.close();
}

QString AtomicNamedOutput::Folder() const
{
    return QFileInfo(target_).absolutePath();
}

void AtomicNamedOutput::Commit()
{
    const QByteArray temporary = QFile::encodeName(file_.fileName());
    const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(target_, Stage::Write, errno);
    // If fchmod fails, fsync is skipped, and errno still holds the fchmod error.
    const bool synced = ::fchmod(fd, ModeFor(target_)) == 0 && ::fsync(fd) == 0;
    // Read before close, which may change errno.
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        Fail(target_, Stage::Write, syncError);
    if (std::rename(temporary.constData(), QFile::encodeName(target_).constData()) != 0)
        Fail(target_, Stage::Create, errno);
    // After the rename the temporary name is gone, so nothing is left to remove.
    file_.setAutoRemove(false);
}

}  // namespace kelvarin::bulk
