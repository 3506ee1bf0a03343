#include "phone_dat.h"

#include "ascii_digits.h"
#include "gbk_text.h"
#include "table_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvarin {
namespace {

constexpr uint32_t kRecordsStart = 8;
constexpr std::size_t kEntryBytes = 9;
constexpr uint32_t kFirstSegment = 1000000;
constexpr uint32_t kLastSegment = 9999999;
constexpr std::size_t kRecordFieldCount = 4;

// Every entry repeats its record's place, so a small file could ask for
// gigabytes: a record is at most what a place and its codes need (the
// longest real one is under 80 bytes), and the lines all entries make at most
// a multiple of the file's size (a real file's come to about 3 times its
// size; the longest place names, on every entry, to under 7).
constexpr std::size_t kLongestRecord = 256;
constexpr std::size_t kMostTextPerFileByte = 16;

uint32_t LittleEndian32(std::string_view bytes, std::size_t at)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

bool IsControlByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// Bytes that may stand anywhere in a text table the text reader accepts,
// and the tab, which it refuses: a table of tab-separated columns is a
// likely mistake, and the text reader's line and column say what is wrong.
bool MayStandInTextTable(unsigned char byte)
{
    if (byte == '\n' || byte == '\r' || byte == '\t')
        return true;
    const bool neverInUtf8 = byte == 0xC0 || byte == 0xC1 || byte >= 0xF5;
    return !IsControlByte(byte) && !neverInUtf8;
}

// Card types 1 to 8 name carriers; every other names none, as 0 does.
constexpr std::size_t kCarrierCount = 9;

std::size_t CarrierIndex(unsigned char cardType)
{
    return cardType < kCarrierCount ? cardType : 0;
}

constexpr uint32_t kNoSet = std::numeric_limits<uint32_t>::max();

// The carriers the card types 1 to 8 name, in UTF-8; others are empty.
std::string_view CarrierName(unsigned char cardType)
{
    static constexpr std::array<std::string_view, kCarrierCount> kNames = {"",
                                                                           "中国移动",
                                                                           "中国联通",
                                                                           "中国电信",
                                                                           "中国电信虚拟运营商",
                                                                           "中国联通虚拟运营商",
                                                                           "中国移动虚拟运营商",
                                                                           "中国广电",
                                                                           "中国广电虚拟运营商"};
    return cardType < kNames.size() ? kNames[cardType] : std::string_view();
}

// The same in code page 936, for the entries' lines.
const std::array<std::string, 256>& CarrierNames()
{
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> gbk;
        for (std::size_t type = 0; type < gbk.size(); ++type)
            gbk[type] = GbkFromUtf8(CarrierName(static_cast<unsigned char>(type)));
        return gbk;
    }();
    return names;
}

// A record's fields as the file writes them, but for the area code's
// leading 0, which some files leave out ("10" for Beijing's 010).
struct RecordFields {
    std::string province;
    std::string city;
    std::string postcode;
    std::string areaCode;
};

RecordFields FieldsOfRecord(const std::array<std::string_view, kRecordFieldCount>& fields)
{
    RecordFields record{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                        std::string(fields[3])};
    if (!record.areaCode.empty() && record.areaCode.front() != '0')
        record.areaCode.insert(0, 1, '0');
    return record;
}

std::string At(std::size_t byte)
{
    return " (byte " + std::to_string(byte) + ")";
}

class PhoneDatReader final {
public:
    PhoneDatReader(std::string_view bytes, const std::string& sourceName)
        : bytes_(bytes), sourceName_(sourceName)
    {
    }

