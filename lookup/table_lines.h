#pragma once

#include "entry_fields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Lines of text kept in one block, as the table lays them out: each line
// followed by '\n', line i from Offsets()[i] to Offsets()[i + 1] - 1. One
// block rather than a string per line keeps a large table's memory close to
// the size of its text. Lines may carry fields (see entry_fields.h); once
// one does, a line appended without them has every field empty.
namespace kelvarin {

class TableLines final {
public:
    TableLines() = default;
    explicit TableLines(const std::vector<std::string>& lines);

    // Room for `bytes` bytes of lines and line breaks, so that they are not
    // copied as the block grows.
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    // The same, and room for `lines` lines with their fields.
    void Reserve(std::size_t bytes, std::size_t lines);

    // Adds a line, which must not hold '\n'. Throws std::length_error past
    // 4 GB of text or 2^31 - 2 lines, which the offsets and a table's
    // entry count cannot tell.
    void Append(std::string_view line);
    void Append(std::string_view line, const EntryFields& fields);
    // The same with a set FieldSetFor gave, for lines that share their fields.
    void Append(std::string_view line, uint32_t fieldSet);
    uint32_t FieldSetFor(const EntryFields& fields) { return fields_.SetFor(fields); }

    std::size_t Count() const { return offsets_.size() - 1; }

    std::string_view operator[](std::size_t index) const
    {
        return std::string_view(bytes_).substr(offsets_[index],
                                               offsets_[index + 1] - offsets_[index] - 1);
    }

    // The same lines, line i of the result being line order[i] of these.
    TableLines Reordered(const std::vector<uint32_t>& order) const;

    const std::string& Bytes() const { return bytes_; }
    const std::vector<uint32_t>& Offsets() const { return offsets_; }

    bool HasFields() const { return hasFields_; }
    // The lines' fields; an image without `setOfEntry` when they have none.
    FieldsImage Fields() const { return hasFields_ ? fields_.Image() : FieldsImage(); }

private:
    void AppendText(std::string_view line);

    std::string bytes_;
    std::vector<uint32_t> offsets_{0};
    bool hasFields_ = false;
    LineFields fields_;
};

}  // namespace kelvarin
