#pragma once

#include "bulk_cells.h"

#include <QString>

#include <optional>
#include <string>

// A file of numbers opened for bulk lookup, told apart by its first bytes,
// not its name: a zip archive is read as an .xlsx workbook, an OLE2
// compound file is refused (an old .xls, or an .xlsx with a password),
// anything else is read as text or CSV.
namespace kelvarin::bulk {

struct FileReadOptions {
    std::optional<std::string> sheetName;  // for a workbook, as XlsxReadOptions
    std::optional<std::size_t> sheetIndex;
    std::optional<std::size_t> column;
    ReadLimits limits;
};

// Throws BulkInputError, "无法打开文件“<path>”：<reason>" when the file cannot
// be read, or the reader's refusal.
BulkInput ReadBulkFile(const QString& path, const FileReadOptions& options);

}  // namespace kelvarin::bulk
