#pragma once

#include <pybind11/pybind11.h>

// kelvarin.TableFileError, raised where the core throws its TableFileError:
// a table file that is missing raises its subclass TableFileNotFoundError,
// which is a FileNotFoundError too, so that callers who catch OSError
// catch it.
namespace kelvarin::python {

void AddTableErrors(pybind11::module_& module);

}  // namespace kelvarin::python
