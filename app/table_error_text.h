#pragma once

#include "table_text.h"

#include <QString>

namespace kelvarin {

// What the desktop program's box says when a table cannot be read: in
// Chinese, naming the file with its whole path.
QString TableErrorText(const TableFileError& error);

}  // namespace kelvarin
