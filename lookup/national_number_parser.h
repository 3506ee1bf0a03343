#pragma once

#include <string>
#include <string_view>

// What libphonenumber makes of a number written as dialled in China. Apart
// from the rest of the reading of written numbers so that a program can load
// libphonenumber only once a number needs it: each program links either
// kelvarin_written_number (libphonenumber linked in) or a parser of its own.
namespace kelvarin {

struct ParsedNationalNumber {
    std::string national;  // the national significant number
    std::string reason;    // why the text was refused, in English; empty when read
};

// `text` is trimmed, at most 250 characters, with any 转 already written as
// "ext.". Safe to call from several threads at once.
ParsedNationalNumber ParseNationalNumber(std::string_view text);

}  // namespace kelvarin
