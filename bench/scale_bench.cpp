// Lookup time against table size, on synthetic tables.
#include "benchmarks.h"
#include "list_order.h"
#include "lookup_loop.h"
#include "number_picks.h"
#include "synthetic_table.h"

#include <map>
#include <memory>
#include <random>

namespace kelvarin::bench {
namespace {

constexpr int kSizes[] = {kProfileLines, 1000000, 10000000};
constexpr int kQueryCount = 1024;

const LocationTable& SyntheticTable(int lines)
{
    static std::map<int, std::unique_ptr<const LocationTable>> tables;
    std::unique_ptr<const LocationTable>& table = tables[lines];
    // Made, sorted into list order and indexed on first use, outside the
    // timing; ten million lines take some 40 s and 3 GB.
    if (!table)
        table = std::make_unique<const LocationTable>(LocationTable::FromOrderedLines(
            SortedInListOrder(TableLines(SyntheticTableLines(lines, 20240601)))));
    return *table;
}

// Numbers grown from the keys of random entries: they hit at a high level.
std::vector<std::string> HittingNumbers(const LocationTable& table)
{
    return MixedNumbers(table, kQueryCount, 99);
}

// Numbers beginning with 9, which no synthetic key does: the worst case for
// the linear scan, which reads the table once per level.
std::vector<std::string> MissingNumbers()
{
    std::mt19937_64 random(98);
    std::vector<std::string> numbers;
    for (int i = 0; i < kQueryCount; ++i)
        numbers.push_back(std::string("9").append(std::to_string(
            std::uniform_int_distribution<uint64_t>(1000000000, 9999999999)(random))));
    return numbers;
}

template <typename Search>
void Register(const std::string& name, int lines, Search search, bool hitting)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        const LocationTable& table = SyntheticTable(lines);
        static std::map<int, std::vector<std::string>> hits;
        static const std::vector<std::string> misses = MissingNumbers();
        if (hitting && hits[lines].empty())
            hits[lines] = HittingNumbers(table);
        LookUpInTurn(state, search, table, hitting ? hits[lines] : misses);
    });
}

}  // namespace

void RegisterScaleLookups(RatioReport& report)
{
    RatioReport::Table table{"Lookup time against table size (synthetic tables), per number",
                             {"idx hit", "idx miss", "lin hit", "lin miss"},
                             {},
                             {{2, 0}, {3, 1}}};
    for (const int lines : kSizes) {
        const std::string name = "scale/" + std::to_string(lines);
        Register(name + "/indexed/hit", lines, SearchLocations, true);
        Register(name + "/indexed/miss", lines, SearchLocations, false);
        Register(name + "/linear/hit", lines, SearchLocationsLinear, true);
        Register(name + "/linear/miss", lines, SearchLocationsLinear, false);
        table.rows.push_back({std::to_string(lines) + " lines",
                              {name + "/indexed/hit", name + "/indexed/miss", name + "/linear/hit",
                               name + "/linear/miss"}});
    }
    report.AddTable(std::move(table));
}

}  // namespace kelvarin::bench
