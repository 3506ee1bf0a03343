/*
 * Turns the table's field sets into categorical data for four columns. For each column it gathers
 * every non-empty text, sorts it and removes duplicates to get the categories, then records each
 * set's code, which is that text's position in the sorted list. The stored views point into the
 * table, so the table must outlive this object.
 */
#include "field_categories.h"

#include <algorithm>
#include <unordered_map>

namespace py = pybind11;

namespace kelvarin::python {

// Index 0 to 3 gives province, city, carrier and area code, the same order as ColumnName. at()
// throws std::out_of_range for 4 or more.
std::string_view ColumnText(const EntryFields& fields, std::size_t column)
{
    const std::array<std::string_view, FieldCategories::kColumnCount> texts = {
        fields.province, fields.city, fields.carrier, fields.areaCode};
    return texts.at(column);
}

FieldCategories::FieldCategories(const LocationTable& table)
{
    const uint32_t sets = table.FieldSetCount();
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        std::vector<std::string_view>& categories = categories_[column];
        for (uint32_t set = 0; set < sets; ++set)
            if (const std::string_view text = ColumnText(table.FieldSet(set), column);
                !text.empty())
                categories.push_back(text);
        // UTF-8 sorts bytewise as its code points, which is how Python sorts str.
        std::sort(categories.begin(), categories.end());
        // Duplicates are adjacent only after the sort, so each text keeps one code. For the texts
        // "B", "A", "B" the categories are ["A", "B"] and the codes are 1, 0, 1.
        categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
        std::unordered_map<std::string_view, int32_t> codeOf;
        for (std::size_t i = 0; i < categories.size(); ++i)
            codeOf.emplace(categories[i], static_cast<int32_t>(i));
        codes_[column].resize(sets);
        for (uint32_t set = 0; set < sets; ++set) {
            const std::string_view text = ColumnText(table.FieldSet(set), column);
            // at() cannot miss here, because every non-empty text was added to codeOf above. An
            // empty text gets -1 and no category.
            codes_[column][set] = text.empty() ? -1 : codeOf.at(text);
        }
    }
}

const char* FieldCategories::ColumnName(std::size_t column)
{
    constexpr std::array<const char*, kColumnCount> kNames = {"province", "city", "carrier",
                                                              "area_code"};
    return kNames.at(column);
}

// Each str is decoded from the viewed bytes on every call, so the list is new each time.
py::list FieldCategories::Categories(std::size_t column) const
{
    py::list categories;
    for (const std::string_view text : categories_[column])
        categories.append(py::str(text.data(), text.size()));
    return categories;
}

}  // namespace kelvarin::python
