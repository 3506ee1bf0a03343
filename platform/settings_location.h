#pragma once

#include <QString>

namespace kelvarin::platform {

// What decides where "user.ini" lives.
struct SettingsPlace {
    QString executableDirectory;
    QString xdgConfigHome;  // $XDG_CONFIG_HOME, empty when unset
    QString home;           // the user's home folder
};

// True when the executable lies in the layout an install lays down: the
// desktop entry under the same prefix as its bin folder.
bool IsInstalledLayout(const QString& executableDirectory);

// The folder of "user.ini": the user's configuration folder, in a folder
// named for the program, for an installed program (a system folder is not
// the user's to write); the executable's own folder for a portable copy or
// a build folder.
QString SettingsDirectory(const SettingsPlace& place);

}  // namespace kelvarin::platform
