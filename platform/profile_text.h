#pragma once

#include <QByteArray>
#include <QString>

// The text of a private profile (INI) file, edited the way the platform
// edits it: only the one line that changes, every other byte kept.
namespace kelvarin::platform {

// `file` with "key=value" stored under `section`: the first matching key of
// the first matching section is replaced; a missing key goes after the last
// entry of the section, a missing section at the end of the file. Names match
// without regard to letter case or surrounding blanks. New lines take the
// file's own line break (CR LF when it has none yet); a leading UTF-8
// byte-order mark stays in front.
QByteArray WithProfileString(const QByteArray& file, const QString& section, const QString& key,
                             const QString& value);

}  // namespace kelvarin::platform
