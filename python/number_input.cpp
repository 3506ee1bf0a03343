/*
 * Reads a call's numbers into a flat run of object pointers without copying the str objects. A
 * one-dimensional object numpy array with adjacent items is read in place. A pandas Series becomes
 * an object array, and its index is kept for error messages. Anything else becomes a tuple
 * snapshot. held_ owns whichever object the pointers live in. TextOf then gives each item's UTF-8
 * view, using IsMissing to tell missing values from other non-str items, and RefuseItem to raise a
 * TypeError that names the item.
 */
#include "number_input.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <string>

namespace py = pybind11;
using namespace pybind11::literals;

namespace kelvarin::python {
namespace {

// pandas when the caller has imported it: a caller who has not can pass no
// pandas object, so it is never imported here.
py::object LoadedPandas()
{
    // pandas is looked up in sys.modules, which gives a borrowed dict; nothing is imported.
    const auto modules = py::reinterpret_borrow<py::dict>(PyImport_GetModuleDict());
    return modules.contains("pandas") ? py::object(modules["pandas"]) : py::object(py::none());
}

std::string TypeName(py::handle object)
{
    // tp_name is the type's C-level name, so types from extension modules may show with their
    // module prefix.
    return Py_TYPE(object.ptr())->tp_name;
}

// An object array of one dimension whose items lie side by side.
bool IsPlainObjectArray(py::handle numbers)
{
    // A strided view such as arr[::2] fails the stride test and is read through the tuple path
    // instead.
    if (!py::isinstance<py::array>(numbers))
        return false;
    const auto array = py::reinterpret_borrow<py::array>(numbers);
    return array.dtype().kind() == 'O' && array.ndim() == 1 &&
           array.strides(0) == static_cast<py::ssize_t>(sizeof(PyObject*));
}

}  // namespace

NumberItems::NumberItems(py::handle numbers)
{
    // str and bytes are iterable, but their items would be characters or ints, not numbers.
    if (PyUnicode_Check(numbers.ptr()) || PyBytes_Check(numbers.ptr()))
        throw py::type_error("numbers must be an iterable of str, not one " + TypeName(numbers));
    const py::object pandas = LoadedPandas();
    py::object values = py::reinterpret_borrow<py::object>(numbers);
    if (!pandas.is_none()) {
        if (py::isinstance(numbers, pandas.attr("DataFrame")))
            throw py::type_error(
                "numbers must be a Series or an iterable of str, not a DataFrame: "
                "pass its column of numbers");
        if (py::isinstance(numbers, pandas.attr("Series"))) {
            labels_ = numbers.attr("index");
            // The object dtype makes every value a Python object, so the in-place path below can
            // take it.
            values = numbers.attr("to_numpy")("dtype"_a = "object");
        }
        // Without pandas these stay null objects whose pointer never equals an item, so only None
        // and NaN count as missing.
        pandasNa_ = pandas.attr("NA");
        pandasNaT_ = pandas.attr("NaT");
    }
    if (IsPlainObjectArray(values)) {
        const auto array = py::reinterpret_borrow<py::array>(values);
        items_ = static_cast<PyObject* const*>(array.data());
        count_ = static_cast<std::size_t>(array.shape(0));
    } else {
        // A numeric or multi-dimensional array becomes nested lists of Python values. Their items
        // are later refused as non-str.
        if (py::isinstance<py::array>(values))
            values = values.attr("tolist")();
        // A snapshot: the caller's list may change while the GIL is let go.
        values = py::reinterpret_steal<py::object>(PySequence_Tuple(values.ptr()));
        if (!values) {
            // Only a TypeError, the sign of a non-iterable argument, is reworded. Errors raised
            // while iterating pass through as they are.
            if (PyErr_ExceptionMatches(PyExc_TypeError)) {
                PyErr_Clear();
                throw py::type_error("numbers must be an iterable of str, not " +
                                     TypeName(numbers));
            }
            throw py::error_already_set();
        }
        // The tuple's item slots lie side by side, so they serve as the pointer array. For an
        // empty tuple count_ is 0 and nothing is read.
        items_ = &PyTuple_GET_ITEM(values.ptr(), 0);
        count_ = static_cast<std::size_t>(PyTuple_GET_SIZE(values.ptr()));
    }
    // held_ keeps the array or tuple alive for as long as items_ points into it.
    held_ = std::move(values);
}

bool NumberItems::IsMissing(std::size_t i) const
{
    PyObject* const item = items_[i];
    if (item == Py_None || item == pandasNa_.ptr() || item == pandasNaT_.ptr())
        return true;
    // numpy.float64 subclasses float, so numpy.nan passes PyFloat_Check and counts as missing too.
    return PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item));
}

std::string_view NumberItems::TextOf(std::size_t i, bool missingAllowed, bool& missing) const
{
    PyObject* const item = items_[i];
    missing = false;
    // A non-str item is accepted only when it is missing and missing items are allowed. It then
    // gives an empty view with missing set.
    if (!PyUnicode_Check(item)) {
        if (!missingAllowed || !IsMissing(i))
            RefuseItem(i);
        missing = true;
        return {};
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(item, &size);
    if (utf8 != nullptr)
        return {utf8, static_cast<std::size_t>(size)};
    // A str without a UTF-8 form gives an empty view with missing false, so it is treated as an
    // invalid number.
    PyErr_Clear();
    return {};
}

void NumberItems::RefuseItem(std::size_t i) const
{
    const py::handle item = items_[i];
    // The label is taken by position from the index. For a Series indexed ["a", "b"], item 1 is
    // "the item labelled 'b'".
    std::string which = labels_.is_none() ? "item " + std::to_string(i)
                                          : "the item labelled " +
                                                py::repr(labels_[py::int_(i)]).cast<std::string>();
    std::string message = "numbers must be str; " + which + " is " + TypeName(item);
    // A missing value gets a hint, since annotate() accepts it where this call does not.
    if (IsMissing(i))
        message += " (a missing value: drop it first, or use annotate(), which gives it a row)";
    throw py::type_error(message);
}

void CheckOneNumber(py::handle number)
{
    if (!PyUnicode_Check(number.ptr()))
        throw py::type_error("number must be str, not " + TypeName(number));
}

}  // namespace kelvarin::python
