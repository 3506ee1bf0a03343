#pragma once

#include "options.h"

#include <string>
#include <string_view>

// Text made safe for one field of a tab-separated, JSON Lines or CSV row.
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

// Appends `text` as an RFC 4180 field: quoted, its quotes doubled, when it
// holds a comma or a quote. A control character becomes '?', so that a row
// stays one line for tools that read lines, and bytes that are no character
// of `encoding` are replaced as in JSON.
void AppendCsvField(std::string& out, std::string_view text, Encoding encoding);

// The two steps of AppendCsvField, for text made safe once and written
// often: the replacements, then the quoting of text they made safe.
void AppendCsvSafeText(std::string& out, std::string_view text, Encoding encoding);
void AppendCsvQuoted(std::string& out, std::string_view safeText);

}  // namespace kelvarin::cli
