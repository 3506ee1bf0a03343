/*
 * Reads a chosen table once and hands out copies of it, falling back to the shipped image.
 */
#include "table_source.h"

#include "shipped_table.h"

namespace kelvarin {

TableSource::TableSource(const TableChoice& choice)
{
    // A choice with neither a table nor added files leaves chosen_ empty.
    if (choice.table || !choice.added.empty())
        chosen_ = ReadChosenTable(choice, ShippedTableImage());
}

LocationTable TableSource::Load() const
{
    return chosen_ ? *chosen_ : LocationTable::FromImage(ShippedTableImage());
}

}  // namespace kelvarin
