#include "list_order.h"

#include "digit_key.h"
#include "list_collation.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace kelvarin {
namespace {

// The collation keys of some lines in one block, each after its line's
// number: a string per key would cost more than the key itself, and a sort
// reaches a key and its line through one position, where a table of key
// offsets would cost a second look-up far away in memory.
class KeyedLines final {
public:
    using Lines = std::vector<uint32_t>::const_iterator;

    // Keys of the lines numbered from `first` to `last`.
    KeyedLines(const ListCollation& collation, const TableLines& lines, Lines first, Lines last)
    {
        std::size_t lineBytes = 0;
        for (auto line = first; line != last; ++line)
            lineBytes += lines[*line].size();
        // A key takes about as many bytes as its line; room never used is
        // never touched, and room too small is only copied once more.
        bytes_.reserve(lineBytes * 2 + static_cast<std::size_t>(last - first) * sizeof(uint32_t));
        positions_.reserve(static_cast<std::size_t>(last - first));
        for (; first != last; ++first) {
            const uint32_t line = *first;
            positions_.push_back(static_cast<uint32_t>(bytes_.size()));
            bytes_.append(reinterpret_cast<const char*>(&line), sizeof line);
            collation.AppendCollationKey(lines[line], bytes_);
            if (bytes_.size() > std::numeric_limits<uint32_t>::max())
                throw std::length_error("sort keys larger than 4 GB");
        }
    }

    // Where each line's number and key are, in the order they were given.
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
    const uint32_t hyphensA = collation.HyphenCount(a);
    const uint32_t hyphensB = collation.HyphenCount(b);
    return hyphensA != hyphensB ? hyphensA < hyphensB : a < b;
}

// Puts the line numbers from `first` to `last` in list order by their
// collation keys, the same lines in the order of their numbers.
void SortByCollation(const ListCollation& collation, const TableLines& lines,
                     std::vector<uint32_t>::iterator first, std::vector<uint32_t>::iterator last)
{
    KeyedLines keyed(collation, lines, first, last);
    std::vector<uint32_t> order = keyed.TakePositions();
    const auto less = [&](uint32_t a, uint32_t b) {
        const int byKey = std::strcmp(keyed.KeyAt(a), keyed.KeyAt(b));
        if (byKey != 0)
            return byKey < 0;
        const uint32_t lineA = keyed.LineAt(a);
        const uint32_t lineB = keyed.LineAt(b);
        // The same line twice keeps the order of the file.
        if (lines[lineA] == lines[lineB])
            return lineA < lineB;
        return LessWithEqualKeys(collation, lines[lineA], lines[lineB]);
    };
    // Tables are mostly kept in list order, as the shipped one is; checking
    // costs one comparison a line, sorting some twenty.
    if (!std::is_sorted(order.begin(), order.end(), less))
        std::sort(order.begin(), order.end(), less);
    std::transform(order.begin(), order.end(), first,
                   [&](uint32_t position) { return keyed.LineAt(position); });
}

struct PackedLine {
    uint64_t key;
    uint32_t line;

    bool operator<(const PackedLine& other) const
    {
        return key != other.key ? key < other.key : line < other.line;
    }
};

// The lines with packed digit keys, with their keys, in line order; the
// other lines' numbers go to `others`.
std::vector<PackedLine> PackedLines(const TableLines& lines, std::vector<uint32_t>& others)
{
    std::vector<PackedLine> packed;
    packed.reserve(lines.Count());
    for (uint32_t line = 0; line < lines.Count(); ++line) {
        if (const std::optional<uint64_t> key = PackedDigitKey(lines[line]))
            packed.push_back({*key, line});
        else
            others.push_back(line);
    }
    return packed;
}

// The lines of `packed` in list order: by their packed keys and, where keys
// are equal, by the collator.
std::vector<uint32_t> DigitKeyOrder(const ListCollation& collation, const TableLines& lines,
                                    std::vector<PackedLine> packed)
{
    if (!std::is_sorted(packed.begin(), packed.end()))
        std::sort(packed.begin(), packed.end());
    std::vector<uint32_t> order(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i)
        order[i] = packed[i].line;
    for (auto start = packed.begin(); start != packed.end();) {
        const auto end = std::find_if(start, packed.end(),
                                      [&](const PackedLine& p) { return p.key != start->key; });
        if (end - start > 1)
            SortByCollation(collation, lines, order.begin() + (start - packed.begin()),
                            order.begin() + (end - packed.begin()));
        start = end;
    }
    return order;
}

// `ordered` (lines with packed digit keys) and `others`, each in list order,
// as one list. Each of the others is placed by comparing sort keys, searching
// from where the one before went in steps that double, so that a line
// placed near the one before takes few sort keys.
std::vector<uint32_t> Merged(const ListCollation& collation, const TableLines& lines,
                             const std::vector<uint32_t>& ordered,
                             const std::vector<uint32_t>& others)
{
    std::vector<uint32_t> merged;
    merged.reserve(ordered.size() + others.size());
    auto next = ordered.begin();
    for (const uint32_t other : others) {
        const std::string key = collation.SortKey(lines[other]);
        const auto before = [&](uint32_t line) { return collation.SortKey(lines[line]) < key; };
        auto low = next;
        std::ptrdiff_t step = 1;
        while (ordered.end() - low > step && before(low[step - 1])) {
            low += step;
            step *= 2;
        }
        const auto place =
            std::partition_point(low, low + std::min(step, ordered.end() - low), before);
        merged.insert(merged.end(), next, place);
        merged.push_back(other);
        next = place;
    }
    merged.insert(merged.end(), next, ordered.end());
    return merged;
}

bool IsIdentity(const std::vector<uint32_t>& order)
{
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i)
            return false;
    return true;
}

}  // namespace

std::vector<uint32_t> ListOrder(const TableLines& lines)
{
    const ListCollation collation;
    std::vector<uint32_t> others;
    std::vector<PackedLine> packed = PackedLines(lines, others);
    // Placing each other line takes a few sort keys of the rest: past one
    // line in kMostOthers, a collation key for every line costs less.
    constexpr std::size_t kMostOthers = 16;
    if (others.size() > packed.size() / kMostOthers) {
        packed = std::vector<PackedLine>();
        others = std::vector<uint32_t>();
        std::vector<uint32_t> order(lines.Count());
        std::iota(order.begin(), order.end(), 0);
        SortByCollation(collation, lines, order.begin(), order.end());
        return order;
    }
    std::vector<uint32_t> ordered = DigitKeyOrder(collation, lines, std::move(packed));
    if (others.empty())
        return ordered;
    SortByCollation(collation, lines, others.begin(), others.end());
    return Merged(collation, lines, ordered, others);
}

TableLines SortedInListOrder(TableLines lines)
{
    const std::vector<uint32_t> order = ListOrder(lines);
    if (IsIdentity(order))
        return lines;
    return lines.Reordered(order);
}

void SortInListOrder(std::vector<std::string>& gbkLines)
{
    const TableLines lines(gbkLines);
    std::vector<uint32_t> order = ListOrder(lines);
    std::vector<std::string> sorted;
    sorted.reserve(gbkLines.size());
    for (const uint32_t index : order)
        sorted.push_back(std::move(gbkLines[index]));
    gbkLines = std::move(sorted);
}

}  // namespace kelvarin
