#include "list_order.h"

#include "list_collation.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace kelvarin {
namespace {

// Every line's collation key in one block, each after its line's number: a
// string per key would cost more than the key itself, and a sort reaches a
// key and its line through one position, where a table of key offsets would
// cost a second look-up far away in memory.
class KeyedLines final {
public:
    KeyedLines(const ListCollation& collation, const TableLines& lines)
    {
        // A key takes about as many bytes as its line; room never used is
        // never touched, and room too small is only copied once more.
        bytes_.reserve(lines.Bytes().size() * 2);
        positions_.reserve(lines.Count());
        for (std::size_t line = 0; line < lines.Count(); ++line) {
            positions_.push_back(static_cast<uint32_t>(bytes_.size()));
            const auto number = static_cast<uint32_t>(line);
            bytes_.append(reinterpret_cast<const char*>(&number), sizeof number);
            collation.AppendCollationKey(lines[line], bytes_);
            if (bytes_.size() > std::numeric_limits<uint32_t>::max())
                throw std::length_error("sort keys larger than 4 GB");
        }
    }

    // Where each line's number and key are, in line order.
    std::vector<uint32_t> TakePositions() { return std::move(positions_); }

    // The key at `position`, ending in its only zero byte.
    const char* KeyAt(uint32_t position) const
    {
        return bytes_.data() + position + sizeof(uint32_t);
    }

    uint32_t LineAt(uint32_t position) const
    {
        uint32_t number = 0;
        std::memcpy(&number, bytes_.data() + position, sizeof number);
        return number;
    }

private:
    std::string bytes_;
    std::vector<uint32_t> positions_;
};

// The order of lines whose collation keys are equal. Rare enough to work
// out when needed rather than keep for every line.
bool LessWithEqualKeys(const ListCollation& collation, std::string_view a, std::string_view b)
{
    if (a == b)
        return false;
    const uint32_t hyphensA = collation.HyphenCount(a);
    const uint32_t hyphensB = collation.HyphenCount(b);
    return hyphensA != hyphensB ? hyphensA < hyphensB : a < b;
}

}  // namespace

std::vector<uint32_t> ListOrder(const TableLines& lines)
{
    const ListCollation collation;
    KeyedLines keyed(collation, lines);
    std::vector<uint32_t> order = keyed.TakePositions();
    const auto less = [&](uint32_t a, uint32_t b) {
        const int byKey = std::strcmp(keyed.KeyAt(a), keyed.KeyAt(b));
        if (byKey != 0)
            return byKey < 0;
        return LessWithEqualKeys(collation, lines[keyed.LineAt(a)], lines[keyed.LineAt(b)]);
    };
    // Tables are mostly kept in list order, as the shipped one is; checking
    // costs one comparison a line, sorting some twenty. Lines that compare
    // equal are equal byte for byte, so the sort need not be stable.
    if (!std::is_sorted(order.begin(), order.end(), less))
        std::sort(order.begin(), order.end(), less);
    for (uint32_t& position : order)
        position = keyed.LineAt(position);
    return order;
}

TableLines SortedInListOrder(TableLines lines)
{
    return lines.Reordered(ListOrder(lines));
}

void SortInListOrder(std::vector<std::string>& gbkLines)
{
    const TableLines lines(gbkLines);
    std::vector<std::string> sorted;
    sorted.reserve(gbkLines.size());
    for (const uint32_t index : ListOrder(lines))
        sorted.push_back(std::move(gbkLines[index]));
    gbkLines = std::move(sorted);
}

}  // namespace kelvarin
