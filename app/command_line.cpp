/*
 * Separates the program's own arguments from Qt WebEngine's at "--webEngineArgs", then either
 * scans them for --help or --version or parses them into table files and files of numbers.
 * ParseArguments walks the list once, left to right, and throws UsageError with a Chinese message
 * for anything it does not take. TableChoiceFromArguments runs the same parse and keeps only the
 * tables.
 */
#include "command_line.h"

#include <QFile>

namespace kelvarin {
namespace {

const QString kWebEngineArguments = QStringLiteral("--webEngineArgs");

// The arguments before Qt WebEngine's.
QStringList OwnArguments(const QStringList& arguments)
{
    const qsizetype webEngine = arguments.indexOf(kWebEngineArguments);
    // indexOf gives -1 when the marker is absent, so the whole list is kept; otherwise first()
    // drops the marker and all after it, e.g. ["a.txt", "--webEngineArgs", "--x"] gives ["a.txt"].
    return webEngine < 0 ? arguments : arguments.first(webEngine);
}

bool IsTableOption(const QString& name)
{
    return name == QStringLiteral("--table") || name == QStringLiteral("--add-table");
}

[[noreturn]] void RefuseOption(const QString& option)
{
    throw UsageError(
        QStringLiteral("未知的选项：%1（用 --help 查看用法）").arg(option).toStdString());
}

}  // namespace

InformationRequest InformationRequested(const QStringList& rawArguments)
{
    // The first of the two found wins, and the scan does not stop at "--", so a "--help" after it
    // still counts.
    for (const QString& argument : OwnArguments(rawArguments)) {
        if (argument == QStringLiteral("--help"))
            return InformationRequest::Help;
        if (argument == QStringLiteral("--version"))
            return InformationRequest::Version;
    }
    return InformationRequest::None;
}

QString HelpText()
{
    return QStringLiteral(
        "用法：kelvarin [选项] [文件...] [--webEngineArgs 浏览器选项...]\n"
        "查询中国电话号码的归属地。给出的每个文件（文本、CSV 或 .xlsx）在一个批量查询窗口中打开。\n"
        "\n"
        "  --table 文件       用这个号码表代替内置号码表\n"
        "  --add-table 文件   在号码表之后再查这个号码表，可给多次\n"
        "  --help             显示本帮助并退出\n"
        "  --version          显示版本并退出\n"
        "\n"
        "选项的值也可以写成 --table=文件。--webEngineArgs 之后的一切交给内嵌网页（Qt "
        "WebEngine）。\n");
}

QString VersionText()
{
    return QStringLiteral("kelvarin " KELVARIN_VERSION "\n");
}

// Our own loop rather than QCommandLineParser: it names a failure only in
// English words, and a box this program shows speaks Chinese.
ProgramArguments ParseArguments(const QStringList& arguments)
{
    const QStringList own = OwnArguments(arguments);
    ProgramArguments parsed;
    TableChoice& choice = parsed.tables;
    for (qsizetype i = 0; i < own.size(); ++i) {
        // Everything after "--" is a file of numbers, even a name that starts with '-'.
        if (own[i] == QStringLiteral("--")) {
            parsed.files << own.mid(i + 1);
            break;
        }
        // A lone "-" starts with '-', so it takes the option path and is refused as unknown.
        if (!own[i].startsWith(u'-')) {
            parsed.files << own[i];
            continue;
        }
        // Only a "--" option splits at '='; left(-1) keeps the whole string. For "--table=a.dat",
        // equals is 7, name "--table" and value "a.dat".
        const qsizetype equals =
            own[i].startsWith(QStringLiteral("--")) ? own[i].indexOf(u'=') : -1;
        const QString name = own[i].left(equals);
        if (!IsTableOption(name))
            RefuseOption(own[i]);
        // Without '=' the next argument is taken as the value, even one starting with '-'; ++i
        // runs only in that case.
        if (equals < 0 && ++i == own.size())
            throw UsageError(QStringLiteral("选项 %1 后面缺少文件名").arg(name).toStdString());
        const QString value = equals < 0 ? own[i] : own[i].mid(equals + 1);
        if (value.isEmpty())
            throw UsageError(QStringLiteral("选项 %1 的文件名是空的").arg(name).toStdString());
        const std::string path = QFile::encodeName(value).toStdString();
        // A second --table is refused, while --add-table may repeat and is kept in the order
        // given.
        if (name == QStringLiteral("--table") && choice.table)
            throw UsageError(
                QStringLiteral("选项 --table 只能给一次；要再查别的号码表，请用 --add-table")
                    .toStdString());
        if (name == QStringLiteral("--table"))
            choice.table = path;
        else
            choice.added.push_back(path);
    }
    return parsed;
}

TableChoice TableChoiceFromArguments(const QStringList& arguments)
{
    return ParseArguments(arguments).tables;
}

}  // namespace kelvarin
