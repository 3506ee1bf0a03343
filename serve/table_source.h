#pragma once

#include "program_table.h"
#include "served_table.h"
#include "server_options.h"

#include <memory>

namespace kelvarin::serve {

// The table files the options name, as a TableChoice: --table, the files of
// --add-table, then the *.txt and *.dat files of --add-table-dir in the
// order of their names, listed now. Throws TableFileError when the
// directory exists but cannot be listed.
TableChoice ChosenTables(const ServerOptions& options);

// Reads and readies the table the options name, over the built-in table.
// Throws TableFileError.
std::shared_ptr<const ServedTable> LoadTables(const ServerOptions& options);

}  // namespace kelvarin::serve
