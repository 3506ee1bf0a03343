#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Collects the time of every benchmark of the run and, at the end, prints
// tables of times and ratios computed from those same measurements.
namespace kelvarin::bench {

class RatioReport final : public benchmark::ConsoleReporter {
public:
    // A line of a table: a label and, per column, the benchmark it shows.
    struct Row {
        std::string label;
        std::vector<std::string> benchmarks;  // "" for a cell left empty
    };

    struct Table {
        std::string title;
        std::vector<std::string> columns;
        std::vector<Row> rows;
        // Ratio columns: time of column `slower` over time of column `faster`.
        std::vector<std::pair<int, int>> ratios;
    };

    void AddTable(Table table) { tables_.push_back(std::move(table)); }

    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints every table whose benchmarks ran.
    void PrintTables(std::ostream& out) const;

private:
    std::string Cell(const std::string& benchmark) const;
    std::string RatioCell(const Row& row, std::pair<int, int> ratio) const;

    std::map<std::string, double> secondsPerIteration_;
    std::vector<Table> tables_;
};

}  // namespace kelvarin::bench
