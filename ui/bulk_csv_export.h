#pragma once

#include "bulk_export_rows.h"

#include <QString>

#include <string>

// The rows as kelvarin-lookup --batch --lenient --format csv writes them:
// UTF-8 after a byte-order mark, the same columns, the same quoting, the
// number as written (its blanks around dropped) first and the number looked
// up last; written by the command-line tool's own row writer.
namespace kelvarin::bulk {

// Appends the header, then rows [first, end) of `rows`.
class CsvRows final {
public:
    explicit CsvRows(const RowsToExport& rows);

    static std::string Header();
    void Append(std::string& out, std::size_t first, std::size_t end);

private:
    const std::string& FieldsPart(uint32_t fieldSet);

    const RowsToExport& rows_;
    std::vector<std::string> fieldsParts_;  // per set of fields, made when first wanted
    std::string location_;
};

// Writes the file atomically (see AtomicStreamOutput); false when `progress`
// cancelled it. Throws platform::PlatformError.
bool ExportCsv(const QString& path, const RowsToExport& rows, const ExportProgress& progress);

}  // namespace kelvarin::bulk
