#include "prefix_index.h"

#include "ascii_digits.h"
#include "shown_location.h"
#include "shown_texts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelvarin {
namespace {

constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// A key holds up to 12 digits, one a 4-bit nibble from the top, each digit
// plus one, and zero nibbles after the last: keys sort like the digit
// strings, a string just before the longer strings it begins, and the
// digits two keys share lead the bits they share, so that a count of
// leading zero bits of their difference gives them.
constexpr int kDigitBits = 4;
constexpr int kKeyBits = 64;

// std::byteswap comes with C++23.
constexpr uint64_t ByteSwap(uint64_t bytes)
{
    return __builtin_bswap64(bytes);
}

uint64_t DigitNibble(char digit, std::size_t place)
{
    return static_cast<uint64_t>(digit - '0' + 1) << (kKeyBits - kDigitBits * (place + 1));
}

uint64_t KeyOf(std::string_view digits)
{
    uint64_t key = 0;
    for (std::size_t place = 0; place < digits.size(); ++place)
        key |= DigitNibble(digits[place], place);
    return key;
}

// Eight ASCII digits, the first in the lowest byte, as the top 32 bits of a
// key and as their value, each a few operations on the eight bytes at once
// instead of a loop that waits on itself digit by digit.
std::pair<uint64_t, uint64_t> EightDigits(uint64_t bytes)
{
    // Each byte its digit plus one; the first byte to the top, then the
    // bytes' low nibbles packed pairwise, then in fours, then in eights.
    uint64_t nibbles = ByteSwap(bytes - 0x2F2F2F2F2F2F2F2FULL);
    nibbles = (nibbles | (nibbles >> 4)) & 0x00FF00FF00FF00FFULL;
    nibbles = (nibbles | (nibbles >> 8)) & 0x0000FFFF0000FFFFULL;
    nibbles = (nibbles | (nibbles >> 16)) & 0x00000000FFFFFFFFULL;
    // Each byte its digit; then pairs, fours and the eight as numbers.
    uint64_t value = bytes - 0x3030303030303030ULL;
    value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FFULL;
    value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFFULL;
    value = (value * 10000 + (value >> 32)) & 0x00000000FFFFFFFFULL;
    return {nibbles << (kKeyBits / 2), value};
}

// The key of 6 to 12 digits and the value of their first 6.
std::pair<uint64_t, uint64_t> KeyAndSixDigitValue(std::string_view digits)
{
    static_assert(kShortestIndexedPrefix == 6, "the value is of the first 6 digits");
    constexpr std::size_t kEight = 8;
    if (digits.size() < kEight) {
        const uint64_t key = KeyOf(digits);
        uint64_t value = 0;
        for (std::size_t place = 0; place < static_cast<std::size_t>(kShortestIndexedPrefix);
             ++place)
            value = value * 10 + static_cast<uint64_t>(digits[place] - '0');
        return {key, value};
    }
    uint64_t bytes = 0;
    std::memcpy(&bytes, digits.data(), kEight);
    if constexpr (std::endian::native == std::endian::big)
        bytes = ByteSwap(bytes);
    auto [key, value] = EightDigits(bytes);
    for (std::size_t place = kEight; place < digits.size(); ++place)
        key |= DigitNibble(digits[place], place);
    return {key, value / 100};
}

// The bits of a key that hold its first `length` digits.
uint64_t LeadingDigitsMask(std::size_t length)
{
    return ~uint64_t{0} << (kKeyBits - kDigitBits * static_cast<int>(length));
}

// The keys of every digit string that begins with the `length` digits that
// `key` begins with: [low, high), low being the key of those digits alone.
// A digit nibble is at most 10, so adding one to the last never carries out.
std::pair<uint64_t, uint64_t> KeysBeginningWith(uint64_t key, std::size_t length)
{
    const uint64_t low = key & LeadingDigitsMask(length);
    return {low, low + (uint64_t{1} << (kKeyBits - kDigitBits * static_cast<int>(length)))};
}

// How many leading digits two keys share; a string's end differs from any digit.
int SharedDigits(uint64_t a, uint64_t b)
{
    if (a == b)
        return kLongestIndexedPrefix;
    return std::countl_zero(a ^ b) / kDigitBits;
}

std::size_t LeadingDigitCount(std::string_view text)
{
    const std::size_t limit = std::min<std::size_t>(text.size(), kLongestIndexedPrefix);
    std::size_t count = 0;
    while (count < limit && IsAsciiDigit(text[count]))
        ++count;
    return count;
}

// The value of a key's first `digits` digits: its directory slot.
std::size_t SlotOf(uint64_t key, int digits)
{
    std::size_t slot = 0;
    for (int place = 0; place < digits; ++place)
        slot = slot * 10 + ((key >> (kKeyBits - kDigitBits * (place + 1))) & 0xF) - 1;
    return slot;
}

// directory[d]: the first position whose key begins with d or more, d being
// the first `digits` digits; the last slot is the end of the keys.
std::vector<uint32_t> BuildDirectory(const std::vector<uint64_t>& keys, int digits)
{
    std::vector<uint32_t> directory(DirectorySize(digits));
    std::size_t next = 0;
    for (std::size_t position = 0; position < keys.size(); ++position) {
        const std::size_t slot = SlotOf(keys[position], digits);
        while (next <= slot)
            directory[next++] = static_cast<uint32_t>(position);
    }
    std::fill(directory.begin() + static_cast<std::ptrdiff_t>(next), directory.end(),
              static_cast<uint32_t>(keys.size()));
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

// FirstNotBelow when every key before `from` is below `key` and the answer
// is likely near: steps that double from `from`, then a search of the last
// step, so that a run of n keys costs about 2 log n reads however large the
// range around it.
const uint64_t* FirstNotBelowAfter(const uint64_t* from, const uint64_t* last, uint64_t key)
{
    std::size_t step = 1;
    while (step <= static_cast<std::size_t>(last - from) && from[step - 1] < key) {
        from += step;
        step *= 2;
    }
    return FirstNotBelow(from, from + std::min(step, static_cast<std::size_t>(last - from)), key);
}

// The same searching down, when no key from `to` on is below `key`.
const uint64_t* FirstNotBelowBefore(const uint64_t* first, const uint64_t* to, uint64_t key)
{
    std::size_t step = 1;
    while (step <= static_cast<std::size_t>(to - first) &&
           to[-static_cast<std::ptrdiff_t>(step)] >= key) {
        to -= step;
        step *= 2;
    }
    return FirstNotBelow(to - std::min(step, static_cast<std::size_t>(to - first)), to, key);
}

// A slot of the directory rarely holds more keys than this (a 6-digit
// prefix and its ten 7-digit segments), and so few are counted faster than
// searched: the comparisons do not wait for each other.
constexpr std::size_t kCountedKeys = 16;

// FirstNotBelow by counting the keys below `key`.
const uint64_t* CountedFirstNotBelow(const uint64_t* first, const uint64_t* last, uint64_t key)
{
    std::size_t below = 0;
    for (const uint64_t* at = first; at != last; ++at)
        below += static_cast<std::size_t>(*at < key);
    return first + below;
}

void CheckPrefix(std::string_view digits)
{
    if (digits.size() < static_cast<std::size_t>(kShortestIndexedPrefix) ||
        digits.size() > static_cast<std::size_t>(kLongestIndexedPrefix) ||
        !AreAllAsciiDigits(digits))
        throw std::invalid_argument("an index prefix is 6 to 12 digits");
}

}  // namespace

int DirectoryDigitsFor(int64_t keyCount)
{
    if (keyCount == 0)
        return 0;
    int digits = 1;
    while (digits < kLongestDirectoryDigits &&
           static_cast<int64_t>(kPowersOfTen[digits]) < keyCount)
        ++digits;
    return digits;
}

std::size_t DirectorySize(int digits)
{
    return static_cast<std::size_t>(kPowersOfTen[digits]) + 1;
}

struct PrefixIndex::Storage {
    std::vector<uint64_t> keys;
    std::vector<uint32_t> entries;
    std::vector<uint32_t> directory;
    int directoryDigits = 0;
    std::vector<uint32_t> shown;
    std::string shownTexts;
};

namespace {

// shown[p] for the entry at every position, each distinct text stored once
// in `texts`; none when the distinct texts are too many to stay in cache,
// which a table of one place a number would make as large as itself.
void AddShownTexts(const TableImage& table, const std::vector<uint32_t>& entries,
                   std::vector<uint32_t>& shown, std::string& texts)
{
    static_assert(kMaxLocationBytes <= 0xFF, "a shown text's length must fit its byte");
    constexpr std::size_t kAlwaysAllowedBytes = 64 * 1024;
    ShownTextsBuilder builder(
        std::min<std::size_t>(kAlwaysAllowedBytes + table.bytes.size() / 16, kShownBelowPrevious));
    shown.reserve(entries.size());
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const uint32_t entry = entries[position];
        const auto place = builder.Add(ShownLocation(table.Line(static_cast<int32_t>(entry))));
        if (!place) {
            shown = {};
            return;
        }
        const bool below = position > 0 && entry < entries[position - 1];
        shown.push_back(*place | (below ? kShownBelowPrevious : 0));
    }
    texts = builder.TakeTexts();
}

}  // namespace

