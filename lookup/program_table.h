#pragma once

#include "location_table.h"

// The program-wide location table, built from the lines compiled into the
// program. It lives from the main window's creation to its close.
namespace kelvarin {

// Makes the program-wide table from the compiled-in lines, already in list
// order: nothing is converted or sorted.
void LoadLocationTable();

// Releases the program-wide table; afterwards ProgramLocationTable() is null.
void ReleaseLocationTable();

// The program-wide table, or null before the load and after the release.
const LocationTable* ProgramLocationTable();

// The compiled-in lines, as the build laid them out.
TableImage ShippedTableImage();

}  // namespace kelvarin
