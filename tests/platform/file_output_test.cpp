/*
 * Tests ReplaceFileContents, which these cases require either to leave the path holding exactly
 * the new bytes, or to throw PlatformError with the old file and the directory listing unchanged.
 * Each test works in its own QTemporaryDir. PlatformErrorOf yields the thrown message, or nullopt
 * when nothing was thrown, so errors are compared as full strings. The cases cover symbolic links,
 * permission bits, ownership, device nodes, the mode of a new file, and error messages that name
 * the absolute path with the system's reason text. Tests needing privileges, device nodes or
 * mounts skip themselves where the system refuses.
 */
#include "file_output.h"

#include "platform_error.h"

#include "scratch_mount.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvarin::testing {
namespace {

using platform::ReplaceFileContents;

class ReplaceFileContentsTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return directory_.filePath(name); }

    QTemporaryDir directory_;
};

TEST_F(ReplaceFileContentsTest, LeavesExactlyTheNewBytesAndNoOtherFile)
{
    const struct {
        const char* name;
        std::optional<QByteArray> existing;
        QByteArray bytes;
    } cases[] = {
        {"new file", std::nullopt, QByteArray("\xB1\xB1\xBE\xA9\r\nline 2\r\n")},
        {"longer file replaced", QByteArray(5000, 'x'), QByteArray("short")},
        {"empty file written", std::nullopt, QByteArray()},
        {"file emptied", QByteArray("old contents"), QByteArray()},
    };
    // Each case starts with no file and creates one only if the case has existing contents.
    // Replacing 5000 bytes with 5 shows that the old tail is truncated. The listing check shows no
    // temporary or backup file is left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QStringLiteral("结果.txt"));
        QFile::remove(path);
        if (c.existing)
            WriteBytes(path, *c.existing);
        ReplaceFileContents(path, c.bytes);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(EntriesOf(directory_.path()), QStringList{QStringLiteral("结果.txt")});
    }
}

TEST_F(ReplaceFileContentsTest, WritesThroughSymbolicLinksAndKeepsThem)
{
    const QString file = PathOf(QStringLiteral("real.txt"));
    const QString link = PathOf(QStringLiteral("link.txt"));
    const QString linkToLink = PathOf(QStringLiteral("link2.txt"));
    const QString dangling = PathOf(QStringLiteral("dangling.txt"));
    WriteBytes(file, "old");
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(QFile::link(link, linkToLink));
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("made.txt")), dangling));

    // Writing through a chain of two links must reach real.txt, and a dangling link must create
    // its target made.txt. All three paths must still be links afterwards, so the target is
    // replaced, not the link.
    ReplaceFileContents(linkToLink, "new");
    ReplaceFileContents(dangling, "made");

    EXPECT_EQ(ReadBytes(file), QByteArray("new"));
    EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("made.txt"))), QByteArray("made"));
    for (const QString& path : {link, linkToLink, dangling})
        EXPECT_TRUE(QFileInfo(path).isSymLink()) << path.toStdString();
}

