/*
 * Opens a chosen input file, maps it, and passes its bytes on. They go to the workbook reader when
 * they start with the zip signature, to RefuseCompoundFile when IsCompoundFile says so, and to the
 * text-table reader otherwise. Open and map failures throw BulkInputError naming the file and the
 * system's reason.
 */
#include "bulk_file_reader.h"

#include "bulk_input_error.h"
#include "bulk_text_reader.h"
#include "bulk_xlsx_reader.h"
#include "system_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace kelvarin::bulk {
namespace {

constexpr std::string_view kZipMagic("PK\x03\x04", 4);

[[noreturn]] void ThrowUnreadable(const QString& path, int error)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // An errno of 0 gives a generic reading error rather than a system reason.
    const QString reason =
        error != 0 ? platform::SystemReasonInChinese(error) : QStringLiteral("读取时出错");
    throw BulkInputError(QStringLiteral("无法打开文件“%1”：%2").arg(shown, reason).toStdString(),
                         "cannot read " + path.toStdString() + ": " +
                             (error != 0 ? std::strerror(error) : "read error"));
}

}  // namespace

// The file is mapped, not read: its pages stay the system's to drop and
// read again, so that a file of gigabytes costs no memory of the program's.
BulkInput ReadBulkFile(const QString& path, const FileReadOptions& options)
{
    if (QFileInfo(path).isDir())
        ThrowUnreadable(path, EISDIR);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowUnreadable(path, errno);
    const qint64 size = file.size();
    // An empty file is not mapped; it becomes an empty view and is read as a text table.
    const uchar* const mapped = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && mapped == nullptr)
        ThrowUnreadable(path, errno);
    // The view dies with `file`, while the BulkInput returned holds its own strings.
    const std::string_view bytes(reinterpret_cast<const char*>(mapped),
                                 static_cast<std::size_t>(size));
    if (bytes.substr(0, kZipMagic.size()) == kZipMagic)
        return ReadXlsx(bytes, options);
    if (IsCompoundFile(bytes))
        RefuseCompoundFile(bytes);
    return ReadTextTable(bytes, {options.column, options.limits});
}

}  // namespace kelvarin::bulk
