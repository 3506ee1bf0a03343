/*
 * Reads the location fields table and hands each table line its fields. Parse checks the header
 * and column count and groups the rows by location, converted to code page 936 so they match the
 * lines For receives. For picks, among its location's rows, the longest prefix the line's key
 * starts with and marks that row used. CheckAllUsed, called once every line has been given its
 * fields, rejects rows that no line took.
 */
#include "field_rows.h"

#include "gbk_text.h"

#include <stdexcept>

namespace kelvarin {
namespace {

// The first line has to equal this text exactly, tabs included.
constexpr std::string_view kHeader = "prefix\tlocation\tkind\tprovince\tcity\tcarrier\tarea_code";
constexpr std::size_t kColumns = 7;

std::vector<std::string_view> Split(std::string_view line, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        // Empty parts are kept, so "a\t\tb" gives three parts. When no separator is left, `end` is
        // npos and substr stops at the end of the line: for "a,b", the parts are "a", then
        // substr(2, npos - 2), which gives "b".
        const std::size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

FieldRows FieldRows::Parse(std::string_view utf8Text, const std::string& source)
{
    FieldRows rows;
    rows.source_ = source;
    std::vector<std::string_view> lines = Split(utf8Text, '\n');
    // Only one empty last part is dropped, the one a final newline leaves. A blank line anywhere
    // else has one column and fails the column check.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty() || lines.front() != kHeader)
        throw std::runtime_error(source + ": the first line is not the header \"" +
                                 std::string(kHeader) + "\"");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> columns = Split(lines[i], '\t');
        if (columns.size() != kColumns)
            throw std::runtime_error(source + ": line " + std::to_string(i + 1) + " has " +
                                     std::to_string(columns.size()) + " columns, not 7");
        Row row{std::string(columns[0]), {}};
        // No postcode column: only phone.dat records have one.
        for (std::size_t field = 0; field + 1 < kFieldCount; ++field)
            row.texts[field] = columns[2 + field];
        // Two rows with the same prefix and location are rejected, because For keeps the first of
        // prefixes of equal length and would never choose the second.
        std::vector<Row>& same = rows.byLocation_[GbkFromUtf8(columns[1])];
        for (const Row& other : same)
            if (other.prefix == row.prefix)
                throw std::runtime_error(source + ": line " + std::to_string(i + 1) +
                                         " repeats the prefix and location of another");
        same.push_back(std::move(row));
    }
    return rows;
}

EntryFields FieldRows::For(std::string_view gbkLine)
{
    // A line without a comma is all key, and its location is empty.
    const std::size_t comma = gbkLine.find(',');
    const std::string_view key = gbkLine.substr(0, comma);
    const std::string location(comma == std::string_view::npos ? std::string_view()
                                                               : gbkLine.substr(comma + 1));
    Row* best = nullptr;
    // The longest matching prefix wins. With rows for "139" and "13912", the key "1391234" takes
    // "13912" and the key "1395" takes "139". An empty prefix matches every key.
    if (const auto rows = byLocation_.find(location); rows != byLocation_.end()) {
        for (Row& row : rows->second)
            if (key.starts_with(row.prefix) &&
                (best == nullptr || row.prefix.size() > best->prefix.size()))
                best = &row;
    }
    if (best == nullptr)
        throw std::runtime_error(source_ + " has no row for the line \"" + Utf8FromGbk(gbkLine) +
                                 "\"");
    // Several lines may take the same row; being taken once is enough for CheckAllUsed.
    best->used = true;
    std::array<std::string_view, kFieldCount> texts;
    for (std::size_t field = 0; field < kFieldCount; ++field)
        texts[field] = best->texts[field];
    return FieldsFromTexts(texts);
}

void FieldRows::CheckAllUsed() const
{
    // The map is unordered, so when several rows are unused, the one named is not fixed.
    for (const auto& [location, rows] : byLocation_)
        for (const Row& row : rows)
            if (!row.used)
                throw std::runtime_error(source_ + ": no line takes the row \"" + row.prefix +
                                         "\t" + Utf8FromGbk(location) + "\"");
}

}  // namespace kelvarin
