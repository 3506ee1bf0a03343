/*
 * Tests reading phone.dat files, which PhoneDatFile builds in memory and the fixture writes to a
 * temporary folder, as location tables. A file is an 8-byte header holding the index offset, then
 * NUL-ended records of four '|'-separated fields, then 9-byte index entries, each naming a 7-digit
 * segment, a record offset and a card type. Each entry becomes a line of its segment, its record's
 * place and its card type's carrier, in list order whatever the index order, and it keeps
 * per-entry fields. Broken layouts are refused with messages that give the part, the byte and the
 * reason, and no text table is taken for phone.dat.
 */
#include "phone_dat.h"
#include "phone_dat_file.h"
#include "table_file.h"
#include "table_fixture.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace kelvarin {
namespace {

using testing::PhoneDatFile;

// One index entry before it is added: its segment, the byte offset that AddRecord returned for its
// record, and its card type.
struct Entry {
    uint32_t segment;
    uint32_t record;
    uint8_t cardType;
};

// Every card type, and two without a name; Shaoxing shared by several
// entries; Beijing a municipality, its city repeating its province;
// Shenzhen's area code without its leading 0, as some files write it.
PhoneDatFile SmallPhoneDat(bool reversedIndex = false)
{
    PhoneDatFile file;
    // AddRecord returns the record's byte offset, which entries then point at; the fields are
    // province, city, postcode and area code.
    const uint32_t shaoxing = file.AddRecord("浙江|绍兴|312000|0575");
    const uint32_t beijing = file.AddRecord("北京|北京|100000|010");
    const uint32_t shenzhen = file.AddRecord("广东|深圳|518000|755");
    // As kSmallLines shows, card type 1 gives 中国移动, 2 中国联通, 3 中国电信 and 7 中国广电, while 4, 5, 6 and 8
    // give the virtual-operator forms and 0 and 9 give no carrier.
    std::vector<Entry> entries = {
        {1300001, beijing, 2},  {1340000, shenzhen, 1}, {1700000, shenzhen, 4},
        {1700500, shaoxing, 6}, {1709000, beijing, 5},  {1895750, shaoxing, 3},
        {1895751, shaoxing, 3}, {1920000, beijing, 7},  {1922000, shaoxing, 8},
        {1990000, shenzhen, 0}, {1990001, shenzhen, 9},
    };
    // Reversed, the index runs in decreasing segment order, and the reader must still produce the
    // same lines.
    if (reversedIndex)
        std::reverse(entries.begin(), entries.end());
    for (const Entry& entry : entries)
        file.AddEntry(entry.segment, entry.record, entry.cardType);
    return file;
}

// A municipality shows its name once ("北京", not "北京北京"), province and city join without a space,
// and one space separates the carrier.
const std::vector<std::string> kSmallLines = {
    "1300001,北京 中国联通",
    "1340000,广东深圳 中国移动",
    "1700000,广东深圳 中国电信虚拟运营商",
    "1700500,浙江绍兴 中国移动虚拟运营商",
    "1709000,北京 中国联通虚拟运营商",
    "1895750,浙江绍兴 中国电信",
    "1895751,浙江绍兴 中国电信",
    "1920000,北京 中国广电",
    "1922000,浙江绍兴 中国广电虚拟运营商",
    "1990000,广东深圳",
    "1990001,广东深圳",
};

class PhoneDatFileTest : public ::testing::Test {
protected:
    // Each test gets a folder of its own, removed with everything in it afterwards.
    void SetUp() override { directory_ = testing::NewTempDirectory("kelvarin-phonedat-"); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string Write(const std::string& bytes)
    {
        const auto path = directory_ / "phone.dat";
        // Binary mode writes the bytes exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // What reading `bytes` as a table file is refused with, or "accepted".
    std::string RefusalOf(const std::string& bytes)
    {
        try {
            // Only TableFileError is caught, so any other exception fails the test.
            ReadLocationTableFile(Write(bytes));
            return "accepted";
        } catch (const TableFileError& error) {
            return error.what();
        }
    }

    std::filesystem::path directory_;
};

TEST_F(PhoneDatFileTest, EachEntryBecomesALineInListOrderWhateverTheIndexOrder)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "index reversed" : "index in order");
        // The file is read through the general table reader, which has to recognise the phone.dat
        // layout by its bytes.
        const LocationTable table = ReadLocationTableFile(Write(SmallPhoneDat(reversed).Bytes()));
        EXPECT_EQ(testing::Utf8Entries(table), kSmallLines);
    }
}

