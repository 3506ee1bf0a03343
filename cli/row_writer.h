#pragma once

#include "options.h"

#include <cstdint>
#include <string>
#include <string_view>

// Writes the rows of a bulk lookup: number, precision level, location, as
// tab-separated values or JSON Lines, each row ending in LF. With
// `lookedUpColumn`, the number is the input as written, and a fourth column
// ("looked_up" in JSON Lines) gives the number looked up.
namespace kelvarin::cli {

class RowWriter final {
public:
    // Appends the rows to `out`.
    RowWriter(Encoding encoding, RowFormat format, std::string& out, bool lookedUpColumn = false);

    // One row for a location found at `level` when `number` was looked up;
    // `rowEnd` is the location's (see location_row_ends.h).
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
