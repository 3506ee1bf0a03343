/*
 * Splits a query string at '&', percent-decodes each name and value, and fills a LookupQuery. The
 * request is refused at the first bad pair. SeenNames lives for one ReadLookupQuery call and
 * catches a known name given twice.
 */
#include "lookup_query.h"

#include "percent_decoding.h"

namespace kelvarin::serve {
namespace {

std::optional<bool> FlagValue(std::string_view text)
{
    if (text == "1" || text == "true")
        return true;
    if (text == "0" || text == "false")
        return false;
    return std::nullopt;
}

RequestError Refusal(std::string message)
{
    return {400, std::move(message)};
}

// Which of the known parameters have been seen.
struct SeenNames {
    bool number = false;
    bool lenient = false;
    bool autoAdjust = false;
};

std::optional<RequestError> TakeFlag(std::string_view name, const std::string& value, bool& seen,
                                     bool& flag)
{
    if (seen)
        return Refusal(std::string("the parameter ").append(name).append(" is given twice"));
    seen = true;
    const std::optional<bool> read = FlagValue(value);
    if (!read)
        return Refusal(std::string("the parameter ").append(name).append(" is 0 or 1"));
    flag = *read;
    return std::nullopt;
}

std::optional<RequestError> TakePair(std::string_view pair, SeenNames& seen, LookupQuery& read)
{
    const std::size_t equals = pair.find('=');
    // Names are decoded before they are compared, so an encoded name that decodes to "number"
    // counts as number. Broken encoding is refused even in a name that would be ignored. Without
    // '=', substr(0, npos) makes the whole pair the name.
    const std::optional<std::string> name = PercentDecoded(pair.substr(0, equals), PlusSign::Space);
    const std::optional<std::string> value = PercentDecoded(
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1),
        PlusSign::Space);
    if (!name || !value)
        return Refusal("the query has a '%' that is not followed by two hexadecimal digits");
    if (*name == "number") {
        if (seen.number)
            return Refusal("the parameter number is given twice");
        seen.number = true;
        read.number = *value;
        return std::nullopt;
    }
    if (*name == "lenient")
        return TakeFlag(*name, *value, seen.lenient, read.options.lenient);
    // "lenient" with no '=' reaches TakeFlag with an empty value and is refused, and so is
    // "auto_adjust=yes".
    if (*name == "auto_adjust")
        return TakeFlag(*name, *value, seen.autoAdjust, read.options.autoAdjust);
    return std::nullopt;
}

}  // namespace

std::optional<RequestError> ReadLookupQuery(std::string_view query, LookupQuery& read)
{
    // Resetting first lets the defaults hold for absent parameters, so autoAdjust stays true. It
    // also drops anything left from an earlier use of read. On a refusal, read keeps the pairs
    // taken before it.
    read = {};
    SeenNames seen;
    while (!query.empty()) {
        const std::size_t ampersand = query.find('&');
        const std::string_view pair = query.substr(0, ampersand);
        if (!pair.empty()) {
            if (std::optional<RequestError> error = TakePair(pair, seen, read))
                return error;
        }
        if (ampersand == std::string_view::npos)
            break;
        query.remove_prefix(ampersand + 1);
    }
    return std::nullopt;
}

}  // namespace kelvarin::serve
