#include "atomic_file_write.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin::platform {
namespace {

using Stage = FileWriteFailure::Stage;

constexpr int kMostLinksFollowed = 40;  // as many as the system follows

// The file `path` names, through any symbolic links: renaming over a link
// would replace the link itself and leave the file it names as it was.
// Still a link after that many is a loop.
QFileInfo FileNamedBy(const QString& path)
{
    QFileInfo info(path);
    for (int hop = 0; hop < kMostLinksFollowed && info.isSymLink(); ++hop)
        info = QFileInfo(info.symLinkTarget());
    return info;
}

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr int kNameAttempts = 100;

// The errno that refuses replacing an existing `target`, or 0. Opening it
// for writing refuses a directory (EISDIR) and whatever the system forbids.
int RefusalOf(const QByteArray& target, const struct stat& status)
{
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Writes all of `bytes` to `fd`; the errno of a failed write, or 0.
int WriteAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        next += written;
        left -= written;
    }
    return 0;
}

// A device or a pipe is written to as it is: replacing it with a regular
// file would destroy it (think of /dev/null).
std::optional<FileWriteFailure> WriteInPlace(const QByteArray& target, const QByteArray& bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return FileWriteFailure{Stage::Create, errno};
    const int writeError = WriteAll(fd, bytes);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (writeError != 0 || closeError != 0)
        return FileWriteFailure{Stage::Write, writeError != 0 ? writeError : closeError};
    return std::nullopt;
}

// The new file beside the target; removed again unless committed.
class TemporaryFile final {
public:
    explicit TemporaryFile(const QString& directory)
    {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            path_ = QFile::encodeName(directory) + "/.kelvarin-" +
                    QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
            fd_ = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            openError_ = errno;
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (openError_ == 0 && !committed_)
            ::unlink(path_.constData());
    }
    Q_DISABLE_COPY_MOVE(TemporaryFile)

    int OpenError() const { return openError_; }

    // The replaced file's owner and permission bits. Only root may give a
    // file away; anyone else's new file stays theirs, as any file they write.
    int KeepOwnerAndMode(const struct stat& old) const
    {
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd_, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            return errno;
        return ::fchmod(fd_, old.st_mode & 07777) == 0 ? 0 : errno;
    }

    int WriteAndFlush(const QByteArray& bytes)
    {
        if (const int error = WriteAll(fd_, bytes))
            return error;
        if (::fsync(fd_) != 0)
            return errno;
        const int fd = fd_;
        fd_ = -1;
        // Some file systems report a full disk only when the file is closed.
        return ::close(fd) == 0 ? 0 : errno;
    }

    int RenameOver(const QByteArray& target)
    {
        if (::rename(path_.constData(), target.constData()) != 0)
            return errno;
        committed_ = true;
        return 0;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    int openError_ = 0;
    bool committed_ = false;
};

}  // namespace

std::optional<FileWriteFailure> WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return FileWriteFailure{Stage::Create, ENOENT};
    const QFileInfo info = FileNamedBy(path);
    if (info.isSymLink())
        return FileWriteFailure{Stage::Create, ELOOP};
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (exists) {
        if (const int refusal = RefusalOf(target, status))
            return FileWriteFailure{Stage::Create, refusal};
        if (!S_ISREG(status.st_mode))
            return WriteInPlace(target, bytes);
    }
    TemporaryFile file(info.absolutePath());
    if (file.OpenError())
        return FileWriteFailure{Stage::Create, file.OpenError()};
    if (exists) {
        if (const int error = file.KeepOwnerAndMode(status))
            return FileWriteFailure{Stage::Create, error};
    }
    if (const int error = file.WriteAndFlush(bytes))
        return FileWriteFailure{Stage::Write, error};
    if (const int error = file.RenameOver(target))
        return FileWriteFailure{Stage::Create, error};
    return std::nullopt;
}

}  // namespace kelvarin::platform
