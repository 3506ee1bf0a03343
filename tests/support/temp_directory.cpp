/*
 * Makes a fresh, uniquely named directory under the system temporary directory with mkdtemp.
 */
#include "temp_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kelvarin::testing {

std::filesystem::path NewTempDirectory(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp rewrites the six X's in place; on failure its errno becomes the exception text.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a directory " + pattern + ": " +
                                 std::strerror(errno));
    return pattern;
}

}  // namespace kelvarin::testing
