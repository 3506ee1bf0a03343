#pragma once

#include "location_row_ends.h"
#include "options.h"
#include "output_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>

// Writes the rows of a bulk lookup: number, precision level, location, as
// tab-separated values or JSON Lines, each row ending in LF.
namespace kelvarin::cli {

class RowWriter final {
public:
    RowWriter(const LocationTable& table, Encoding encoding, RowFormat format, OutputBuffer& out);

    // One row for a location found at `level`; `number` is a valid number.
    void WriteFound(std::string_view number, int level, uint32_t entry);

    // The row of a valid number that found nothing: no level, no location.
    void WriteNotFound(std::string_view number);

    // The row of a line that is not a valid number, echoed as read.
    void WriteInvalid(std::string_view text);

private:
    void WriteStart(std::string_view numberField, std::string_view levelField);

    LocationRowEnds rowEnds_;
    Encoding encoding_;
    RowFormat format_;
    OutputBuffer& out_;
    std::string scratch_;
};

}  // namespace kelvarin::cli
