#pragma once

#include <pybind11/pybind11.h>

#include <array>

// kelvarin.Entry, one entry of an answer: a struct sequence (a named tuple
// made in C++) of its location and its fields.
namespace kelvarin::python {

inline constexpr std::size_t kEntryFieldCount = 6;

// Makes the type and adds it to `module`.
void AddEntryType(pybind11::module_& module);

// An Entry of `location` (str) and `fields`, each a str or None, in the
// order province, city, carrier, area_code, postcode, kind.
pybind11::object NewEntry(pybind11::object location,
                          std::array<pybind11::object, kEntryFieldCount> fields);

}  // namespace kelvarin::python
