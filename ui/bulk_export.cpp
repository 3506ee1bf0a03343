/*
 * Picks an export type from a file name's extension and hands the rows to the writer for that
 * type.
 */
#include "bulk_export.h"

#include "bulk_csv_export.h"
#include "bulk_text_export.h"
#include "bulk_xlsx_export.h"

#include <QFileInfo>

namespace kelvarin::bulk {

std::optional<ExportFormat> FormatOfName(const QString& path)
{
    // suffix() is what follows the last dot, here lowercased: "list.backup.CSV" gives Csv.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return ExportFormat::Xlsx;
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (suffix == QLatin1String("txt"))
        return ExportFormat::LogText;
    return std::nullopt;
}

bool ExportRows(const QString& path, ExportFormat format, const RowsToExport& rows,
                const ExportProgress& progress)
{
    switch (format) {
        case ExportFormat::Xlsx: return ExportXlsx(path, rows, progress);
        case ExportFormat::Csv: return ExportCsv(path, rows, progress);
        case ExportFormat::LogText: return ExportLogText(path, rows, progress);
    }
    // Reached only for a value outside the enumeration.
    return false;
}

}  // namespace kelvarin::bulk
