#pragma once

#include "bulk_export_rows.h"

#include <QString>

#include <string>

// The rows as the results log saves lookups: code page 936, CR LF, each
// number's heading, then its locations or the not-found line, written by
// the same search that writes the log. A row with no number gets its
// heading with the text as written and the input error's words.
namespace kelvarin::bulk {

// Appends rows [first, end) of `rows`.
void AppendLogText(std::string& out, const RowsToExport& rows, std::size_t first, std::size_t end);

// Writes the file atomically (see AtomicStreamOutput); false when `progress`
// cancelled it. Throws platform::PlatformError.
bool ExportLogText(const QString& path, const RowsToExport& rows, const ExportProgress& progress);

}  // namespace kelvarin::bulk
