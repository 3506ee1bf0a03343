#pragma once

#include "location_table.h"

#include <pybind11/pybind11.h>

// What a pickled Table holds, so that Dask and multiprocessing can send a
// table to other processes: the built-in table by name, which costs nothing
// to send; any other by its lines, so that a worker needs none of the files
// it was read from.
namespace kelvarin::python {

pybind11::tuple TableState(const LocationTable& table);

// The table of a state TableState made; ValueError for anything else.
LocationTable TableFromState(const pybind11::tuple& state);

}  // namespace kelvarin::python
