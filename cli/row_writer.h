#pragma once

#include "entry_fields.h"
#include "options.h"

#include <cstddef>
#include <string>
#include <string_view>

// The rows of a bulk lookup. Tab-separated values and JSON Lines have a row
// per entry found, CSV a row per number (its entries' locations joined).
namespace kelvarin::cli {

// The CSV header row, after a byte-order mark in UTF-8, which Excel needs to
// tell UTF-8 from the ANSI code page. With `lookedUpColumn`, a last column
// "looked_up" gives the number looked up.
std::string CsvHeader(Encoding encoding, bool lookedUpColumn);

// Appends the part of a row that shows the code page 936 location
// `gbkLocation`: in TSV its field and the tab before it, in JSON Lines its
// member and the comma before it, in CSV its text made safe (see
// AppendCsvSafeText), quoted once joined.
void AppendLocationPart(std::string& out, std::string_view gbkLocation, Encoding encoding,
                        RowFormat format);

// Appends the part of a row that shows an entry's fields: in JSON Lines the
// members "kind" to "postcode" (null when empty), in CSV the columns
// province to postcode; nothing in TSV, whose rows stay as they were.
void AppendFieldsPart(std::string& out, const EntryFields& fields, Encoding encoding,
                      RowFormat format);

// Writes rows. With `lookedUpColumn`, the number is the input as written, and
// a last column ("looked_up" in JSON Lines and CSV) gives the number looked up.
class RowWriter final {
public:
    // Appends the rows to `out`.
    RowWriter(Encoding encoding, RowFormat format, std::string& out, bool lookedUpColumn = false);

    // The row of an answer found at `level` when `number` was looked up,
    // `entries` entries in all: in TSV and JSON Lines one of its entries, in
    // CSV all of them. `locationPart` and `fieldsPart` are as the functions
    // above make them, in CSV the locations of all entries joined.
    void WriteFound(std::string_view input, std::string_view number, int level, std::size_t entries,
                    std::string_view locationPart, std::string_view fieldsPart);

    // The row of a number that found nothing: no level, no location.
    void WriteNotFound(std::string_view input, std::string_view number);

    // The row of a line that is not a valid number, echoed as read.
    void WriteInvalid(std::string_view text);

private:
    void WriteStart(std::string_view input, std::string_view validity, std::string_view level,
                    std::size_t entries);
    void WriteEnd(std::string_view number);
    void WriteEmptyAnswer(std::string_view input, std::string_view validity, std::string_view level,
                          std::string_view number);
    void AppendField(std::string_view text);
    void AppendCount(std::size_t count);

    Encoding encoding_;
    RowFormat format_;
    std::string& out_;
    bool lookedUpColumn_;
    std::string noFields_;  // the fields part of a row without an entry
};

}  // namespace kelvarin::cli
