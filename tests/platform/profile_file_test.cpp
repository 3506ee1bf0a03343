/*
 * Tests WriteProfileString, which sets one key in one section of an INI-style file. Each test
 * writes raw bytes into a fresh temporary folder, calls the function and compares the resulting
 * bytes exactly. The cases fix how sections and keys are found, where new lines go, which line
 * ending is used and which bytes must survive untouched. The failure tests compare the message
 * caught by PlatformErrorOf and check that neither the old file nor the folder's entries change,
 * including on a read-only mount and a full disk when ScratchMount can make them.
 */
#include "profile_file.h"

#include "scratch_mount.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelvarin::testing {
namespace {

using platform::WriteProfileString;

// Each test gets its own QTemporaryDir, which is removed with the fixture, so no file from one
// test reaches the next.
class WriteProfileStringTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return directory_.filePath(name); }
    QString IniPath() const { return PathOf(QStringLiteral("user.ini")); }

    QTemporaryDir directory_;
};

TEST_F(WriteProfileStringTest, CreatesTheFileWithCrLf)
{
    WriteProfileString(IniPath(), QStringLiteral("softinfo"), QStringLiteral("ver"),
                       QStringLiteral("220"));
    EXPECT_EQ(ReadBytes(IniPath()), "[softinfo]\r\nver=220\r\n");
    // Only user.ini is in the folder afterwards, so the write leaves no temporary or backup file
    // beside it.
    EXPECT_EQ(EntriesOf(directory_.path()), QStringList{QStringLiteral("user.ini")});
}

TEST_F(WriteProfileStringTest, ChangesOnlyTheLineItWrites)
{
    // Each case gives a file's bytes before and after setting ver to 220 in softinfo. A matched
    // line is rewritten as plain key=value, and the first of two equal keys or sections wins. A
    // new key goes after the section's last line that is not blank, and a comment counts as such a
    // line. A new section goes at the end of the file. A missing final break is added before
    // anything is appended. An LF file keeps LF, and a file without any line break gets CR LF. A
    // byte-order mark is kept and is not part of a section name.
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"empty file", "", "[softinfo]\r\nver=220\r\n"},
        {"value replaced, all else kept",
         "; settings\r\n[a]\r\nx = 1 ; note\r\n\r\n[softinfo]\r\nname=k\r\nver=100\r\nz=2\r\n\r\n",
         "; settings\r\n[a]\r\nx = 1 ; note\r\n\r\n[softinfo]\r\nname=k\r\nver=220\r\nz=2\r\n\r\n"},
        {"names match in any case, blanks around them", "[ SoftInfo ]\r\n  VER = 100\r\n",
         "[ SoftInfo ]\r\nver=220\r\n"},
        {"first of two equal keys", "[softinfo]\r\nver=1\r\nver=2\r\n",
         "[softinfo]\r\nver=220\r\nver=2\r\n"},
        {"a longer key is another key", "[softinfo]\r\nversion=3\r\n",
         "[softinfo]\r\nversion=3\r\nver=220\r\n"},
        {"key of another section untouched", "[other]\r\nver=1\r\n",
         "[other]\r\nver=1\r\n[softinfo]\r\nver=220\r\n"},
        {"key added after the section's last entry, before its blank lines",
         "[softinfo]\r\nname=k\r\n; last words\r\n\r\n\r\n[z]\r\ny=3\r\n",
         "[softinfo]\r\nname=k\r\n; last words\r\nver=220\r\n\r\n\r\n[z]\r\ny=3\r\n"},
        {"section at the end", "[a]\r\nx=1\r\n[softinfo]\r\nname=k\r\n",
         "[a]\r\nx=1\r\n[softinfo]\r\nname=k\r\nver=220\r\n"},
        {"section at the end without a final line break", "[softinfo]\r\nname=k",
         "[softinfo]\r\nname=k\r\nver=220\r\n"},
        {"new section after a file without a final line break", "[a]\r\nx=1",
         "[a]\r\nx=1\r\n[softinfo]\r\nver=220\r\n"},
        {"one line without a line break takes CR LF", "[a]", "[a]\r\n[softinfo]\r\nver=220\r\n"},
        {"LF file stays LF when a section is added", "[a]\nx=1\n",
         "[a]\nx=1\n[softinfo]\nver=220\n"},
        {"LF file stays LF when a key is added", "[softinfo]\nname=k\n\n[z]\n",
         "[softinfo]\nname=k\nver=220\n\n[z]\n"},
        {"LF file keeps LF when a value is replaced", "[softinfo]\nver=1\nz=2",
         "[softinfo]\nver=220\nz=2"},
        {"byte-order mark kept, not part of the first section name",
         "\xEF\xBB\xBF[softinfo]\r\nver=1\r\n", "\xEF\xBB\xBF[softinfo]\r\nver=220\r\n"},
        {"value on the last line, without a final line break",
         "[a]\r\nx=1\r\n[softinfo]\r\nver=100", "[a]\r\nx=1\r\n[softinfo]\r\nver=220"},
        {"nothing but a byte-order mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[softinfo]\r\nver=220\r\n"},
        {"byte-order mark and LF, section at the end", "\xEF\xBB\xBF[a]\nx=1\n[softinfo]\n",
         "\xEF\xBB\xBF[a]\nx=1\n[softinfo]\nver=220\n"},
        {"section written twice: the first one",
         "[softinfo]\r\na=1\r\n[b]\r\n[softinfo]\r\nver=1\r\n",
         "[softinfo]\r\na=1\r\nver=220\r\n[b]\r\n[softinfo]\r\nver=1\r\n"},
        {"bytes in another encoding kept", "[\xC9\xE8\xD6\xC3]\r\n\xC3\xFB=\xD6\xB5\r\n",
         "[\xC9\xE8\xD6\xC3]\r\n\xC3\xFB=\xD6\xB5\r\n[softinfo]\r\nver=220\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the file from scratch, so no case depends on the one before it.
        WriteBytes(IniPath(), c.before);
        WriteProfileString(IniPath(), QStringLiteral("softinfo"), QStringLiteral("ver"),
                           QStringLiteral("220"));
        EXPECT_EQ(ReadBytes(IniPath()), c.after);
    }
}

