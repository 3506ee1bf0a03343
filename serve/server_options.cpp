/*
 * Turns the command-line arguments into ServerOptions with getopt_long, in GNU style.
 * ParseServerOptions drives the loop and hands each recognised option to Take, which sets fields
 * or passes the limit options on to TakeLimit. WholeNumber checks every number against its range.
 * Any fault, from an operand to a bad value, ends parsing with a UsageError.
 */
#include "server_options.h"

#include "long_options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

namespace kelvarin::serve {

// The defaults and ranges listed here match the initialisers in ServerOptions and ServiceLimits
// and the bounds passed to WholeNumber below, so a change to one needs the others.
const char* const kServerHelpText =
    "Usage: kelvarin-serve [OPTION]...\n"
    "\n"
    "Answers where Chinese telephone numbers are registered, over HTTP, in JSON\n"
    "(UTF-8):\n"
    "  GET /v1/lookup?number=NUMBER[&lenient=1][&auto_adjust=0]\n"
    "                         one object: number, looked_up, valid, found, level,\n"
    "                         caption, reason and entries (location, kind,\n"
    "                         province, city, carrier, area_code, postcode)\n"
    "  POST /v1/lookup[?lenient=1][&auto_adjust=0]\n"
    "                         numbers in the body, one a line or a JSON array of\n"
    "                         strings: one such object a line, in order\n"
    "  GET /healthz           \"ok\" while the table is loaded\n"
    "  GET /metrics           counts in the Prometheus text format\n"
    "\n"
    "An option's value is the next argument or follows an equals sign.\n"
    "\n"
    "  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:8086); a numeric\n"
    "                         address, IPv6 in brackets as [::1]:8086; port 0\n"
    "                         takes a free port, named on standard error\n"
    "  --table FILE           use FILE instead of the built-in table: UTF-8 text,\n"
    "                         one \"key,location\" line per entry, or phone.dat\n"
    "  --add-table FILE       add the lines of FILE (text or phone.dat) to the\n"
    "                         table; may be given more than once\n"
    "  --add-table-dir DIR    add every *.txt and *.dat file in DIR, in the order\n"
    "                         of their names, listed again at each reload; a DIR\n"
    "                         that does not exist adds nothing\n"
    "  --threads N            answer on N threads (1 to 256; default: one for\n"
    "                         each processor)\n"
    "  --access-log           write a line for each request to standard error\n"
    "                         (errors are written always)\n"
    "  --help                 show this text\n"
    "  --version              show the version\n"
    "\n"
    "Limits, each with its default:\n"
    "  --max-connections N    connections at once (1024)\n"
    "  --max-connections-per-address N\n"
    "                         connections at once from one address (512)\n"
    "  --idle-timeout S       close a connection silent for S seconds (30)\n"
    "  --header-timeout S     close a connection that has not sent a whole\n"
    "                         request head S seconds after it opened or after its\n"
    "                         last answer, however slowly it sends (10)\n"
    "  --request-timeout S    from a whole head to the last byte of the answer;\n"
    "                         past it numbers still to look up get 503 and a body\n"
    "                         still arriving or an answer still being read closes\n"
    "                         the connection (10)\n"
    "  --max-target-bytes N   a longer request target gets 414 (8192)\n"
    "  --max-header-bytes N   a longer request head gets 431 (16384)\n"
    "  --max-body-bytes N     a longer body gets 413, before it is read when its\n"
    "                         Content-Length says so (1048576)\n"
    "  --max-numbers N        a POST with more numbers gets 413 (10000)\n"
    "  --stop-timeout S       how long SIGTERM waits for requests in flight (10)\n"
    "\n"
    "Signals:\n"
    "  SIGHUP             read the tables again, index them beside the old ones\n"
    "                     and swap them in; requests in flight finish on the old\n"
    "                     ones, and a table that fails to load is logged while the\n"
    "                     old one keeps serving\n"
    "  SIGTERM, SIGINT    stop accepting, let requests in flight finish (at most\n"
    "                     --stop-timeout), exit\n"
    "\n"
    "Exit status:\n"
    "  0                  stopped by SIGTERM or SIGINT\n"
    "  1                  could not start: the port is taken, the address cannot\n"
    "                     be used, or a table could not be read\n"
    "  2                  an option was wrong\n";

namespace {

// kHelp is 'h' so that -h and --help return the same value. The rest start at 256, above any
// character, so none collides with a short option or with getopt's returns of 1, ':' and '?'.
enum OptionId : int {
    kHelp = 'h',
    kListen = 256,
    kTable,
    kAddTable,
    kAddTableDir,
    kThreads,
    kAccessLog,
    kVersion,
    kMaxConnections,
    kMaxConnectionsPerAddress,
    kIdleTimeout,
    kHeaderTimeout,
    kRequestTimeout,
    kMaxTargetBytes,
    kMaxHeaderBytes,
    kMaxBodyBytes,
    kMaxNumbers,
    kStopTimeout,
};

// Each flag is null, so getopt_long returns the entry's value; the all-null entry ends the table,
// as getopt_long requires.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"listen", required_argument, nullptr, kListen},
    {"table", required_argument, nullptr, kTable},
    {"add-table", required_argument, nullptr, kAddTable},
    {"add-table-dir", required_argument, nullptr, kAddTableDir},
    {"threads", required_argument, nullptr, kThreads},
    {"access-log", no_argument, nullptr, kAccessLog},
    {"max-connections", required_argument, nullptr, kMaxConnections},
    {"max-connections-per-address", required_argument, nullptr, kMaxConnectionsPerAddress},
    {"idle-timeout", required_argument, nullptr, kIdleTimeout},
    {"header-timeout", required_argument, nullptr, kHeaderTimeout},
    {"request-timeout", required_argument, nullptr, kRequestTimeout},
    {"max-target-bytes", required_argument, nullptr, kMaxTargetBytes},
    {"max-header-bytes", required_argument, nullptr, kMaxHeaderBytes},
    {"max-body-bytes", required_argument, nullptr, kMaxBodyBytes},
    {"max-numbers", required_argument, nullptr, kMaxNumbers},
    {"stop-timeout", required_argument, nullptr, kStopTimeout},
    {nullptr, 0, nullptr, 0},
};

// "-": operands come back as 1, to be refused; ":": a missing value as ':'.
constexpr char kShortOptions[] = "-:h";

// The whole number `text` names, from `least` to `most`.
uint64_t WholeNumber(std::string_view name, std::string_view text, uint64_t least, uint64_t most)
{
    // For an unsigned type, std::from_chars takes no sign, space or prefix, and the end check
    // refuses trailing text. For --threads, "8" passes, while "8x", "", "-1" and "0" throw
    // messages like "--threads takes a whole number from 1 to 256, not '0'". A value beyond
    // uint64_t fails as out of range.
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least ||
        value > most)
        throw UsageError(std::string("--")
                             .append(name)
                             .append(" takes a whole number from ")
                             .append(std::to_string(least))
                             .append(" to ")
                             .append(std::to_string(most))
                             .append(", not '")
                             .append(text)
                             .append("'"));
    return value;
}

