/*
 * Merges already-ordered location tables into one ordered run of lines without sorting them again.
 * Each Head walks one table and caches its current line's collation key until it advances.
 * MergedPair does a two-way merge driven by GoesFirst. MergedLines folds the tables in list order,
 * merging each into the result so far. On equal keys the earlier table's line goes first.
 */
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
    explicit Head(const TableImage& table) : table_(table) {}

    bool AtEnd() const { return next_ == table_.count; }
    std::string_view Line() const { return table_.Line(next_); }
    // Appends the line, with its fields if its table has them.
    void AppendTo(TableLines& lines) const
    {
        if (table_.fields.setOfEntry == nullptr)
            lines.Append(Line());
        else
            lines.Append(Line(), table_.fields.Set(table_.fields.setOfEntry[next_]));
    }
    void Advance()
    {
        ++next_;
        sortKey_.clear();
    }

    const std::string& SortKey(const ListCollation& collation)
    {
        // An empty key means none has been computed for this line yet; Advance clears it, so the
        // cache always belongs to Line().
        if (sortKey_.empty())
            sortKey_ = collation.SortKey(Line());
        return sortKey_;
    }

private:
    const TableImage& table_;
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
    // Digit keys decide only when both lines have one and they differ; otherwise the collation
    // keys decide.
    if (keyA != 0 && keyB != 0) {
        const int byKey = CompareDigitKeys(lineB, keyB, lineA, keyA);
        if (byKey != 0)
            return byKey < 0;
    }
    // Strict less-than: on equal keys this is false, so a's line goes first.
    return b.SortKey(collation) < a.SortKey(collation);
}

void AppendRest(Head& head, TableLines& lines)
{
    for (; !head.AtEnd(); head.Advance())
        head.AppendTo(lines);
}

TableLines MergedPair(const TableImage& first, const TableImage& second,
                      const ListCollation& collation)
{
    TableLines merged;
    merged.Reserve(first.bytes.size() + second.bytes.size());
    Head a(first);
    Head b(second);
    while (!a.AtEnd() && !b.AtEnd()) {
        // Ties pick a, so a line of the first table stays ahead of an equal line of the second.
        Head& next = GoesFirst(b, a, collation) ? b : a;
        next.AppendTo(merged);
        next.Advance();
    }
    // After the loop at most one head has lines left, so at most one of these two calls appends
    // anything.
    AppendRest(a, merged);
    AppendRest(b, merged);
    return merged;
}

}  // namespace

TableLines MergedLines(const std::vector<TableImage>& tables)
{
    if (tables.empty())
        return TableLines();
    const ListCollation collation;
    TableLines merged =
        MergedPair(tables[0], tables.size() > 1 ? tables[1] : TableImage(), collation);
    for (std::size_t i = 2; i < tables.size(); ++i)
        merged = MergedPair(ImageOf(merged), tables[i], collation);
    return merged;
}

LocationTable MergedTables(const std::vector<LocationTable>& tables)
{
    // One table is returned as it is, with no image or rebuild.
    if (tables.size() == 1)
        return tables.front();
    std::vector<TableImage> images;
    for (const LocationTable& table : tables)
        images.push_back(table.Image());
    return LocationTable::FromOrderedLines(MergedLines(images));
}

}  // namespace kelvarin