TEST_F(WriteProfileStringTest, WritesChineseNamesAndValuesAsUtf8)
{
    // The literal is stored as UTF-8 bytes. The first call finds the existing key by its UTF-8
    // name and replaces its value, and the second call appends a new key encoded the same way.
    WriteBytes(IniPath(), "[设置]\r\n号码=1\r\n");
    WriteProfileString(IniPath(), QStringLiteral("设置"), QStringLiteral("号码"),
                       QStringLiteral("北京"));
    WriteProfileString(IniPath(), QStringLiteral("设置"), QStringLiteral("地区"),
                       QStringLiteral("上海"));
    EXPECT_EQ(ReadBytes(IniPath()), "[设置]\r\n号码=北京\r\n地区=上海\r\n");
}

TEST_F(WriteProfileStringTest, KeepsThePermissionBitsOfTheFile)
{
    WriteBytes(IniPath(), "[softinfo]\r\nver=1\r\n");
    // Sets 0600, owner read and write only, which differs from the mode a newly created file
    // usually gets. The check after the write then shows that the old bits are kept.
    ASSERT_EQ(::chmod(QFile::encodeName(IniPath()).constData(), 0600), 0);
    WriteProfileString(IniPath(), QStringLiteral("softinfo"), QStringLiteral("ver"),
                       QStringLiteral("220"));
    EXPECT_EQ(PermissionBitsOf(IniPath()), 0600u);
}

