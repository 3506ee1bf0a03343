#include "list_collation.h"

#include "gbk_text.h"

#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace kelvarin {
namespace {

// Appends the collator's key of `text`, with its closing zero: the only zero
// in it, which ends it below every byte that a longer key could hold there.
void AppendCollatorKey(const UCollator* collator, const std::u16string& text, std::string& key)
{
    // ICU counts in int32_t; room for the key must not wrap.
    constexpr int32_t kLongest = (std::numeric_limits<int32_t>::max() - 16) / 4;
    if (text.size() > static_cast<std::size_t>(kLongest))
        throw std::length_error("line too long to sort");
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    const std::size_t start = key.size();
    auto room = static_cast<int32_t>(text.size() * 4 + 16);
    for (;;) {
        key.resize(start + static_cast<std::size_t>(room));
        const int32_t needed = ucol_getSortKey(
            collator, units, length, reinterpret_cast<uint8_t*>(key.data() + start), room);
        // ICU reports an allocation that failed only as a key of no length.
        if (needed == 0)
            throw std::bad_alloc();
        if (needed <= room) {
            key.resize(start + static_cast<std::size_t>(needed));
            return;
        }
        room = needed;
    }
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
    std::string key;
    AppendCollationKey(gbkLine, key);
    AppendBigEndian(key, HyphenCount(gbkLine));
    key.append(gbkLine);
    return key;
}

void ListCollation::AppendCollationKey(std::string_view gbkLine, std::string& key) const
{
    // Reused from line to line: a table sorts a million of them.
    thread_local std::u16string text;
    Utf16FromGbk(gbkLine, text);
    text.erase(std::remove(text.begin(), text.end(), u'-'), text.end());
    AppendCollatorKey(collator_.get(), text, key);
}

uint32_t ListCollation::HyphenCount(std::string_view gbkLine) const
{
    const std::u16string text = Utf16FromGbk(gbkLine);
    return static_cast<uint32_t>(std::count(text.begin(), text.end(), u'-'));
}

}  // namespace kelvarin
