#pragma once

#include "bulk_counts.h"

#include <QString>

#include <cstddef>

// The words of a bulk window's status line and progress row.
namespace kelvarin::bulk {

// "共 N 行：找到 F，未找到 NF，无效 I", and how many rows the filter shows
// when one is on.
QString StatusText(const BulkCounts& counts, std::size_t shown, bool filterOn);

// "每秒 N 行" for `rows` looked up in `milliseconds`; empty before any.
QString RateText(std::size_t rows, qint64 milliseconds);

}  // namespace kelvarin::bulk
