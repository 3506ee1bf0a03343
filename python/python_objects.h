#pragma once

#include "batch_search.h"

#include <pybind11/pybind11.h>

#include <string_view>
#include <vector>

// Conversions between Python objects and the bulk search's input and answers.
namespace kelvarin::python {

// The numbers of a Python iterable of str and views of their UTF-8 text.
// `held` is a tuple of the str objects: it keeps the views valid while the
// GIL is let go, whatever another thread does to the caller's list.
struct NumberTexts {
    pybind11::tuple held;
    std::vector<std::string_view> views;  // an empty view for a str without UTF-8 form
};

// Throws TypeError for a single str (not an iterable of numbers) or an item
// that is not a str.
NumberTexts ReadNumbers(pybind11::handle numbers);

// Makes the named-tuple type kelvarin.Result and adds it to `module`.
void AddResultType(pybind11::module_& module);

// One Result per number, in order; its number is the one looked up.
pybind11::list ResultsOf(const LocationTable& table, const NumberTexts& numbers,
                         const BatchAnswers& answers);

// annotate's columns, one row per number: number (the number looked up,
// str), valid (numpy bool), level (numpy int64, 0 where nothing was found)
// and location (str, the locations joined with "；", or None).
pybind11::tuple ColumnsOf(const LocationTable& table, const NumberTexts& numbers,
                          const BatchAnswers& answers);

}  // namespace kelvarin::python
