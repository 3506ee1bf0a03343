#pragma once

#include <getopt.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What kelvarin-lookup and kelvarin-serve share in reading their options
// with getopt_long.
namespace kelvarin::cli {

// The arguments as getopt_long takes them: after the program's name, ended
// by null.
class ArgumentVector final {
public:
    ArgumentVector(std::string programName, const std::vector<std::string>& arguments);
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    int Count() const { return static_cast<int>(pointers_.size()) - 1; }
    char** Data() { return pointers_.data(); }
    std::string_view At(int i) const { return pointers_[static_cast<std::size_t>(i)]; }

private:
    std::string name_;
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// getopt_long takes any unambiguous start of a name (--tab for --table);
// only whole names count, so that an option added later cannot make a
// shortened one that a script relies on ambiguous. `known` ends with the
// all-null entry getopt_long needs.
bool IsShortenedOrUnknown(std::string_view argument, std::span<const option> known);

// Why the long option `argument` is refused, when it is one: a shortened
// or unknown name, or, as getopt_long's `result` says, a value missing
// (':') or given to an option that takes none.
std::optional<std::string> LongOptionFault(int result, std::string_view argument,
                                           std::span<const option> known);

}  // namespace kelvarin::cli
