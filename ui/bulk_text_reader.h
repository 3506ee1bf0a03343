#pragma once

#include "bulk_cells.h"

#include <optional>
#include <string_view>

// Lists of numbers as text: what the user pastes, and text and CSV files.
namespace kelvarin::bulk {

struct TextReadOptions {
    std::optional<std::size_t> column;  // the column to read; none: the one of numbers
    ReadLimits limits;
};

// A text or CSV file's bytes: UTF-8 with or without a byte-order mark,
// UTF-16 with one, or else GB18030. Records as RFC 4180 has them (quoted
// fields, CR LF or LF), fields separated by tabs when the text has any,
// else by commas when it has any, else one a line; the cells are those of
// one column (see ColumnCollector), their row the record's number from 1.
// Throws BulkInputError for a binary file and for what ColumnCollector
// refuses.
BulkInput ReadTextTable(std::string_view bytes, const TextReadOptions& options);

// Pasted text, UTF-8: every field of every line a number, one a line or
// several separated by tabs or commas, as a column or a row copied from a
// spreadsheet gives them; the row of each is its line. A first line without a
// number above lines with numbers is their heading, kept as the column name.
BulkInput ReadPastedText(std::string_view utf8, const ReadLimits& limits);

}  // namespace kelvarin::bulk
