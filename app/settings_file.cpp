/*
 * Gives the path of user.ini beside the executable and writes single values there through the
 * platform's profile writer.
 */
#include "settings_file.h"

#include "profile_file.h"
#include "system_services.h"

#include <QDir>

namespace kelvarin {

QString SettingsFilePath()
{
    return QDir(platform::ExecutableDirectory()).absoluteFilePath(QStringLiteral("user.ini"));
}

void WriteSetting(const QString& section, const QString& key, const QString& value)
{
    platform::WriteProfileString(SettingsFilePath(), section, key, value);
}

}  // namespace kelvarin
