#pragma once

#include <filesystem>
#include <string>

namespace kelvarin::testing {

struct CommandResult {
    int status = -1;  // -1 when the shell did not exit normally
    std::string out;
    std::string err;
};

// `text` as one word for a POSIX shell, whatever it holds.
std::string ShellQuoted(const std::string& text);

// Runs `command` with the shell, capturing its standard output and error in
// files named "out" and "err" in `directory`.
CommandResult RunShellCommand(const std::string& command, const std::filesystem::path& directory);

// The bytes of the file at `path`; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace kelvarin::testing
