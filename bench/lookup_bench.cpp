// One lookup on the shipped table: the linear scan, the index and the
// geocoder, on numbers picked from the table at run time.
#include "benchmarks.h"
#include "gbk_text.h"
#include "geocoder.h"
#include "lookup_loop.h"
#include "number_picks.h"
#include "shipped_table.h"

#include <iostream>

namespace kelvarin::bench {
namespace {

const LocationTable& ShippedTable()
{
    // Built from the shipped image on the first call and kept for the whole process. Every
    // benchmark and every announcement therefore reads this one instance, and no timed loop pays
    // for loading it.
    static const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    return table;
}

std::string FirstLocation(const std::string& number)
{
    std::vector<uint32_t> scratch;
    const BestMatch match = FindBestMatch(ShippedTable(), number, true, scratch);
    if (!match.Found())
        return "(not found)";
    // Only the first entry of the best match is shown, converted from GBK to UTF-8 for the
    // console.
    return Utf8FromGbk(
        ShownLocation(ShippedTable().EntryText(static_cast<int32_t>(*match.entries.begin()))));
}

// Registers the three contenders on `numbers` and returns the table row.
RatioReport::Row RegisterCase(const std::string& label, const std::vector<std::string>& numbers)
{
    // Each benchmark is named "shipped/<label>/<contender>". The returned row repeats the same
    // three names, and RatioReport uses them to place each measured time in its cell.
    const std::string name = "shipped/" + label;
    // The lambdas capture `numbers` by value, so the list outlives this call.
    benchmark::RegisterBenchmark((name + "/linear").c_str(), [numbers](benchmark::State& state) {
        LookUpInTurn(state, SearchLocationsLinear, ShippedTable(), numbers);
    });
    benchmark::RegisterBenchmark((name + "/indexed").c_str(), [numbers](benchmark::State& state) {
        LookUpInTurn(state, SearchLocations, ShippedTable(), numbers);
    });
    benchmark::RegisterBenchmark((name + "/geocoder").c_str(), [numbers](benchmark::State& state) {
        DescribeInTurn(state, numbers);
    });
    return {label, {name + "/linear", name + "/indexed", name + "/geocoder"}};
}

void Announce(const std::string& what, const PickedNumber& picked)
{
    std::cout << "  " << what << ": " << picked.number << " (hits at level " << picked.level
              << "): we say " << FirstLocation(picked.number) << "; the geocoder says "
              << GeocoderDescription(picked.number) << "\n";
}

}  // namespace

void RegisterShippedTableLookups(RatioReport& report)
{
    // Columns run linear, indexed, geocoder; the ratio pairs {0, 1} and {2, 1} give linear over
    // indexed and geocoder over indexed.
    RatioReport::Table table{"One lookup on the shipped table (" +
                                 std::to_string(ShippedTable().EntryCount()) +
                                 " lines), per number",
                             {"linear", "indexed", "geocoder"},
                             {},
                             {{0, 1}, {2, 1}}};
    std::cout << "Numbers picked from the shipped table:\n";
    // When no suitable number exists, only a note is printed, and that case gets no row and no
    // benchmarks.
    if (const auto fixed = PickFixedLine(ShippedTable())) {
        Announce("fixed-line", *fixed);
        table.rows.push_back(
            RegisterCase("fixed-line, level " + std::to_string(fixed->level), {fixed->number}));
    } else {
        std::cout << "  fixed-line: the table has no key of 6 or more digits after a 0\n";
    }
    if (const auto mobile = PickMobile(ShippedTable())) {
        Announce("mobile", *mobile);
        table.rows.push_back(RegisterCase("mobile, level 7", {mobile->number}));
    } else {
        std::cout << "  mobile: the table has no 7-digit segment after a 1 that hits at level 7\n";
    }
    // PickMiss always returns a number, so the miss row is registered in every case.
    const PickedNumber miss = PickMiss(ShippedTable());
    std::cout << "  miss: " << miss.number << " (no level matches); the geocoder says "
              << GeocoderDescription(miss.number) << "\n";
    table.rows.push_back(RegisterCase("miss at every level", {miss.number}));
    // A fixed seed of 2024 makes the same 1024 numbers on every run.
    table.rows.push_back(RegisterCase("1024 mixed numbers, 80% from keys",
                                      MixedNumbers(ShippedTable(), 1024, 2024)));
    report.AddTable(std::move(table));
}

}  // namespace kelvarin::bench
