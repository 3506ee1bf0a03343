#pragma once

#include "ratio_report.h"

// Each group registers its benchmarks (some need numbers picked at run time)
// and the table that shows them.
namespace kelvarin::bench {

void RegisterShippedTableLookups(RatioReport& report);
void RegisterScaleLookups(RatioReport& report);
void RegisterStartup(RatioReport& report);

}  // namespace kelvarin::bench
