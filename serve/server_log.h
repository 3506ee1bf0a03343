#pragma once

#include <string>
#include <string_view>

// The service's log: lines on standard error, where journald takes them.
namespace kelvarin::serve {

// Writes "kelvarin-serve: " and `text` as one line with a single write, so
// that lines from several threads never mix.
void LogLine(std::string_view text);

// `text` safe for a log line: at most `maxBytes` of it, a control byte, a
// quote, a backslash or a byte outside ASCII written as \xHH, so that a
// request cannot forge a line or move a terminal's cursor.
std::string Printable(std::string_view text, std::size_t maxBytes);

}  // namespace kelvarin::serve
