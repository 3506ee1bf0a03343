/*
 * Checks two query-string readers against tables of cases. PercentDecoded turns a percent-encoded
 * text into bytes and reads '+' as a space or keeps it, as asked. ReadLookupQuery fills a
 * LookupQuery from a query string, or returns a RequestError when it cannot. Each test loops over
 * its table and tags every expectation with the input, so a failing row names itself.
 */
#include "lookup_query.h"
#include "percent_decoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvarin::serve {
namespace {

TEST(PercentDecoding, DecodesEscapesAndPlusAsAsked)
{
    using namespace std::string_literals;
    // A decoded value of nullopt marks input that must be refused: a '%' needs two hexadecimal
    // digits after it, and either case is accepted, so "%e4%B8%ad" decodes while "100%", "%4",
    // "%g0" and "%0g" fail.
    const struct {
        const char* encoded;
        PlusSign plus;
        // Rows that hold a NUL byte are built with the s suffix, because a plain char literal
        // would end at the NUL.
        std::optional<std::string> decoded;
    } cases[] = {
        {"%2B86%2010", PlusSign::Space, "+86 10"}, {"a+b", PlusSign::Space, "a b"},
        {"a+b", PlusSign::Literal, "a+b"},         {"%e4%B8%ad", PlusSign::Space, "中"},
        {"a%00b", PlusSign::Space, "a\0b"s},       {"%ff", PlusSign::Space, "\xff"},
        {"100%", PlusSign::Space, std::nullopt},   {"%4", PlusSign::Space, std::nullopt},
        {"%g0", PlusSign::Space, std::nullopt},    {"%0g", PlusSign::Space, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentDecoded(c.encoded, c.plus), c.decoded) << c.encoded;
}

TEST(LookupQuery, ReadsTheNumberAndTheFlags)
{
    // number stays nullopt when no number pair is present. A bare "number" or "number=" gives an
    // empty string, and only the first '=' splits a pair, so "number=a=b" gives "a=b". In a query
    // '+' is a space. lenient defaults to false and autoAdjust to true.
    const struct {
        const char* query;
        std::optional<std::string> number;
        bool lenient;
        bool autoAdjust;
    } cases[] = {
        {"number=075512345678", "075512345678", false, true},
        {"number=%2B86%2010%205880%200001&lenient=1", "+86 10 5880 0001", true, true},
        {"number=+86+10+58800001", " 86 10 58800001", false, true},
        {"lenient=true&auto_adjust=false&number=1", "1", true, false},
        {"auto_adjust=0&lenient=0", std::nullopt, false, false},
        // Unknown names and empty pairs do no harm; names are decoded too.
        {"&utm=x&&num%62er=01058800001&", "01058800001", false, true},
        {"number", "", false, true},
        {"number=", "", false, true},
        {"number=a=b", "a=b", false, true},
        {"", std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh LookupQuery, so a value left by an earlier row cannot pass for
        // this one.
        LookupQuery read;
        EXPECT_EQ(ReadLookupQuery(c.query, read), std::nullopt) << c.query;
        EXPECT_EQ(read.number, c.number) << c.query;
        EXPECT_EQ(read.options.lenient, c.lenient) << c.query;
        EXPECT_EQ(read.options.autoAdjust, c.autoAdjust) << c.query;
    }
}

TEST(LookupQuery, RefusesWhatItCannotTakeForCertain)
{
    // Every refusal here is a 400. Duplicates are found after names are decoded, so "num%62er"
    // counts as a second number. A bad escape in an unused name still refuses the whole query.
    const struct {
        const char* query;
        const char* message;
    } cases[] = {
        {"number=1&number=2", "the parameter number is given twice"},
        {"number=1&num%62er=1", "the parameter number is given twice"},
        {"lenient=1&lenient=1", "the parameter lenient is given twice"},
        {"lenient=yes", "the parameter lenient is 0 or 1"},
        {"auto_adjust=", "the parameter auto_adjust is 0 or 1"},
        {"number=%zz", "the query has a '%' that is not followed by two hexadecimal digits"},
        {"x%=1&number=1", "the query has a '%' that is not followed by two hexadecimal digits"},
    };
    for (const auto& c : cases) {
        LookupQuery read;
        const std::optional<RequestError> error = ReadLookupQuery(c.query, read);
        // ASSERT rather than EXPECT, so that error-> is never reached on nullopt.
        ASSERT_TRUE(error) << c.query;
        EXPECT_EQ(error->status, 400) << c.query;
        EXPECT_EQ(error->message, c.message) << c.query;
    }
}

}  // namespace
}  // namespace kelvarin::serve
