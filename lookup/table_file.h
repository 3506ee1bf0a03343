#pragma once

#include "location_table.h"
#include "table_text.h"

#include <string>

// Location table files: UTF-8 text as table_text.h describes it.
namespace kelvarin {

// Reads, checks and sorts a table file; throws TableFileError with a
// one-line message naming the file when it cannot be read, a line is
// refused, the file holds no entry at all or memory runs out.
LocationTable ReadLocationTableFile(const std::string& path);

// The same, the lines in list order without an index: for tables to be
// put together, whose index is built once, for the whole.
TableLines ReadTableFileLines(const std::string& path);

}  // namespace kelvarin
