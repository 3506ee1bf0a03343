#pragma once

#include "location_table.h"

#include <vector>

// Tables put together, as --add-table does.
namespace kelvarin {

// One table of the lines of all `tables`, in list order, as one file holding
// them all would read. Every line is kept, so a key found in two tables
// answers with the locations of both. The tables are in list order already,
// so they are merged rather than sorted again.
LocationTable MergedTables(const std::vector<LocationTable>& tables);

// The same lines without an index, for tables read as lines only
// (ReadTableFileLines): the index is then built once, for the whole.
TableLines MergedLines(const std::vector<TableImage>& tables);

}  // namespace kelvarin
