/*
 * Runs wrk through the shell on a worker thread and reads its summary text. StartWrk builds the
 * quoted command line, and std::async runs RunWrk, which captures the output in a temporary
 * directory and parses it with regular expressions. Any count whose line is missing from the
 * output stays 0.
 */
#include "wrk_run.h"

#include "shell_command.h"
#include "temp_directory.h"

#include <filesystem>
#include <regex>

namespace kelvarin::serve::testing {
namespace {

// Sums the first `groups` capture groups of the first match; for example, "connect 1, read 2,
// write 0, timeout 3" gives 6.
uint64_t Count(const std::string& output, const std::regex& pattern, int groups)
{
    std::smatch match;
    if (!std::regex_search(output, match, pattern))
        return 0;
    uint64_t total = 0;
    for (int group = 1; group <= groups; ++group)
        total += std::stoull(match[group]);
    return total;
}

WrkResult RunWrk(const std::string& command)
{
    const std::filesystem::path directory = kelvarin::testing::NewTempDirectory("kelvarin-wrk-");
    const kelvarin::testing::CommandResult run =
        kelvarin::testing::RunShellCommand(command, directory);
    std::filesystem::remove_all(directory);
    WrkResult result;
    result.output = run.out + run.err;
    // A zero exit status is not enough: ran also requires the summary line.
    result.ran = run.status == 0 && result.output.find("requests in") != std::string::npos;
    result.requests = Count(result.output, std::regex("([0-9]+) requests in"), 1);
    result.socketErrors = Count(
        result.output,
        std::regex(
            "Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+)"),
        4);
    result.non2xx = Count(result.output, std::regex("Non-2xx or 3xx responses: ([0-9]+)"), 1);
    return result;
}

}  // namespace

bool HaveWrk()
{
    // KELVARIN_WRK_PROGRAM is a string the build defines; an empty string means wrk was not found.
    return !std::string(KELVARIN_WRK_PROGRAM).empty();
}

std::future<WrkResult> StartWrk(int port, const std::string& target, int connections, int seconds,
                                const std::vector<std::string>& extra)
{
    std::string command = kelvarin::testing::ShellQuoted(KELVARIN_WRK_PROGRAM) + " -t2 -c" +
                          std::to_string(connections) + " -d" + std::to_string(seconds) + "s";
    for (const std::string& argument : extra)
        command += " " + kelvarin::testing::ShellQuoted(argument);
    command +=
        " " + kelvarin::testing::ShellQuoted("http://127.0.0.1:" + std::to_string(port) + target);
    // launch::async starts the run right away on its own thread, so the caller can load the server
    // while wrk runs and then wait on the future.
    return std::async(std::launch::async, RunWrk, command);
}

}  // namespace kelvarin::serve::testing
