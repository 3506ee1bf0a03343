/*
 * Builds the null-ended pointer array that getopt_long scans and checks long options by their
 * whole name, so that a shortened or unknown name gets a message of its own. The pointers point
 * into strings the object holds, so they live as long as it does.
 */
#include "long_options.h"

#include <utility>

namespace kelvarin::cli {

ArgumentVector::ArgumentVector(std::string programName, const std::vector<std::string>& arguments)
    : name_(std::move(programName)), texts_(arguments)
{
    // Every pointer views name_ or an element of texts_. This is why copying is deleted: a copy's
    // pointers would still point into the original.
    pointers_.push_back(name_.data());
    for (std::string& text : texts_)
        pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

bool IsShortenedOrUnknown(std::string_view argument, std::span<const option> known)
{
    if (argument.substr(0, 2) != "--")
        return false;
    // For "--table=x", find gives 7 and the name is "table". With no '=', npos - 2 is still huge
    // and substr runs to the end.
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    for (const option& entry : known)
        if (entry.name != nullptr && name == entry.name)
            return false;
    return true;
}

std::optional<std::string> LongOptionFault(int result, std::string_view argument,
                                           std::span<const option> known)
{
    if (IsShortenedOrUnknown(argument, known))
        return std::string("unknown option ").append(argument);
    const std::string name(argument.substr(0, argument.find('=')));
    if (result == ':')
        return name + " needs a value";
    // A whole "--" name that is known and has its value can only have been refused for a value it
    // does not take. Anything else gets no text here, and the caller words the refusal.
    if (argument.substr(0, 2) == "--")
        return name + " takes no value";
    return std::nullopt;
}

}  // namespace kelvarin::cli
