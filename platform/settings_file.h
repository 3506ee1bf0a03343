#pragma once

#include <QString>

namespace kelvarin::platform {

// The settings file "user.ini": beside the executable, or in the user's
// configuration folder once the program is installed.
QString SettingsFilePath();

// Writes one string value to the settings file, making its folder when
// missing; throws the platform's "无法写入文件" error when it
// cannot.
void WriteSetting(const QString& section, const QString& key, const QString& value);

}  // namespace kelvarin::platform
