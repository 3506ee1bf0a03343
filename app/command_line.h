#pragma once

#include "program_table.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// The desktop program's command line:
//   kelvarin [--table FILE] [--add-table FILE]... [--webEngineArgs CHROMIUM-FLAG...]
// as kelvarin-lookup takes the table options, also written "--table=FILE";
// --help and --version print and end, as any Linux program's do.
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

// The table files that `arguments` (after the program name, Qt's own taken
// out) choose. What follows "--webEngineArgs" is Qt WebEngine's. Throws
// UsageError for anything else: an unknown option, a stray argument, a
// table option without a file name.
TableChoice TableChoiceFromArguments(const QStringList& arguments);

}  // namespace kelvarin
