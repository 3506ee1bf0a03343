// The real desktop's shell open: addresses to the desktop's handler,
// programs started detached.
#include "modal_user.h"
#include "test_files.h"
#include "url_recorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace kelvarin::testing {
namespace {

// The destructor unsets the http, https and mailto handlers. Otherwise QDesktopServices would
// still point at handler_ after this fixture, and handler_, is destroyed.
class ShellOpenTest : public QtDesktopTest {
protected:
    ~ShellOpenTest() override
    {
        for (const auto& scheme :
             {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    UrlRecorder handler_;
};

TEST_F(ShellOpenTest, HandsAddressesToTheDesktopAsWritten)
{
    // Routes all three schemes to handler_, so each address QDesktopServices is asked to open
    // lands in its list instead of reaching a real application.
    for (const auto& scheme :
         {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")})
        QDesktopServices::setUrlHandler(scheme, &handler_, "Open");
    // Each case pairs the text given to ShellOpen with the encoded URL the handler must receive.
    // An already encoded address passes unchanged, spaces and non-ASCII characters in a path are
    // percent-encoded, and an upper-case scheme comes out lower-case.
    const struct {
        QString target;
        QByteArray opened;
    } cases[] = {
        {QStringLiteral("mailto:info@example.cn?subject=%E5%8F%B7%E7%A0%81%20v2.20"),
         "mailto:info@example.cn?subject=%E5%8F%B7%E7%A0%81%20v2.20"},
        {QStringLiteral("http://www.example.cn/号码 下载.htm"),
         "http://www.example.cn/%E5%8F%B7%E7%A0%81%20%E4%B8%8B%E8%BD%BD.htm"},
        {QStringLiteral("HTTPS://www.example.cn/"), "https://www.example.cn/"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(desktop_.ShellOpen(c.target));
        ASSERT_FALSE(handler_.Opened().isEmpty()) << c.target.toStdString();
        EXPECT_EQ(handler_.Opened().constLast().toEncoded(), c.opened);
    }
    // Exactly one open per case: a repeated or extra hand-over would change the count.
    EXPECT_EQ(handler_.Opened().size(), std::size(cases));
}

TEST_F(ShellOpenTest, StartsAProgramInTheCurrentDirectoryWithoutWaiting)
{
    QTemporaryDir programs;
    QTemporaryDir workplace;
    const QString script = programs.filePath(QStringLiteral("record-start.sh"));
    // The script sleeps half a second, then writes to a temporary name and renames it. So
    // started.txt appears whole, and only well after a ShellOpen that did not wait has returned.
    WriteBytes(script, "#!/bin/sh\nsleep 0.5\npwd > started.tmp && mv started.tmp started.txt\n");
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const struct {
        const char* name;
        QString currentDirectory;
        QString target;
    } cases[] = {
        {"full path", workplace.path(), script},
        {"bare name in the current directory", programs.path(), QStringLiteral("record-start.sh")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurrentDirectoryScope inDirectory(c.currentDirectory);
        // The marker is looked for in the current directory because the script writes it with a
        // relative path.
        const QString marker = QDir(c.currentDirectory).filePath(QStringLiteral("started.txt"));
        EXPECT_TRUE(desktop_.ShellOpen(c.target));
        // Checked right away: the marker can already exist only if ShellOpen waited for the
        // script's half-second sleep.
        EXPECT_FALSE(QFile::exists(marker)) << "waited for the program";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
        // pwd prints the started program's working directory. For both a full path and a bare
        // name, that must be the caller's current directory.
        EXPECT_EQ(ReadBytes(marker).trimmed(), QFile::encodeName(c.currentDirectory));
    }
}

TEST_F(ShellOpenTest, SaysWhenAProgramCannotBeStarted)
{
    QTemporaryDir programs;
    // The file has a shebang but no execute bit. The three targets are this file by full path, the
    // same file by bare name from its own directory, and a file that does not exist.
    const QString notExecutable = programs.filePath(QStringLiteral("feedback.exe"));
    WriteBytes(notExecutable, "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner));
    const CurrentDirectoryScope inDirectory(programs.path());
    for (const QString& target : {notExecutable, QStringLiteral("feedback.exe"),
                                  programs.filePath(QStringLiteral("missing.exe"))})
        EXPECT_FALSE(desktop_.ShellOpen(target)) << target.toStdString();
}

}  // namespace
}  // namespace kelvarin::testing