PrefixIndex::PrefixIndex() = default;

PrefixIndex::PrefixIndex(std::shared_ptr<const Storage> storage)
    : storage_(std::move(storage)),
      image_{storage_->keys.data(),
             storage_->entries.data(),
             static_cast<int32_t>(storage_->keys.size()),
             storage_->directory.empty() ? nullptr : storage_->directory.data(),
             storage_->directoryDigits,
             storage_->shown.empty() ? nullptr : storage_->shown.data(),
             storage_->shownTexts.data(),
             static_cast<uint32_t>(storage_->shownTexts.size())}
{
}

PrefixIndex PrefixIndex::Build(const TableImage& table)
{
    auto storage = SortedKeys(table);
    const int digits = DirectoryDigitsFor(static_cast<int64_t>(storage->keys.size()));
    return Completed(table, std::move(storage), digits);
}

PrefixIndex PrefixIndex::Build(const TableImage& table, int directoryDigits)
{
    if (directoryDigits < 0 || directoryDigits > kLongestDirectoryDigits)
        throw std::invalid_argument("a directory has 0 to 6 digits");
    return Completed(table, SortedKeys(table), directoryDigits);
}

std::shared_ptr<PrefixIndex::Storage> PrefixIndex::SortedKeys(const TableImage& table)
{
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    // Room for every entry: growing would leave copies behind in memory.
    keyed.reserve(static_cast<std::size_t>(table.count));
    for (int32_t index = 0; index < table.count; ++index) {
        const std::string_view line = table.Line(index);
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
    return storage;
}

PrefixIndex PrefixIndex::Completed(const TableImage& table, std::shared_ptr<Storage> storage,
                                   int directoryDigits)
{
    // An empty table, the default, is made often and needs no directory.
    if (directoryDigits > 0) {
        storage->directory = BuildDirectory(storage->keys, directoryDigits);
        storage->directoryDigits = directoryDigits;
    }
    AddShownTexts(table, storage->entries, storage->shown, storage->shownTexts);
    return PrefixIndex(std::move(storage));
}

PrefixIndex PrefixIndex::FromImage(const PrefixIndexImage& image)
{
    PrefixIndex index;
    index.image_ = image;
    return index;
}

int PrefixIndex::FindLongestPrefix(std::string_view digits, IndexRange& range) const
{
    CheckPrefix(digits);
    const auto [key, sixDigitValue] = KeyAndSixDigitValue(digits);
    const IndexRange slot = SixDigitRange(key, sixDigitValue);
    if (slot.Empty()) {
        range = {};
        return 0;
    }
    // What the caller reads next, fetched while the keys are searched.
    if (image_.shown != nullptr)
        __builtin_prefetch(image_.shown + slot.begin);
    const uint64_t* const first = image_.keys + slot.begin;
    const uint64_t* const last = image_.keys + slot.end;
    const bool counted = slot.end - slot.begin <= kCountedKeys;
    const uint64_t* const place =
        counted ? CountedFirstNotBelow(first, last, key) : FirstNotBelow(first, last, key);
    // Keys sort like their digit strings, so the keys that share the most
    // digits with the number's are the two around where it would go.
    int shared = kShortestIndexedPrefix;
    if (place != last)
        shared = SharedDigits(key, *place);
    if (place != first)
        shared = std::max(shared, SharedDigits(key, place[-1]));
    shared = std::min(shared, static_cast<int>(digits.size()));
    // The keys that begin with the shared digits lie around `place`: those
    // before it are below the number's key, those from it on not below.
    const auto [lowKey, highKey] = KeysBeginningWith(key, static_cast<std::size_t>(shared));
    const uint64_t* const low = counted ? CountedFirstNotBelow(first, place, lowKey)
                                        : FirstNotBelowBefore(first, place, lowKey);
    const uint64_t* const high = counted ? CountedFirstNotBelow(place, last, highKey)
                                         : FirstNotBelowAfter(place, last, highKey);
    range.begin = static_cast<uint32_t>(low - image_.keys);
    range.end = static_cast<uint32_t>(high - image_.keys);
    return shared;
}

IndexRange PrefixIndex::SixDigitRange(uint64_t key, uint64_t sixDigitValue) const
{
    const auto six = static_cast<std::size_t>(kShortestIndexedPrefix);
    if (image_.directory == nullptr)
        return Narrow(key, six, {0, static_cast<uint32_t>(image_.count)});
    const int digits = image_.directoryDigits;
    // The shipped table's directory has all 6 digits: no division, which
    // would cost as much as the rest of the slot's lookup.
    if (digits == kShortestIndexedPrefix)
        return {image_.directory[sixDigitValue], image_.directory[sixDigitValue + 1]};
    const auto slot =
        static_cast<std::size_t>(sixDigitValue / kPowersOfTen[kShortestIndexedPrefix - digits]);
    return Narrow(key, six, {image_.directory[slot], image_.directory[slot + 1]});
}

IndexRange PrefixIndex::Narrow(uint64_t key, std::size_t length, IndexRange within) const
{
    const auto [lowKey, highKey] = KeysBeginningWith(key, length);
    const uint64_t* const keys = image_.keys;
    const uint64_t* const low = FirstNotBelow(keys + within.begin, keys + within.end, lowKey);
    const uint64_t* const high = FirstNotBelow(low, keys + within.end, highKey);
    return {static_cast<uint32_t>(low - keys), static_cast<uint32_t>(high - keys)};
}

std::span<const uint32_t> PrefixIndex::EntriesInTableOrder(IndexRange range,
                                                           std::vector<uint32_t>& scratch) const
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
