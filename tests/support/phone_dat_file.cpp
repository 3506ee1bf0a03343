/*
 * Builds a phone.dat image in memory: an 8-byte header, then the NUL-terminated records, then the
 * 9-byte index entries. Each record's offset counts from the start of the file, which is why 8 is
 * added to the records already written.
 */
#include "phone_dat_file.h"

namespace kelvarin::testing {

std::string LittleEndian32(uint32_t value)
{
    std::string bytes;
    // Lowest byte first: 0x01020304 gives the bytes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

uint32_t PhoneDatFile::AddRecord(const std::string& utf8Fields)
{
    // The first record gets offset 8, just past the version and the index offset.
    const auto offset = static_cast<uint32_t>(8 + records.size());
    records += utf8Fields;
    records.push_back('\0');
    return offset;
}

void PhoneDatFile::AddEntry(uint32_t segment, uint32_t recordOffset, uint8_t cardType)
{
    index += LittleEndian32(segment) + LittleEndian32(recordOffset);
    index.push_back(static_cast<char>(cardType));
}

void PhoneDatFile::AddEntries(uint32_t firstSegment, uint32_t count, uint32_t recordOffset,
                              uint8_t cardType)
{
    for (uint32_t i = 0; i < count; ++i)
        AddEntry(firstSegment + i, recordOffset, cardType);
}

std::string PhoneDatFile::Bytes(std::optional<uint32_t> indexOffset) const
{
    // Without an explicit offset, the index starts right after the last record, at 8 plus the
    // length of the records.
    const uint32_t offset = indexOffset.value_or(static_cast<uint32_t>(8 + records.size()));
    return version + LittleEndian32(offset) + records + index;
}

}  // namespace kelvarin::testing
