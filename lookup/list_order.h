#pragma once

#include "table_lines.h"

#include <cstdint>
#include <string>
#include <vector>

// Sorting whole tables into list order (see list_collation.h).
namespace kelvarin {

// The positions of `lines`, code page 936, in list order.
std::vector<uint32_t> ListOrder(const TableLines& lines);

// `lines` in list order.
TableLines SortedInListOrder(TableLines lines);

// Sorts code page 936 lines into list order, keeping equal lines side by side.
void SortInListOrder(std::vector<std::string>& gbkLines);

}  // namespace kelvarin