    PhoneDatLines Read()
    {
        ReadHeader();
        ReadRecords();
        PhoneDatLines result;
        std::size_t textBytes = 0;
        result.inListOrder = true;
        uint32_t previous = 0;
        for (std::size_t i = 0; i < entryCount_; ++i) {
            const Entry entry = ReadEntry(i);
            textBytes += LineBytes(entry);
            result.inListOrder = result.inListOrder && entry.segment > previous;
            previous = entry.segment;
        }
        if (textBytes > kMostTextPerFileByte * bytes_.size())
            Refuse("index" + At(indexStart_),
                   std::string("its ") + std::to_string(entryCount_) + " entries make " +
                       std::to_string(textBytes) + " bytes of table text, more than " +
                       std::to_string(kMostTextPerFileByte) + " times the file's " +
                       std::to_string(bytes_.size()) + " bytes");
        if (textBytes > std::numeric_limits<uint32_t>::max())
            throw std::length_error("table text larger than 4 GB");
        result.lines.Reserve(textBytes, entryCount_);
        std::string line;
        // Entries that share a record and carrier share their fields' set,
        // made once: kNoSet until then.
        std::vector<uint32_t> sets(recordStarts_.size() * kCarrierCount, kNoSet);
        for (std::size_t i = 0; i < entryCount_; ++i) {
            const Entry entry = ReadEntry(i);
            WriteLine(entry, line);
            uint32_t& set = sets[entry.record * kCarrierCount + CarrierIndex(entry.cardType)];
            if (set == kNoSet)
                set = result.lines.FieldSetFor(FieldsOf(entry));
            result.lines.Append(line, set);
        }
        return result;
    }

private:
    struct Entry {
        uint32_t segment;
        std::size_t record;  // index into recordStarts_ and places_
        unsigned char cardType;
    };

    [[noreturn]] void Refuse(const std::string& where, const std::string& what) const
    {
        throw TableFileError(
            "cannot read table " + sourceName_ + ": phone.dat " + where + ": " + what,
            {TableFileError::Problem::DamagedPhoneDat, sourceName_});
    }

    std::size_t EntryStart(std::size_t index) const { return indexStart_ + index * kEntryBytes; }

    [[noreturn]] void RefuseEntry(std::size_t index, const std::string& what) const
    {
        Refuse("entry " + std::to_string(index + 1) + At(EntryStart(index)), what);
    }

    void ReadHeader()
    {
        if (bytes_.size() < kPhoneDatHeaderBytes)
            Refuse("header", "the file is " + std::to_string(bytes_.size()) +
                                 " bytes, shorter than its 8-byte header");
        if (!AreAllAsciiDigits(bytes_.substr(0, 4)))
            Refuse("header", "version is not 4 ASCII digits");
        const uint32_t indexStart = LittleEndian32(bytes_, 4);
        if (indexStart < kRecordsStart)
            Refuse("header", "index offset " + std::to_string(indexStart) + " lies before byte 8");
        if (indexStart > bytes_.size())
            Refuse("header", "index offset " + std::to_string(indexStart) +
                                 " lies past the end of the file (" +
                                 std::to_string(bytes_.size()) + " bytes)");
        const std::size_t indexBytes = bytes_.size() - indexStart;
        if (indexBytes % kEntryBytes != 0)
            Refuse("index" + At(indexStart), "its " + std::to_string(indexBytes) +
                                                 " bytes are not a whole number of 9-byte entries");
        if (indexBytes == 0)
            Refuse("index" + At(indexStart), "holds no entries");
        indexStart_ = indexStart;
        entryCount_ = indexBytes / kEntryBytes;
    }

    // Every record is read and converted once, however many entries share it.
    void ReadRecords()
    {
        std::string gbk;
        for (std::size_t start = kRecordsStart; start < indexStart_;) {
            const std::string where =
                "record " + std::to_string(recordStarts_.size() + 1) + At(start);
            const std::size_t end = bytes_.find('\0', start);
            if (end >= indexStart_)
                Refuse(where, "has no NUL before the index at byte " + std::to_string(indexStart_));
            if (end - start > kLongestRecord)
                Refuse(where, "is longer than " + std::to_string(kLongestRecord) +
                                  " bytes, more than a place needs");
            places_.Append(PlaceOf(start, end, where, gbk));
            recordStarts_.push_back(static_cast<uint32_t>(start));
            start = end + 1;
        }
    }

