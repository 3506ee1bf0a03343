#pragma once

#include <QString>

// Small services of the operating system the program uses.
namespace kelvarin::platform {

// Blocks the calling thread; no events are processed meanwhile.
void SleepMilliseconds(int milliseconds);

// True when `name`, relative to the current directory, names a regular file
// (a directory of that name does not count).
bool IsRegularFile(const QString& name);

// The directory of the running executable, or the one a test put in its place.
QString ExecutableDirectory();

// Lets a test place the executable's directory elsewhere (the settings file
// lives there); an empty path restores the real one.
void OverrideExecutableDirectory(const QString& directory);

}  // namespace kelvarin::platform
