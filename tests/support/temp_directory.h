#pragma once

#include <filesystem>
#include <string>

namespace kelvarin::testing {

// A new, empty directory under the system's temporary directory, named
// `prefix` and a random part, so that suites running at the same time on one
// machine never share it. The caller removes it.
std::filesystem::path NewTempDirectory(const std::string& prefix);

}  // namespace kelvarin::testing
