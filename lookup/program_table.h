#pragma once

#include "location_table.h"

#include <optional>
#include <string>
#include <vector>

// The table a program looks numbers up in: the table built into it, or the
// table files chosen on its command line.
namespace kelvarin {

// The table files a run reads: `table` in place of the compiled-in lines,
// and the lines of each of `added` put to them.
struct TableChoice {
    std::optional<std::string> table;
    std::vector<std::string> added;
};

// The table `choice` makes, in list order, `builtIn` being the table in
// place of which `choice.table` is read; `builtIn` itself when the choice
// names no file, used in place. Throws TableFileError as
// ReadLocationTableFile does.
LocationTable ReadChosenTable(const TableChoice& choice, const TableImage& builtIn);

}  // namespace kelvarin
