#include "row_ends.h"

#include "row_writer.h"
#include "shown_location.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kelvarin::cli {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kLengthBytes = sizeof(uint16_t);  // see Stored

// A shown location has at most 100 bytes, each at most three in UTF-8 and
// at most six once escaped, so a row end always fits its length bytes and
// a block.
static_assert(kMaxLocationBytes * 3 * 6 + 16 <= 0xFFFF, "a row end must fit its length bytes");

}  // namespace

RowEnds::RowEnds(const LocationTable& table, Encoding encoding, RowFormat format)
    : table_(table),
      index_(table.Index()),
      shown_(index_.Image().shown),
      encoding_(encoding),
      format_(format),
      made_(std::make_unique<std::atomic<const char*>[]>(
          shown_ != nullptr ? index_.Image().shownTextsSize
                            : static_cast<std::size_t>(table.EntryCount())))
{
}

std::span<const uint32_t> RowEnds::KeysInTableOrder(const BestMatch& match,
                                                    std::vector<uint32_t>& scratch) const
{
    if (shown_ == nullptr)
        return match.entries;
    // The positions, in the order of their entries, which is table order.
    const IndexRange range = match.positions;
    scratch.resize(range.end - range.begin);
    std::iota(scratch.begin(), scratch.end(), range.begin);
    const uint32_t* const entries = index_.Image().entries;
    std::sort(scratch.begin(), scratch.end(),
              [entries](uint32_t a, uint32_t b) { return entries[a] < entries[b]; });
    for (uint32_t& key : scratch)
        key = shown_[key] & ~kShownBelowPrevious;
    return scratch;
}

// Converted before the lock, so that jobs making different row ends at the
// start of a run wait for one another only to store them.
const char* RowEnds::Make(uint32_t key)
{
    const std::string_view location = LocationOf(key);
    std::string rowEnd;
    AppendLocationRowEnd(rowEnd, location, encoding_, format_);
    const std::lock_guard<std::mutex> lock(making_);
    const char* stored = made_[key].load(std::memory_order_relaxed);
    if (stored != nullptr)
        return stored;  // another job made it meanwhile
    if (shown_ != nullptr) {
        stored = Store(rowEnd);
    } else if (const auto found = byLocation_.find(location); found != byLocation_.end()) {
        stored = found->second;
    } else {
        stored = Store(rowEnd);
        byLocation_.emplace(locations_.emplace_back(location), stored);
    }
    made_[key].store(stored, std::memory_order_release);
    return stored;
}

// The code page 936 location the row end for `key` shows.
std::string_view RowEnds::LocationOf(uint32_t key) const
{
    if (shown_ == nullptr)
        return ShownLocation(table_.EntryText(static_cast<int32_t>(key)));
    // A length byte, then the text.
    const char* const shownText = index_.Image().shownTexts + key;
    return {shownText + 1, static_cast<unsigned char>(*shownText)};
}

const char* RowEnds::Store(std::string_view rowEnd)
{
    const std::size_t bytes = kLengthBytes + rowEnd.size();
    if (blocks_.empty() || blockUsed_ + bytes > kBlockBytes) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        blockUsed_ = 0;
    }
    char* const stored = blocks_.back().get() + blockUsed_;
    const auto length = static_cast<uint16_t>(rowEnd.size());
    std::memcpy(stored, &length, kLengthBytes);
    rowEnd.copy(stored + kLengthBytes, rowEnd.size());
    blockUsed_ += bytes;
    return stored;
}

}  // namespace kelvarin::cli
