#include "table_arguments.h"

#include <QFile>

#include <stdexcept>

namespace kelvarin {

TableChoice TableChoiceFromArguments(const QStringList& arguments)
{
    TableChoice choice;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // "--table=FILE" too: a desktop launcher may write it so, and leaving
        // it to Qt would quietly look up in the built-in table instead.
        const qsizetype equals = arguments[i].indexOf(QLatin1Char('='));
        const QString argument = arguments[i].left(equals);
        if (argument != QStringLiteral("--table") && argument != QStringLiteral("--add-table"))
            continue;
        if (equals < 0 && ++i == arguments.size())
            throw std::invalid_argument(argument.toStdString() + " needs a value");
        const QString value = equals < 0 ? arguments[i] : arguments[i].mid(equals + 1);
        const std::string path = QFile::encodeName(value).toStdString();
        if (argument == QStringLiteral("--table"))
            choice.table = path;
        else
            choice.added.push_back(path);
    }
    return choice;
}

}  // namespace kelvarin
