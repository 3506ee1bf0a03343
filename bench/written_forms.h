#pragma once

#include <cstddef>
#include <string>

// Numbers written as people write them, for the --lenient benchmark.
namespace kelvarin::bench {

// The number `number` (11 or 12 digits, as the search takes it) in written
// form `form` of kWrittenFormCount: "+86 755 1234 5678", "(0755) 1234-5678",
// "tel:+86-755-1234-5678", full-width digits, an extension and so on; a
// number no one can dial (00..., 12 digits from 1) as it is.
std::string WrittenForm(const std::string& number, std::size_t form);

inline constexpr std::size_t kWrittenFormCount = 8;

}  // namespace kelvarin::bench
