#pragma once

#include "location_table.h"
#include "number_search.h"
#include "program_table.h"
#include "row_parts.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The table a running service answers from, with what its answers need made
// once: each entry's location and fields as JSON members, the captions in
// UTF-8. A reload makes a new one beside it; requests keep the one they
// started with.
namespace kelvarin::serve {

class ServedTable final {
public:
    // `loadStart` is when reading the table began, for LoadSeconds.
    ServedTable(LocationTable table, std::chrono::steady_clock::time_point loadStart);
    ServedTable(const ServedTable&) = delete;
    ServedTable& operator=(const ServedTable&) = delete;

    const LocationTable& Table() const { return table_; }
    // How long reading, indexing and making ready the table took.
    double LoadSeconds() const { return loadSeconds_; }

    // The precision caption of `level` (6 to 12), in UTF-8.
    std::string_view Caption(int level) const;

    // Calls `write(location, fields)` for each entry of `match`, in table
    // order: `location` is the member "location" with a comma before it,
    // `fields` the members "kind" to "postcode" (null when the table does not
    // give one), each with a comma before it. `scratch` is the caller's own,
    // not the one `match` views. Several threads may call it at once.
    template <typename Write>
    void ForEachEntry(const BestMatch& match, std::vector<uint32_t>& scratch, Write&& write) const
    {
        parts_.ForEach(match, scratch, write);
    }

private:
    LocationTable table_;
    // Made as answers first need them, under its own lock: hence mutable.
    mutable cli::RowParts parts_;
    std::array<std::string, 7> captions_;  // levels 6 to 12
    double loadSeconds_ = 0;
};

// Reads the table `choice` names (see ReadChosenTable) and makes it ready
// to serve. Throws TableFileError.
std::shared_ptr<const ServedTable> LoadServedTable(const TableChoice& choice,
                                                   const TableImage& builtIn);

}  // namespace kelvarin::serve
