#pragma once

#include "location_table.h"
#include "program_table.h"

#include <optional>

namespace kelvarin {

// Where the desktop program's windows take their location table from: the
// table files chosen on the command line, read once at start-up, or the
// compiled-in lines. Each window loads its own table from it when created.
class TableSource final {
public:
    // Reads the chosen files now, so that a file that cannot be read is known
    // before any window opens. An empty choice keeps to the compiled-in lines.
    // Throws TableFileError as ReadChosenTable does.
    explicit TableSource(const TableChoice& choice = {});

    // The chosen table, or the compiled-in lines, already in list order:
    // nothing is read, converted or sorted again.
    LocationTable Load() const;

private:
    std::optional<LocationTable> chosen_;
};

}  // namespace kelvarin
