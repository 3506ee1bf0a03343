#include "bulk_chart_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelvarin::bulk {
namespace {

// The counts a pie draws: the largest slices, then one for all others.
std::vector<NameCount> PieSlices(const std::vector<NameCount>& counts)
{
    if (counts.size() <= kPieSlices)
        return counts;
    std::vector<NameCount> slices(counts.begin(), counts.begin() + kPieSlices - 1);
    NameCount others{"其他", 0};
    for (auto it = counts.begin() + kPieSlices - 1; it != counts.end(); ++it)
        others.rows += it->rows;
    slices.push_back(others);
    return slices;
}

}  // namespace

QString ShownName(const std::string& name)
{
    return name.empty() ? QStringLiteral("未知") : QString::fromStdString(name);
}

QString ChartScript(ChartKind kind, const QString& title, const std::vector<NameCount>& counts)
{
    const std::vector<NameCount> shown = kind == ChartKind::Pie ? PieSlices(counts) : counts;
    QJsonArray names;
    QJsonArray rows;
    for (const NameCount& count : shown) {
        names.append(ShownName(count.name));
        // Doubles hold row counts exactly up to 2^53, far beyond any file.
        rows.append(static_cast<double>(count.rows));
    }
    const QJsonObject data{{QStringLiteral("title"), title},
                           {QStringLiteral("kind"),
                            kind == ChartKind::Pie ? QStringLiteral("pie") : QStringLiteral("bar")},
                           {QStringLiteral("names"), names},
                           {QStringLiteral("rows"), rows}};
    // JSON text is a JavaScript expression: quotes and backslashes in a name
    // arrive escaped.
    return QStringLiteral("kelvarinShow(%1)")
        .arg(QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)));
}

}  // namespace kelvarin::bulk
