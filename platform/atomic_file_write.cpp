#include "atomic_file_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// A device or a pipe is written to as it is: replacing it with a regular
// file would destroy it (think of /dev/null), and QSaveFile would.
std::optional<FileWriteFailure> WriteInPlace(const QString& target, const QByteArray& bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileWriteFailure{Stage::Create, errno};
    if (file.write(bytes) != bytes.size())
        return FileWriteFailure{Stage::Write, errno};
    return std::nullopt;
}

// QSaveFile keeps the permission bits of the file it replaces but not its
// owner: when root saves someone else's file, that file stays theirs. Only
// root may give a file away; anyone else's new file stays theirs, as any
// file they write.
int KeepOwner(const QSaveFile& file, const struct stat& old)
{
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid())
        return 0;
    return ::fchown(file.handle(), old.st_uid, old.st_gid) == 0 || errno == EPERM ? 0 : errno;
}

// QSaveFile writes a temporary file beside `target`, flushes it to disk and
// renames it over `target` on commit, removing it on any failure.
std::optional<FileWriteFailure> Replace(const QString& target, const struct stat* old,
                                        const QByteArray& bytes)
{
    QSaveFile file(target);
    // Qt keeps the errno of the failed system call, as its own fallbacks rely on.
    if (!file.open(QIODevice::WriteOnly))
        return FileWriteFailure{Stage::Create, errno};
    if (old) {
        if (const int error = KeepOwner(file, *old))
            return FileWriteFailure{Stage::Create, error};
    }
    if (file.write(bytes) != bytes.size())
        return FileWriteFailure{Stage::Write, errno};
    if (!file.commit()) {
        const Stage stage = file.error() == QFileDevice::RenameError ? Stage::Create : Stage::Write;
        return FileWriteFailure{stage, errno};
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileWriteFailure> WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return FileWriteFailure{Stage::Create, ENOENT};
    const QFileInfo info = FileNamedBy(path);
    if (info.isSymLink())
        return FileWriteFailure{Stage::Create, ELOOP};
    const QString target = info.absoluteFilePath();
    struct stat status {};
    if (::stat(QFile::encodeName(target).constData(), &status) != 0)
        return Replace(target, nullptr, bytes);
    if (const int refusal = RefusalOf(QFile::encodeName(target), status))
        return FileWriteFailure{Stage::Create, refusal};
    if (!S_ISREG(status.st_mode))
        return WriteInPlace(target, bytes);
    return Replace(target, &status, bytes);
}

}  // namespace kelvarin::platform
