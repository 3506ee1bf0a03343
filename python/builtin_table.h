#pragma once

#include "location_table.h"

namespace kelvarin::python {

// The table built into the program, made the first time it is asked for.
const LocationTable& BuiltinTable();

// True when `table` is the built-in table or a copy of it.
bool IsBuiltinTable(const LocationTable& table);

}  // namespace kelvarin::python
