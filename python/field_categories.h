#pragma once

#include "entry_fields.h"
#include "location_table.h"

#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// annotate()'s field columns as categoricals: the categories of a column are
// every text that field takes in the table, sorted, whatever the numbers, so
// that every call on a table, every partition of a Dask frame among them,
// gives the same categories.
namespace kelvarin::python {

class FieldCategories final {
public:
    static constexpr std::size_t kColumnCount = 4;

    explicit FieldCategories(const LocationTable& table);

    // province, city, carrier, area_code.
    static const char* ColumnName(std::size_t column);

    // The category code of set `set`'s text in `column`; -1 when it is empty.
    int32_t CodeOf(std::size_t column, uint32_t set) const { return codes_[column][set]; }

    std::size_t CategoryCount(std::size_t column) const { return categories_[column].size(); }

    // The categories of `column`, a list of str.
    pybind11::list Categories(std::size_t column) const;

private:
    std::array<std::vector<std::string_view>, kColumnCount> categories_;  // views into the table
    std::array<std::vector<int32_t>, kColumnCount> codes_;                // by set
};

// The text of `column` in `fields`.
std::string_view ColumnText(const EntryFields& fields, std::size_t column);

}  // namespace kelvarin::python
