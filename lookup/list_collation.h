#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
    // code page 936 lines it was made from: the collation key, the hyphen
    // count in four bytes, most significant first, and the line itself.
    std::string SortKey(std::string_view gbkLine) const;

    // Appends to `key` the collator's key of the line with its hyphens passed
    // over, ending in its only zero byte, so that no such key is the
    // beginning of another: lines in list order are in the order of these
    // keys, of HyphenCount where the keys are equal, then of their bytes.
    void AppendCollationKey(std::string_view gbkLine, std::string& key) const;

    // The hyphens of the line, which count only between otherwise equal lines.
    uint32_t HyphenCount(std::string_view gbkLine) const;

private:
    struct CollatorCloser {
        void operator()(UCollator* collator) const;
    };
    std::unique_ptr<UCollator, CollatorCloser> collator_;
};

}  // namespace kelvarin
