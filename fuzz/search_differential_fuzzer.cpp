// The indexed search against the linear scan it replaces, over small tables
// and numbers made from the fuzz input: the same lines, captions and result
// every time, and no shown location that cuts a double-byte character.
#include "fuzz_check.h"
#include "gbk_text.h"
#include "list_order.h"
#include "location_table.h"
#include "number_search.h"
#include "prefix_index.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using kelvarin::fuzz::Require;

std::string Utf8Of(char32_t c)
{
    std::string utf8;
    if (c < 0x80) {
        utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return utf8;
}

// Code page 936 characters, as the table reader makes them: the single-byte
// and the double-byte codes of every character of a few ranges that the code
// page encodes and reads back.
struct Characters {
    std::vector<std::string> single;
    std::vector<std::string> twoBytes;
};

const Characters& CodePageCharacters()
{
    static const Characters characters = [] {
        const std::pair<char32_t, char32_t> ranges[] = {
            {0x20, 0x7E}, {0xA0, 0x33FF}, {0x4E00, 0x9FA5}, {0xE000, 0xFFFD}};
        Characters found;
        for (const auto& [first, last] : ranges) {
            for (char32_t c = first; c <= last; ++c) {
                const std::string utf8 = Utf8Of(c);
                try {
                    std::string gbk = kelvarin::GbkFromUtf8(utf8);
                    if (kelvarin::Utf8FromGbk(gbk) == utf8)
                        (gbk.size() == 1 ? found.single : found.twoBytes).push_back(std::move(gbk));
                } catch (const kelvarin::TextEncodingError&) {
                }
            }
        }
        return found;
    }();
    return characters;
}

template <typename T>
const T& Pick(FuzzedDataProvider& in, const std::vector<T>& from)
{
    return from[in.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
}

// Runs of characters long enough to reach the 100-byte cut with either parity.
std::string Location(FuzzedDataProvider& in)
{
    const Characters& characters = CodePageCharacters();
    std::string location;
    const auto runs = in.ConsumeIntegralInRange<int>(0, 6);
    for (int run = 0; run < runs; ++run) {
        const std::string& c = Pick(in, in.ConsumeBool() ? characters.single : characters.twoBytes);
        for (auto count = in.ConsumeIntegralInRange<int>(1, 64); count > 0; --count)
            location += c;
    }
    return location;
}

// Keys from few digits, so that keys share prefixes, with the other
// characters that keys hold now and then.
std::string Key(FuzzedDataProvider& in)
{
    constexpr std::string_view kKeyCharacters = "00001111123456789*xX-+ ";
    std::string key;
    for (auto length = in.ConsumeIntegralInRange<int>(0, 15); length > 0; --length) {
        const auto which = in.ConsumeIntegralInRange<std::size_t>(0, kKeyCharacters.size());
        key += which < kKeyCharacters.size() ? std::string(1, kKeyCharacters[which])
                                             : Pick(in, CodePageCharacters().twoBytes);
    }
    return key;
}

std::vector<std::string> Lines(FuzzedDataProvider& in)
{
    std::vector<std::string> lines;
    for (auto count = in.ConsumeIntegralInRange<int>(0, 12); count > 0; --count) {
        if (!lines.empty() && in.ConsumeBool())
            lines.push_back(Pick(in, lines));  // an exact duplicate
        else if (in.ConsumeBool())
            lines.push_back(Key(in) + "," + Location(in));
        else
            lines.push_back(Key(in));  // no comma
    }
    return lines;
}

// Mostly a valid number grown from the leading digits of a line; now and
// then any short text, which both searches must refuse alike.
std::string Number(FuzzedDataProvider& in, const std::vector<std::string>& lines)
{
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0)
        return in.ConsumeRandomLengthString(14);
    const std::size_t length = in.ConsumeBool() ? 11 : 12;
    std::string number;
    if (!lines.empty()) {
        const std::string& line = Pick(in, lines);
        for (std::size_t i = 0; i < line.size() && i < length && line[i] >= '0' && line[i] <= '9';
             ++i)
            number.push_back(line[i]);
    }
    number.resize(in.ConsumeIntegralInRange<std::size_t>(0, number.size()));
    while (number.size() < length)
        number.push_back(static_cast<char>('0' + in.ConsumeIntegralInRange<int>(0, 9)));
    return number;
}

struct Recorded {
    std::vector<std::string> lines;
    std::vector<std::string> captions;
    kelvarin::LookupResult result;
    bool refused = false;
};

template <typename Search>
Recorded Record(Search search, const kelvarin::LocationTable& table, const std::string& number,
                bool autoAdjust)
{
    Recorded recorded;
    const kelvarin::LookupOutput output{
        [&](std::string_view line) { recorded.lines.emplace_back(line); },
        [&](std::string_view caption) { recorded.captions.emplace_back(caption); }};
    try {
        recorded.result = search(table, number, autoAdjust, output);
    } catch (const std::invalid_argument&) {
        recorded.refused = true;
    }
    return recorded;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The shown location is the longest run of whole characters of at most
// 100 bytes at the start of the location.
void CheckShownLocation(std::string_view entry)
{
    const std::size_t comma = entry.find(',');
    const std::string_view location =
        comma == std::string_view::npos ? entry : entry.substr(comma + 1);
    const std::string_view shown = kelvarin::ShownLocation(entry);
    Require(shown.data() == location.data() && shown.size() <= location.size(),
            "the shown location is the start of the location");
    Require(shown.size() <= kelvarin::kMaxLocationBytes,
            "the shown location has at most 100 bytes");
    const std::u16string whole = kelvarin::Utf16FromGbk(location);
    Require(StartsWith(whole, kelvarin::Utf16FromGbk(shown)),
            "the cut leaves no part of a character");
    Require(kelvarin::GbkFromUtf8(kelvarin::Utf8FromGbk(shown)) == shown,
            "the shown location is valid code page 936");
    const std::size_t limit = std::min(location.size(), kelvarin::kMaxLocationBytes);
    if (shown.size() < limit) {
        Require(shown.size() + 1 == limit &&
                    !StartsWith(whole, kelvarin::Utf16FromGbk(location.substr(0, limit))),
                "the cut drops only half a character");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool autoAdjust = in.ConsumeBool();
    // Sorting opens a collator, which costs more than the rest of a run.
    const bool listOrder = in.ConsumeIntegralInRange<int>(0, 7) == 0;
    std::vector<std::string> lines = Lines(in);
    const std::string number = Number(in, lines);
    const kelvarin::LocationTable built =
        listOrder ? kelvarin::LocationTable::FromOrderedLines(
                        kelvarin::SortedInListOrder(kelvarin::TableLines(lines)))
                  : kelvarin::LocationTable::FromOrderedLines(lines);
    // Now and then the index behind a directory of a size that so small a
    // table would not get, up to the shipped table's 6 digits; that one,
    // 4 MB, in 1 run of 16 only.
    const int directoryDigits = in.ConsumeIntegralInRange<int>(-1, 14);
    const kelvarin::PrefixIndex index =
        directoryDigits >= 0 && directoryDigits <= 6
            ? kelvarin::PrefixIndex::Build(built.Image(), directoryDigits)
            : built.Index();
    kelvarin::TableImage image = built.Image();
    image.index = &index.Image();
    const kelvarin::LocationTable table = kelvarin::LocationTable::FromImage(image);
    const Recorded indexed = Record(kelvarin::SearchLocations, table, number, autoAdjust);
    const Recorded linear = Record(kelvarin::SearchLocationsLinear, table, number, autoAdjust);
    Require(indexed.refused == linear.refused, "both searches refuse the same numbers");
    Require(indexed.lines == linear.lines, "both searches list the same lines");
    Require(indexed.captions == linear.captions, "both searches show the same captions");
    Require(indexed.result.finalLevel == linear.result.finalLevel &&
                indexed.result.found == linear.result.found,
            "both searches end alike");
    for (int32_t i = 0; i < table.EntryCount(); ++i)
        CheckShownLocation(table.EntryText(i));
    return 0;
}
