#pragma once

#include "entry_fields.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rows of data/location_fields.tsv, which the table's generator writes
// beside its lines: the fields of every entry, by location text and key
// prefix. A line takes the row of its location whose prefix is the longest
// one its key begins with, so that one text can stand for places with
// different area codes (a city that took another's code over).
namespace kelvarin {

class FieldRows final {
public:
    // Reads the tab-separated text: the header
    // "prefix location kind province city carrier area_code", then one row a
    // line. Throws std::runtime_error naming `source` and the line.
    static FieldRows Parse(std::string_view utf8Text, const std::string& source);

    // The fields of the code page 936 line "key,location". Throws
    // std::runtime_error when no row is the line's.
    EntryFields For(std::string_view gbkLine);

    // Throws std::runtime_error naming a row no line took, which is stale.
    void CheckAllUsed() const;

private:
    struct Row {
        std::string prefix;
        std::array<std::string, kFieldCount> texts;
        bool used = false;
    };

    std::string source_;
    std::unordered_map<std::string, std::vector<Row>> byLocation_;  // by code page 936 text
};

}  // namespace kelvarin
