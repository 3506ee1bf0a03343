#include "list_order.h"
#include "list_collation.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string_view>

namespace kelvarin {
namespace {

// Random tables of the shapes the sort treats apart: keys of digits alone of
// many lengths (beyond the longest that is packed too), short keys that begin
// longer ones, equal keys with different locations or the same line twice,
// and keys the collator alone can order.
class RandomTable final {
public:
    // `digitShare` of the lines have keys of digits alone, `longShare` of
    // those new keys more than 15 digits.
    RandomTable(unsigned seed, double digitShare, double longShare)
        : random_(seed), digitShare_(digitShare), longShare_(longShare)
    {
    }

    std::vector<std::string> Lines(std::size_t count)
    {
        std::vector<std::string> lines;
        while (lines.size() < count) {
            if (!lines.empty() && Chance(0.05))
                lines.push_back(lines[Pick(lines.size())]);
            else
                lines.push_back((Chance(digitShare_) ? DigitKey() : OtherKey()) + "," + Location());
        }
        return testing::GbkLines(lines);
    }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    std::size_t Pick(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    std::string Digits(std::size_t length)
    {
        // Mostly 0 and 1, so that keys share long beginnings.
        const std::string_view digits = Chance(0.7) ? "01" : "0123456789";
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(digits[Pick(digits.size())]);
        return text;
    }

    std::string DigitKey()
    {
        if (!keys_.empty() && Chance(0.4)) {
            const std::string& earlier = keys_[Pick(keys_.size())];
            // The same key, or one that begins with it.
            const std::string longer = earlier + Digits(1 + Pick(3));
            return Chance(0.5) || !Fits(longer) ? earlier : longer;
        }
        keys_.push_back(Digits(Chance(longShare_) ? 16 + Pick(3) : 1 + Pick(15)));
        return keys_.back();
    }

    bool Fits(const std::string& key) { return key.size() <= 15 || Chance(longShare_); }

    std::string OtherKey()
    {
        static const char* const kKeys[] = {"0830-3152069", "0202220****",   "0101 ",    "",
                                            "abc",          "0755+27710085", "0１01",    "-0101",
                                            "0101-",        "北京",          "0202220x", "0202220X",
                                            "0202220中",    " 0101"};
        if (Chance(0.5))
            return kKeys[Pick(std::size(kKeys))];
        // A digit key with a hyphen or a space somewhere in it.
        std::string key = DigitKey();
        key.insert(Pick(key.size() + 1), Chance(0.5) ? "-" : " ");
        return key;
    }

    std::string Location()
    {
        static const char* const kPlaces[] = {"北京", "北京-海淀", "北-京",    "0１",  "a",
                                              "A",    "",          "x,y",      "地点", "广州 ",
                                              "-",    "阿",        "中国联通", "1"};
        std::string location = kPlaces[Pick(std::size(kPlaces))];
        if (Chance(0.3))
            location += kPlaces[Pick(std::size(kPlaces))];
        return location;
    }

    std::mt19937 random_;
    double digitShare_;
    double longShare_;
    std::vector<std::string> keys_;
};

// The order of sort keys alone, the same line twice kept in line order.
std::vector<uint32_t> OrderBySortKeys(const std::vector<std::string>& lines)
{
    const ListCollation collation;
    std::vector<std::string> keys;
    for (const std::string& line : lines)
        keys.push_back(collation.SortKey(line));
    std::vector<uint32_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

TEST(ListOrder, IsTheOrderOfSortKeysForRandomTables)
{
    const struct {
        const char* name;
        double digitShare;
        double longShare;
        std::size_t lines;
    } cases[] = {
        {"digit keys of up to 15 digits", 1.0, 0.0, 3000},
        {"one other key among digit keys", 0.999, 0.0, 1500},
        {"digit keys, a few of more than 15 digits", 1.0, 0.03, 3000},
        {"a few other keys", 0.97, 0.01, 3000},
        {"half other keys", 0.5, 0.1, 2000},
        {"no digit keys", 0.0, 0.0, 1000},
        {"two lines", 0.5, 0.1, 2},
        {"one line", 0.5, 0.1, 1},
        {"no lines", 0.5, 0.1, 0},
    };
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            const std::vector<std::string> lines =
                RandomTable(seed, c.digitShare, c.longShare).Lines(c.lines);
            const std::vector<uint32_t> expected = OrderBySortKeys(lines);
            ASSERT_EQ(ListOrder(TableLines(lines)), expected);
            // Sorted already, the lines keep their places.
            std::vector<std::string> sorted;
            for (const uint32_t line : expected)
                sorted.push_back(lines[line]);
            std::vector<uint32_t> identity(lines.size());
            std::iota(identity.begin(), identity.end(), 0);
            EXPECT_EQ(ListOrder(TableLines(sorted)), identity);
        }
    }
}

}  // namespace
}  // namespace kelvarin
