#include "settings_location.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin::platform {
namespace {

// $XDG_CONFIG_HOME counts only when absolute, as the XDG base directory
// rules say; else ~/.config.
QString ConfigHome(const SettingsPlace& place)
{
    if (QDir::isAbsolutePath(place.xdgConfigHome))
        return place.xdgConfigHome;
    return QDir(place.home).filePath(QStringLiteral(".config"));
}

}  // namespace

bool IsInstalledLayout(const QString& executableDirectory)
{
    return QFileInfo(QDir(executableDirectory).filePath(QStringLiteral(KELVARIN_INSTALLED_MARKER)))
        .isFile();
}

QString SettingsDirectory(const SettingsPlace& place)
{
    if (!IsInstalledLayout(place.executableDirectory))
        return place.executableDirectory;
    return QDir::cleanPath(QDir(ConfigHome(place)).filePath(QStringLiteral("kelvarin")));
}

}  // namespace kelvarin::platform