    // The place of the record from `start` to `end` (its NUL), code page 936.
    std::string_view PlaceOf(std::size_t start, std::size_t end, const std::string& where,
                             std::string& gbk)
    {
        const std::string_view record = bytes_.substr(start, end - start);
        const auto control = std::find_if(record.begin(), record.end(), [](char c) {
            return IsControlByte(static_cast<unsigned char>(c));
        });
        if (control != record.end())
            Refuse(where, "holds a control character at byte " +
                              std::to_string(start + (control - record.begin())));
        std::array<std::string_view, kRecordFieldCount> fields;
        std::size_t count = 0;
        for (std::string_view rest = record;; ++count) {
            const std::size_t bar = rest.find('|');
            if (count < kRecordFieldCount)
                fields[count] = rest.substr(0, bar);
            if (bar == std::string_view::npos)
                break;
            rest.remove_prefix(bar + 1);
        }
        if (++count != kRecordFieldCount)
            Refuse(where, "has " + std::to_string(count) + " fields, not 4");
        try {
            GbkFromUtf8(record, gbk);
        } catch (const TextEncodingError& error) {
            Refuse(where, std::string(error.what()) + " at byte " +
                              std::to_string(start + error.offset()));
        }
        recordFields_.push_back(FieldsOfRecord(fields));
        const std::string_view province = fields[0];
        const std::string_view city = fields[1] == province ? std::string_view() : fields[1];
        GbkFromUtf8(std::string(province).append(city), gbk);
        return gbk;
    }

    Entry ReadEntry(std::size_t index)
    {
        const std::size_t at = EntryStart(index);
        const uint32_t segment = LittleEndian32(bytes_, at);
        if (segment < kFirstSegment || segment > kLastSegment)
            RefuseEntry(index, "segment " + std::to_string(segment) + " is not 7 digits");
        const uint32_t recordOffset = LittleEndian32(bytes_, at + 4);
        return {segment, RecordAt(recordOffset, index), static_cast<unsigned char>(bytes_[at + 8])};
    }

    // Entries sharing a record mostly follow one another: the last record
    // found is tried before the search.
    std::size_t RecordAt(uint32_t offset, std::size_t entry)
    {
        if (offset < kRecordsStart || offset >= indexStart_)
            RefuseEntry(entry, "record offset " + std::to_string(offset) +
                                   " lies outside the records (bytes 8 to " +
                                   std::to_string(indexStart_ - 1) + ")");
        if (recordStarts_[lastRecord_] != offset) {
            const auto found = std::lower_bound(recordStarts_.begin(), recordStarts_.end(), offset);
            if (found == recordStarts_.end() || *found != offset)
                RefuseEntry(entry, "record offset " + std::to_string(offset) +
                                       " is not where a record begins");
            lastRecord_ = static_cast<std::size_t>(found - recordStarts_.begin());
        }
        return lastRecord_;
    }

    std::size_t LineBytes(const Entry& entry) const
    {
        const std::size_t carrier = CarrierNames()[entry.cardType].size();
        return 8 + places_[entry.record].size() + (carrier == 0 ? 0 : carrier + 1) + 1;
    }

    // The province, city, postcode and area code of the entry's record and
    // the carrier of its card type: a mobile segment's, or a carrier's alone
    // when the record names no place.
    EntryFields FieldsOf(const Entry& entry) const
    {
        const RecordFields& record = recordFields_[entry.record];
        const std::string_view carrier = CarrierName(entry.cardType);
        const bool placed = !record.province.empty() || !record.city.empty();
        return {placed            ? "mobile"
                : carrier.empty() ? ""
                                  : "carrier",
                record.province,
                record.city,
                carrier,
                record.areaCode,
                record.postcode};
    }

    void WriteLine(const Entry& entry, std::string& line) const
    {
        line = std::to_string(entry.segment);
        line += ',';
        const std::string_view place = places_[entry.record];
        line.append(place);
        const std::string& carrier = CarrierNames()[entry.cardType];
        if (!carrier.empty() && !place.empty())
            line += ' ';
        line += carrier;
    }

    std::string_view bytes_;
    const std::string& sourceName_;
    std::size_t indexStart_ = 0;
    std::size_t entryCount_ = 0;
    std::vector<uint32_t> recordStarts_;
    TableLines places_;
    std::vector<RecordFields> recordFields_;
    std::size_t lastRecord_ = 0;
};

}  // namespace

bool BeginsLikePhoneDat(std::string_view start)
{
    start = start.substr(0, kPhoneDatHeaderBytes);
    if (start.size() <= 4 || !AreAllAsciiDigits(start.substr(0, 4)))
        return false;
    return std::any_of(start.begin() + 4, start.end(),
                       [](char c) { return !MayStandInTextTable(static_cast<unsigned char>(c)); });
}

PhoneDatLines ReadPhoneDat(std::string_view bytes, const std::string& sourceName)
{
    return PhoneDatReader(bytes, sourceName).Read();
}

}  // namespace kelvarin
