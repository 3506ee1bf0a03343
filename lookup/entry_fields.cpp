/*
 * Keeps each table line's six field texts compactly: every distinct text is appended once to one
 * string, and every distinct set of six texts gets an id in the order first seen, stored as start
 * and length pairs. Lines hold only a set id. Image hands out raw views of these arrays, and
 * FieldsImage::Set rebuilds a set's fields from those views.
 */
#include "entry_fields.h"

#include <limits>
#include <stdexcept>

namespace kelvarin {

std::array<std::string_view, kFieldCount> FieldTexts(const EntryFields& fields)
{
    return {fields.kind,    fields.province, fields.city,
            fields.carrier, fields.areaCode, fields.postcode};
}

EntryFields FieldsFromTexts(const std::array<std::string_view, kFieldCount>& texts)
{
    return {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
}

EntryFields FieldsImage::Set(uint32_t set) const
{
    // An id past the last set reads as every field empty, as set 0 does.
    if (set >= setCount)
        return {};
    std::array<std::string_view, kFieldCount> texts;
    // Each set takes 2 * kFieldCount values, so set 2 begins at index 24.
    const uint32_t* span = spans + 2 * kFieldCount * set;
    for (std::size_t field = 0; field < kFieldCount; ++field, span += 2)
        texts[field] = std::string_view(this->texts + span[0], span[1]);
    return FieldsFromTexts(texts);
}

LineFields::LineFields()
{
    // Registering the empty set first gives it id 0, which AppendEmpty depends on.
    SetFor({});
}

uint32_t LineFields::SetFor(const EntryFields& fields)
{
    TextPlaces places{};
    std::array<uint32_t, 2 * kFieldCount> spans{};
    std::size_t field = 0;
    for (const std::string_view text : FieldTexts(fields)) {
        places[field] = PlaceOf(text);
        spans[2 * field] = places[field];
        spans[2 * field + 1] = static_cast<uint32_t>(text.size());
        ++field;
    }
    // Places alone are enough as the key, because each distinct text has exactly one place.
    // Appending spans only for a new id keeps set s at spans index 12 * s.
    const auto [set, added] = setIds_.try_emplace(places, static_cast<uint32_t>(setIds_.size()));
    if (added)
        spans_.insert(spans_.end(), spans.begin(), spans.end());
    return set->second;
}

uint32_t LineFields::PlaceOf(std::string_view text)
{
    if (const auto found = textPlaces_.find(text); found != textPlaces_.end())
        return found->second;
    // Places and spans are uint32_t, so the texts must stay addressable by them.
    if (texts_.size() + text.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("field texts larger than 4 GB");
    const auto place = static_cast<uint32_t>(texts_.size());
    texts_.append(text);
    textPlaces_.emplace(text, place);
    return place;
}

std::size_t LineFields::TextHash::operator()(std::string_view text) const
{
    return std::hash<std::string_view>()(text);
}

std::size_t LineFields::PlacesHash::operator()(const TextPlaces& places) const
{
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(places.data()), sizeof places));
}

LineFields LineFields::Reordered(const std::vector<uint32_t>& order) const
{
    LineFields reordered = *this;
    reordered.setOfLine_.clear();
    reordered.setOfLine_.reserve(order.size());
    for (const uint32_t line : order)
        reordered.setOfLine_.push_back(setOfLine_[line]);
    return reordered;
}

FieldsImage LineFields::Image() const
{
    // Later calls to SetFor can reallocate these vectors, so an image must not outlive them.
    return {setOfLine_.data(), spans_.data(),
            static_cast<uint32_t>(spans_.size() / (2 * kFieldCount)), texts_.data(),
            static_cast<uint32_t>(texts_.size())};
}

}  // namespace kelvarin
