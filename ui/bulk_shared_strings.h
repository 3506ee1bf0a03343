#pragma once

#include "bulk_zip_archive.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A workbook's shared strings, which its cells name by number: the one
// part that must be held whole, so kept as one block of UTF-8 and its ends.
namespace kelvarin::bulk {

class SharedStrings final {
public:
    // Reads the part `part`; throws BulkInputError when it is malformed or
    // its strings, with what each costs to index, pass `mostBytes`.
    void Read(ZipArchive& archive, const std::string& part, uint64_t mostBytes);

    std::size_t Count() const { return ends_.size(); }
    // `index` must be below Count().
    std::string_view At(std::size_t index) const
    {
        const uint64_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(begin, ends_[index] - begin);
    }

private:
    std::string text_;
    std::vector<uint64_t> ends_;
};

}  // namespace kelvarin::bulk
