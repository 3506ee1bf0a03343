/*
 * Hooks into Google Benchmark's console reporting to record seconds per iteration for each
 * finished benchmark, keyed by its name. It then hands the runs on unchanged, so the normal
 * console output stays as it is. At the end, PrintTables lays out every added table by looking
 * those names up. A time that was never recorded shows as "-", and each ratio cell divides one
 * recorded time by another.
 */
#include "ratio_report.h"

#include <cstdio>
#include <ostream>

namespace kelvarin::bench {
namespace {

std::string FormatDuration(double seconds)
{
    char text[32];
    // Picks the unit by magnitude: 2.5e-7 s prints "250.0 ns" and 3.2e-5 s prints "32.00 us".
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// Text as wide as the column or wider gets one space appended, so neighbouring cells never run
// together.
std::string Padded(const std::string& text, std::size_t width)
{
    // Column widths count bytes; the labels are ASCII.
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

void RatioReport::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Keeps only iteration runs that have no error and at least one iteration. Aggregates are
        // left out, and a zero divisor is avoided. A later run with the same name overwrites the
        // earlier one.
        if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
            secondsPerIteration_[run.benchmark_name()] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
}

std::string RatioReport::Cell(const std::string& benchmark) const
{
    const auto found = secondsPerIteration_.find(benchmark);
    return found == secondsPerIteration_.end() ? "-" : FormatDuration(found->second);
}

std::string RatioReport::RatioCell(const Row& row, std::pair<int, int> ratio) const
{
    const auto slower =
        secondsPerIteration_.find(row.benchmarks[static_cast<std::size_t>(ratio.first)]);
    const auto faster =
        secondsPerIteration_.find(row.benchmarks[static_cast<std::size_t>(ratio.second)]);
    if (slower == secondsPerIteration_.end() || faster == secondsPerIteration_.end())
        return "-";
    char text[32];
    // For example, 2 us over 0.1 us prints "20.0x".
    std::snprintf(text, sizeof text, "%.1fx", slower->second / faster->second);
    return text;
}

void RatioReport::PrintTables(std::ostream& out) const
{
    constexpr std::size_t kLabelWidth = 46;
    constexpr std::size_t kCellWidth = 12;
    for (const Table& table : tables_) {
        // The header opens with a blank label column so that the column names line up with the row
        // cells.
        out << "\n" << table.title << "\n" << Padded("", kLabelWidth);
        for (const std::string& column : table.columns)
            out << Padded(column, kCellWidth);
        for (const auto& [slower, faster] : table.ratios)
            out << Padded(table.columns[static_cast<std::size_t>(slower)] + "/" +
                              table.columns[static_cast<std::size_t>(faster)],
                          kCellWidth + 6);
        out << "\n";
        for (const Row& row : table.rows) {
            out << Padded(row.label, kLabelWidth);
            for (const std::string& benchmark : row.benchmarks)
                out << Padded(benchmark.empty() ? "" : Cell(benchmark), kCellWidth);
            for (const auto& ratio : table.ratios)
                out << Padded(RatioCell(row, ratio), kCellWidth + 6);
            out << "\n";
        }
    }
}

}  // namespace kelvarin::bench
