#include "list_collation.h"

#include "gbk_text.h"

#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace kelvarin {
namespace {

std::string CollatorSortKey(const UCollator* collator, const std::u16string& text)
{
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::string key(text.size() * 4 + 16, '\0');
    auto* keyBytes = reinterpret_cast<uint8_t*>(key.data());
    int32_t needed = ucol_getSortKey(collator, units, length, keyBytes,
                                     static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(needed));
        keyBytes = reinterpret_cast<uint8_t*>(key.data());
        needed = ucol_getSortKey(collator, units, length, keyBytes, needed);
    }
    // Keep the closing zero: it ends this part of the key below every byte
    // that a longer key could hold at that place.
    key.resize(static_cast<std::size_t>(needed));
    return key;
}

void AppendBigEndian(std::string& key, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        key.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

void ListCollation::CollatorCloser::operator()(UCollator* collator) const
{
    ucol_close(collator);
}

ListCollation::ListCollation()
{
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(ucol_open("zh_CN", &status));
    if (U_FAILURE(status))
        throw std::runtime_error("cannot open the zh_CN collator");
    // The Chinese tailoring puts Han before Latin; the list puts Latin first.
    const int32_t scripts[] = {USCRIPT_LATIN, USCRIPT_HAN};
    ucol_setReorderCodes(collator_.get(), scripts, 2, &status);
    if (U_FAILURE(status))
        throw std::runtime_error("cannot reorder the zh_CN collator");
}

ListCollation::~ListCollation() = default;

std::string ListCollation::SortKey(std::string_view gbkLine) const
{
    std::u16string text = Utf16FromGbk(gbkLine);
    const auto hyphens = static_cast<uint32_t>(std::count(text.begin(), text.end(), u'-'));
    text.erase(std::remove(text.begin(), text.end(), u'-'), text.end());
    std::string key = CollatorSortKey(collator_.get(), text);
    AppendBigEndian(key, hyphens);
    key.append(gbkLine);
    return key;
}

bool ListCollation::Less(std::string_view gbkA, std::string_view gbkB) const
{
    return SortKey(gbkA) < SortKey(gbkB);
}

void SortInListOrder(std::vector<std::string>& gbkLines)
{
    const ListCollation collation;
    std::vector<std::string> keys;
    keys.reserve(gbkLines.size());
    for (const std::string& line : gbkLines)
        keys.push_back(collation.SortKey(line));
    std::vector<std::size_t> order(gbkLines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(gbkLines.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(gbkLines[index]));
    gbkLines = std::move(sorted);
}

}  // namespace kelvarin
