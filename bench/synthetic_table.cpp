/*
 * Generates the seeded lines of a synthetic location table in GBK, shaped after a profile of
 * kProfileLines lines. The share of key lengths, the odd keys, the duplicates and the spread of
 * location lengths are all scaled from that profile to the requested count. Generator draws
 * everything from one mt19937_64, so the same seed and count give the same lines. Lines builds
 * plain keys, drops room for the duplicates, rewrites a few keys into odd forms, appends
 * ",location" to each, refills with copies and shuffles.
 */
#include "synthetic_table.h"

#include "gbk_text.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string_view>

namespace kelvarin::bench {
namespace {

struct KeyLengthShare {
    int length;
    int lines;  // of kProfileLines
};

// Profile lines per key length; keys of 11 and 12 digits make up most of them.
constexpr KeyLengthShare kKeyLengths[] = {{7, 8},     {8, 26},  {9, 110}, {10, 677}, {11, 35703},
                                          {12, 7196}, {13, 10}, {14, 2},  {15, 1}};

// Odd keys per kProfileLines lines.
constexpr int kStarMasks = 47;
constexpr int kLowerXMasks = 12;
constexpr int kUpperXMasks = 2;
constexpr int kHyphens = 11;
constexpr int kPlusSigns = 2;
constexpr int kClosingSpaces = 6;
constexpr int kDuplicates = 1886;

// Location lengths in bytes of GBK text, where each Chinese character takes two bytes.
constexpr int kShortestLocation = 4;
constexpr int kLongestLocation = 145;

constexpr std::string_view kPlaces[] = {
    "北京市",       "上海市",       "天津市",       "重庆市",       "广东省深圳市", "广东省广州市",
    "浙江省宁波市", "浙江省杭州市", "江苏省南京市", "江苏省苏州市", "四川省成都市", "四川省泸州市",
    "河南省郑州市", "河南省汝州市", "陕西省西安市", "陕西岐山县城", "湖北省武汉市", "湖南省长沙市",
    "山东省济南市", "山东省青岛市", "福建省厦门市", "辽宁省沈阳市", "吉林省长春市", "云南省昆明市",
    "广西柳州市",   "河北省沧州市", "安徽省合肥市", "江西省南昌市", "贵州省贵阳市", "甘肃省兰州市"};

constexpr std::string_view kFiller =
    "中关村大厦路号院工学师范大学开发区经济技术农场总厂部国营友谊食品实业有限公司集团保健品"
    "钢丝绳水产紫云堂吴家塘松岗镇锦江三市话通峡山潮阳蟒川村平顶山海淀西庄朝阳顺义南彩";

class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed)
    {
        for (const std::string_view place : kPlaces)
            places_.push_back(GbkFromUtf8(place));
        const std::string filler = GbkFromUtf8(kFiller);
        // Splits the filler into two-byte pieces, one GBK character each, so filler can only be
        // added a whole character at a time.
        for (std::size_t i = 0; i + 1 < filler.size(); i += 2)
            filler_.push_back(filler.substr(i, 2));
        MakeAreaCodes();
    }

    std::vector<std::string> Lines(int count)
    {
        // Every profile count below is multiplied by this factor and rounded.
        const double scale = static_cast<double>(count) / kProfileLines;
        std::vector<std::string> lines = Keys(count, scale);
        // Dropping a random share for the duplicates keeps the key profile.
        lines.resize(static_cast<std::size_t>(std::max(0, count - Scaled(kDuplicates, scale))));
        AddOddKeys(lines, scale);
        for (std::string& line : lines)
            line.append(",").append(Location());
        // Runs after the locations are appended, so each copy is a whole duplicate line and not
        // just a repeated key.
        AddDuplicates(lines, count);
        std::shuffle(lines.begin(), lines.end(), random_);
        return lines;
    }

private:
    std::vector<std::string> Keys(int count, double scale)
    {
        std::vector<std::string> keys;
        keys.reserve(static_cast<std::size_t>(count));
        for (const KeyLengthShare& share : kKeyLengths)
            for (int i = Scaled(share.lines, scale); i > 0; --i)
                keys.push_back(PlainKey(share.length));
        // Rounding the shares can leave the total short of `count` or over it. A shortfall is
        // filled with 11-digit keys, and any surplus is cut by the resize.
        while (static_cast<int>(keys.size()) < count)
            keys.push_back(PlainKey(11));
        keys.resize(static_cast<std::size_t>(count));
        std::shuffle(keys.begin(), keys.end(), random_);
        return keys;
    }

    static int Scaled(int profileCount, double scale)
    {
        // For example, 26 profile lines at scale 10 give 260; lround rounds halves away from zero.
        return static_cast<int>(std::lround(profileCount * scale));
    }

