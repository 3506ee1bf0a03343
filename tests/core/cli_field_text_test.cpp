#include "field_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvarin::cli {
namespace {

TEST(CliFieldText, JsonStringBodyEscapesAndKeepsEveryRowValid)
{
    const struct {
        std::string text;
        Encoding encoding;
        std::string expected;
    } cases[] = {
        {"a\"b\\c", Encoding::Utf8, "a\\\"b\\\\c"},
        {"\t\n\r\b\f", Encoding::Utf8, "\\t\\n\\r\\b\\f"},
        {std::string("\x01\x1F", 2), Encoding::Utf8, "\\u0001\\u001f"},
        {"北京/\x7F", Encoding::Utf8, "北京/\x7F"},
        {"\xF0\x9F\x93\x9E", Encoding::Utf8, "\xF0\x9F\x93\x9E"},  // four bytes, kept
        {"a\xFF"
         "b",
         Encoding::Utf8,
         "a\xEF\xBF\xBD"
         "b"},                                                     // not UTF-8 at all
        {"\xE5\x8C", Encoding::Utf8, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short
        {"\xC0\xAF", Encoding::Utf8, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong '/'
        {"\xED\xA0\x80", Encoding::Utf8, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        // Code page 936: 乗 is 81 5C, whose second byte is a backslash only in ASCII.
        {"\x81\x5C\"", Encoding::Gbk, "\x81\x5C\\\""},
        {"\x80\\", Encoding::Gbk, "\x80\\\\"},  // 80 is the euro sign, one byte
        {"\xFF\"", Encoding::Gbk, "\xFF\\\""},  // so is FF (U+F8F5)
        // A lead byte without a trail byte is no character: a '?' stands for
        // it, and what follows is escaped as usual.
        {"\xB1", Encoding::Gbk, "?"},
        {"a\x81\"b", Encoding::Gbk, "a?\\\"b"},
        {"\xFE\x01\x81\x7F", Encoding::Gbk, "?\\u0001?\x7F"},
        {"\xB1\xB1\xB1", Encoding::Gbk, "\xB1\xB1?"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendJsonStringBody(out, c.text, c.encoding);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(CliFieldText, TsvFieldTurnsControlCharactersIntoQuestionMarks)
{
    std::string out;
    AppendTsvField(out, std::string("0105\t88\x01\r北京\x7F", 16));
    EXPECT_EQ(out, "0105?88??北京?");
}

}  // namespace
}  // namespace kelvarin::cli