TEST_F(WriteProfileStringTest, RefusesWhatItCannotWriteAndChangesNothing)
{
    // Sets up three targets the call cannot write: a path inside a missing folder, a folder named
    // like an INI file, and a file made read-only with mode 0444.
    ASSERT_TRUE(QDir(directory_.path()).mkdir(QStringLiteral("folder.ini")));
    WriteBytes(PathOf(QStringLiteral("readonly.ini")), "[softinfo]\r\nver=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(PathOf(QStringLiteral("readonly.ini"))).constData(), 0444),
              0);
    // Taken after the setup, so the loop can show that a failed call adds no entry, such as a
    // temporary file.
    const QStringList entriesBefore = EntriesOf(directory_.path());
    // Root may write a file without write permission; the platform refuses
    // a read-only file to everyone, so that case fails even here.
    const struct {
        const char* name;
        QString reason;  // after the path, where the system gives one
    } cases[] = {
        {"missing/user.ini", QStringLiteral("：没有那个文件或目录")},
        {"folder.ini", QString()},  // not even readable as a file
        {"readonly.ini", QStringLiteral("：权限不够")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QString::fromUtf8(c.name));
        // The expected message is the fixed text around the full path, followed by the system's
        // reason where there is one. folder.ini gets no reason.
        EXPECT_EQ(PlatformErrorOf([&] {
                      WriteProfileString(path, QStringLiteral("softinfo"), QStringLiteral("ver"),
                                         QStringLiteral("220"));
                  }),
                  QStringLiteral("无法写入文件“%1”").arg(path) + c.reason);
        EXPECT_EQ(EntriesOf(directory_.path()), entriesBefore);
    }
    EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("readonly.ini"))), "[softinfo]\r\nver=1\r\n");
    // The folder named folder.ini must still be empty, so nothing was created inside it either.
    EXPECT_TRUE(EntriesOf(PathOf(QStringLiteral("folder.ini"))).isEmpty());
}

TEST_F(WriteProfileStringTest, NamesTheFullPathOfARelativeName)
{
    // With the current directory set to the temporary folder, a relative name must be reported as
    // the absolute path it resolves to.
    const CurrentDirectoryScope inDirectory(directory_.path());
    EXPECT_EQ(PlatformErrorOf([] {
                  WriteProfileString(QStringLiteral("missing/user.ini"), QStringLiteral("s"),
                                     QStringLiteral("k"), QStringLiteral("v"));
              }),
              QStringLiteral("无法写入文件“%1”：没有那个文件或目录")
                  .arg(PathOf(QStringLiteral("missing/user.ini"))));
}

TEST_F(WriteProfileStringTest, RefusesAReadOnlyDirectory)
{
    WriteBytes(IniPath(), "[softinfo]\r\nver=1\r\n");
    // Mounts the folder read-only, which holds for root too. Where mounting is not allowed the
    // test is skipped rather than failed.
    const ScratchMount readOnly = ScratchMount::ReadOnly(directory_.path());
    if (!readOnly.Mounted())
        GTEST_SKIP() << "cannot make a directory read-only for root here: "
                     << readOnly.Failure().toStdString();
    // An existing file and a new name must both fail with the read-only file system's reason.
    for (const QString& path : {IniPath(), PathOf(QStringLiteral("new.ini"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(PlatformErrorOf([&] {
                      WriteProfileString(path, QStringLiteral("softinfo"), QStringLiteral("ver"),
                                         QStringLiteral("220"));
                  }),
                  QStringLiteral("无法写入文件“%1”：只读文件系统").arg(path));
    }
    EXPECT_EQ(ReadBytes(IniPath()), "[softinfo]\r\nver=1\r\n");
    EXPECT_EQ(EntriesOf(directory_.path()), QStringList{QStringLiteral("user.ini")});
}

TEST_F(WriteProfileStringTest, FullDiskKeepsTheWholeOldFile)
{
    const QString disk = PathOf(QStringLiteral("disk"));
    // Mounts a small tmpfs that cannot hold a 100000-character value, so writing that value fails
    // for lack of space.
    const ScratchMount smallDisk = ScratchMount::SmallTmpfs(disk, 64);
    if (!smallDisk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here: "
                     << smallDisk.Failure().toStdString();
    const QString path = disk + QStringLiteral("/user.ini");
    WriteBytes(path, "[softinfo]\r\nver=1\r\n");
    EXPECT_EQ(PlatformErrorOf([&] {
                  WriteProfileString(path, QStringLiteral("softinfo"), QStringLiteral("ver"),
                                     QString(100000, u'9'));
              }),
              QStringLiteral("无法写入文件“%1”：设备上没有空间").arg(path));
    // The whole old file survives the failed write, and no partial or temporary file remains
    // beside it.
    EXPECT_EQ(ReadBytes(path), "[softinfo]\r\nver=1\r\n");
    EXPECT_EQ(EntriesOf(disk), QStringList{QStringLiteral("user.ini")});
}

}  // namespace
}  // namespace kelvarin::testing
