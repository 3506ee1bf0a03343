// The shipped table against libphonenumber's own descriptions, recorded
// when the table was generated.
#include "gbk_text.h"
#include "number_search.h"
#include "shipped_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace kelvarin {
namespace {

// One fixture row: the number to search, and the description expected for it, split at the line's
// first tab.
struct FixtureRow {
    std::string number;
    std::string description;
};

// Reads the path compiled in as KELVARIN_GEOCODING_FIXTURE; if the file cannot be opened, getline
// fails at once and the result is empty, which the row-count assertion in the test then reports.
std::vector<FixtureRow> ReadFixture()
{
    std::ifstream file(KELVARIN_GEOCODING_FIXTURE);
    std::vector<FixtureRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t tab = line.find('\t');
        // Blank lines, lines beginning with '#', and lines without a tab are skipped; the
        // description is everything after the first tab, so it may itself hold tabs.
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return rows;
}

std::string FirstLocation(const LocationTable& table, const std::string& number)
{
    std::vector<std::string> lines;
    // Each line SearchLocations writes is decoded from GBK to UTF-8 and kept; captions are
    // ignored.
    const LookupOutput output{[&](std::string_view line) { lines.push_back(Utf8FromGbk(line)); },
                              [](std::string_view) {}};
    if (!SearchLocations(table, number, true, output).found)
        return "(nothing found)";
    // Index 3 is the first location, after the heading's three lines (blank, the number, blank);
    // at() throws rather than reading past the end if fewer lines came.
    return lines.at(3);
}

TEST(GeocodingFixture, FirstMatchCarriesLibphonenumbersDescription)
{
    const std::vector<FixtureRow> rows = ReadFixture();
    // More than 100 rows, so that a missing or truncated fixture cannot pass with nothing checked.
    ASSERT_GT(rows.size(), 100u);
    const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    for (const FixtureRow& row : rows)
        EXPECT_EQ(FirstLocation(table, row.number), row.description) << row.number;
}

bool IsDigits(std::string_view text)
{
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Fixed keys are 6 characters; mobile keys are 7-digit segments or 6-digit
// carrier prefixes, and a carrier prefix has no segment under it, so a
// number meets at most one flattened line and no key extends another.
TEST(GeocodingFixture, FlattenedKeysAreUniqueAndCarrierPrefixesHoldNoSegment)
{
    const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    std::set<std::string> fixedKeys;
    std::set<std::string> segmentKeys;
    std::set<std::string> carrierKeys;
    for (int32_t i = 0; i < table.EntryCount(); ++i) {
        const std::string_view text = table.EntryText(i);
        const std::string key(text.substr(0, text.find(',')));
        // Only keys of 6 or 7 digits are checked; masked, hyphenated or longer fixed keys are
        // skipped.
        if (!IsDigits(key) || key.size() < 6 || key.size() > 7)
            continue;
        // A leading 0 marks a fixed key; otherwise 7 digits make a segment and 6 a carrier prefix.
        // For example, "0755123" starts with 0 but has 7 digits, so it is dropped at the next
        // check.
        std::set<std::string>& keys = key[0] == '0'     ? fixedKeys
                                      : key.size() == 7 ? segmentKeys
                                                        : carrierKeys;
        if (key[0] == '0' && key.size() != 6)
            continue;
        // insert returns false for a key already present, so a duplicate flattened key fails here.
        EXPECT_TRUE(keys.insert(key).second) << key;
    }
    for (const std::string& segment : segmentKeys)
        EXPECT_EQ(carrierKeys.count(segment.substr(0, 6)), 0u) << segment;
    EXPECT_GT(fixedKeys.size(), 30000u);
    EXPECT_GT(segmentKeys.size(), 300000u);
    EXPECT_GT(carrierKeys.size(), 10000u);
}

}  // namespace
}  // namespace kelvarin
