#include "gbk_text.h"

#include <gtest/gtest.h>

namespace kelvarin {
namespace {

struct EncodingCase {
    const char* utf8;
    std::string gbk;
};

TEST(GbkText, EncodesAsCodePage936IncludingTheUserDefinedArea)
{
    const EncodingCase cases[] = {
        {"0755,深圳", std::string("0755,\xC9\xEE\xDB\xDA")},
        {"\xEE\x80\x80", std::string("\xAA\xA1")},  // U+E000
        {"\xEE\x82\x88", std::string("\xAB\xCB")},  // U+E088
        {"€", std::string("\x80")},
        {"\xEF\xA3\xB5", std::string("\xFF")},  // U+F8F5, the one other single byte above 7F
        {"", std::string()},
    };
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(GbkFromUtf8(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(Utf8FromGbk(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(GbkText, RefusesWhatItCannotConvertAndSaysWhere)
{
    const struct {
        std::string utf8;
        std::size_t offset;
    } cases[] = {
        {"北京\xF0\x9F\x98\x80", 6},  // an emoji, which code page 936 lacks
        {"ab\xE0\xA4\x85", 2},        // Devanagari
        {"01\xFFx", 2},               // not UTF-8
        {"\xE5\x8C", 0},              // a cut UTF-8 sequence
        // Default-ignorable characters, which ICU's own stop callback drops.
        {"a\uFEFFb", 1},
        {"01\u200B05", 2},  // zero-width space
        {"\u00AD", 0},      // soft hyphen
    };
    for (const auto& c : cases) {
        try {
            GbkFromUtf8(c.utf8);
            ADD_FAILURE() << "accepted " << c.utf8;
        } catch (const TextEncodingError& error) {
            EXPECT_EQ(error.offset(), c.offset) << c.utf8;
        }
    }
}

TEST(GbkText, SubstitutingWritesAQuestionMarkForWhatCodePage936Lacks)
{
    const struct {
        const char* utf8;
        std::string gbk;
    } cases[] = {
        {"北京", GbkFromUtf8("北京")},
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},                                         // an emoji
        {"x\xE0\xA4\x85y", "x?y"},                       // Devanagari
        {"\xEE\x80\x80€", std::string("\xAA\xA1\x80")},  // both have codes
        {"a\uFEFFb", "a?b"},                             // default-ignorable, yet not dropped
        {"A😀B€C한", std::string("A?B\x80") + "C?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GbkFromUtf8Substituting(c.utf8), c.gbk) << c.utf8;
    EXPECT_THROW(GbkFromUtf8Substituting("\xFF"), TextEncodingError);
}

TEST(GbkText, CutNeverSplitsADoubleByteCharacter)
{
    const std::string twoChinese = GbkFromUtf8("北京");  // 4 bytes
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::size_t expected;
    } cases[] = {
        {"abc", 100, 3},
        {"abc", 2, 2},
        {twoChinese, 4, 4},
        {twoChinese, 3, 2},
        {"a" + twoChinese, 2, 1},
        {"a" + twoChinese, 3, 3},
        {std::string("\xB1"), 5, 1},   // a lone lead byte at the end is not read past
        {"a\xFF" + twoChinese, 3, 2},  // FF (U+F8F5) stands alone, like 80
        {"", 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GbkCutLength(c.text, c.maxBytes), c.expected) << c.text << " / " << c.maxBytes;
}

}  // namespace
}  // namespace kelvarin
