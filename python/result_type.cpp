/*
 * Defines kelvarin.Result, a struct sequence whose first six fields form the tuple and whose
 * seventh, entries, is an attribute only. SetResults turns each chunk of answers into Results and
 * places them in a preallocated list. It draws locations, captions and entries from an AnswerCache
 * shared by every chunk of a call. AddResultType must run before SetResults, because MakeResult
 * builds each Result from the type pointer that AddResultType stores.
 */
#include "result_type.h"

#include "number_search.h"

#include <iterator>

namespace py = pybind11;

namespace kelvarin::python {
namespace {

// There are seven named fields. Only the first six are in the tuple; entries, at index 6, is
// reachable by attribute.
PyStructSequence_Field kResultFields[] = {
    {"number",
     "the number looked up: the text given, without the blanks around it, or with "
     "lenient=True the number it reads as"},
    {"valid", "True when it is a number the search takes: 11 or 12 digits 0 to 9"},
    {"found", "True when some level matched"},
    {"level", "the precision level that matched (6 to 12), or None"},
    {"locations", "the locations listed, in the results log's order; empty when none"},
    {"caption", "the status-bar caption the lookup leaves, or None for an invalid number"},
    {"entries", "an Entry (location and fields) for each location listed; empty when none"},
    {nullptr, nullptr}};

// `entries` is an attribute only, outside the tuple, so that a Result is
// still the 6-tuple that callers compare and unpack.
constexpr int kFieldsInTuple = 6;

// With six fields in the sequence, len() of a Result is 6 and unpacking gives six values.
PyStructSequence_Desc kResultDescription = {
    "kelvarin.Result",
    "The answer for one number: a named tuple of number, valid, found, level,\n"
    "locations and caption, and the attribute entries.",
    kResultFields, kFieldsInTuple};

// Made once at import and kept for the life of the process.
PyTypeObject* resultType = nullptr;

void SetField(PyObject* result, Py_ssize_t field, py::object value)
{
    PyStructSequence_SET_ITEM(result, field, value.release().ptr());
}

py::object MakeResult(py::object number, const BatchAnswers& answers, std::size_t i,
                      AnswerCache& cache)
{
    // All seven slots, the hidden one included, are set, each once, on the new object.
    const int level = answers.levels[i];
    const bool valid = answers.Valid(i);
    const bool found = answers.Found(i);
    auto result = py::reinterpret_steal<py::object>(PyStructSequence_New(resultType));
    if (!result)
        throw py::error_already_set();
    PyObject* const fields = result.ptr();
    SetField(fields, 0, std::move(number));
    SetField(fields, 1, py::bool_(valid));
    SetField(fields, 2, py::bool_(found));
    SetField(fields, 3, found ? py::object(py::int_(level)) : py::none());
    // Each Result with nothing found gets its own empty list and an empty tuple of entries.
    SetField(fields, 4, found ? cache.Locations(answers, i) : py::list());
    SetField(fields, 5, valid ? cache.Caption(level) : py::none());
    SetField(fields, 6, found ? cache.Entries(answers, i) : py::tuple());
    return result;
}

}  // namespace

void AddResultType(py::module_& module)
{
    resultType = PyStructSequence_NewType(&kResultDescription);
    if (resultType == nullptr)
        throw py::error_already_set();
    module.add_object("Result", py::handle(reinterpret_cast<PyObject*>(resultType)));
}

void SetResults(py::list& results, std::size_t first, ChunkTexts& texts,
                const BatchAnswers& answers, AnswerCache& cache)
{
    for (std::size_t i = 0; i < answers.Size(); ++i) {
        // Answer i of a chunk goes to row first + i: a chunk starting at 4096 puts its answer 3 in
        // slot 4099. The list must already hold every row, and each slot is set once, because the
        // macro does not free what the slot held.
        const std::size_t row = first + i;
        py::object result = MakeResult(texts.TakeNumber(i, answers.numbers[i]), answers, i, cache);
        PyList_SET_ITEM(results.ptr(), static_cast<Py_ssize_t>(row), result.release().ptr());
    }
}

}  // namespace kelvarin::python