// One day, 86400 seconds, the largest value any timeout option takes.
constexpr uint64_t kMostSeconds = 24 * 60 * 60;
// 2 to the 30th, 1073741824 bytes, the largest --max-body-bytes.
constexpr uint64_t kMostBytes = uint64_t{1} << 30;

std::chrono::seconds Seconds(std::string_view name, std::string_view text)
{
    // The least is 1, so no timeout can be zero.
    return std::chrono::seconds(WholeNumber(name, text, 1, kMostSeconds));
}

// Handles the options that set limits; any other id returns with nothing set, which is why Take
// passes only its leftover ids here.
void TakeLimit(ServerOptions& options, OptionId id, std::string_view value)
{
    switch (id) {
        case kMaxConnections:
            options.maxConnections =
                static_cast<unsigned>(WholeNumber("max-connections", value, 1, 1'000'000));
            return;
        case kMaxConnectionsPerAddress:
            options.maxConnectionsPerAddress = static_cast<unsigned>(
                WholeNumber("max-connections-per-address", value, 1, 1'000'000));
            return;
        case kIdleTimeout: options.idleTimeout = Seconds("idle-timeout", value); return;
        case kHeaderTimeout: options.headerTimeout = Seconds("header-timeout", value); return;
        // The whole seconds widen to the milliseconds of timeBudget without loss.
        case kRequestTimeout: options.limits.timeBudget = Seconds("request-timeout", value); return;
        case kStopTimeout: options.stopTimeout = Seconds("stop-timeout", value); return;
        case kMaxTargetBytes:
            // From 16 bytes to 1 MiB (1 << 20).
            options.limits.maxTargetBytes = WholeNumber("max-target-bytes", value, 16, 1 << 20);
            return;
        case kMaxHeaderBytes:
            options.maxHeaderBytes = WholeNumber("max-header-bytes", value, 1024, 1 << 24);
            return;
        case kMaxBodyBytes:
            // The least is 0; with it, only an empty body passes the length check in LookUpBody.
            options.limits.maxBodyBytes = WholeNumber("max-body-bytes", value, 0, kMostBytes);
            return;
        case kMaxNumbers:
            options.limits.maxNumbers = WholeNumber("max-numbers", value, 1, 10'000'000);
            return;
        default: return;
    }
}