// Each entry's fields as "kind|province|city|carrier|area code|postcode".
std::vector<std::string> FieldsOfEntries(const LocationTable& table)
{
    std::vector<std::string> all;
    for (int32_t entry = 0; entry < table.EntryCount(); ++entry) {
        // Views of one entry's kind, province, city, carrier, area code and postcode.
        const EntryFields fields = table.Fields(entry);
        std::string joined(fields.kind);
        for (const std::string_view text :
             {fields.province, fields.city, fields.carrier, fields.areaCode, fields.postcode})
            joined.append("|").append(text);
        all.push_back(joined);
    }
    return all;
}

TEST_F(PhoneDatFileTest, EntriesHaveTheirRecordsFieldsAndTheirCardTypesCarrier)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "index reversed" : "index in order");
        const LocationTable table = ReadLocationTableFile(Write(SmallPhoneDat(reversed).Bytes()));
        // A table read from phone.dat carries fields for each entry.
        ASSERT_TRUE(table.HasFields());
        // An area code without its leading 0 gains one ("755" becomes "0755"), and card types 0
        // and 9 leave the carrier empty while the kind stays mobile.
        EXPECT_EQ(FieldsOfEntries(table), (std::vector<std::string>{
                                              "mobile|北京|北京|中国联通|010|100000",
                                              "mobile|广东|深圳|中国移动|0755|518000",
                                              "mobile|广东|深圳|中国电信虚拟运营商|0755|518000",
                                              "mobile|浙江|绍兴|中国移动虚拟运营商|0575|312000",
                                              "mobile|北京|北京|中国联通虚拟运营商|010|100000",
                                              "mobile|浙江|绍兴|中国电信|0575|312000",
                                              "mobile|浙江|绍兴|中国电信|0575|312000",
                                              "mobile|北京|北京|中国广电|010|100000",
                                              "mobile|浙江|绍兴|中国广电虚拟运营商|0575|312000",
                                              "mobile|广东|深圳||0755|518000",
                                              "mobile|广东|深圳||0755|518000",
                                          }));
    }
}

// Places that sort against their segments: the reader keeps the index order
// only because 7-digit keys in increasing order are in list order, which the
// collator must agree with.
TEST_F(PhoneDatFileTest, IncreasingSegmentsGiveTheTableTheSortWouldGive)
{
    PhoneDatFile file;
    const uint32_t chongqing = file.AddRecord("重庆|重庆|400000|023");
    const uint32_t anhui = file.AddRecord("安徽|合肥|230000|0551");
    const uint32_t beijing = file.AddRecord("北京|北京|100000|010");
    file.AddEntry(1300000, chongqing, 1);
    file.AddEntry(1300001, anhui, 1);
    file.AddEntry(1300002, beijing, 9);
    file.AddEntry(1300003, chongqing, 1);
    // inListOrder reports that the index's segments already increase, so the lines can be taken as
    // they stand through FromOrderedLines.
    const PhoneDatLines read = ReadPhoneDat(file.Bytes(), "t.dat");
    ASSERT_TRUE(read.inListOrder);
    const LocationTable sorted = testing::TableInListOrder(read.lines);
    const LocationTable kept = LocationTable::FromOrderedLines(read.lines);
    // The kept order must equal the sorted one even though the places 重庆, 安徽 and 北京 differ; the
    // increasing segment keys decide.
    EXPECT_EQ(testing::Utf8Entries(kept), testing::Utf8Entries(sorted));
    // Card type 9 gives 1300002 no carrier, so its line is the place alone.
    EXPECT_EQ(testing::Utf8Entries(kept),
              (std::vector<std::string>{"1300000,重庆 中国移动", "1300001,安徽合肥 中国移动",
                                        "1300002,北京", "1300003,重庆 中国移动"}));
}

