/*
 * Builds the display text for a bulk window's counts and for its lookup rate.
 */
#include "bulk_window_status.h"

namespace kelvarin::bulk {

QString StatusText(const BulkCounts& counts, std::size_t shown, bool filterOn)
{
    QString text = QStringLiteral("共 %1 行：找到 %2，未找到 %3，无效 %4")
                       .arg(counts.rows)
                       .arg(counts.found)
                       .arg(counts.notFound)
                       .arg(counts.invalid);
    // Example: 10 rows, 7 found, 2 not found and 1 invalid give "共 10 行：找到 7，未找到 2，无效 1". The
    // shown count is added only when a filter is on.
    if (filterOn)
        text += QStringLiteral("；筛选后显示 %1 行").arg(shown);
    return text;
}

QString RateText(std::size_t rows, qint64 milliseconds)
{
    if (rows == 0 || milliseconds <= 0)
        return {};
    // The rate is computed in double, so rows × 1000 cannot overflow. For example, 5,000 rows in
    // 2,000 ms gives 2,500, with any fraction dropped.
    const auto perSecond = static_cast<qulonglong>(static_cast<double>(rows) * 1000.0 /
                                                   static_cast<double>(milliseconds));
    return QStringLiteral("每秒 %1 行").arg(perSecond);
}

}  // namespace kelvarin::bulk
