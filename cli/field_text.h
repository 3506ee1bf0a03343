#pragma once

#include "options.h"

#include <string>
#include <string_view>

// Text made safe for one field of a tab-separated or JSON Lines row.
namespace kelvarin::cli {

// Appends `text` as the inside of a JSON string (without the quotes). With
// Encoding::Gbk the text is code page 936: the second byte of a double-byte
// character is copied as it is, never escaped. With Encoding::Utf8 a byte
// that does not start a valid UTF-8 sequence is written as U+FFFD, so that
// every row is valid JSON.
void AppendJsonStringBody(std::string& out, std::string_view text, Encoding encoding);

// Appends `text` for a tab-separated field: a control character (a tab among
// them) becomes '?', so that it cannot break the row.
void AppendTsvField(std::string& out, std::string_view text);

}  // namespace kelvarin::cli
