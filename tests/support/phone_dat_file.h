#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvarin::testing {

// A phone.dat file put together byte by byte, so that tests can break it.
struct PhoneDatFile {
    std::string version = "2302";
    std::string records;  // bytes 8 up to the index
    std::string index;    // the 9-byte entries

    // Appends the record "province|city|postcode|area code" with its NUL;
    // returns its offset in the file.
    uint32_t AddRecord(const std::string& utf8Fields);

    void AddEntry(uint32_t segment, uint32_t recordOffset, uint8_t cardType);

    // `count` entries for the segments from `firstSegment` on, all pointing
    // at one record.
    void AddEntries(uint32_t firstSegment, uint32_t count, uint32_t recordOffset, uint8_t cardType);

    // Header, records, index; the header's index offset is `indexOffset`
    // when given, else where the records end.
    std::string Bytes(std::optional<uint32_t> indexOffset = {}) const;
};

// `value` as 4 little-endian bytes.
std::string LittleEndian32(uint32_t value);

}  // namespace kelvarin::testing
