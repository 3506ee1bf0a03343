/*
 * Implements the file helpers with gtest checks inside them, so a failed open or stat is reported
 * against the calling test. ReadBytes still returns what it read, which is empty when the open
 * failed. CurrentDirectoryScope remembers the old current directory and restores it on
 * destruction.
 */
#include "test_files.h"

#include "platform_error.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelvarin::testing {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "cannot read " << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT here returns from WriteBytes only. The calling test goes on running but is marked
    // failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << "cannot write " << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList EntriesOf(const QString& directory)
{
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

unsigned PermissionBitsOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file type:
    // mode 0100640 of a regular file gives 0640.
    return status.st_mode & 07777;
}

std::optional<QString> PlatformErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::PlatformError& error) {
        // Only PlatformError is caught; any other exception passes through to the test.
        return error.Text();
    }
    return std::nullopt;
}

CurrentDirectoryScope::CurrentDirectoryScope(const QString& directory)
    : previous_(QDir::currentPath())
{
    // previous_ is recorded before the change, so the destructor restores it even when setCurrent
    // failed.
    EXPECT_TRUE(QDir::setCurrent(directory)) << directory.toStdString();
}

CurrentDirectoryScope::~CurrentDirectoryScope()
{
    QDir::setCurrent(previous_);
}

}  // namespace kelvarin::testing
