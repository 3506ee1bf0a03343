#pragma once

#include <QByteArray>
#include <QString>

// Writing a whole file so that a failure never costs the user a byte.
namespace kelvarin::platform {

// Replaces the contents of the file at `path` with `bytes`: writes a
// temporary file in the same directory and renames it over `path` only when
// every byte is written and flushed. Throws PlatformError
// "无法创建文件“<full path>”：<reason>" when the file cannot be created, and
// "无法写入文件“<full path>”：<reason>" when writing fails part-way; in
// both cases an existing file keeps its contents and no temporary file
// remains.
void ReplaceFileContents(const QString& path, const QByteArray& bytes);

}  // namespace kelvarin::platform
