#include "table_arguments.h"

#include <QFile>

#include <stdexcept>

namespace kelvarin {

TableChoice TableChoiceFromArguments(const QStringList& arguments)
{
    TableChoice choice;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument != QStringLiteral("--table") && argument != QStringLiteral("--add-table"))
            continue;
        if (++i == arguments.size())
            throw std::invalid_argument(argument.toStdString() + " needs a value");
        const std::string path = QFile::encodeName(arguments[i]).toStdString();
        if (argument == QStringLiteral("--table"))
            choice.table = path;
        else
            choice.added.push_back(path);
    }
    return choice;
}

}  // namespace kelvarin
