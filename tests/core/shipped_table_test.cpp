/*
 * Checks the shipped table against its source text and against known answers. The source lines
 * must be in list order and each must hold a comma, and the compiled-in entries must equal the
 * parsed source lines byte for byte. Known numbers must resolve through SearchLocations and
 * FindBestMatch to the expected level, locations and fields. Every entry must carry a kind, with
 * area codes where its kind calls for one. No source line may name a renamed place, and the lookup
 * program must print the expected answer and caption for two numbers.
 */
#include "shipped_table.h"
#include "gbk_text.h"
#include "list_collation.h"
#include "lookup_program_fixture.h"
#include "number_search.h"
#include "table_file.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kelvarin {
namespace {

// Reads the table source as raw bytes and splits it with ParseTableText. The lines it gives are in
// code page 936, as the Utf8FromGbk calls on them show.
std::vector<std::string> SourceLines()
{
    std::ifstream file(KELVARIN_TABLE_SOURCE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    return ParseTableText(text, KELVARIN_TABLE_SOURCE);
}

TEST(ShippedTable, SourceIsInListOrderAndEveryLineHasAKey)
{
    const std::vector<std::string> lines = SourceLines();
    ASSERT_FALSE(lines.empty());
    // Each line's list-collation sort key must not be below the previous one; equal keys are
    // allowed.
    const ListCollation collation;
    std::string previousKey;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Every line must hold a comma, so every entry has a key part.
        EXPECT_NE(lines[i].find(','), std::string::npos) << Utf8FromGbk(lines[i]);
        std::string key = collation.SortKey(lines[i]);
        if (i > 0) {
            EXPECT_LE(previousKey, key)
                << Utf8FromGbk(lines[i - 1]) << " / " << Utf8FromGbk(lines[i]);
        }
        previousKey = std::move(key);
    }
}

TEST(ShippedTable, CompiledInLinesAreTheSourceInCodePage936)
{
    const std::vector<std::string> lines = SourceLines();
    const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    // Requires the same number of entries, then byte-for-byte equality in the same order; ASSERT
    // stops at the first entry that differs.
    ASSERT_EQ(static_cast<std::size_t>(table.EntryCount()), lines.size());
    for (int32_t i = 0; i < table.EntryCount(); ++i)
        ASSERT_EQ(table.EntryText(i), lines[static_cast<std::size_t>(i)]) << i;
}

struct KnownNumber {
    const char* number;
    int level;
    std::vector<std::string> locations;
};

// Each case gives the final level reached and the locations shown. No locations means the search
// must report not found, as for "16212345678", which still reports level 6.
TEST(ShippedTable, KnownNumbersResolve)
{
    const std::vector<KnownNumber> cases = {
        {"01058800001", 10, {"北京师范大学", "北京师范大学"}},
        // A carrier's block without segments: its carrier alone, at 6 digits.
        {"19912345678", 6, {"中国电信"}},
        {"19212345678", 6, {"中国广电"}},
        // A 6-digit prefix with segment lines keeps answering with those,
        // even for a segment of its own that has no place.
        {"13800138000", 7, {"北京市 中国移动"}},
        {"13010251234",
         6,
         {"广东省广州市 中国联通", "辽宁省沈阳市 中国联通", "山东省济南市 中国联通"}},
        {"17695361234", 7, {"宁夏银川市 中国联通"}},
        {"07101234567", 6, {"湖北省襄阳市"}},
        {"16212345678", 6, {}},
    };
    const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    for (const KnownNumber& known : cases) {
        std::vector<std::string> lines;
        const LookupOutput output{
            [&](std::string_view line) { lines.push_back(Utf8FromGbk(line)); },
            [](std::string_view) {}};
        const LookupResult result = SearchLocations(table, known.number, true, output);
        EXPECT_EQ(result.found, !known.locations.empty()) << known.number;
        EXPECT_EQ(result.finalLevel, known.level) << known.number;
        if (result.found) {
            // The first three lines handed over come before the locations and are skipped.
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), known.locations)
                << known.number;
        }
    }
}

