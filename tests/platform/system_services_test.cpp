/*
 * Tests three platform helpers against the real file system, the Qt event loop and the test binary
 * itself. Each case builds what it needs in a temporary directory or a local timer, then compares
 * the helper's answer with a known value.
 */
#include "system_services.h"

#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelvarin::testing {
namespace {

using platform::IsRegularFile;

TEST(IsRegularFile, CountsOnlyRegularFilesRelativeToTheCurrentDirectory)
{
    QTemporaryDir directory;
    const QDir root(directory.path());
    WriteBytes(root.filePath(QStringLiteral("table.txt")), "x");
    ASSERT_TRUE(root.mkdir(QStringLiteral("folder")));
    WriteBytes(root.filePath(QStringLiteral("folder/inner.txt")), "x");
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("table.txt")),
                            root.filePath(QStringLiteral("file-link"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("folder")),
                            root.filePath(QStringLiteral("folder-link"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")),
                            root.filePath(QStringLiteral("dangling-link"))));
    // The case names are relative, so IsRegularFile resolves them against this directory.
    const CurrentDirectoryScope inDirectory(directory.path());
    // Links count by their target: a link to a file is regular, while a link to a folder or a
    // dangling link is not. The empty name is no file.
    const struct {
        const char* name;
        bool regular;
    } cases[] = {
        {"table.txt", true},    {"folder/inner.txt", true},
        {"file-link", true},    {"folder", false},
        {"folder-link", false}, {"dangling-link", false},
        {"missing.txt", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRegularFile(QString::fromUtf8(c.name)), c.regular) << c.name;
}

TEST(SleepMilliseconds, BlocksWithoutHandlingEvents)
{
    bool timerFired = false;
    const QObject context;
    // A zero-delay timer is due at once. If SleepMilliseconds ran the event loop, the timer would
    // fire during the sleep.
    QTimer::singleShot(0, &context, [&] { timerFired = true; });
    QElapsedTimer clock;
    clock.start();
    platform::SleepMilliseconds(50);
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_FALSE(timerFired);
    // Processing events afterwards shows the timer was only pending, not lost.
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerFired);
}

TEST(ExecutableDirectory, IsTheDirectoryOfThisTestProgram)
{
    // Both sides are canonicalized, so symlinks and trailing separators in either path do not
    // affect the comparison.
    EXPECT_EQ(QFileInfo(platform::ExecutableDirectory()).canonicalFilePath(),
              QFileInfo(QStringLiteral(KELVARIN_TEST_BINARY_DIR)).canonicalFilePath());
}

}  // namespace
}  // namespace kelvarin::testing
