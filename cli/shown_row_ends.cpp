/*
 * Precomputes, once, the formatted row end of every distinct shown location in the index, so jobs
 * look them up instead of formatting per entry. The constructor walks the index's packed shown
 * texts, appends each one's row end to `text_`, and records in `places_`, at that text's byte
 * offset, where the row end lies and how long it is. At then reads the offset stored for an index
 * position in `shown`, masks off the flag bit, and slices `text_` with the packed place. Without
 * shown texts, both members stay empty.
 */
#include "shown_row_ends.h"

#include "location_row_ends.h"

namespace kelvarin::cli {

ShownRowEnds::ShownRowEnds(const PrefixIndex& index, Encoding encoding, RowFormat format)
    : index_(index)
{
    const PrefixIndexImage& image = index.Image();
    // Without shown texts, nothing is built, and At has no places to read.
    if (image.shown == nullptr)
        return;
    // Sized by the byte length of the shown texts, not by their count, so a text's start offset
    // indexes its place directly. Slots between starts stay 0.
    places_.resize(image.shownTextsSize);
    // The texts lie one after another, each a length byte and its bytes.
    for (uint32_t start = 0; start < image.shownTextsSize;) {
        const auto size = static_cast<unsigned char>(image.shownTexts[start]);
        const std::size_t rowEnd = text_.size();
        AppendLocationRowEnd(text_, std::string_view(image.shownTexts + start + 1, size), encoding,
                             format);
        // The start of the row end goes in the high bits and its length in the low 16, so the
        // length has to stay below 65536. A row end at 300 that is 42 bytes long packs as (300 <<
        // 16) | 42.
        places_[start] = static_cast<uint64_t>(rowEnd) << kLengthBits | (text_.size() - rowEnd);
        // This skips the length byte and the text. A text whose length byte, at offset 0, holds 4
        // is followed by the next one at 5.
        start += 1 + size;
    }
}

}  // namespace kelvarin::cli
