#pragma once

#include "entry_fields.h"
#include "table_lines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The read-only ordered list of location entries. Each entry is one line of
// code page 936 text, "key,location"; identical lines stay side by side.
namespace kelvarin {

class PrefixIndex;
struct PrefixIndexImage;

// The table's lines laid out as the build stores them: every line followed
// by '\n', and `offsets[i]` the start of line i, `offsets[count]` the end.
// `index` is the table's prefix index when the build laid it out too; without
// it, the table builds its index when it is made. `fields` are the entries'
// fields, if the table has them.
struct TableImage {
    std::string_view bytes;
    const uint32_t* offsets = nullptr;
    int32_t count = 0;
    const PrefixIndexImage* index = nullptr;
    FieldsImage fields{};

    // Line `index` without its line break; `index` must be below `count`.
    std::string_view Line(int32_t index) const
    {
        const uint32_t begin = offsets[index];
        return bytes.substr(begin, offsets[index + 1] - begin - 1);
    }
};

// A view of `lines`, without an index; `lines` must outlive it.
inline TableImage ImageOf(const TableLines& lines)
{
    return {lines.Bytes(), lines.Offsets().data(), static_cast<int32_t>(lines.Count()), nullptr,
            lines.Fields()};
}

class LocationTable final {
public:
    LocationTable();

    // Uses an image already in list order without copying it; the image
    // must outlive the table.
    static LocationTable FromImage(const TableImage& image);

    // Keeps the code page 936 lines in the order given.
    static LocationTable FromOrderedLines(TableLines gbkLines);
    static LocationTable FromOrderedLines(const std::vector<std::string>& gbkLines);

    int32_t EntryCount() const { return image_.count; }

    // The whole text of entry `index` (0 .. EntryCount() - 1), a view into
    // the table.
    std::string_view EntryText(int32_t index) const { return image_.Line(index); }

    // Whether the entries have fields; without them every field is empty.
    bool HasFields() const { return image_.fields.setOfEntry != nullptr; }

    // The id of entry `entry`'s set of fields: entries with the same fields
    // share one; 0 is the set with every field empty.
    uint32_t FieldSetOf(int32_t entry) const
    {
        return HasFields() ? image_.fields.setOfEntry[entry] : 0;
    }
    // Ids are below this.
    uint32_t FieldSetCount() const { return HasFields() ? image_.fields.setCount : 1; }
    EntryFields FieldSet(uint32_t id) const { return image_.fields.Set(id); }
    EntryFields Fields(int32_t entry) const { return FieldSet(FieldSetOf(entry)); }

    // The image, its `index` always set.
    const TableImage& Image() const { return image_; }

    // Finds the entries that begin with a run of digits; see prefix_index.h.
    const PrefixIndex& Index() const { return *index_; }

private:
    explicit LocationTable(std::shared_ptr<const TableLines> owned);

    void AttachIndex();

    std::shared_ptr<const TableLines> owned_;
    TableImage image_;
    std::shared_ptr<const PrefixIndex> index_;
};

}  // namespace kelvarin
