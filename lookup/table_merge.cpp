#include "table_merge.h"

#include "ascii_digits.h"
#include "list_collation.h"

#include <string>
#include <string_view>

namespace kelvarin {
namespace {

// The length of the line's key when it is ASCII digits, else 0.
std::size_t DigitKeyLength(std::string_view line)
{
    std::size_t length = 0;
    while (length < line.size() && IsAsciiDigit(line[length]))
        ++length;
    return length < line.size() && line[length] == ',' ? length : 0;
}

// The next line of one table in a merge, with its sort key once it is needed.
class Head final {
public:
    explicit Head(const LocationTable& table) : table_(table) {}

    bool AtEnd() const { return next_ == table_.EntryCount(); }
    std::string_view Line() const { return table_.EntryTextUnchecked(next_); }
    void Advance()
    {
        ++next_;
        sortKey_.clear();
    }

    const std::string& SortKey(const ListCollation& collation)
    {
        if (sortKey_.empty())
            sortKey_ = collation.SortKey(Line());
        return sortKey_;
    }

private:
    const LocationTable& table_;
    int32_t next_ = 0;
    std::string sortKey_;
};

// Whether b's line comes before a's. Keys of digits alone, the table's usual
// keys, are ordered by their bytes and the comma after them: the collator
// puts punctuation before digits and digits in their order, so the first
// byte where such keys differ decides, and it has no work to do. Lines
// with equal keys, or other keys, take their collation keys.
bool GoesFirst(Head& b, Head& a, const ListCollation& collation)
{
    const std::string_view lineA = a.Line();
    const std::string_view lineB = b.Line();
    const std::size_t keyA = DigitKeyLength(lineA);
    const std::size_t keyB = DigitKeyLength(lineB);
    if (keyA != 0 && keyB != 0) {
        const int byKey = lineB.substr(0, keyB + 1).compare(lineA.substr(0, keyA + 1));
        if (byKey != 0)
            return byKey < 0;
    }
    return b.SortKey(collation) < a.SortKey(collation);
}

void AppendRest(Head& head, TableLines& lines)
{
    for (; !head.AtEnd(); head.Advance())
        lines.Append(head.Line());
}

LocationTable MergedPair(const LocationTable& first, const LocationTable& second,
                         const ListCollation& collation)
{
    TableLines merged;
    merged.Reserve(first.Image().bytes.size() + second.Image().bytes.size());
    Head a(first);
    Head b(second);
    while (!a.AtEnd() && !b.AtEnd()) {
        Head& next = GoesFirst(b, a, collation) ? b : a;
        merged.Append(next.Line());
        next.Advance();
    }
    AppendRest(a, merged);
    AppendRest(b, merged);
    return LocationTable::FromOrderedLines(std::move(merged));
}

}  // namespace

LocationTable MergedTables(const std::vector<LocationTable>& tables)
{
    if (tables.empty())
        return LocationTable();
    const ListCollation collation;
    LocationTable merged = tables.front();
    for (std::size_t i = 1; i < tables.size(); ++i)
        merged = MergedPair(merged, tables[i], collation);
    return merged;
}

}  // namespace kelvarin
