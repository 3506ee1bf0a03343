#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// An entry's answer as fields, beside its location text: where the table
// knows them (the built-in table, phone.dat files), for grouping and
// filtering; a `key,location` text line holds none.
namespace kelvarin {

// Texts in UTF-8; every field empty for an entry without fields.
struct EntryFields {
    std::string_view kind;      // "fixed", "mobile" or "carrier" (a carrier-only answer)
    std::string_view province;  // 广东省; a municipality for itself
    std::string_view city;      // 深圳市; empty when only a province or a carrier is known
    std::string_view carrier;   // the carrier the block was allocated to; empty for fixed lines
    std::string_view areaCode;  // with its leading 0: "0755", "010"
    std::string_view postcode;

    bool operator==(const EntryFields&) const = default;
};

inline constexpr std::size_t kFieldCount = 6;

// The fields of `fields` in the order above.
std::array<std::string_view, kFieldCount> FieldTexts(const EntryFields& fields);
EntryFields FieldsFromTexts(const std::array<std::string_view, kFieldCount>& texts);

// A table's fields laid out as the build stores them. Entries share sets:
// `setOfEntry[e]` is entry e's set, and field k of set s starts in `texts`
// at spans[2 * (kFieldCount * s + k)] and is the next span's value long.
// Set 0 has every field empty. `setOfEntry` is null for a table without
// fields.
struct FieldsImage {
    const uint32_t* setOfEntry = nullptr;
    const uint32_t* spans = nullptr;
    uint32_t setCount = 0;
    const char* texts = nullptr;
    uint32_t textsSize = 0;

    EntryFields Set(uint32_t set) const;
};

// The distinct sets of fields of a table's lines, each stored once, with the
// set of every line, as the lines are gathered.
class LineFields final {
public:
    LineFields();

    // The next line's fields are empty.
    void AppendEmpty() { setOfLine_.push_back(0); }
    // The next line's fields are set `set` of these.
    void AppendSet(uint32_t set) { setOfLine_.push_back(set); }

    void Reserve(std::size_t lines) { setOfLine_.reserve(lines); }
    std::size_t LineCount() const { return setOfLine_.size(); }
    uint32_t SetOf(std::size_t line) const { return setOfLine_[line]; }
    // The id of `fields`, added if new.
    uint32_t SetFor(const EntryFields& fields);

    // The same sets, line i of the result having line order[i]'s set.
    LineFields Reordered(const std::vector<uint32_t>& order) const;

    // A view of these fields; valid while they are not changed.
    FieldsImage Image() const;

private:
    // Where each of a set's texts starts in texts_.
    using TextPlaces = std::array<uint32_t, kFieldCount>;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    struct PlacesHash {
        std::size_t operator()(const TextPlaces& places) const;
    };

    // Where `text` starts in texts_, added if new.
    uint32_t PlaceOf(std::string_view text);

    std::vector<uint32_t> setOfLine_;
    std::vector<uint32_t> spans_;
    std::string texts_;
    // The place of each distinct text, found by a view without a copy, and
    // the id of each set by its texts' places, so that each is stored once.
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> textPlaces_;
    std::unordered_map<TextPlaces, uint32_t, PlacesHash> setIds_;
};

}  // namespace kelvarin
