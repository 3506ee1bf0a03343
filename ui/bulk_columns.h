#pragma once

// The columns of the bulk-lookup table, in order.
namespace kelvarin::bulk {

enum class BulkColumn {
    Row,      // the row in the source
    Written,  // the cell as written
    Number,   // the number looked up
    Valid,
    Level,     // the precision level found at
    Location,  // the entries' locations, joined
    Province,
    City,
    Carrier,
    AreaCode,
};

inline constexpr int kBulkColumnCount = 10;

}  // namespace kelvarin::bulk
