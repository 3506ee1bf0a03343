#pragma once

#include <string_view>

// How a number is taken from a line of a file or a cell of a table.
namespace kelvarin {

inline bool IsBlankAroundNumber(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// `text` without the spaces, tabs and carriage returns around it: what a
// bulk lookup reads as the number, from a --batch line as from a Python str.
inline std::string_view TrimmedNumber(std::string_view text)
{
    while (!text.empty() && IsBlankAroundNumber(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankAroundNumber(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace kelvarin
