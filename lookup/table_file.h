#pragma once

#include "location_table.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Location tables kept as UTF-8 text files: one "key,location" line per
// entry, LF or CR LF, blank lines skipped, a leading byte-order mark ignored.
namespace kelvarin {

class TableFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of a table text converted to code page 936, in file order.
// Throws TableFileError naming `sourceName`, the line and the column of the
// first line that is not valid UTF-8, holds a control character or a
// character that code page 936 cannot encode; UTF-16 text with its
// byte-order mark is refused as such at 1:1.
std::vector<std::string> ParseTableText(std::string_view utf8Text, const std::string& sourceName);

// Reads, checks and sorts a table file; throws TableFileError with a
// one-line message when the file cannot be read, a line is refused or the
// file holds no entry at all.
LocationTable ReadLocationTableFile(const std::string& path);

}  // namespace kelvarin
