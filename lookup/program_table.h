#pragma once

#include "location_table.h"

#include <optional>
#include <string>
#include <vector>

// The program-wide location table, built from the lines compiled into the
// program or from the table files chosen on the command line. It lives from
// the main window's creation to its close; a chosen table is kept until the
// next choice, so that a window made again uses it too.
namespace kelvarin {

// The table files a run reads: `table` in place of the compiled-in lines,
// and the lines of each of `added` put to them.
struct TableChoice {
    std::optional<std::string> table;
    std::vector<std::string> added;
};

// The table `choice` makes, in list order; the compiled-in lines when it
// names no file. Throws TableFileError as ReadLocationTableFile does.
LocationTable ReadChosenTable(const TableChoice& choice);

// Reads the chosen table now, so that a file that cannot be read is known
// before any window opens; LoadLocationTable uses it from then on. An empty
// choice goes back to the compiled-in lines. Throws TableFileError.
void ChooseLocationTable(const TableChoice& choice);

// Makes the program-wide table: the chosen one, or the compiled-in lines,
// already in list order: nothing is converted or sorted.
void LoadLocationTable();

// Releases the program-wide table; afterwards ProgramLocationTable() is null.
void ReleaseLocationTable();

// The program-wide table, or null before the load and after the release.
const LocationTable* ProgramLocationTable();

// The compiled-in lines, as the build laid them out.
TableImage ShippedTableImage();

}  // namespace kelvarin
