#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string_view>

// The numbers a call is given, read without copying them: the items of a
// list, a tuple or an object array as they lie, anything else iterable put
// in a list first.
namespace kelvarin::python {

class NumberItems final {
public:
    // Refuses a str or bytes (one number, not an iterable of numbers) and a
    // pandas DataFrame (whose iteration gives column names) with TypeError.
    // A refusal of an item names its position, or for a pandas Series its
    // index label.
    explicit NumberItems(pybind11::handle numbers);

    std::size_t Size() const { return count_; }
    PyObject* Item(std::size_t i) const { return items_[i]; }

    // True when item i is missing in pandas' sense: None, a float NaN,
    // pandas.NA or pandas.NaT.
    bool IsMissing(std::size_t i) const;

    // Item i's UTF-8 text, valid while the item lives; empty for a str
    // without a UTF-8 form (a lone surrogate), which is no number either.
    // Sets `missing` for a missing item when `missingAllowed`; throws
    // TypeError naming the item for anything else but a str.
    std::string_view TextOf(std::size_t i, bool missingAllowed, bool& missing) const;

private:
    [[noreturn]] void RefuseItem(std::size_t i) const;

    pybind11::object held_;  // keeps the items alive, whatever the caller does meanwhile
    PyObject* const* items_ = nullptr;
    std::size_t count_ = 0;
    pybind11::object labels_ = pybind11::none();  // a Series' index, else None
    pybind11::object pandasNa_;
    pybind11::object pandasNaT_;
};

// Throws TypeError unless `number` is a str, naming its type in one line.
void CheckOneNumber(pybind11::handle number);

}  // namespace kelvarin::python