// The fields of the first entry each number finds, as "kind|province|city|carrier|area code".
TEST(ShippedTable, KnownNumbersHaveTheirFields)
{
    const struct {
        const char* number;
        const char* fields;
    } cases[] = {
        {"13800138000", "mobile|北京市|北京市|中国移动|010"},
        {"075512345678", "fixed|广东省|深圳市||0755"},
        {"15912345678", "mobile|云南省|文山壮族苗族自治州|中国移动|0876"},
        {"17695361234", "mobile|宁夏|银川市|中国联通|0951"},
        {"19912345678", "carrier|||中国电信|"},
        {"01058800001", "fixed|北京市|北京市||010"},
        // A city without fixed-line entries of its own: 嘉峪关 dials 0937.
        {"13014101234", "mobile|甘肃省|嘉峪关市|中国联通|0937"},
    };
    const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    ASSERT_TRUE(table.HasFields());
    std::vector<uint32_t> scratch;
    for (const auto& c : cases) {
        // Takes the first entry of the best match with autoAdjust on, and joins kind, province,
        // city, carrier and area code with '|'. For the carrier block "19912345678" the place
        // fields and area code are all empty.
        const BestMatch match = FindBestMatch(table, c.number, true, scratch);
        ASSERT_TRUE(match.Found()) << c.number;
        const EntryFields fields = table.Fields(static_cast<int32_t>(match.entries.front()));
        std::string joined(fields.kind);
        for (const std::string_view text :
             {fields.province, fields.city, fields.carrier, fields.areaCode})
            joined.append("|").append(text);
        EXPECT_EQ(joined, c.fields) << c.number;
        // No entry checked here has a postcode.
        EXPECT_EQ(fields.postcode, "") << c.number;
    }
}

// The build carried a field set for every entry: a kind for each, an area
// code for every fixed line (the one its key begins with) and for every
// mobile segment that names a city.
TEST(ShippedTable, EveryEntryHasItsKindAndEveryPlaceItsAreaCode)
{
    const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    int64_t mobileWithCity = 0;
    for (int32_t entry = 0; entry < table.EntryCount(); ++entry) {
        const EntryFields fields = table.Fields(entry);
        const std::string text = Utf8FromGbk(table.EntryText(entry));
        ASSERT_FALSE(fields.kind.empty()) << text;
        const std::string_view key = std::string_view(text).substr(0, text.find(','));
        // A fixed-line entry with a 6-digit key must begin with its area code, and that code must
        // be at least 3 characters long.
        if (fields.kind == "fixed" && key.size() == 6) {
            EXPECT_TRUE(key.starts_with(fields.areaCode) && fields.areaCode.size() >= 3) << text;
        }
        if (fields.kind == "mobile" && !fields.city.empty()) {
            ++mobileWithCity;
            // A mobile segment that names a city needs an area code that starts with 0 and has at
            // least 3 characters, as "0937" does for 嘉峪关.
            EXPECT_TRUE(fields.areaCode.starts_with("0") && fields.areaCode.size() >= 3) << text;
        }
        if (fields.kind == "carrier") {
            EXPECT_TRUE(fields.city.empty() && !fields.carrier.empty()) << text;
        }
    }
    // More than 300000 mobile entries name a city, so the area code check above is not vacuous.
    EXPECT_GT(mobileWithCity, 300000);
}

// Reads place_renames.tsv beside the table source, skipping blank lines and lines starting with
// '#'. The second tab-separated field of each line is the old name.
std::vector<std::string> RenamedNames()
{
    std::ifstream file(std::filesystem::path(KELVARIN_TABLE_SOURCE).parent_path() /
                       "place_renames.tsv");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string province;
        std::string old;
        std::getline(fields, province, '\t');
        std::getline(fields, old, '\t');
        names.push_back(old);
    }
    return names;
}

TEST(ShippedTable, SaysNoPlaceNameSinceRenamed)
{
    std::vector<std::string> names = RenamedNames();
    // The file must list at least 13 renames, and "襄樊" is checked as well. The loop below then
    // fails on any source line that contains an old name.
    ASSERT_GE(names.size(), 13u);
    names.push_back("襄樊");
    for (const std::string& line : SourceLines()) {
        const std::string text = Utf8FromGbk(line);
        for (const std::string& name : names)
            ASSERT_EQ(text.find(name), std::string::npos) << text;
    }
}

struct CommandAnswer {
    const char* number;
    const char* location;
    const char* caption;
};

// Runs the lookup program with --caption and expects exit status 0, then the echoed number, the
// location, and a caption that differs between the 6-digit carrier block and the 7-digit segment.
TEST_F(LookupProgram, BuiltInTableAnswersCarrierBlocksAndNewSegments)
{
    const CommandAnswer cases[] = {
        {"19912345678", "中国电信", "当前搜索精度：低"},
        {"17695361234", "宁夏银川市 中国联通", "当前搜索精度：中低"},
    };
    for (const CommandAnswer& answer : cases) {
        const kelvarin::testing::CommandResult result =
            Run(std::string("--caption ") + answer.number);
        EXPECT_EQ(result.status, 0) << answer.number;
        EXPECT_EQ(result.out, std::string("\n您所查的号码是：") + answer.number + "\n\n" +
                                  answer.location + "\n" + answer.caption + "\n");
    }
}

}  // namespace
}  // namespace kelvarin
