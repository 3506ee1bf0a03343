/*
 * Converts between Python and the bulk search. ReadNumbers makes a tuple of str and UTF-8 views
 * into it. ResultsOf makes one kelvarin.Result per answer, and ColumnsOf makes annotate's numpy
 * and list columns. Both look up each location's str once per call through LocationTexts, and
 * ResultsOf also caches captions through CaptionTexts. AddResultType must have run first, because
 * MakeResult builds each Result from the type pointer that AddResultType stores.
 */
#include "python_objects.h"

#include "gbk_text.h"
#include "number_search.h"
#include "system_texts.h"

#include <pybind11/numpy.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace py = pybind11;

namespace kelvarin::python {
namespace {

// Six fields, all in the tuple: the count is the array size minus the null terminator.
PyStructSequence_Field kResultFields[] = {
    {"number", "the text looked up, as given"},
    {"valid", "True when it is a number the search takes: 11 or 12 digits 0 to 9"},
    {"found", "True when some level matched"},
    {"level", "the precision level that matched (6 to 12), or None"},
    {"locations", "the locations listed, in the results log's order; empty when none"},
    {"caption", "the status-bar caption the lookup leaves, or None for an invalid number"},
    {nullptr, nullptr}};

PyStructSequence_Desc kResultDescription = {
    "kelvarin.Result", "The answer for one number: a named tuple.", kResultFields,
    static_cast<int>(std::size(kResultFields) - 1)};

// Made once at import and kept for the life of the process.
PyTypeObject* resultType = nullptr;

// A null result means the C API has set a Python error, which is rethrown as a C++ exception.
py::object Steal(PyObject* object)
{
    if (object == nullptr)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(object);
}

// position names the item in the TypeError message. For a non-str item nothing is returned.
std::string_view Utf8View(PyObject* item, std::size_t position)
{
    if (!PyUnicode_Check(item))
        throw py::type_error("numbers must be str; item " + std::to_string(position) + " is " +
                             Py_TYPE(item)->tp_name);
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(item, &size);
    if (utf8 != nullptr)
        return {utf8, static_cast<std::size_t>(size)};
    // A lone surrogate has no UTF-8 form; it is no number either.
    PyErr_Clear();
    return {};
}

// Table texts are GBK and are converted to UTF-8 before they become a str.
py::str Utf8Str(std::string_view gbk)
{
    return py::str(Utf8FromGbk(gbk));
}

// The shown location of each entry as a str, made once per call for each
// location text: a bulk lookup meets the same few thousand places (a city, a
// carrier's segment) again and again, so their str stay in cache.
class LocationTexts final {
public:
    explicit LocationTexts(const LocationTable& table) : table_(table) {}

    // The key is a view into the table's text. operator[] adds an empty object on first sight, and
    // it is filled once.
    py::object Of(uint32_t entry)
    {
        const std::string_view location =
            ShownLocation(table_.EntryText(static_cast<int32_t>(entry)));
        py::object& text = texts_[location];
        if (!text)
            text = Utf8Str(location);
        return text;
    }

