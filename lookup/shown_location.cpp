#include "shown_location.h"

#include "gbk_text.h"

namespace kelvarin {

std::string_view ShownLocation(std::string_view entryText)
{
    // A plain loop: the comma comes after a few digits, sooner than a call
    // to memchr would return.
    std::size_t comma = 0;
    while (comma < entryText.size() && entryText[comma] != ',')
        ++comma;
    const std::string_view location =
        comma == entryText.size() ? entryText : entryText.substr(comma + 1);
    // Shorter than the limit, nothing is cut; at the limit a lone lead byte at the end is.
    if (location.size() < kMaxLocationBytes)
        return location;
    return location.substr(0, GbkCutLength(location, kMaxLocationBytes));
}

}  // namespace kelvarin
