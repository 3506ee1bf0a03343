/*
 * Runs a shell command with its standard output and error redirected into files, then reads those
 * files back. ShellQuoted makes any text a single shell word, so paths and arguments can be pasted
 * into the command line.
 */
#include "shell_command.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kelvarin::testing {

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CommandResult RunShellCommand(const std::string& command, const std::filesystem::path& directory)
{
    const auto outPath = directory / "out";
    const auto errPath = directory / "err";
    // The braces group the whole command so both redirections cover it; the newline before } lets
    // the command end in a comment or without a semicolon.
    const std::string redirected = "{ " + command + "\n} >" + ShellQuoted(outPath.string()) +
                                   " 2>" + ShellQuoted(errPath.string());
    const int raw = std::system(redirected.c_str());
    // A shell killed by a signal gives -1 instead of an exit code.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(outPath), ReadFileBytes(errPath)};
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

}  // namespace kelvarin::testing
