#pragma once

#include "bulk_counts.h"

#include <QString>

#include <vector>

// What the chart page is handed: one call of its drawing function, with the
// counts as JSON.
namespace kelvarin::bulk {

enum class ChartKind { Bar, Pie };

// The name a count is shown under: answers without a province, city or
// carrier (a number known only to its country, a fixed line with no carrier)
// are counted under an empty name, which would be an unlabelled bar.
QString ShownName(const std::string& name);

// A pie shows this many slices, the rest joined as one, so that thousands
// of cities do not turn it into a grey disc.
inline constexpr std::size_t kPieSlices = 12;

// The script that draws `counts` (most rows first) as `kind` under `title`.
QString ChartScript(ChartKind kind, const QString& title, const std::vector<NameCount>& counts);

}  // namespace kelvarin::bulk
