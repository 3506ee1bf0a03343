/*
 * Interns distinct shown texts into one string, each stored as a length byte followed by its
 * bytes, and hands back the offset of that length byte. A linear-probing hash table of offsets
 * plus one finds a text stored before, and it doubles once more than half full.
 */
#include "shown_texts.h"

#include <functional>
#include <stdexcept>

namespace kelvarin {
namespace {

constexpr std::size_t kFirstSlots = 1024;

std::size_t HashOf(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

}  // namespace

ShownTextsBuilder::ShownTextsBuilder(std::size_t maxBytes)
    : maxBytes_(maxBytes), slots_(kFirstSlots, 0)
{
}

std::optional<uint32_t> ShownTextsBuilder::Add(std::string_view text)
{
    if (text.size() > 0xFF)
        throw std::invalid_argument("a shown text is at most 255 bytes");
    // The slot count starts at 1024 and only doubles, so it is always a power of two and the mask
    // picks a slot.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = HashOf(text) & mask;
    // Keeping the table at most half full guarantees an empty slot, so probing always ends.
    for (; slots_[slot] != 0; slot = (slot + 1) & mask)
        if (TextAt(slots_[slot] - 1) == text)
            return slots_[slot] - 1;
    // The lookup comes first, so a text already stored is still found after the limit is reached;
    // the length byte counts, e.g. 6 bytes held plus a 4-byte text is 11, refused under a limit of
    // 10.
    if (texts_.size() + 1 + text.size() > maxBytes_)
        return std::nullopt;
    const auto place = static_cast<uint32_t>(texts_.size());
    texts_.push_back(static_cast<char>(text.size()));
    texts_.append(text);
    // Stored as one more than the place so that the first text, at place 0, is not taken for an
    // empty slot.
    slots_[slot] = place + 1;
    if (++used_ * 2 > slots_.size())
        Grow();
    return place;
}

std::string_view ShownTextsBuilder::TextAt(uint32_t place) const
{
    return std::string_view(texts_).substr(place + 1, static_cast<unsigned char>(texts_[place]));
}

void ShownTextsBuilder::Grow()
{
    // Places are unchanged; each entry is rehashed into the doubled table, e.g. 1024 to 2048 slots
    // once the 513th text is added.
    std::vector<uint32_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const uint32_t entry : old) {
        if (entry == 0)
            continue;
        std::size_t slot = HashOf(TextAt(entry - 1)) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = entry;
    }
}

}  // namespace kelvarin
