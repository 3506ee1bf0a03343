/*
 * Mounts a scratch file system over a test directory with mount(2), and the destructor detaches it
 * with umount2. Each factory returns a ScratchMount that holds either the directory it mounted or
 * a failure text, never both. When a mount fails, directory_ stays empty, so destroying the object
 * unmounts nothing.
 */
#include "scratch_mount.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/mount.h>

namespace kelvarin::testing {
namespace {

QString MountFailure(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + qt_error_string(errno);
}

}  // namespace

ScratchMount ScratchMount::SmallTmpfs(const QString& directory, int kilobytes)
{
    if (!QDir().mkpath(directory))
        return ScratchMount({}, QStringLiteral("cannot make ") + directory);
    // The size option counts kibibytes: 64 gives "size=64k".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(directory).constData(), "tmpfs", 0,
                options.constData()) != 0)
        return ScratchMount({}, MountFailure("mount -t tmpfs"));
    return ScratchMount(directory, {});
}

ScratchMount ScratchMount::ReadOnly(const QString& directory)
{
    const QByteArray path = QFile::encodeName(directory);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return ScratchMount({}, MountFailure("mount --bind"));
    // bound is made before the remount on purpose. If the remount fails, bound's destructor runs
    // at the return and detaches the bind mount that already succeeded.
    ScratchMount bound(directory, {});
    if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return ScratchMount({}, MountFailure("mount -o remount,bind,ro"));
    return bound;
}

ScratchMount::ScratchMount(const QString& directory, const QString& failure)
    : directory_(directory), failure_(failure)
{
}

ScratchMount::ScratchMount(ScratchMount&& other) noexcept
    : directory_(std::move(other.directory_)), failure_(std::move(other.failure_))
{
    // Emptying the source's directory keeps the moved-from object's destructor from unmounting the
    // same directory a second time.
    other.directory_.clear();
}

ScratchMount::~ScratchMount()
{
    // MNT_DETACH detaches lazily, so a file still open inside the mount does not make the unmount
    // fail.
    if (!directory_.isEmpty())
        ::umount2(QFile::encodeName(directory_).constData(), MNT_DETACH);
}

}  // namespace kelvarin::testing
