/*
 * Checks the JSON that AppendAnswer writes for one written number, byte for byte, against the
 * built-in table and a small text table. Member, EntryJson and FoundJson build the expected text.
 * They fix the member order, write empty fields as null, and always write postcode as null. Answer
 * appends to a string that already holds a prefix. This checks that AppendAnswer keeps existing
 * text, and Answer returns only what was added.
 */
#include "answer_json.h"

#include "served_table.h"
#include "shipped_table.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kelvarin::serve {
namespace {

// One expected entry of an answer. Each empty text stands for a JSON null.
struct Expected {
    const char* location;
    const char* kind;
    const char* province;
    const char* city;
    const char* carrier;
    const char* areaCode;
};

// A JSON string member, or null for an empty text.
std::string Member(const char* name, const char* text)
{
    // Texts are quoted as they are, without escaping, so expected values must hold no quote or
    // backslash.
    const std::string value = *text == '\0' ? "null" : std::string("\"").append(text) + "\"";
    return std::string("\"").append(name).append("\":").append(value);
}

std::string EntryJson(const Expected& entry)
{
    return std::string("{\"location\":\"").append(entry.location) + "\"," +
           Member("kind", entry.kind) + "," + Member("province", entry.province) + "," +
           Member("city", entry.city) + "," + Member("carrier", entry.carrier) + "," +
           Member("area_code", entry.areaCode) + ",\"postcode\":null}";
}

std::string FoundJson(const std::string& number, int level, const char* caption,
                      const std::vector<Expected>& entries)
{
    std::string json = "{\"number\":\"" + number + "\",\"looked_up\":\"" + number +
                       "\",\"valid\":true,\"found\":true,\"level\":" + std::to_string(level) +
                       ",\"caption\":\"" + caption + "\",\"reason\":null,\"entries\":[";
    // Entries are joined with a comma before each one except the first.
    for (std::size_t i = 0; i < entries.size(); ++i)
        json.append(i == 0 ? "" : ",").append(EntryJson(entries[i]));
    return json + "]}";
}

std::string Answer(const ServedTable& served, std::string_view written, LookupOptions options = {})
{
    // If AppendAnswer cleared or overwrote `out` instead of appending, the first seven characters
    // would no longer read "before:".
    std::string out = "before:";
    AnswerScratch scratch;
    AppendAnswer(out, served, written, options, scratch);
    EXPECT_EQ(out.substr(0, 7), "before:");
    return out.substr(7);
}

class BuiltInAnswers : public ::testing::Test {
protected:
    // Each test serves the table image built into the program.
    const ServedTable served{LocationTable::FromImage(ShippedTableImage()),
                             std::chrono::steady_clock::now()};
};

// The numbers of the answer fields, each with its location and fields.
TEST_F(BuiltInAnswers, KnownNumbersAnswerWithTheirFields)
{
    // The level follows the length of the prefix that matched; in the text table below, the
    // seven-digit key 1380013 answers at level 7. Repeated rows stay in the answer: 01058800001
    // gives two identical entries, and 13010251234 gives three cities. 19912345678 matches only a
    // carrier, so only its carrier field is filled.
    const struct {
        const char* number;
        int level;
        const char* caption;
        std::vector<Expected> entries;
    } cases[] = {
        {"13800138000",
         7,
         "当前搜索精度：中低",
         {{"北京市 中国移动", "mobile", "北京市", "北京市", "中国移动", "010"}}},
        {"075512345678",
         6,
         "当前搜索精度：低",
         {{"广东省深圳市", "fixed", "广东省", "深圳市", "", "0755"}}},
        {"15912345678",
         7,
         "当前搜索精度：中低",
         {{"云南省文山壮族苗族自治州 中国移动", "mobile", "云南省", "文山壮族苗族自治州",
           "中国移动", "0876"}}},
        {"17695361234",
         7,
         "当前搜索精度：中低",
         {{"宁夏银川市 中国联通", "mobile", "宁夏", "银川市", "中国联通", "0951"}}},
        {"19912345678", 6, "当前搜索精度：低", {{"中国电信", "carrier", "", "", "中国电信", ""}}},
        {"01058800001",
         10,
         "当前搜索精度：高",
         {{"北京师范大学", "fixed", "北京市", "北京市", "", "010"},
          {"北京师范大学", "fixed", "北京市", "北京市", "", "010"}}},
        {"13010251234",
         6,
         "当前搜索精度：低",
         {{"广东省广州市 中国联通", "mobile", "广东省", "广州市", "中国联通", "020"},
          {"辽宁省沈阳市 中国联通", "mobile", "辽宁省", "沈阳市", "中国联通", "024"},
          {"山东省济南市 中国联通", "mobile", "山东省", "济南市", "中国联通", "0531"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(served, c.number), FoundJson(c.number, c.level, c.caption, c.entries));
}

TEST_F(BuiltInAnswers, NotFoundKeepsTheLastLevelTriedAndItsCaption)
{
    EXPECT_EQ(Answer(served, "16212345678"),
              "{\"number\":\"16212345678\",\"looked_up\":\"16212345678\",\"valid\":true,"
              "\"found\":false,\"level\":6,\"caption\":\"当前搜索精度：低\",\"reason\":null,"
              "\"entries\":[]}");
}

TEST_F(BuiltInAnswers, WithoutAutoAdjustOnlySixDigitsAreCompared)
{
    // Turning off the second option stops the search at six digits, so 13800138000 answers at
    // level 6 instead of 7.
    const std::string answer = Answer(served, "13800138000", {false, false});
    EXPECT_NE(answer.find("\"level\":6,"), std::string::npos) << answer;
    EXPECT_EQ(Answer(served, "13800138000").find("\"level\":6,"), std::string::npos);
}

TEST_F(BuiltInAnswers, LenientReadingLooksUpTheNumberReadAndEchoesTheText)
{
    // Lenient reading drops the spaces, the tab and +86, and puts the leading 0 back. So the
    // number is looked up as 075512345678, while "number" echoes the written text with its outer
    // whitespace trimmed.
    const std::string answer = Answer(served, "  +86 755 1234 5678\t", {true, true});
    EXPECT_TRUE(answer.starts_with(
        "{\"number\":\"+86 755 1234 5678\",\"looked_up\":\"075512345678\",\"valid\":true,"))
        << answer;
    EXPECT_NE(answer.find("\"location\":\"广东省深圳市\""), std::string::npos) << answer;
}

TEST_F(BuiltInAnswers, InvalidTextIsAnsweredWithTheReasonAndEchoedSafely)
{
    using namespace std::string_literals;
    const std::string strictReason =
        "not 11 or 12 digits: the area code with its 0, then the local number "
        "(lenient=1 reads numbers as people write them)";
    const struct {
        std::string written;
        bool lenient;
        std::string echoed;
        std::string reason;
    } cases[] = {
        {"0755-12345678", false, "0755-12345678", strictReason},
        {"", false, "", strictReason},
        {"0105880000\0"s
         "1",
         false, "0105880000\\u00001", strictReason},
        {"\xff"
         "01058800001",
         false,
         "\xEF\xBF\xBD"
         "01058800001",
         strictReason},
        {"a\"b\\", false, "a\\\"b\\\\", strictReason},
        {"abc", true, "abc", "not a telephone number"},
        {"tel:+1-202-555-0100", true, "tel:+1-202-555-0100", "a number of another country (+1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(served, c.written, {c.lenient, true}),
                  "{\"number\":\"" + c.echoed +
                      "\",\"looked_up\":null,\"valid\":false,\"found\":false,\"level\":null,"
                      "\"caption\":null,\"reason\":\"" +
                      c.reason + "\",\"entries\":[]}")
            << c.echoed;
    }
}

// A text table gives locations only: every field is null.
TEST(TextTableAnswers, HaveNullFields)
{
    const ServedTable served(testing::TableInListOrder(testing::GbkLines(
                                 {"010588,北京师范大学", "075512,广东省深圳市",
                                  "1380013,北京市 中国移动", "139,不到六位", "0871,昆明"})),
                             std::chrono::steady_clock::now());
    // 13800138000 matches the seven-digit key 1380013, so the level is 7. Its entry holds only the
    // location text.
    EXPECT_EQ(Answer(served, "13800138000"),
              "{\"number\":\"13800138000\",\"looked_up\":\"13800138000\",\"valid\":true,"
              "\"found\":true,\"level\":7,\"caption\":\"当前搜索精度：中低\",\"reason\":null,"
              "\"entries\":[{\"location\":\"北京市 中国移动\",\"kind\":null,\"province\":null,"
              "\"city\":null,\"carrier\":null,\"area_code\":null,\"postcode\":null}]}");
}

}  // namespace
}  // namespace kelvarin::serve
