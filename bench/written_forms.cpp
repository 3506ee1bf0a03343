#include "written_forms.h"

#include <string_view>

namespace kelvarin::bench {
namespace {

// The number without its trunk 0, split where people put spaces: after the
// area code (two digits for 10 and 2x, else three) or after a mobile
// number's first three digits, then in fours.
struct Parts {
    std::string head;
    std::string middle;
    std::string tail;
};

Parts Split(const std::string& number)
{
    const bool mobile = number[0] == '1';
    const std::string national = mobile ? number : number.substr(1);
    const std::size_t head = mobile || national[0] > '2' ? 3 : 2;
    const std::size_t middle = (national.size() - head) / 2;
    return {national.substr(0, head), national.substr(head, middle),
            national.substr(head + middle)};
}

std::string FullWidth(std::string_view ascii)
{
    std::string wide;
    for (const char c : ascii) {
        wide += "\xEF\xBC";
        wide += static_cast<char>(c + 0x60);  // '0' U+FF10 is EF BC 90; '-' U+FF0D is EF BC 8D
    }
    return wide;
}

}  // namespace

std::string WrittenForm(const std::string& number, std::size_t form)
{
    // Only numbers that can be dialled have written forms; the rest of the
    // mix (misses made of any digits) stays as the search takes it.
    const bool fixedLine = number[0] == '0' && number[1] != '0';
    const bool mobile = number.size() == 11 && number[0] == '1' && number[1] >= '3';
    if (!fixedLine && !mobile)
        return number;
    const Parts p = Split(number);
    const std::string trunk = number[0] == '0' ? "0" : "";
    switch (form % kWrittenFormCount) {
        case 0: return "+86 " + p.head + " " + p.middle + " " + p.tail;
        case 1: return "(" + trunk + p.head + ") " + p.middle + "-" + p.tail;
        case 2: return "0086 " + p.head + p.middle + p.tail;
        case 3: return "tel:+86-" + p.head + "-" + p.middle + "-" + p.tail;
        case 4: return FullWidth(trunk + p.head + "-" + p.middle + p.tail);
        case 5: return trunk + p.head + " " + p.middle + " " + p.tail + " ext. 12";
        case 6: return trunk + p.head + "." + p.middle + "." + p.tail;
        default: return number;
    }
}

}  // namespace kelvarin::bench
