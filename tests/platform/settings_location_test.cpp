/*
 * Builds a fake layout around an executable folder inside a temporary folder, then checks two
 * things: which settings folder SettingsDirectory picks, and whether IsInstalledLayout sees an
 * install. Each LayoutCase gives a prefix, an executable folder under it, whether the desktop
 * entry file exists, and an XDG_CONFIG_HOME value. The parameterized test turns these into real
 * folders and passes a triple of paths. The case names become the test names.
 */
#include "settings_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// How the executable's folder is laid out, seen from a scratch folder.
struct LayoutCase {
    const char* name;
    const char* prefix;            // the install prefix or portable folder
    const char* executableFolder;  // relative to the prefix
    bool desktopEntry;             // the install's desktop entry exists
    const char* xdgConfigHome;     // "" when unset; "@" is the scratch folder
    const char* expected;          // "exe" or the folder under the scratch folder
};

// Only cases with a desktop entry expect the XDG folder or the home folder. Every case without one
// expects the executable folder, even when XDG_CONFIG_HOME is set. A relative XDG_CONFIG_HOME such
// as "xdg" falls back to home/.config, just like an unset one.
const LayoutCase kCases[] = {
    {"installed, XDG_CONFIG_HOME set", "usr", KELVARIN_TEST_BINDIR, true, "@/xdg", "xdg/kelvarin"},
    {"installed, XDG_CONFIG_HOME unset", "usr", KELVARIN_TEST_BINDIR, true, "",
     "home/.config/kelvarin"},
    {"installed, XDG_CONFIG_HOME relative", "usr", KELVARIN_TEST_BINDIR, true, "xdg",
     "home/.config/kelvarin"},
    {"installed in a prefix with a space", "my prefix", KELVARIN_TEST_BINDIR, true, "",
     "home/.config/kelvarin"},
    {"portable copy", "portable", "", false, "@/xdg", "exe"},
    {"build folder", "build/release", "app", false, "@/xdg", "exe"},
    {"bin folder of a prefix without the desktop entry", "usr", KELVARIN_TEST_BINDIR, false, "",
     "exe"},
};

void PrintTo(const LayoutCase& layout, std::ostream* out)
{
    *out << layout.name;
}

class SettingsLocation : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SettingsLocation, FollowsTheLayout)
{
    const LayoutCase& layout = GetParam();
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir root(scratch.path());
    const QDir prefix(root.filePath(QString::fromUtf8(layout.prefix)));
    const QString executableDirectory =
        QDir::cleanPath(prefix.filePath(QString::fromUtf8(layout.executableFolder)));
    ASSERT_TRUE(QDir().mkpath(executableDirectory));
    if (layout.desktopEntry) {
        const QString entry = prefix.filePath(QStringLiteral(KELVARIN_TEST_DESKTOP_ENTRY));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).absolutePath()));
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Only the '@' marker is replaced with the scratch path. So "@/xdg" becomes an absolute
    // folder, while "xdg" stays relative.
    QString xdg = QString::fromUtf8(layout.xdgConfigHome);
    xdg.replace(QLatin1Char('@'), scratch.path());

    // The three inputs are the executable folder, the XDG value, and a home folder under the
    // scratch folder that the test never creates.
    const QString found = kelvarin::platform::SettingsDirectory(
        {executableDirectory, xdg, root.filePath(QStringLiteral("home"))});

    const QString expected = QString::fromUtf8(layout.expected) == QLatin1String("exe")
                                 ? executableDirectory
                                 : root.filePath(QString::fromUtf8(layout.expected));
    EXPECT_EQ(found.toStdString(), expected.toStdString());
    EXPECT_EQ(kelvarin::platform::IsInstalledLayout(executableDirectory), layout.desktopEntry);
}

// A folder sitting at the desktop entry's path is not enough to count as an installed layout.
TEST(SettingsLocation, AFolderInPlaceOfTheDesktopEntryIsNoInstall)
{
    const QTemporaryDir scratch;
    const QDir prefix(scratch.path());
    ASSERT_TRUE(prefix.mkpath(QStringLiteral(KELVARIN_TEST_BINDIR)));
    ASSERT_TRUE(prefix.mkpath(QStringLiteral(KELVARIN_TEST_DESKTOP_ENTRY)));
    EXPECT_FALSE(kelvarin::platform::IsInstalledLayout(
        prefix.filePath(QStringLiteral(KELVARIN_TEST_BINDIR))));
}

// gtest accepts only letters, digits and underscores in test names, so every other character
// becomes an underscore: "portable copy" becomes "portable_copy".
INSTANTIATE_TEST_SUITE_P(Layouts, SettingsLocation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name;
                             // The cast to unsigned char keeps isalnum defined for bytes above
                             // 127.
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
