#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Replacing a file so that a crash or a failure leaves either the old file
// or the new one, never half of it.
namespace kelvarin::platform {

struct FileWriteFailure {
    enum class Stage { Create, Write };
    Stage stage;
    int systemError;  // errno
};

// Writes `bytes` to a new file in the directory of `path`, flushes it to
// disk and renames it over `path`. An existing file keeps its owner (when
// root writes it) and permission bits. A device or pipe is written to in
// place instead of being replaced. A read-only file (no write permission
// bit, or not openable for writing) is refused rather than replaced, even
// for root, as the platform refuses it. A symbolic link is followed: the
// file it names is replaced and the link stays. On failure `path` is
// untouched and the new file is removed.
std::optional<FileWriteFailure> WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace kelvarin::platform
