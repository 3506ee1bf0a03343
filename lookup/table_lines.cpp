/*
 * Keeps lines in one byte block with an offset table. AppendText alone checks the limits and
 * records offsets, and the Append overloads add fields on top. No fields are recorded until the
 * first line that has them; then the earlier lines are given empty fields, so that each line has
 * exactly one field entry.
 */
#include "table_lines.h"

#include <limits>
#include <stdexcept>

namespace kelvarin {

TableLines::TableLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Append(line);
}

void TableLines::Reserve(std::size_t bytes, std::size_t lines)
{
    bytes_.reserve(bytes);
    offsets_.reserve(lines + 1);
    fields_.Reserve(lines);
}

void TableLines::Append(std::string_view line)
{
    AppendText(line);
    if (hasFields_)
        fields_.AppendEmpty();
}

void TableLines::Append(std::string_view line, const EntryFields& fields)
{
    Append(line, fields_.SetFor(fields));
}

void TableLines::Append(std::string_view line, uint32_t fieldSet)
{
    AppendText(line);
    if (!hasFields_) {
        hasFields_ = true;
        // After two plain lines, a third with fields makes Count 3; two empty sets are added, then
        // its own set is added below.
        while (fields_.LineCount() + 1 < Count())
            fields_.AppendEmpty();
    }
    fields_.AppendSet(fieldSet);
}

void TableLines::AppendText(std::string_view line)
{
    // The extra byte is the line break; the closing offset must still fit in 32 bits.
    if (bytes_.size() + line.size() + 1 > std::numeric_limits<uint32_t>::max())
        throw std::length_error("table text larger than 4 GB");
    // Count() + 1 is the count with this line, which keeps it at most 2^31 - 2.
    if (Count() + 1 >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("too many lines for one table");
    bytes_.append(line);
    bytes_.push_back('\n');
    offsets_.push_back(static_cast<uint32_t>(bytes_.size()));
}

TableLines TableLines::Reordered(const std::vector<uint32_t>& order) const
{
    TableLines reordered;
    reordered.bytes_.reserve(bytes_.size());
    reordered.offsets_.reserve(order.size() + 1);
    for (const uint32_t index : order)
        reordered.AppendText((*this)[index]);
    if (hasFields_) {
        reordered.hasFields_ = true;
        reordered.fields_ = fields_.Reordered(order);
    }
    return reordered;
}

}  // namespace kelvarin
