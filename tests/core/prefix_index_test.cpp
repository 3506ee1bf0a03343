/*
 * Tests the prefix index that a LocationTable carries. It checks which entries begin with a given
 * digit string, the longest prefix of a number that any entry begins with, and the order in which
 * matches come back. Find wraps FindLongestPrefix and treats a partial match as no match. Matches
 * turns the resulting range into UTF-8 entry texts through EntriesInTableOrder, which may fill a
 * scratch vector owned by the caller. Further tests check that FromImage reuses an index given
 * with the image, builds one otherwise, still works without a directory, and that the shipped
 * index equals the one a fresh build produces.
 */
#include "prefix_index.h"
#include "gbk_text.h"
#include "shipped_table.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvarin {
namespace {

using testing::GbkLines;

// The positions of the entries that begin with all of `digits`.
IndexRange Find(const PrefixIndex& index, const std::string& digits)
{
    // FindLongestPrefix reports how many leading digits matched and fills the range for that many.
    // Anything short of the whole string counts here as no match. With the padding table,
    // "010500000000" matches only 8 digits, so an empty range comes back rather than the range for
    // "01050000".
    IndexRange range;
    const int length = index.FindLongestPrefix(digits, range);
    return length == static_cast<int>(digits.size()) ? range : IndexRange{};
}

// The entry texts (UTF-8) that the index hands over for `digits`, in its order.
std::vector<std::string> Matches(const LocationTable& table, const std::string& digits)
{
    // EntriesInTableOrder may hand back a span that lives in this buffer, so the buffer has to
    // outlive the loop that reads the span.
    std::vector<uint32_t> scratch;
    const PrefixIndex& index = table.Index();
    std::vector<std::string> texts;
    for (const uint32_t entry : index.EntriesInTableOrder(Find(index, digits), scratch))
        texts.push_back(Utf8FromGbk(table.EntryText(static_cast<int32_t>(entry))));
    return texts;
}

// Kept in this order: "010500" pads to the same twelve digits as the longer
// keys, and only the digit count tells them apart.
LocationTable PaddingTable()
{
    // Entries take indices 0 to 8 in this list order, and the expected entry numbers below rely on
    // it. The last four keys have fewer than six digits before their first non-digit character,
    // and no case finds them.
    return LocationTable::FromOrderedLines(
        GbkLines({"010500,甲", "0105000,乙", "01050000,丙", "0105001,丁", "999999999999,末",
                  "0105-001234,连字符", "01050*,星号", "0105 00,空格", "中0105000,前置汉字"}));
}

// Matching is by the digits given, not by a padded key. "010500" finds the 7- and 8-digit keys
// that extend it, while "010500000000" finds nothing, even though "010500" padded with zeros would
// spell it.
TEST(PrefixIndex, FindsExactlyTheEntriesBeginningWithTheDigits)
{
    const LocationTable table = PaddingTable();
    const struct {
        std::string digits;
        std::vector<std::string> matches;
    } cases[] = {
        {"010500", {"010500,甲", "0105000,乙", "01050000,丙", "0105001,丁"}},
        {"0105000", {"0105000,乙", "01050000,丙"}},
        {"01050000", {"01050000,丙"}},
        {"010500000000", {}},
        {"0105001", {"0105001,丁"}},
        {"999999", {"999999999999,末"}},
        {"999999999999", {"999999999999,末"}},
        {"010501", {}},
        {"000000", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matches(table, c.digits), c.matches) << c.digits;
}

// The range belongs to the longest prefix found, so it holds every key that starts with that
// prefix, not only keys the number extends. For "010500012345" the prefix is "0105000" (7 digits),
// which takes in "01050000" at index 2 even though its eighth digit differs. A length of 0 comes
// with an empty range.
TEST(PrefixIndex, FindsTheLongestPrefixThatEntriesBeginWith)
{
    const LocationTable table = PaddingTable();
    const struct {
        std::string digits;
        int length;
        std::vector<uint32_t> entries;
    } cases[] = {
        {"010500012345", 7, {1, 2}}, {"010500000000", 8, {2}},  {"010500999999", 6, {0, 1, 2, 3}},
        {"0105001", 7, {3}},         {"999999999999", 12, {4}}, {"010501000000", 0, {}},
        {"000000000000", 0, {}},
    };
    const PrefixIndex& index = table.Index();
    for (const auto& c : cases) {
        std::vector<uint32_t> scratch;
        IndexRange range;
        const int length = index.FindLongestPrefix(c.digits, range);
        const std::span<const uint32_t> entries = index.EntriesInTableOrder(range, scratch);
        EXPECT_EQ(length, c.length) << c.digits;
        EXPECT_EQ(std::vector<uint32_t>(entries.begin(), entries.end()), c.entries) << c.digits;
    }
    IndexRange range;
    // Five digits are below the accepted minimum of six, so the call throws instead of returning
    // 0.
    EXPECT_THROW(index.FindLongestPrefix("01050", range), std::invalid_argument);
}

// Table order here comes from the list collation, not from the lines as given, so entry indices 0
// to 3 follow the order asserted below.
TEST(PrefixIndex, HandsOverMatchesInTableOrderWhenTheKeysSortOtherwise)
{
    // List order puts a digit before a letter, so "0917691" comes first,
    // while its key sorts after the shorter "091769".
    const LocationTable table = testing::TableInListOrder(
        GbkLines({"091769xx,陕西", "0917691,陕西", "091769XX,陕西", "0917690,陕西"}));
    ASSERT_EQ(testing::Utf8Entries(table),
              (std::vector<std::string>{"0917690,陕西", "0917691,陕西", "091769xx,陕西",
                                        "091769XX,陕西"}));
    std::vector<uint32_t> scratch;
    const PrefixIndex& index = table.Index();
    const std::span<const uint32_t> entries =
        index.EntriesInTableOrder(Find(index, "091769"), scratch);
    EXPECT_EQ(std::vector<uint32_t>(entries.begin(), entries.end()),
              (std::vector<uint32_t>{0, 1, 2, 3}));
    // When the index's own order differs from table order, the entries are written into the
    // caller's scratch buffer and the span points there.
    EXPECT_EQ(entries.data(), scratch.data());
}

// A prefix that is too short, too long (13 digits), holds a letter, is empty or holds an embedded
// space all throw.
TEST(PrefixIndex, RefusesAPrefixThatIsNotSixToTwelveDigits)
{
    const PrefixIndex& index = testing::FiveLineTable().Index();
    IndexRange range;
    for (const char* digits : {"01058", "0105880000123", "01058a", "", "0105 8"})
        EXPECT_THROW(index.FindLongestPrefix(digits, range), std::invalid_argument) << digits;
}

TEST(PrefixIndex, TableUsesAnIndexGivenWithItsImageAndBuildsOneOtherwise)
{
    const LocationTable built = testing::FiveLineTable();
    const TableImage& image = built.Image();
    ASSERT_NE(image.index, nullptr);
    const LocationTable withIndex = LocationTable::FromImage(image);
    // Equal key pointers show that the table reads the given index arrays in place.
    EXPECT_EQ(withIndex.Index().Image().keys, image.index->keys);

    TableImage withoutIndex = image;
    withoutIndex.index = nullptr;
    const LocationTable rebuilt = LocationTable::FromImage(withoutIndex);
    // Without an index the table builds its own at a different address, yet it finds the same two
    // entries for "010588".
    EXPECT_NE(rebuilt.Index().Image().keys, image.index->keys);
    EXPECT_EQ(Matches(rebuilt, "010588"), Matches(built, "010588"));
    EXPECT_EQ(Matches(rebuilt, "010588").size(), 2U);

    // An index laid out without its directory searches all the keys instead.
    PrefixIndexImage noDirectory = *image.index;
    // Only the directory pointer is cleared; keys, entries and count stay those of the built
    // index.
    noDirectory.directory = nullptr;
    TableImage withoutDirectory = image;
    withoutDirectory.index = &noDirectory;
    EXPECT_EQ(Matches(LocationTable::FromImage(withoutDirectory), "010588"),
              Matches(built, "010588"));
}

TEST(PrefixIndex, ShippedIndexIsTheOneTheTableWouldBuild)
{
    const TableImage shipped = ShippedTableImage();
    ASSERT_NE(shipped.index, nullptr);
    // Rebuilding from the shipped image with default settings must reproduce every array exactly.
    // That means keys and entries over count items, and the directory over
    // DirectorySize(directoryDigits) items at the same directory width.
    const PrefixIndex built = PrefixIndex::Build(shipped);
    const PrefixIndexImage& expected = built.Image();
    ASSERT_EQ(shipped.index->count, expected.count);
    ASSERT_GT(expected.count, 0);
    const auto count = static_cast<std::size_t>(expected.count);
    EXPECT_TRUE(std::equal(expected.keys, expected.keys + count, shipped.index->keys));
    EXPECT_TRUE(std::equal(expected.entries, expected.entries + count, shipped.index->entries));
    ASSERT_NE(shipped.index->directory, nullptr);
    ASSERT_EQ(shipped.index->directoryDigits, expected.directoryDigits);
    EXPECT_TRUE(std::equal(expected.directory,
                           expected.directory + DirectorySize(expected.directoryDigits),
                           shipped.index->directory));
}

}  // namespace
}  // namespace kelvarin
