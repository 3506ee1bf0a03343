#pragma once

#include "location_table.h"
#include "number_search.h"
#include "options.h"
#include "prefix_index.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The parts of the rows a bulk lookup writes that show what it found (see
// AppendLocationPart and AppendFieldsPart), each location's made the first
// time a job writes it and kept for every job, since converting code page 936
// to UTF-8 costs far more than copying and a bulk run writes the same
// locations again and again; the fields' made for every set at the start.
// Reading one made takes no lock; making one takes a short one.
namespace kelvarin::cli {

class RowParts final {
public:
    RowParts(const LocationTable& table, Encoding encoding, RowFormat format);

    // Calls `write` with the location part and the fields part of each entry
    // of `match`, in table order. `scratch` is the caller's own, for a match
    // that the index holds out of that order. Several threads may call it
    // at once.
    template <typename Write>
    void ForEach(const BestMatch& match, std::vector<uint32_t>& scratch, Write&& write)
    {
        // Inline, only the common case: shown texts in table order.
        const IndexRange range = match.positions;
        if (index_.ShowsInTableOrder(range)) {
            for (uint32_t position = range.begin; position < range.end; ++position)
                write(Of(shown_[position] & ~kShownBelowPrevious), FieldsAt(position));
            return;
        }
        if (shown_ == nullptr) {
            for (const uint32_t entry : match.entries)
                write(Of(entry), FieldsOf(entry));
            return;
        }
        for (const uint32_t position : PositionsInTableOrder(match.positions, scratch))
            write(Of(shown_[position] & ~kShownBelowPrevious), FieldsAt(position));
    }

private:
    // The fields part of the entry at index position `position`.
    std::string_view FieldsAt(uint32_t position) const
    {
        return setAtPosition_.empty() ? std::string_view(fieldsParts_.front())
                                      : std::string_view(fieldsParts_[setAtPosition_[position]]);
    }
    std::string_view FieldsOf(uint32_t entry) const
    {
        return fieldsParts_.size() > 1
                   ? std::string_view(fieldsParts_[table_.FieldSetOf(static_cast<int32_t>(entry))])
                   : std::string_view(fieldsParts_.front());
    }

    // The location part for `key`: where its shown text starts when the index has
    // them, else the entry.
    std::string_view Of(uint32_t key)
    {
        const char* stored = made_[key].load(std::memory_order_acquire);
        if (stored == nullptr)
            stored = Make(key);
        return Stored(stored);
    }

    // The positions of `range` in the table order of their entries.
    std::span<const uint32_t> PositionsInTableOrder(IndexRange range,
                                                    std::vector<uint32_t>& scratch) const;
    const char* Make(uint32_t key);
    std::string_view LocationOf(uint32_t key) const;
    const char* Store(std::string_view part);

    // A stored part: its length in two bytes, then its bytes.
    static std::string_view Stored(const char* stored)
    {
        uint16_t length = 0;
        std::memcpy(&length, stored, sizeof length);
        return {stored + sizeof length, length};
    }

    const LocationTable& table_;
    const PrefixIndex& index_;
    // The index's shown texts, or null. With them, the keys are the few
    // thousand places a table names, which stay in cache, not its entries.
    const uint32_t* shown_;
    Encoding encoding_;
    RowFormat format_;
    // Per key, the location part once made: its length in two bytes, then its bytes.
    std::unique_ptr<std::atomic<const char*>[]> made_;
    // Per set of fields, its part; one, empty in TSV, when no entry has fields to show.
    std::vector<std::string> fieldsParts_;
    // Per index position, its entry's set of fields, when there are fields
    // to show: read beside the shown texts, not through the entries.
    std::vector<uint32_t> setAtPosition_;

    std::mutex making_;  // guards what follows
    // The location parts, in blocks that never move, one after another, so that
    // they stay together in cache.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    // Without shown texts: by code page 936 text, viewing a copy in
    // locations_, which never moves its strings, so that the entries that
    // share a location share its part.
    std::unordered_map<std::string_view, const char*> byLocation_;
    std::deque<std::string> locations_;
};

}  // namespace kelvarin::cli
