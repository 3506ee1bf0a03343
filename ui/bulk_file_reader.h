#pragma once

#include "bulk_cells.h"
#include "bulk_xlsx_reader.h"

#include <QString>

// A file of numbers opened for bulk lookup, told apart by its first bytes,
// not its name: a zip archive is read as an .xlsx workbook, an OLE2
// compound file is refused (an old .xls, or an .xlsx with a password),
// anything else is read as text or CSV.
namespace kelvarin::bulk {

// The sheet (for a workbook), the column and the limits.
using FileReadOptions = XlsxReadOptions;

// Throws BulkInputError, "无法打开文件“<path>”：<reason>" when the file cannot
// be read, or the reader's refusal.
BulkInput ReadBulkFile(const QString& path, const FileReadOptions& options);

}  // namespace kelvarin::bulk
