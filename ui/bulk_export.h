#pragma once

#include "bulk_export_rows.h"

#include <QString>

#include <optional>

// Exports of a bulk lookup's rows, by the type of file asked for.
namespace kelvarin::bulk {

enum class ExportFormat { Xlsx, Csv, LogText };

// The type a file name's extension asks for (.xlsx, .csv, .txt, any case);
// none for another.
std::optional<ExportFormat> FormatOfName(const QString& path);

// Writes `rows` to `path` as `format`, atomically: a failure or a cancel
// leaves the old file as it was and no half file. False when `progress`
// cancelled. Throws platform::PlatformError with the words for the box.
bool ExportRows(const QString& path, ExportFormat format, const RowsToExport& rows,
                const ExportProgress& progress = {});

}  // namespace kelvarin::bulk
