#pragma once

#include "bulk_lookup_run.h"

#include <cstdint>
#include <string>
#include <vector>

// The summary of a bulk lookup: how many rows, found, not found and
// invalid, and the rows found by province, by carrier, and by city of one
// province. Counted once an answer as chunks arrive, so that a summary of
// millions of rows adds up a few thousand numbers.
namespace kelvarin::bulk {

struct NameCount {
    std::string name;  // UTF-8; empty for answers without that field
    uint64_t rows = 0;

    bool operator==(const NameCount&) const = default;
};

struct BulkCounts {
    uint64_t rows = 0;  // looked up so far
    uint64_t found = 0;
    uint64_t notFound = 0;
    uint64_t invalid = 0;
    // Most rows first, then by name.
    std::vector<NameCount> byProvince;
    std::vector<NameCount> byCarrier;
    std::vector<NameCount> byCity;  // of the province asked for
};

class BulkCounter final {
public:
    // Counts rows [begin, end) of `run`, looked up.
    void Add(const BulkLookupRun& run, std::size_t begin, std::size_t end);

    // The counts so far; the cities are those of `province` (UTF-8), none
    // when it is empty.
    BulkCounts Counts(const AnswerBook& book, const std::string& province = {}) const;

private:
    uint64_t rows_ = 0;
    uint64_t notFound_ = 0;
    uint64_t invalid_ = 0;
    std::vector<uint64_t> rowsOfAnswer_;
};

}  // namespace kelvarin::bulk
