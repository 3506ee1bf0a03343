#pragma once

#include <QString>

namespace kelvarin {

// The settings file "user.ini" in the executable's directory.
QString SettingsFilePath();

// Writes one string value to the settings file; throws the platform's
// "Unable to write to <path>" error when it cannot.
void WriteSetting(const QString& section, const QString& key, const QString& value);

}  // namespace kelvarin
