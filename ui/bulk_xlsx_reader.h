#pragma once

#include "bulk_cells.h"

#include <optional>
#include <string>
#include <string_view>

// Numbers from a sheet of an .xlsx workbook. Debian 12 packages no C or C++
// library that reads .xlsx, so the zip container is read with libzip and
// the XML with Qt's QXmlStreamReader, both streaming: a sheet of millions
// of rows is read block by block and never held whole.
namespace kelvarin::bulk {

struct XlsxReadOptions {
    // The sheet to read, by name or else by place (from 0); none: the first.
    std::optional<std::string> sheetName;
    std::optional<std::size_t> sheetIndex;
    std::optional<std::size_t> column;  // none: the column of numbers
    ReadLimits limits;
};

// The cells of one column of one sheet (see ColumnCollector), their row the
// sheet's row number; shared strings, inline strings and the values of
// formulas as written, a number stored as a number as Excel shows it (an
// integer in digits) and marked so: a leading 0 it had is lost. Throws
// BulkInputError for what is no workbook, damaged, encrypted (an Office
// file with a password is no zip at all), too large once inflated, or
// refused by ColumnCollector.
BulkInput ReadXlsx(std::string_view bytes, const XlsxReadOptions& options);

// True for the bytes that begin an OLE2 compound file: an old .xls
// workbook, or an .xlsx encrypted with a password.
bool IsCompoundFile(std::string_view bytes);

// Refuses a compound file with the reason: a password, or the old format.
[[noreturn]] void RefuseCompoundFile(std::string_view bytes);

}  // namespace kelvarin::bulk
