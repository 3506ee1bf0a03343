#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The distinct shown locations of a table, one after another, each a length
// byte and its text: a few thousand places for a table of any size where
// numbers name places, small enough to stay in cache.
namespace kelvarin {

class ShownTextsBuilder final {
public:
    // Gives up once the texts would take more than `maxBytes`.
    explicit ShownTextsBuilder(std::size_t maxBytes);

    // Where `text` (at most 255 bytes) starts, added if new; nothing once
    // the texts have outgrown the limit.
    std::optional<uint32_t> Add(std::string_view text);

    std::string TakeTexts() { return std::move(texts_); }

private:
    std::string_view TextAt(uint32_t place) const;
    void Grow();

    std::size_t maxBytes_;
    std::string texts_;
    // Open addressing on the texts' places, one more than each (0: empty),
    // kept at most half full: four bytes a distinct text, not a node each.
    std::vector<uint32_t> slots_;
    std::size_t used_ = 0;
};

}  // namespace kelvarin