    // The list is made at full size, and each slot is filled by a call that takes over the
    // reference.
    py::list ListOf(std::span<const uint32_t> entries)
    {
        py::list list(entries.size());
        std::size_t i = 0;
        for (const uint32_t entry : entries)
            PyList_SET_ITEM(list.ptr(), i++, Of(entry).release().ptr());
        return list;
    }

private:
    const LocationTable& table_;
    std::unordered_map<std::string_view, py::object> texts_;  // views into the table
};

class CaptionTexts final {
public:
    // There are seven slots, one per level from kLowestPrecisionLevel up. at() throws
    // std::out_of_range for any level outside them.
    py::object Of(int level)
    {
        py::object& caption = captions_.at(static_cast<std::size_t>(level - kLowestPrecisionLevel));
        if (!caption)
            caption = Utf8Str(PrecisionCaption(level));
        return caption;
    }

private:
    std::array<py::object, 7> captions_;
};

// Making a million results sets the cyclic collector off again and again,
// though they hold no cycles; it waits until they are made.
class CollectorPause final {
public:
    CollectorPause() : wasEnabled_(PyGC_Disable() == 1) {}
    ~CollectorPause()
    {
        if (wasEnabled_)
            PyGC_Enable();
    }
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;

private:
    bool wasEnabled_;
};

// PyStructSequence_SetItem takes over the reference, hence release().
void SetField(const py::object& result, Py_ssize_t field, py::object value)
{
    PyStructSequence_SetItem(result.ptr(), field, value.release().ptr());
}

py::object MakeResult(const py::object& number, int level, std::span<const uint32_t> entries,
                      LocationTexts& locations, CaptionTexts& captions)
{
    // A number is valid unless its level is the kInvalidNumber marker, and found when any entry
    // matched. The level is reported only when something was found.
    const bool valid = level != kInvalidNumber;
    const bool found = !entries.empty();
    py::object result = Steal(PyStructSequence_New(resultType));
    SetField(result, 0, number);
    SetField(result, 1, py::bool_(valid));
    SetField(result, 2, py::bool_(found));
    SetField(result, 3, found ? py::object(py::int_(level)) : py::none());
    SetField(result, 4, locations.ListOf(entries));
    SetField(result, 5, valid ? captions.Of(level) : py::none());
    return result;
}

// The number looked up for text i: as it was read with lenient reading,
// else the text as given.
py::object NumberLookedUp(const NumberTexts& numbers, const BatchAnswers& answers, std::size_t i)
{
    // lookedUp is empty as a whole when nothing was read leniently, and per item when that text
    // was taken as given. Either way the original str is reused from held.
    if (!answers.lookedUp.empty() && !answers.lookedUp[i].empty())
        return py::str(answers.lookedUp[i]);
    return py::reinterpret_borrow<py::object>(PyTuple_GET_ITEM(numbers.held.ptr(), i));
}

py::object JoinedLocations(std::span<const uint32_t> entries, LocationTexts& locations)
{
    if (entries.empty())
        return py::none();
    if (entries.size() == 1)
        return locations.Of(*entries.begin());
    // Entries are joined with a full-width semicolon: the locations "A" and "B" give "A；B". One
    // entry returns its cached str without joining, and none gives None.
    static const char* const kSeparator = "；";
    return py::str(kSeparator).attr("join")(locations.ListOf(entries));
}

}  // namespace

NumberTexts ReadNumbers(py::handle numbers)
{
    // Only str is refused here. py::tuple raises TypeError for anything not iterable, and bytes
    // items fail Utf8View as non-str.
    if (PyUnicode_Check(numbers.ptr()))
        throw py::type_error("numbers must be an iterable of str, not one str");
    NumberTexts texts{py::tuple(py::reinterpret_borrow<py::object>(numbers)), {}};
    texts.views.reserve(texts.held.size());
    for (std::size_t i = 0; i < texts.held.size(); ++i)
        texts.views.push_back(Utf8View(PyTuple_GET_ITEM(texts.held.ptr(), i), i));
    return texts;
}

void AddResultType(py::module_& module)
{
    resultType = PyStructSequence_NewType(&kResultDescription);
    if (resultType == nullptr)
        throw py::error_already_set();
    module.add_object("Result", py::handle(reinterpret_cast<PyObject*>(resultType)));
}

py::list ResultsOf(const LocationTable& table, const NumberTexts& numbers,
                   const BatchAnswers& answers)
{
    // The collector stays paused until the results list is complete.
    const CollectorPause pause;
    LocationTexts locations(table);
    CaptionTexts captions;
    py::list results(answers.Size());
    for (std::size_t i = 0; i < answers.Size(); ++i) {
        py::object result = MakeResult(NumberLookedUp(numbers, answers, i), answers.levels[i],
                                       answers.EntriesOf(i), locations, captions);
        PyList_SET_ITEM(results.ptr(), i, result.release().ptr());
    }
    return results;
}

py::tuple ColumnsOf(const LocationTable& table, const NumberTexts& numbers,
                    const BatchAnswers& answers)
{
    // The column lengths equal the number of answers, which is also the number of rows.
    const auto count = static_cast<py::ssize_t>(answers.Size());
    py::array_t<bool> valid(count);
    py::array_t<int64_t> levels(count);
    py::list shown(answers.Size());
    py::list looked(answers.Size());
    auto validOf = valid.mutable_unchecked<1>();
    auto levelOf = levels.mutable_unchecked<1>();
    LocationTexts locations(table);
    for (py::ssize_t i = 0; i < count; ++i) {
        const auto row = static_cast<std::size_t>(i);
        const std::span<const uint32_t> entries = answers.EntriesOf(row);
        validOf(i) = answers.Valid(row);
        // The level is 0, not the search's level, where nothing was found, so the int64 column
        // needs no missing marker.
        levelOf(i) = !entries.empty() ? answers.levels[row] : 0;
        PyList_SET_ITEM(shown.ptr(), i, JoinedLocations(entries, locations).release().ptr());
        PyList_SET_ITEM(looked.ptr(), i, NumberLookedUp(numbers, answers, row).release().ptr());
    }
    // Columns are returned in the order number, valid, level, location.
    return py::make_tuple(looked, valid, levels, shown);
}

}  // namespace kelvarin::python
