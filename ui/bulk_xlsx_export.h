#pragma once

#include "bulk_export_rows.h"

#include <QString>

// The rows as an .xlsx workbook, written with libxlsxwriter in its
// constant-memory mode: a row goes to a temporary file as it is written, so
// that a million rows need no more memory than one. The columns are those of
// the CSV export, their texts made safe the same way; numbers as written and
// looked up are text, keeping their leading zeros. Excel holds 1,048,576 rows
// a sheet: more rows continue on further sheets, each with the header.
namespace kelvarin::bulk {

// The data rows a sheet holds below its header.
inline constexpr std::size_t kRowsASheet = 1'048'575;

// Writes the file atomically (see AtomicNamedOutput); false when `progress`
// cancelled it. Throws platform::PlatformError.
bool ExportXlsx(const QString& path, const RowsToExport& rows, const ExportProgress& progress);

}  // namespace kelvarin::bulk
