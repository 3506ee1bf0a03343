#pragma once

#include "chunked_search.h"
#include "location_table.h"

#include <pybind11/pybind11.h>

// annotate()'s columns, made in C++ as numpy arrays without a Python object
// per row: each row's number is its input str (unless reading changed it)
// and its location one str shared by every row that shows it.
namespace kelvarin::python {

// The columns for `numbers` (anything NumberItems takes), or, with `codes`
// (an integer array, -1 for a missing value), for the rows of a categorical
// whose categories are `numbers`: each category is then looked up once.
// A dict of 1-dimensional arrays:
//   number    object: the number looked up (see Result.number); a missing
//             value as given (a categorical's is NaN)
//   valid     bool
//   level     int64, 0 where nothing was found
//   no_level  bool: True where nothing was found
//   location  object: the locations joined with "；", None when none
//   entries   int32: how many entries the answer lists
//   province, city, carrier, area_code: the first entry's field, each a
//             pair (codes, categories) for pandas.Categorical.from_codes,
//             -1 where the field is empty or there is no entry
pybind11::dict AnnotateColumns(const LocationTable& table, pybind11::handle numbers,
                               pybind11::handle codes, SearchOptions options);

}  // namespace kelvarin::python
