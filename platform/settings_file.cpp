#include "settings_file.h"

#include "profile_file.h"
#include "settings_location.h"
#include "system_services.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin::platform {

QString SettingsFilePath()
{
    const SettingsPlace place{ExecutableDirectory(), qEnvironmentVariable("XDG_CONFIG_HOME"),
                              QDir::homePath()};
    return QDir(SettingsDirectory(place)).absoluteFilePath(QStringLiteral("user.ini"));
}

void WriteSetting(const QString& section, const QString& key, const QString& value)
{
    const QString path = SettingsFilePath();
    // A first start finds no configuration folder; when it cannot be made,
    // the write below reports the file as usual.
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteProfileString(path, section, key, value);
}

}  // namespace kelvarin::platform
