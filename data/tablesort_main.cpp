// Sorts table lines (UTF-8 on standard input) into list order on standard
// output: the last step of regenerating data/locations.txt.
#include "gbk_text.h"
#include "list_order.h"
#include "table_file.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main()
{
    try {
        std::ios::sync_with_stdio(false);
        const std::string text((std::istreambuf_iterator<char>(std::cin)), {});
        std::vector<std::string> lines = kelvarin::ParseTableText(text, "<stdin>");
        kelvarin::SortInListOrder(lines);
        for (const std::string& line : lines)
            std::cout << kelvarin::Utf8FromGbk(line) << '\n';
        std::cout.flush();
        return std::cout ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "kelvarin-tablesort: " << error.what() << '\n';
        return 1;
    }
}
