#include "prefix_index.h"

#include "ascii_digits.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kelvarin {
namespace {

constexpr uint64_t kPowersOfTen[] = {
    1ULL,           10ULL,           100ULL,          1000ULL,      10000ULL,
    100000ULL,      1000000ULL,      10000000ULL,     100000000ULL, 1000000000ULL,
    10000000000ULL, 100000000000ULL, 1000000000000ULL};

// A key is the digits padded with zeros to 12 places, times 16, plus the
// digit count: keys sort like the digit strings, a string just before the
// longer strings it begins.
constexpr uint64_t kLengthSlots = 16;

std::size_t LeadingDigitCount(std::string_view text)
{
    const std::size_t limit = std::min<std::size_t>(text.size(), kLongestIndexedPrefix);
    std::size_t count = 0;
    while (count < limit && IsAsciiDigit(text[count]))
        ++count;
    return count;
}

uint64_t ValueOf(std::string_view digits)
{
    uint64_t value = 0;
    for (const char digit : digits)
        value = value * 10 + static_cast<uint64_t>(digit - '0');
    return value;
}

// The keys of every digit string that begins with the `length` digits whose
// value is `value`: [low, high), low being the key of those digits. A shorter
// string with the same padded value has a smaller key than low.
std::pair<uint64_t, uint64_t> KeysBeginningWith(uint64_t value, std::size_t length)
{
    const uint64_t span = kPowersOfTen[kLongestIndexedPrefix - length];
    return {value * span * kLengthSlots + length, (value + 1) * span * kLengthSlots};
}

uint64_t KeyOf(std::string_view digits)
{
    return KeysBeginningWith(ValueOf(digits), digits.size()).first;
}

// directory[d]: the first position whose key begins with d or more.
std::vector<uint32_t> BuildDirectory(const std::vector<uint64_t>& keys)
{
    constexpr uint64_t kKeysPerSlot =
        kPowersOfTen[kLongestIndexedPrefix - kDirectoryDigits] * kLengthSlots;
    std::vector<uint32_t> directory(kDirectorySize);
    std::size_t position = 0;
    for (std::size_t slot = 0; slot < kDirectorySize; ++slot) {
        while (position < keys.size() && keys[position] < slot * kKeysPerSlot)
            ++position;
        directory[slot] = static_cast<uint32_t>(position);
    }
    return directory;
}

// std::lower_bound without a branch on the comparison, which a random
// number mispredicts half the time: the answer stays in [first, first + size].
const uint64_t* FirstNotBelow(const uint64_t* first, const uint64_t* last, uint64_t key)
{
    std::size_t size = static_cast<std::size_t>(last - first);
    if (size == 0)
        return first;
    while (size > 1) {
        const std::size_t half = size / 2;
        first += half * static_cast<std::size_t>(first[half - 1] < key);
        size -= half;
    }
    return first + static_cast<std::size_t>(*first < key);
}

void CheckPrefix(std::string_view digits)
{
    if (digits.size() < static_cast<std::size_t>(kShortestIndexedPrefix) ||
        digits.size() > static_cast<std::size_t>(kLongestIndexedPrefix) ||
        !AreAllAsciiDigits(digits))
        throw std::invalid_argument("an index prefix is 6 to 12 digits");
}

std::string_view LineOf(const TableImage& table, int32_t index)
{
    const uint32_t begin = table.offsets[index];
    return table.bytes.substr(begin, table.offsets[index + 1] - begin - 1);
}

}  // namespace

struct PrefixIndex::Storage {
    std::vector<uint64_t> keys;
    std::vector<uint32_t> entries;
    std::vector<uint32_t> directory;
};

PrefixIndex::PrefixIndex() = default;

PrefixIndex::PrefixIndex(std::shared_ptr<const Storage> storage)
    : storage_(std::move(storage)),
      image_{storage_->keys.data(), storage_->entries.data(),
             static_cast<int32_t>(storage_->keys.size()),
             storage_->directory.empty() ? nullptr : storage_->directory.data()}
{
}

PrefixIndex PrefixIndex::Build(const TableImage& table)
{
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    // Room for every entry: growing would leave copies behind in memory.
    keyed.reserve(static_cast<std::size_t>(table.count));
    for (int32_t index = 0; index < table.count; ++index) {
        const std::string_view line = LineOf(table, index);
        const std::size_t digits = LeadingDigitCount(line);
        if (digits >= static_cast<std::size_t>(kShortestIndexedPrefix))
            keyed.emplace_back(KeyOf(line.substr(0, digits)), static_cast<uint32_t>(index));
    }
    std::sort(keyed.begin(), keyed.end());
    auto storage = std::make_shared<Storage>();
    storage->keys.reserve(keyed.size());
    storage->entries.reserve(keyed.size());
    for (const auto& [key, entry] : keyed) {
        storage->keys.push_back(key);
        storage->entries.push_back(entry);
    }
    // An empty table, the default, is made often and needs no directory.
    if (!storage->keys.empty())
        storage->directory = BuildDirectory(storage->keys);
    return PrefixIndex(std::move(storage));
}

PrefixIndex PrefixIndex::FromImage(const PrefixIndexImage& image)
{
    PrefixIndex index;
    index.image_ = image;
    return index;
}

IndexRange PrefixIndex::Find(std::string_view digits) const
{
    CheckPrefix(digits);
    const IndexRange slot = DirectoryRange(ValueOf(digits.substr(0, kShortestIndexedPrefix)));
    return Narrow(ValueOf(digits), digits.size(), slot);
}

LongestMatch PrefixIndex::FindLongestPrefix(std::string_view digits) const
{
    CheckPrefix(digits);
    std::size_t length = kShortestIndexedPrefix;
    uint64_t value = ValueOf(digits.substr(0, length));
    LongestMatch match{0, Narrow(value, length, DirectoryRange(value))};
    if (match.range.Empty())
        return match;
    match.length = kShortestIndexedPrefix;
    while (++length <= digits.size()) {
        value = value * 10 + static_cast<uint64_t>(digits[length - 1] - '0');
        const IndexRange longer = Narrow(value, length, match.range);
        if (longer.Empty())
            break;
        match = {static_cast<int>(length), longer};
    }
    return match;
}

IndexRange PrefixIndex::DirectoryRange(uint64_t sixDigitValue) const
{
    static_assert(kShortestIndexedPrefix == kDirectoryDigits + 1, "a slot is 6 digits less one");
    if (image_.directory == nullptr)
        return {0, static_cast<uint32_t>(image_.count)};
    const auto slot = static_cast<std::size_t>(sixDigitValue / 10);
    return {image_.directory[slot], image_.directory[slot + 1]};
}

IndexRange PrefixIndex::Narrow(uint64_t prefixValue, std::size_t length, IndexRange within) const
{
    const auto [lowKey, highKey] = KeysBeginningWith(prefixValue, length);
    const uint64_t* const keys = image_.keys;
    const uint64_t* const low = FirstNotBelow(keys + within.begin, keys + within.end, lowKey);
    const uint64_t* const high = FirstNotBelow(low, keys + within.end, highKey);
    return {static_cast<uint32_t>(low - keys), static_cast<uint32_t>(high - keys)};
}

EntrySpan PrefixIndex::EntriesInTableOrder(IndexRange range, std::vector<uint32_t>& scratch) const
{
    const uint32_t* const first = image_.entries + range.begin;
    const std::size_t size = range.end - range.begin;
    if (std::is_sorted(first, first + size))
        return {first, size};
    scratch.assign(first, first + size);
    std::sort(scratch.begin(), scratch.end());
    return {scratch.data(), size};
}

}  // namespace kelvarin