TEST_F(ReplaceFileContentsTest, RefusesALoopOfLinksAndKeepsThem)
{
    const QString first = PathOf(QStringLiteral("a.txt"));
    const QString second = PathOf(QStringLiteral("b.txt"));
    ASSERT_TRUE(QFile::link(second, first));
    ASSERT_TRUE(QFile::link(first, second));
    // A two-link loop must throw and leave both links, with no file created beside them.
    EXPECT_THROW(ReplaceFileContents(first, "new"), platform::PlatformError);
    EXPECT_TRUE(QFileInfo(first).isSymLink());
    EXPECT_EQ(EntriesOf(directory_.path()),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

TEST_F(ReplaceFileContentsTest, KeepsThePermissionBitsOfTheFileItReplaces)
{
    const QString path = PathOf(QStringLiteral("out.txt"));
    WriteBytes(path, "old");
    // 0640 differs from the 0644 a umask of 022 gives a new file, so the check shows the old bits
    // were carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ReplaceFileContents(path, "new");
    EXPECT_EQ(PermissionBitsOf(path), 0640u);
}

// Root starting the program must not leave a user's user.ini root's own.
TEST_F(ReplaceFileContentsTest, KeepsTheOwnerOfTheFileItReplacesWhenRootWrites)
{
    const QString path = PathOf(QStringLiteral("user.ini"));
    WriteBytes(path, "old");
    const QByteArray name = QFile::encodeName(path);
    // Giving the file to uid and gid 1000 needs root or a similar privilege; without it the test
    // skips. A root write must keep 1000:1000.
    if (::chown(name.constData(), 1000, 1000) != 0)
        GTEST_SKIP() << "cannot give a file away here: " << std::strerror(errno);
    ReplaceFileContents(path, "new");
    struct stat status {};
    ASSERT_EQ(::stat(name.constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 1000u);
    EXPECT_EQ(status.st_gid, 1000u);
    EXPECT_EQ(ReadBytes(path), "new");
}

// Replacing a device with a regular file would destroy it, /dev/null say.
TEST_F(ReplaceFileContentsTest, WritesToADeviceInPlace)
{
    const struct {
        const char* name;
        unsigned minor;                 // of the memory devices: 3 is null, 7 is full
        std::optional<QString> reason;  // none: written
    } cases[] = {
        {"null", 3, {}},
        {"full", 7, QStringLiteral("设备上没有空间")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QString::fromLatin1(c.name));
        const QByteArray name = QFile::encodeName(path);
        // Creating a character device with major 1 needs privilege, so the test skips otherwise.
        // Writing to minor 3 must succeed, while minor 7 must fail with the same message form a
        // full disk gives.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, c.minor)) != 0)
            GTEST_SKIP() << "cannot make a device here: " << std::strerror(errno);
        const std::optional<QString> error =
            c.reason ? std::optional(QStringLiteral("无法写入文件“%1”：%2").arg(path, *c.reason))
                     : std::nullopt;
        EXPECT_EQ(PlatformErrorOf([&] { ReplaceFileContents(path, "new"); }), error);
        struct stat status {};
        ASSERT_EQ(::stat(name.constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }
    // Only the two device nodes remain, each still a character device, so neither was replaced by
    // a regular file.
    EXPECT_EQ(EntriesOf(directory_.path()),
              (QStringList{QStringLiteral("full"), QStringLiteral("null")}));
}

TEST_F(ReplaceFileContentsTest, GivesANewFileTheModeOfAnyNewFile)
{
    // Fixing the umask at 022 fixes the expected mode: 0666 & ~022 = 0644. The previous mask is
    // restored right away so that later tests are unaffected.
    const mode_t previous = ::umask(022);
    ReplaceFileContents(PathOf(QStringLiteral("out.txt")), "new");
    ::umask(previous);
    EXPECT_EQ(PermissionBitsOf(PathOf(QStringLiteral("out.txt"))), 0644u);
}

TEST_F(ReplaceFileContentsTest, RefusesToCreateNamingTheFullPathAndTheReason)
{
    ASSERT_TRUE(QDir(directory_.path()).mkdir(QStringLiteral("folder")));
    WriteBytes(PathOf(QStringLiteral("folder/inside.txt")), "inside");
    WriteBytes(PathOf(QStringLiteral("readonly.txt")), "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(PathOf(QStringLiteral("readonly.txt"))).constData(), 0444),
              0);
    // Every failure below must leave this listing unchanged, with no partial or temporary file.
    const QStringList entriesBefore = EntriesOf(directory_.path());
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"missing/out.txt", QStringLiteral("没有那个文件或目录")},
        {"folder", QStringLiteral("是一个目录")},
        // Root could write it; the platform refuses a read-only file to everyone.
        {"readonly.txt", QStringLiteral("权限不够")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three cases share one message form, with the absolute path and the system's reason.
        // readonly.txt must keep "kept", and the folder must keep only its one file.
        const QString path = PathOf(QString::fromUtf8(c.name));
        EXPECT_EQ(PlatformErrorOf([&] { ReplaceFileContents(path, "new"); }),
                  QStringLiteral("无法创建文件“%1”：%2").arg(path, c.reason));
        EXPECT_EQ(EntriesOf(directory_.path()), entriesBefore);
    }
    EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("readonly.txt"))), "kept");
    EXPECT_EQ(EntriesOf(PathOf(QStringLiteral("folder"))),
              QStringList{QStringLiteral("inside.txt")});
}

TEST_F(ReplaceFileContentsTest, NamesTheFullPathOfARelativeName)
{
    // With the temporary directory made current, a relative name must be reported as its absolute
    // path.
    const CurrentDirectoryScope inDirectory(directory_.path());
    EXPECT_EQ(PlatformErrorOf([] { ReplaceFileContents(QStringLiteral("missing/out.txt"), ""); }),
              QStringLiteral("无法创建文件“%1”：没有那个文件或目录")
                  .arg(PathOf(QStringLiteral("missing/out.txt"))));
}

TEST_F(ReplaceFileContentsTest, RefusesAReadOnlyDirectoryKeepingTheOldFile)
{
    const QString path = PathOf(QStringLiteral("out.txt"));
    WriteBytes(path, "old");
    // A read-only mount refuses root too, so the create fails and the old contents must survive
    // with no stray file.
    const ScratchMount readOnly = ScratchMount::ReadOnly(directory_.path());
    if (!readOnly.Mounted())
        GTEST_SKIP() << "cannot make a directory read-only for root here: "
                     << readOnly.Failure().toStdString();
    EXPECT_EQ(PlatformErrorOf([&] { ReplaceFileContents(path, "new"); }),
              QStringLiteral("无法创建文件“%1”：只读文件系统").arg(path));
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesOf(directory_.path()), QStringList{QStringLiteral("out.txt")});
}

TEST_F(ReplaceFileContentsTest, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const QString disk = PathOf(QStringLiteral("disk"));
    const ScratchMount smallDisk = ScratchMount::SmallTmpfs(disk, 64);
    if (!smallDisk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here: "
                     << smallDisk.Failure().toStdString();
    const QString path = disk + QStringLiteral("/out.txt");
    WriteBytes(path, "old contents");
    // 1 << 20 bytes is far more than the small file system holds. The write fails with the
    // no-space reason, the old contents survive and no temporary file remains.
    EXPECT_EQ(PlatformErrorOf([&] { ReplaceFileContents(path, QByteArray(1 << 20, 'x')); }),
              QStringLiteral("无法写入文件“%1”：设备上没有空间").arg(path));
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(EntriesOf(disk), QStringList{QStringLiteral("out.txt")});
}

}  // namespace
}  // namespace kelvarin::testing
