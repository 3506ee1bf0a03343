#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

// The order of the sorted list that the location table is kept in:
// Chinese characters by pronunciation, then stroke count; space and
// punctuation before digits, digits before Latin letters, Latin letters
// before Chinese; a hyphen is passed over unless the lines are otherwise
// equal, and then the line with the hyphen comes after. Lines the collator
// still finds equal fall in byte order, so the order is total.
namespace kelvarin {

class ListCollation final {
public:
    ListCollation();
    ~ListCollation();
    ListCollation(const ListCollation&) = delete;
    ListCollation& operator=(const ListCollation&) = delete;

    // A byte string whose plain comparison gives the list order of the
    // code page 936 lines it was made from.
    std::string SortKey(std::string_view gbkLine) const;

    // True when line a comes before line b.
    bool Less(std::string_view gbkA, std::string_view gbkB) const;

private:
    struct CollatorCloser {
        void operator()(UCollator* collator) const;
    };
    std::unique_ptr<UCollator, CollatorCloser> collator_;
};

// Sorts code page 936 lines into list order, keeping equal lines side by side.
void SortInListOrder(std::vector<std::string>& gbkLines);

}  // namespace kelvarin
