#include "location_fields.h"

#include "field_text.h"
#include "gbk_text.h"
#include "number_search.h"

#include <limits>

namespace kelvarin::cli {
namespace {

constexpr uint64_t kNotMade = std::numeric_limits<uint64_t>::max();
constexpr int kLengthBits = 16;
constexpr uint64_t kLengthMask = (uint64_t{1} << kLengthBits) - 1;

// A shown location has at most 100 bytes, each at most three in UTF-8 and
// at most six once escaped, so its field (with quotes) always fits the length bits.
static_assert(kMaxLocationBytes * 3 * 6 + 2 <= kLengthMask, "a field must fit its length bits");

}  // namespace

LocationFields::LocationFields(const LocationTable& table, Encoding encoding, RowFormat format)
    : table_(table),
      encoding_(encoding),
      format_(format),
      places_(static_cast<std::size_t>(table.EntryCount()), kNotMade)
{
}

std::string_view LocationFields::Of(uint32_t entry)
{
    uint64_t& place = places_[entry];
    if (place == kNotMade) {
        const std::string field = Render(entry);
        place = static_cast<uint64_t>(text_.size()) << kLengthBits | field.size();
        text_ += field;
    }
    return std::string_view(text_).substr(place >> kLengthBits, place & kLengthMask);
}

std::string LocationFields::Render(uint32_t entry) const
{
    const std::string_view shown = ShownLocation(table_.EntryText(static_cast<int32_t>(entry)));
    const std::string text = encoding_ == Encoding::Gbk ? std::string(shown) : Utf8FromGbk(shown);
    std::string field;
    if (format_ == RowFormat::JsonLines) {
        field += '"';
        AppendJsonStringBody(field, text, encoding_);
        field += '"';
    } else {
        AppendTsvField(field, text);
    }
    return field;
}

}  // namespace kelvarin::cli
