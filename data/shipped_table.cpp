/*
 * Presents the arrays that the table generator's assembler file embeds as a TableImage, in place
 * and without copying. The prefix index image is a function-local static, so the pointer to it in
 * the returned TableImage outlives the call, while the fields image is built on each call and
 * returned by value. A zero directory digit count or zero shown text size turns that array into a
 * null pointer, and the length of the lines comes from the last offset.
 */
#include "shipped_table.h"

#include "prefix_index.h"

#include <cstdint>

// Laid out by kelvarin-tablegen and embedded by the generated assembler file.
extern "C" {
// C linkage keeps these names unmangled, so they match the labels of the assembler file.
extern const char kelvarin_shipped_lines[];
extern const uint32_t kelvarin_shipped_offsets[];
extern const int32_t kelvarin_shipped_count;
extern const uint64_t kelvarin_shipped_index_keys[];
extern const uint32_t kelvarin_shipped_index_entries[];
extern const int32_t kelvarin_shipped_index_count;
extern const uint32_t kelvarin_shipped_index_directory[];
extern const int32_t kelvarin_shipped_index_directory_digits;
extern const uint32_t kelvarin_shipped_index_shown[];
extern const char kelvarin_shipped_index_shown_texts[];
extern const int32_t kelvarin_shipped_index_shown_texts_size;
extern const uint32_t kelvarin_shipped_field_sets[];
extern const uint32_t kelvarin_shipped_field_spans[];
extern const int32_t kelvarin_shipped_field_set_count;
extern const char kelvarin_shipped_field_texts[];
extern const int32_t kelvarin_shipped_field_texts_size;
}

namespace kelvarin {

TableImage ShippedTableImage()
{
    // Being static, this is built on the first call only, and every returned TableImage points at
    // the same index.
    static const PrefixIndexImage index{
        kelvarin_shipped_index_keys,
        kelvarin_shipped_index_entries,
        kelvarin_shipped_index_count,
        kelvarin_shipped_index_directory_digits > 0 ? kelvarin_shipped_index_directory : nullptr,
        kelvarin_shipped_index_directory_digits,
        kelvarin_shipped_index_shown_texts_size > 0 ? kelvarin_shipped_index_shown : nullptr,
        kelvarin_shipped_index_shown_texts,
        static_cast<uint32_t>(kelvarin_shipped_index_shown_texts_size)};
    const FieldsImage fields{kelvarin_shipped_field_sets, kelvarin_shipped_field_spans,
                             static_cast<uint32_t>(kelvarin_shipped_field_set_count),
                             kelvarin_shipped_field_texts,
                             static_cast<uint32_t>(kelvarin_shipped_field_texts_size)};
    // The offsets have count + 1 entries, and the last one is the total byte length. With 3 lines
    // and offsets {0, 10, 25, 40}, the view is 40 bytes.
    const auto size = kelvarin_shipped_offsets[kelvarin_shipped_count];
    return TableImage{std::string_view(kelvarin_shipped_lines, size), kelvarin_shipped_offsets,
                      kelvarin_shipped_count, &index, fields};
}

}  // namespace kelvarin