// A file that begins like phone.dat and breaks the layout is refused, naming
// the file, where it breaks and how; nothing of it is read as text.
TEST_F(PhoneDatFileTest, RefusesEachWayOfBreakingTheLayout)
{
    const PhoneDatFile good = SmallPhoneDat();
    const std::string bytes = good.Bytes();
    // The good file's length, which the messages quote for offsets past the end.
    const auto size = static_cast<uint32_t>(bytes.size());
    // The index starts right after the 8-byte header and the records, so its offset is 8 plus the
    // records' length.
    const uint32_t indexStart = static_cast<uint32_t>(8 + good.records.size());
    // The file with one more record and an entry pointing at it.
    const auto withRecord = [&](const std::string& fields) {
        PhoneDatFile file = good;
        // The new record is the fourth and starts where the good file's index did, which is why
        // the messages give record 4 at byte indexStart.
        file.AddEntry(1999999, file.AddRecord(fields), 1);
        return file.Bytes();
    };
    PhoneDatFile withoutNul = good;
    // Dropping the last byte of the records removes the final NUL, so record 3 runs into the
    // index. Record 3 starts at byte 59, after 26 and 25 bytes of records beginning at byte 8.
    withoutNul.records.pop_back();
    const auto withEntry = [&](uint32_t segment, uint32_t recordOffset) {
        PhoneDatFile file = good;
        file.AddEntry(segment, recordOffset, 1);
        return file.Bytes();
    };
    // The good file has 11 entries, so an added one is entry 12, and at 9 bytes each it starts at
    // indexStart + 99. An index cut by one byte is 98 bytes.
    const std::string at12 = "entry 12 (byte " + std::to_string(indexStart + 99) + "): ";
    const struct {
        const char* name;
        std::string bytes;
        std::string message;  // after "cannot read table PATH: phone.dat "
    } cases[] = {
        {"short header", std::string("2302\0\0\0", 7),
         "header: the file is 7 bytes, shorter than its 8-byte header"},
        {"index offset before byte 8", good.Bytes(4), "header: index offset 4 lies before byte 8"},
        {"index offset past the end", good.Bytes(size + 1),
         "header: index offset " + std::to_string(size + 1) + " lies past the end of the file (" +
             std::to_string(size) + " bytes)"},
        {"huge index offset", good.Bytes(0xFFFFFFFF),
         "header: index offset 4294967295 lies past the end of the file (" + std::to_string(size) +
             " bytes)"},
        {"index cut short", bytes.substr(0, bytes.size() - 1),
         "index (byte " + std::to_string(indexStart) +
             "): its 98 bytes are not a whole number "
             "of 9-byte entries"},
        {"no entries", good.version + testing::LittleEndian32(indexStart) + good.records,
         "index (byte " + std::to_string(indexStart) + "): holds no entries"},
        {"record without its NUL", withoutNul.Bytes(),
         "record 3 (byte 59): has no NUL before the index at byte " +
             std::to_string(indexStart - 1)},
        {"three fields", withRecord("江苏|南京|210000"),
         "record 4 (byte " + std::to_string(indexStart) + "): has 3 fields, not 4"},
        {"five fields", withRecord("江苏|南京|210000|025|x"),
         "record 4 (byte " + std::to_string(indexStart) + "): has 5 fields, not 4"},
        {"not UTF-8", withRecord("江苏|南\xFF|210000|025"),
         "record 4 (byte " + std::to_string(indexStart) + "): not valid UTF-8 at byte " +
             std::to_string(indexStart + 10)},
        {"no code page 936 code", withRecord("江苏|\xF0\x9F\x93\x9E|210000|025"),
         "record 4 (byte " + std::to_string(indexStart) +
             "): holds a character that code page 936 cannot encode at byte " +
             std::to_string(indexStart + 7)},
        {"control character", withRecord("江苏|南京\n|210000|025"),
         "record 4 (byte " + std::to_string(indexStart) + "): holds a control character at byte " +
             std::to_string(indexStart + 13)},
        // Every entry would repeat it, so a small file could ask for gigabytes.
        {"record longer than a place needs",
         withRecord("江苏|南京|210000|" + std::string(236, '5')),
         "record 4 (byte " + std::to_string(indexStart) +
             "): is longer than 256 bytes, more than a place needs"},
        {"6-digit segment", withEntry(999999, 8), at12 + "segment 999999 is not 7 digits"},
        {"8-digit segment", withEntry(10000000, 8), at12 + "segment 10000000 is not 7 digits"},
        {"record offset in the header", withEntry(1999999, 0),
         at12 + "record offset 0 lies outside the records (bytes 8 to " +
             std::to_string(indexStart - 1) + ")"},
        {"record offset in the index", withEntry(1999999, indexStart),
         at12 + "record offset " + std::to_string(indexStart) +
             " lies outside the records (bytes 8 to " + std::to_string(indexStart - 1) + ")"},
        {"record offset inside a record", withEntry(1999999, 8 + 3),
         at12 + "record offset 11 is not where a record begins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each broken file must still pass the phone.dat header check, so its refusal comes from
        // the phone.dat reader and not from the text reader.
        ASSERT_TRUE(BeginsLikePhoneDat(c.bytes.substr(0, kPhoneDatHeaderBytes)));
        const std::string path = (directory_ / "phone.dat").string();
        // In the byte offsets of these messages, "江苏|" is 7 bytes, "江苏|南" is 10, "江苏|南京" is 13,
        // and "江苏|南京|210000|" plus 236 digits makes 257, one past the longest record accepted.
        EXPECT_EQ(RefusalOf(c.bytes), "cannot read table " + path + ": phone.dat " + c.message);
    }
}

// The space goes between a place and a carrier only: a record without a
// place gives the carrier alone, or, for a card type without a name, nothing.
TEST_F(PhoneDatFileTest, AnEntryWithoutAPlaceIsItsCarrierAlone)
{
    PhoneDatFile file;
    // A record whose province and city are both empty.
    const uint32_t nowhere = file.AddRecord("||100000|010");
    const uint32_t cityOnly = file.AddRecord("|北京|100000|010");
    file.AddEntry(1300000, nowhere, 3);
    file.AddEntry(1300001, nowhere, 0);
    file.AddEntry(1300002, cityOnly, 1);
    const LocationTable table = ReadLocationTableFile(Write(file.Bytes()));
    // Without a place there is no leading space: card type 3 leaves only 中国电信, and card type 0
    // leaves nothing after the comma.
    EXPECT_EQ(testing::Utf8Entries(table),
              (std::vector<std::string>{"1300000,中国电信", "1300001,", "1300002,北京 中国移动"}));
    // The kind is "carrier" when only a carrier is known and empty when there is neither place nor
    // carrier; a city alone with a carrier stays mobile.
    EXPECT_EQ(FieldsOfEntries(table),
              (std::vector<std::string>{"carrier|||中国电信|010|100000", "||||010|100000",
                                        "mobile||北京|中国移动|010|100000"}));
}

// Entries repeat their record's place: a file of a few hundred kilobytes
// whose entries share one long record took gigabytes and many seconds.
TEST_F(PhoneDatFileTest, ASmallFileCannotAskForGigabytes)
{
    // 256 bytes, the longest record taken, nearly all of it place.
    const std::string longest = std::string(247, 'x') + "|南京||";
    // In the refused case each line is 269 bytes: "1300000," is 8, the place is 247 x plus 南京 in
    // GBK at 4, then " 中国电信" at 9, and the newline 1. That is 100000 × 269 = 26900000 bytes, more
    // than 16 × 900265.
    const struct {
        const char* name;
        std::string record;
        uint32_t entries;
        std::string message;  // after "cannot read table PATH: phone.dat "; "" when read
    } cases[] = {
        {"one entry, the longest record", longest, 1, ""},
        // 100,000 entries of a real place: about 5 times the file.
        {"a real place", "新疆|克孜勒苏柯尔克孜自治州|845350|0908", 100000, ""},
        {"the longest record shared", longest, 100000,
         "index (byte 265): its 100000 entries make 26900000 bytes of table text, more than 16 "
         "times the file's 900265 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneDatFile file;
        // All c.entries entries, from segment 1300000, point at the one record and use card type
        // 3; the index begins at 8 + 256 + 1 = 265 for the longest record.
        file.AddEntries(1300000, c.entries, file.AddRecord(c.record), 3);
        const std::string path = (directory_ / "phone.dat").string();
        const std::string refusal = RefusalOf(file.Bytes());
        // The file is 265 + 100000 × 9 = 900265 bytes, the figure the refusal quotes.
        EXPECT_EQ(refusal, c.message.empty()
                               ? "accepted"
                               : "cannot read table " + path + ": phone.dat " + c.message);
    }
}

// Text tables begin with digits too. None that the text reader accepts may
// be taken for phone.dat, whatever follows its first four digits.
TEST(PhoneDatLayout, NoTextTableIsTakenForPhoneDat)
{
    // A plain line, "2302" then CRLF, "2302" then blank lines, a bare "2302", and a short key
    // before a 3-byte UTF-8 character: each is accepted as text and none looks like phone.dat.
    for (const std::string& text :
         {std::string("1300001,北京\n"), std::string("2302\r\n1300001,北京\n"),
          std::string("2302\n\n\n\n1300001,北京\n"), std::string("2302"),
          std::string("1234,\xE5\x8C\x97")}) {
        EXPECT_NO_THROW(ParseTableText(text, "t.txt")) << text;
        EXPECT_FALSE(BeginsLikePhoneDat(text)) << text;
    }
    // Tries every byte value at each header position from 4 up to the header's end. Whenever the
    // result passes BeginsLikePhoneDat, the text reader must refuse it, so no file can be read
    // both ways.
    for (int byte = 0; byte < 256; ++byte) {
        for (std::size_t position = 4; position < kPhoneDatHeaderBytes; ++position) {
            // After "2302", bytes 4 to 6 are 北 in UTF-8 and byte 7 begins 京.
            std::string text = "2302\xE5\x8C\x97\xE4\xBA\xAC,x";
            text[position] = static_cast<char>(byte);
            if (!BeginsLikePhoneDat(text))
                continue;
            EXPECT_THROW(ParseTableText(text, "t.txt"), TableFileError)
                << "byte " << byte << " at " << position;
        }
    }
}

TEST_F(PhoneDatFileTest, ATabSeparatedTableHearsTheTextReadersComplaint)
{
    const std::string refusal = RefusalOf("1300001\t\xE5\x8C\x97\xE4\xBA\xAC\n");
    EXPECT_NE(refusal.find(":1:8: holds a control character"), std::string::npos) << refusal;
}

TEST_F(PhoneDatFileTest, AnOffsetOfTextBytesIsReadAsText)
{
    // "AAAA" would put the index at byte 0x41414141: a text line, as written.
    const LocationTable table = ReadLocationTableFile(Write("2302AAAA,x\n"));
    EXPECT_EQ(testing::Utf8Entries(table), std::vector<std::string>{"2302AAAA,x"});
}

}  // namespace
}  // namespace kelvarin
