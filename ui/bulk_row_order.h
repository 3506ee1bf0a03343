#pragma once

#include "bulk_columns.h"
#include "bulk_lookup_run.h"

#include <Qt>

#include <cstdint>
#include <vector>

// Rows sorted by a column of the table, equal rows staying in their order.
// Texts that answers share (locations, provinces ...) are ranked once an
// answer, in Chinese collation, so that sorting millions of rows compares
// integers. Rows without an answer sort after those with one, before them
// in descending order.
namespace kelvarin::bulk {

// Sorts `rows` (rows of `run`, looked up) by `column`.
void SortRows(std::vector<uint32_t>& rows, BulkColumn column, Qt::SortOrder order,
              const BulkLookupRun& run);

}  // namespace kelvarin::bulk
