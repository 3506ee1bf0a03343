#include "row_parts.h"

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
// at most six once escaped, so a location part always fits its length bytes
// and a block.
static_assert(kMaxLocationBytes * 3 * 6 + 16 <= 0xFFFF, "a part must fit its length bytes");

// The fields part of every set of the table's fields, or only the part of no
// fields when the format shows none or the table has none.
std::vector<std::string> FieldsParts(const LocationTable& table, Encoding encoding,
                                     RowFormat format)
{
    const uint32_t sets = format != RowFormat::Tsv && table.HasFields() ? table.FieldSetCount() : 1;
    std::vector<std::string> parts(sets);
    for (uint32_t set = 0; set < sets; ++set)
        AppendFieldsPart(parts[set], table.FieldSet(set), encoding, format);
    return parts;
}

std::vector<uint32_t> SetAtPosition(const LocationTable& table, std::size_t fieldsParts)
{
    if (fieldsParts <= 1)
        return {};
    const PrefixIndexImage& index = table.Index().Image();
    std::vector<uint32_t> sets(static_cast<std::size_t>(index.count));
    for (std::size_t position = 0; position < sets.size(); ++position)
        sets[position] = table.FieldSetOf(static_cast<int32_t>(index.entries[position]));
    return sets;
}

}  // namespace

RowParts::RowParts(const LocationTable& table, Encoding encoding, RowFormat format)
    : table_(table),
      index_(table.Index()),
      shown_(index_.Image().shown),
      encoding_(encoding),
      format_(format),
      made_(std::make_unique<std::atomic<const char*>[]>(
          shown_ != nullptr ? index_.Image().shownTextsSize
                            : static_cast<std::size_t>(table.EntryCount()))),
      fieldsParts_(FieldsParts(table, encoding, format)),
      setAtPosition_(SetAtPosition(table, fieldsParts_.size()))
{
}

std::span<const uint32_t> RowParts::PositionsInTableOrder(IndexRange range,
                                                          std::vector<uint32_t>& scratch) const
{
    scratch.resize(range.end - range.begin);
    std::iota(scratch.begin(), scratch.end(), range.begin);
    const uint32_t* const entries = index_.Image().entries;
    std::sort(scratch.begin(), scratch.end(),
              [entries](uint32_t a, uint32_t b) { return entries[a] < entries[b]; });
    return scratch;
}

// Converted before the lock, so that jobs making different parts at the
// start of a run wait for one another only to store them.
const char* RowParts::Make(uint32_t key)
{
    const std::string_view location = LocationOf(key);
    std::string part;
    AppendLocationPart(part, location, encoding_, format_);
    const std::lock_guard<std::mutex> lock(making_);
    const char* stored = made_[key].load(std::memory_order_relaxed);
    if (stored != nullptr)
        return stored;  // another job made it meanwhile
    if (shown_ != nullptr) {
        stored = Store(part);
    } else if (const auto found = byLocation_.find(location); found != byLocation_.end()) {
        stored = found->second;
    } else {
        stored = Store(part);
        byLocation_.emplace(locations_.emplace_back(location), stored);
    }
    made_[key].store(stored, std::memory_order_release);
    return stored;
}

// The code page 936 location the part for `key` shows.
std::string_view RowParts::LocationOf(uint32_t key) const
{
    if (shown_ == nullptr)
        return ShownLocation(table_.EntryText(static_cast<int32_t>(key)));
    // A length byte, then the text.
    const char* const shownText = index_.Image().shownTexts + key;
    return {shownText + 1, static_cast<unsigned char>(*shownText)};
}

const char* RowParts::Store(std::string_view part)
{
    const std::size_t bytes = kLengthBytes + part.size();
    if (blocks_.empty() || blockUsed_ + bytes > kBlockBytes) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        blockUsed_ = 0;
    }
    char* const stored = blocks_.back().get() + blockUsed_;
    const auto length = static_cast<uint16_t>(part.size());
    std::memcpy(stored, &length, kLengthBytes);
    part.copy(stored + kLengthBytes, part.size());
    blockUsed_ += bytes;
    return stored;
}

}  // namespace kelvarin::cli
