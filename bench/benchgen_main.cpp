// Test input for the end-to-end benchmarks of bench/run.sh:
//   kelvarin-benchgen numbers COUNT SEED   numbers for --batch, from the shipped table
//   kelvarin-benchgen written COUNT SEED   the same numbers in written forms, for --lenient
//   kelvarin-benchgen light COUNT SEED     numbers that each find one short entry
//   kelvarin-benchgen table LINES SEED     a synthetic table file (UTF-8) for --table
#include "gbk_text.h"
#include "number_picks.h"
#include "shipped_table.h"
#include "synthetic_table.h"
#include "written_forms.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace kelvarin;

void WriteNumbers(const std::string& what, int count, uint32_t seed)
{
    const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    if (what == "light") {
        for (const std::string& number : bench::LightNumbers(table, count, seed))
            std::cout << number << '\n';
        return;
    }
    std::size_t form = 0;
    for (const std::string& number : bench::MixedNumbers(table, count, seed))
        std::cout << (what == "written" ? bench::WrittenForm(number, form++) : number) << '\n';
}

void WriteTable(int lines, uint32_t seed)
{
    for (const std::string& line : bench::SyntheticTableLines(lines, seed))
        std::cout << Utf8FromGbk(line) << '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string what = argc == 4 ? argv[1] : "";
    if (what != "numbers" && what != "written" && what != "light" && what != "table") {
        std::cerr << "usage: kelvarin-benchgen numbers|written|light|table COUNT SEED\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    const int count = std::stoi(argv[2]);
    const auto seed = static_cast<uint32_t>(std::stoul(argv[3]));
    if (what == "table")
        WriteTable(count, seed);
    else
        WriteNumbers(what, count, seed);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
