#pragma once

#include "location_table.h"

namespace kelvarin {

// The location table compiled into the programs, as the build laid it out
// (lines and prefix index), to be used in place without a copy.
TableImage ShippedTableImage();

}  // namespace kelvarin
