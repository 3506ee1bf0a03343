/*
 * Writes log lines to standard error and escapes request text before it goes into them.
 */
#include "server_log.h"

#include <unistd.h>

#include <cerrno>

namespace kelvarin::serve {

void LogLine(std::string_view text)
{
    std::string line = "kelvarin-serve: ";
    line.append(text).push_back('\n');
    std::string_view left = line;
    while (!left.empty()) {
        const ssize_t written = write(STDERR_FILENO, left.data(), left.size());
        // A write interrupted by a signal is retried, and a short write loops to send the rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;  // nowhere to say it
        left.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string Printable(std::string_view text, std::size_t maxBytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string printable;
    for (const char c : text.substr(0, maxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            printable += c;
            continue;
        }
        // Every other byte becomes four characters: a newline is "\x0a", a quote "\x22".
        printable.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
    }
    // "..." marks text cut at maxBytes bytes of input, not of output.
    if (text.size() > maxBytes)
        printable += "...";
    return printable;
}

}  // namespace kelvarin::serve
