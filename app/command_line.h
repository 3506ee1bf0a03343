#pragma once

#include "program_table.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// The desktop program's command line:
//   kelvarin [--table FILE] [--add-table FILE]... [FILE...] [--webEngineArgs CHROMIUM-FLAG...]
// as kelvarin-lookup takes the table options, also written "--table=FILE";
// each FILE of numbers opens in a bulk-lookup window, as a file manager's
// "open with" asks; --help and --version print and end, as any Linux
// program's do.
namespace kelvarin {

// A command line the program does not take; the text is the user's, in Chinese.
class UsageError final : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class InformationRequest { None, Help, Version };

// Looks for --help or --version among the raw arguments (argv without the
// program name), before Qt takes its own out: printing them needs no
// display, which creating the application does.
InformationRequest InformationRequested(const QStringList& rawArguments);

QString HelpText();
QString VersionText();

struct ProgramArguments {
    TableChoice tables;
    QStringList files;  // of numbers, in the order given
};

// What `arguments` (after the program name, Qt's own taken out) ask for:
// table files, and files of numbers (any argument that is no option, and
// every one after "--"). What follows "--webEngineArgs" is Qt WebEngine's.
// Throws UsageError for anything else: an unknown option, a table option
// without a file name.
ProgramArguments ParseArguments(const QStringList& arguments);

// The table files of ParseArguments(arguments).
TableChoice TableChoiceFromArguments(const QStringList& arguments);

}  // namespace kelvarin