void Take(ServerOptions& options, OptionId id, const char* value)
{
    switch (id) {
        // These flags take no value; optarg is null here and unused.
        case kHelp: options.showHelp = true; return;
        case kVersion: options.showVersion = true; return;
        case kListen: options.listen = value; return;
        case kTable:
            // A second --table is refused instead of replacing the first.
            if (options.tablePath)
                throw UsageError("--table may be given once; use --add-table for more tables");
            options.tablePath = value;
            return;
        // Repeatable, unlike --table and --add-table-dir.
        case kAddTable: options.addedTables.emplace_back(value); return;
        case kAddTableDir:
            if (options.addedTableDir)
                throw UsageError("--add-table-dir may be given once");
            options.addedTableDir = value;
            return;
        case kThreads:
            options.threads = static_cast<int>(WholeNumber("threads", value, 1, 256));
            return;
        case kAccessLog: options.accessLog = true; return;
        // The other ids, the limit options, go to TakeLimit.
        default: TakeLimit(options, id, value); return;
    }
}

// Never returns. Result 1 is an operand; otherwise cli::LongOptionFault may describe the fault,
// and failing that the argument is reported as unknown.
[[noreturn]] void Refuse(int result, std::string_view argument)
{
    if (result == 1)
        throw UsageError(
            std::string("kelvarin-serve takes no operands, not '").append(argument).append("'"));
    if (std::optional<std::string> fault = cli::LongOptionFault(result, argument, kLongOptions))
        throw UsageError(*fault);
    throw UsageError(std::string("unknown option ").append(argument));
}

}  // namespace

ServerOptions ParseServerOptions(const std::vector<std::string>& arguments)
{
    // The argument vector is built with the program name first, so the first option is at index 1.
    cli::ArgumentVector argv("kelvarin-serve", arguments);
    ServerOptions options;
    // Setting optind to 0 makes GNU getopt start afresh, so parsing can run more than once in a
    // process; opterr 0 keeps getopt from printing its own messages.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The index of the argument this call reads, taken before getopt_long moves optind; on the
        // first call optind is still 0, meaning index 1. For "--listen x" it is the index of
        // "--listen", so refusals quote the option as written.
        const int at = optind == 0 ? 1 : optind;
        const int result =
            getopt_long(argv.Count(), argv.Data(), kShortOptions, kLongOptions, nullptr);
        if (result == -1)
            break;
        // An operand, a missing value and an unknown option are refused. getopt_long also accepts
        // a unique prefix such as --list for --listen, so the argument as written also goes
        // through cli::IsShortenedOrUnknown before its value is taken.
        if (result == 1 || result == ':' || result == '?' ||
            cli::IsShortenedOrUnknown(argv.At(at), kLongOptions))
            Refuse(result, argv.At(at));
        Take(options, static_cast<OptionId>(result), optarg);
    }
    // With '-' leading the short options, getopt_long returns operands as 1 and returns -1 only at
    // the end or at "--". Anything after "--" is left at optind and refused as an operand.
    if (optind < argv.Count())
        Refuse(1, argv.At(optind));
    return options;
}

}  // namespace kelvarin::serve
