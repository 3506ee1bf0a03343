#include "table_merge.h"

#include "digit_key.h"
#include "list_collation.h"

#include <string>
#include <string_view>

namespace kelvarin {
namespace {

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

// Whether b's line comes before a's: by digit keys where both lines have
// them and they differ (see digit_key.h), else by collation keys.
bool GoesFirst(Head& b, Head& a, const ListCollation& collation)
{
    const std::string_view lineA = a.Line();
    const std::string_view lineB = b.Line();
    const std::size_t keyA = DigitKeyLength(lineA);
    const std::size_t keyB = DigitKeyLength(lineB);
    if (keyA != 0 && keyB != 0) {
        const int byKey = CompareDigitKeys(lineB, keyB, lineA, keyA);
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
