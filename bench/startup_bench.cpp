// What loading the table adds to start-up, with the index embedded at build
// time and, for comparison, built at load. The desktop program's whole
// start-up is timed in fresh processes by kelvarin-startup-bench.
#include "benchmarks.h"
#include "prefix_index.h"
#include "shipped_table.h"

namespace kelvarin::bench {
namespace {

void LoadShippedTable(benchmark::State& state, bool indexShipped)
{
    TableImage image = ShippedTableImage();
    if (!indexShipped)
        image.index = nullptr;
    for (auto _ : state) {
        const LocationTable table = LocationTable::FromImage(image);
        benchmark::DoNotOptimize(table.Index().Image().keys);
    }
}

}  // namespace

void RegisterStartup(RatioReport& report)
{
    benchmark::RegisterBenchmark("startup/shipped table, index embedded", LoadShippedTable, true);
    benchmark::RegisterBenchmark("startup/shipped table, index built at load", LoadShippedTable,
                                 false);
    report.AddTable({"Start-up: loading the shipped table (" +
                         std::to_string(ShippedTableImage().count) + " lines)",
                     {"embedded", "built"},
                     {{"LocationTable::FromImage + index",
                       {"startup/shipped table, index embedded",
                        "startup/shipped table, index built at load"}}},
                     {{1, 0}}});
}

}  // namespace kelvarin::bench
