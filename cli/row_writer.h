#pragma once

#include "options.h"

#include <cstdint>
#include <string>
#include <string_view>

// The rows of a bulk lookup: number, precision level, location, as
// tab-separated values or JSON Lines, each row ending in LF.
namespace kelvarin::cli {

// Appends the end of a row that found the code page 936 location
// `gbkLocation`: everything after the level, that is the location field and
// what closes the row.
void AppendLocationRowEnd(std::string& out, std::string_view gbkLocation, Encoding encoding,
                          RowFormat format);

// Writes rows. With `lookedUpColumn`, the number is the input as written, and
// a fourth column ("looked_up" in JSON Lines) gives the number looked up.
class RowWriter final {
public:
    // Appends the rows to `out`.
    RowWriter(Encoding encoding, RowFormat format, std::string& out, bool lookedUpColumn = false);

    // One row for a location found at `level` when `number` was looked up;
    // `rowEnd` is the location's (see AppendLocationRowEnd).
    void WriteFound(std::string_view input, std::string_view number, int level,
                    std::string_view rowEnd);

    // The row of a number that found nothing: no level, no location.
    void WriteNotFound(std::string_view input, std::string_view number);

    // The row of a line that is not a valid number, echoed as read.
    void WriteInvalid(std::string_view text);

private:
    void WriteStart(std::string_view input, std::string_view levelField);
    void WriteEnd(std::string_view rowEnd, std::string_view number);
    void AppendField(std::string_view text);

    Encoding encoding_;
    RowFormat format_;
    std::string& out_;
    bool lookedUpColumn_;
};

}  // namespace kelvarin::cli
