#pragma once

#include "answer_objects.h"
#include "batch_search.h"
#include "chunked_search.h"

#include <pybind11/pybind11.h>

#include <cstddef>

// kelvarin.Result, a struct sequence made in C++: a named tuple whose
// objects cost no Python code to make.
namespace kelvarin::python {

// Makes the type and adds it to `module`.
void AddResultType(pybind11::module_& module);

// Sets results[first + i] for each answer i of a chunk.
void SetResults(pybind11::list& results, std::size_t first, ChunkTexts& texts,
                const BatchAnswers& answers, AnswerCache& cache);

}  // namespace kelvarin::python
