#pragma once

#include "program_table.h"

#include <QStringList>

namespace kelvarin {

// The table files the desktop program's arguments name: "--table FILE" (the
// last one given counts) and "--add-table FILE", as kelvarin-lookup takes
// them, or written "--table=FILE". Other arguments are left alone, for Qt WebEngine reads its own
// from the command line. Throws std::invalid_argument when an option has no FILE.
TableChoice TableChoiceFromArguments(const QStringList& arguments);

}  // namespace kelvarin
