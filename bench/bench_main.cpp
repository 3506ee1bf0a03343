// All benchmarks in one run, so that every ratio printed at the end compares
// measurements taken side by side.
#include "benchmarks.h"

#include <iostream>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kelvarin::bench::RatioReport report;
    kelvarin::bench::RegisterShippedTableLookups(report);
    kelvarin::bench::RegisterScaleLookups(report);
    kelvarin::bench::RegisterStartup(report);
    benchmark::RunSpecifiedBenchmarks(&report);
    std::cout << "\n== Tables from this run (times per lookup; ratios of these times)\n";
    report.PrintTables(std::cout);
    benchmark::Shutdown();
    return 0;
}
