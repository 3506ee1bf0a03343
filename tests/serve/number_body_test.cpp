/*
 * Tests ReadNumberBody, which turns a request body into a list of numbers. A body that opens with
 * '[' after blanks is read as a JSON array of strings, one number per element. Any other body is
 * read one number per non-blank line. It returns nullopt on success. Otherwise it returns a
 * RequestError: a 400 that names the byte where the array breaks, or a 413 once the count passes
 * the limit given as its second argument.
 */
#include "number_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin::serve {
namespace {

using Numbers = std::vector<std::string>;

TEST(NumberBody, ReadsLinesAndJsonArraysInOrder)
{
    using namespace std::string_literals;
    // Lines end at \n or \r\n and are trimmed of outer spaces and tabs while inner spaces stay, as
    // "a b" shows. Lines that are blank after trimming are dropped.
    const struct {
        std::string body;
        Numbers numbers;
    } cases[] = {
        {"01058800001\r\n  075512345678\t\n\n\r\n13800138000",
         {"01058800001", "075512345678", "13800138000"}},
        {"", {}},
        {"\n\n", {}},
        {"a b\n", {"a b"}},
        // A line that is no number is still a number to answer, as invalid.
        {"{\"a\":1}", {"{\"a\":1}"}},
        {" \n [\"01058800001\" , \"\" ]\n", {"01058800001", ""}},
        {"[]", {}},
        {"[\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"]", {"a\"b\\c/d\b\f\n\r\t"}},
        {"[\"\\u4e2d\\u0031\", \"\\ud83d\\ude00\", \"\\u0000\"]", {"中1", "😀", "\0"s}},
        // Bytes that are no UTF-8 are taken as they are, to be answered as invalid.
        {"[\"\xff\"]", {"\xff"}},
    };
    for (const auto& c : cases) {
        // numbers starts out non-empty to show that the reader replaces the vector's contents
        // rather than appending to them.
        Numbers numbers = {"left over"};
        EXPECT_EQ(ReadNumberBody(c.body, 10, numbers), std::nullopt) << c.body;
        EXPECT_EQ(numbers, c.numbers) << c.body;
    }
}

TEST(NumberBody, RefusesABrokenJsonArrayNamingWhere)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"[", "expected a string at byte 1"},
        {"[\"a\"", "expected ',' or ']' at byte 4"},
        {"[\"a\",]", "expected a string at byte 5"},
        {"[1]", "expected a string at byte 1"},
        {"[\"a\"] x", "text after the array at byte 6"},
        {"[\"a", "a string is not closed at byte 3"},
        {"[\"a\\", "a string is not closed at byte 4"},
        {"[\"\\q\"]", "an unknown escape at byte 3"},
        {"[\"\\u12\"]", "\\u is not followed by four hexadecimal digits at byte 4"},
        {"[\"\\ud800\"]", "a high surrogate without its low half at byte 8"},
        {"[\"\\ud800\\u0041\"]", "a high surrogate without its low half at byte 14"},
        {"[\"\\udc00\"]", "a lone low surrogate at byte 8"},
        {"[\"a\x01\"]", "a control character in a string at byte 3"},
        {"[[\"a\"]]", "expected a string at byte 1"},
    };
    for (const auto& c : cases) {
        Numbers numbers;
        const std::optional<RequestError> error = ReadNumberBody(c.body, 10, numbers);
        ASSERT_TRUE(error) << c.body;
        EXPECT_EQ(error->status, 400) << c.body;
        EXPECT_EQ(error->message,
                  std::string("the body is not a JSON array of strings: ") + c.message)
            << c.body;
    }
}

TEST(NumberBody, RefusesMoreNumbersThanTheLimitEitherWay)
{
    // The limit is 2 here. Blank lines are skipped before counting, but an empty JSON string is
    // still a number, so the third element "" tips the array over the limit. Going over the limit
    // is a 413, not a 400.
    const struct {
        const char* body;
        bool refused;
    } cases[] = {
        {"1\n2\n", false}, {"1\n\n\n2\n\n", false},  // blank lines do not count
        {"1\n2\n3", true}, {"[\"1\",\"2\"]", false}, {"[\"1\",\"2\",\"\"]", true},
    };
    for (const auto& c : cases) {
        Numbers numbers;
        const std::optional<RequestError> error = ReadNumberBody(c.body, 2, numbers);
        EXPECT_EQ(error.has_value(), c.refused) << c.body;
        if (error) {
            EXPECT_EQ(error->status, 413) << c.body;
            EXPECT_EQ(error->message, "more than 2 numbers in one request") << c.body;
        }
    }
}

}  // namespace
}  // namespace kelvarin::serve