    // 0 + two digits for the big cities, 0 + three digits for the rest.
    void MakeAreaCodes()
    {
        for (const char* code :
             {"010", "020", "021", "022", "023", "024", "025", "027", "028", "029"})
            areaCodes_.emplace_back(code);
        // Each four-digit code from 0310 to 0999 is kept with odds of 2 in 3, so the set of codes
        // depends on the seed.
        for (int code = 310; code <= 999; ++code)
            if (Below(3) != 0)
                areaCodes_.push_back(std::string("0").append(std::to_string(code)));
    }

    // Big cities hold most numbers: the first codes are drawn far more often.
    const std::string& AreaCode()
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(random_);
        // u is below 1, so the index stays in range. Cubing skews it toward the front of the list:
        // u = 0.5 lands at one eighth of the way along, where the two-digit codes sit.
        return areaCodes_[static_cast<std::size_t>(u * u * u * areaCodes_.size())];
    }

    std::string PlainKey(int length)
    {
        std::string key = AreaCode();
        while (static_cast<int>(key.size()) < length)
            key.push_back(static_cast<char>('0' + Below(10)));
        // Trims the key when `length` is shorter than the area code itself.
        key.resize(static_cast<std::size_t>(length));
        return key;
    }

    void AddOddKeys(std::vector<std::string>& keys, double scale)
    {
        std::size_t next = 0;
        const auto change = [&](int profileCount, auto&& edit) {
            // Each edit takes the next unused key, so no key receives two odd forms. The edits
            // stop early if the keys run out.
            for (int i = Scaled(profileCount, scale); i > 0 && next < keys.size(); --i)
                edit(keys[next++]);
        };
        change(kStarMasks, [&](std::string& key) { Mask(key, '*', 1 + Below(4)); });
        change(kLowerXMasks, [&](std::string& key) { Mask(key, 'x', 2); });
        change(kUpperXMasks, [&](std::string& key) { Mask(key, 'X', 2); });
        change(kHyphens, [&](std::string& key) { key = AfterFourDigitAreaCode(key.size(), '-'); });
        change(kPlusSigns,
               [&](std::string& key) { key = AfterFourDigitAreaCode(key.size(), '+'); });
        change(kClosingSpaces, [&](std::string& key) { key.push_back(' '); });
    }

    static void Mask(std::string& key, char mask, std::size_t count)
    {
        const std::size_t kept = key.size() > count ? key.size() - count : 0;
        // Overwrites the last `count` characters; "075512345678" masked with two 'x' becomes
        // "0755123456xx".
        key.replace(kept, key.size() - kept, key.size() - kept, mask);
    }

    // A key of `length` characters with `sign` after a four-digit area code.
    std::string AfterFourDigitAreaCode(std::size_t length, char sign)
    {
        std::string key;
        do
            key = PlainKey(static_cast<int>(length) - 1);
        while (key.compare(0, 2, "01") == 0 || key.compare(0, 2, "02") == 0);
        return key.insert(4, 1, sign);
    }

    // Mostly short place names, now and then a long one with a company
    // name; an odd length ends in a digit, as in "88号".
    std::string Location()
    {
        // Adds an exponential draw with mean 18 to the 4-byte minimum and caps the result at 145
        // bytes.
        const double drawn = std::exponential_distribution<double>(1.0 / 18)(random_);
        const auto bytes = static_cast<std::size_t>(
            std::min(kLongestLocation, kShortestLocation + static_cast<int>(drawn)));
        std::string location = places_[Below(places_.size())];
        // Trims the place name to an even byte count so that no GBK character is split.
        location.resize(std::min(location.size(), bytes & ~std::size_t{1}));
        while (location.size() + 2 <= bytes)
            location += filler_[Below(filler_.size())];
        // Only an odd byte target reaches here. For example, a 9-byte target takes a 6-byte place,
        // one filler character and then one digit.
        if (location.size() < bytes)
            location.push_back(static_cast<char>('0' + Below(10)));
        return location;
    }

    void AddDuplicates(std::vector<std::string>& lines, int count)
    {
        const std::size_t unique = lines.size();
        // Copies are drawn only from the lines that existed before duplication. With no lines at
        // all, nothing is added.
        while (static_cast<int>(lines.size()) < count && unique > 0)
            lines.push_back(lines[Below(unique)]);
    }

    std::size_t Below(std::size_t bound)
    {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

    // Every random choice in the class draws from this one engine, so the order of the calls fixes
    // the output for a seed.
    std::mt19937_64 random_;
    std::vector<std::string> places_;
    std::vector<std::string> filler_;
    std::vector<std::string> areaCodes_;
};

}  // namespace

std::vector<std::string> SyntheticTableLines(int count, uint32_t seed)
{
    return Generator(seed).Lines(count);
}

}  // namespace kelvarin::bench
