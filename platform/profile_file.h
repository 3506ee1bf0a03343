#pragma once

#include <QString>

// Private profile (INI) files, written the way the platform writes them.
namespace kelvarin::platform {

// Writes `value` under `section` and `key` of the file at `path`, creating
// the file, section or key as needed and replacing an existing value, and
// keeps every other line and byte of the file as it was. Sections and keys
// match without regard to letter case. The new file replaces the old one
// only when completely written. Throws PlatformError
// "无法写入文件“<full path>”" (and the system's reason, where it gives one)
// when the file cannot be written.
void WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

}  // namespace kelvarin::platform
