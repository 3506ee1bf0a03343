// kelvarin._core: the lookup core for Python. It only converts between
// Python and C++ types and lets go of the GIL while the core works; the
// package's .py files add pandas and Dask on top.
#include "annotate_columns.h"
#include "answer_objects.h"
#include "builtin_table.h"
#include "chunked_search.h"
#include "entry_type.h"
#include "number_input.h"
#include "number_text.h"
#include "result_type.h"
#include "system_texts.h"
#include "table_errors.h"
#include "table_file.h"
#include "table_merge.h"
#include "table_state.h"
#include "written_number.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl/filesystem.h>

#include <string>
#include <string_view>

namespace py = pybind11;
using namespace pybind11::literals;
using namespace kelvarin;
using namespace kelvarin::python;

namespace {

// Making a million results sets the cyclic collector off again and again,
// though they hold no cycles; it waits until they are made.
class CollectorPause final {
public:
    // PyGC_Disable reports whether the collector was on (1). Remembering that keeps a caller's own
    // disabled collector off.
    CollectorPause() : wasEnabled_(PyGC_Disable() == 1) {}
    ~CollectorPause()
    {
        // The collector is re-enabled only if it was on before, so nested or outer pauses are left
        // as they were.
        if (wasEnabled_)
            PyGC_Enable();
    }
    // Copying is deleted so that the destructor's re-enable runs once.
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;

private:
    bool wasEnabled_;
};

// Each chunk's answers are written into a list preallocated to the input count, at rows first
// onward. The AnswerCache lives across every chunk, so repeated locations and captions share
// objects.
py::list LookUpMany(const LocationTable& table, py::handle numbers, bool autoAdjust, bool lenient)
{
    // The inputs are read and checked before the collector is paused and before any search. A
    // TypeError for a bad input therefore comes before any work is done.
    const NumberItems items(numbers);
    const CollectorPause pause;
    AnswerCache cache(table);
    // The list starts with empty slots that SetResults fills one by one.
    py::list results(items.Size());
    SearchInChunks(table, items, {autoAdjust, lenient}, false,
                   [&](std::size_t first, ChunkTexts& texts, const BatchAnswers& answers) {
                       SetResults(results, first, texts, answers, cache);
                   });
    return results;
}

// Why lenient reading refused `number`, with the text it refused.
std::string LenientRefusal(py::handle number)
{
    // The message starts with the repr of the input, so that quotes and escapes show exactly what
    // was given.
    const std::string shown = py::repr(number).cast<std::string>();
    Py_ssize_t size = 0;
    // The input is already known to be a str, but a lone surrogate has no UTF-8 form. The error is
    // cleared and a generic refusal is given instead.
    const char* utf8 = PyUnicode_AsUTF8AndSize(number.ptr(), &size);
    if (utf8 == nullptr) {
        PyErr_Clear();
        return shown + ": not a telephone number";
    }
    const std::string_view text(utf8, static_cast<std::size_t>(size));
    // The reason comes from running the trimmed text through the lenient reader again.
    return shown + ": " + ReadWrittenNumber(TrimmedNumber(text)).reason;
}

// One number goes through the bulk path as a one-tuple, so single and bulk answers come from the
// same code. An invalid answer becomes a ValueError instead of a Result.
py::object LookUp(const LocationTable& table, py::handle number, bool autoAdjust, bool lenient)
{
    CheckOneNumber(number);
    py::object result = LookUpMany(table, py::make_tuple(number), autoAdjust, lenient)[0];
    if (!result.attr("valid").cast<bool>())
        throw py::value_error(lenient ? LenientRefusal(number) : std::string(kInputErrorText));
    return result;
}

py::dict AnnotateColumnsOf(py::handle numbers, py::handle codes, const LocationTable* table,
                           bool autoAdjust, bool lenient)
{
    // A null table, the default when table is omitted, means the built-in table.
    return AnnotateColumns(table != nullptr ? *table : BuiltinTable(), numbers, codes,
                           {autoAdjust, lenient});
}

std::string TableRepr(const LocationTable& table)
{
    // A table of 1200 entries shows as "<kelvarin.Table of 1200 entries>".
    return "<kelvarin.Table of " + std::to_string(table.EntryCount()) + " entries>";
}

// This docstring is shared by Table.lookup and the module function lookup, so both read alike.
constexpr const char* kLookupDoc = R"(Looks one number up and returns its Result.

The number is 11 or 12 digits 0 to 9, the area code with its 0 first; spaces,
tabs and carriage returns around it are ignored, as kelvarin-lookup --batch
ignores them around a line's number. Any other text raises ValueError with
the program's input message, and anything but a str TypeError. With
auto_adjust (the default) the search starts at the number's full length and
steps down to 6 digits; without it, only the first 6 digits are compared.
With lenient=True the number may be written as people write it ("+86 10
5880 0001", "(010) 5880-0001", "tel:+86-755-1234-5678", full-width digits,
an extension), as kelvarin-lookup --lenient reads it; the Result's number is
then the number looked up, and text that reads as no Chinese number raises
ValueError naming the text and saying why. kelvarin.lookup() searches the
built-in table.)";

// Shared, like kLookupDoc, by the Table method and the module function.
constexpr const char* kLookupManyDoc =
    R"(Looks every str of an iterable up; one Result each, in order.

Never raises for a bad number: its Result has valid and found False, level
None. Anything but a str, a missing value (None, NaN) among them, raises
TypeError naming the item by its position, or by its label for a pandas
Series. Lets go of the GIL while it searches, and may be called from several
threads at once. Options as for lookup(). kelvarin.lookup_many() searches
the built-in table.)";

// Load and add release the GIL while they read or merge. Pickling goes through TableState and
// TableFromState.
void AddTableClass(py::module_& module)
{
    py::class_<LocationTable>(
        module, "Table",
        "A location table: the built-in one, one read from a file, or a sum.\n"
        "It pickles: the built-in table by name, any other by its lines.")
        .def_static(
            "load",
            [](const std::filesystem::path& path) { return ReadLocationTableFile(path.string()); },
            "path"_a, py::call_guard<py::gil_scoped_release>(),
            "Reads a table file, UTF-8 \"key,location\" lines or phone.dat, as kelvarin-lookup\n"
            "--table does; raises TableFileError naming the file and what is wrong in it\n"
            "(TableFileNotFoundError, also a FileNotFoundError, when it is not there).")
        .def_static("builtin", &BuiltinTable, "The table built into the program.")
        .def(
            "add",
            [](const LocationTable& table, const LocationTable& other) {
                // The merge is given the list {table, other}, so this table's lines come first.
                return MergedTables({table, other});
            },
            "other"_a, py::call_guard<py::gil_scoped_release>(),
            "A new table of this table's lines and the other's, in list order, as one\n"
            "table file holding both would read.")
        .def("lookup", &LookUp, "number"_a, py::kw_only(), "auto_adjust"_a = true,
             "lenient"_a = false, kLookupDoc)
        .def("lookup_many", &LookUpMany, "numbers"_a, py::kw_only(), "auto_adjust"_a = true,
             "lenient"_a = false, kLookupManyDoc)
        .def("__len__", &LocationTable::EntryCount)
        .def("__repr__", &TableRepr)
        .def(py::pickle(&TableState, &TableFromState));
}

// A module function that is the table method `method` on the built-in table.
template <typename Answer>
void AddBuiltinFunction(py::module_& module, const char* name,
                        Answer (*method)(const LocationTable&, py::handle, bool, bool),
                        const char* argument, const char* doc)
{
    // Each module function forwards to the same C++ function as the method, with the same
    // keyword-only options and docstring.
    module.def(
        name,
        [method](py::handle input, bool autoAdjust, bool lenient) {
            // BuiltinTable is asked for the table on each call, not captured at import.
            return method(BuiltinTable(), input, autoAdjust, lenient);
        },
        py::arg(argument), py::kw_only(), "auto_adjust"_a = true, "lenient"_a = false, doc);
}

}  // namespace

PYBIND11_MODULE(_core, module)
{
    module.doc() = "The lookup core of kelvarin; use it through the kelvarin package.";
    // pybind11 reaches numpy through a static that imports numpy when first
    // used. Made there by threads at once, one would wait for the GIL inside
    // the import while another, holding the GIL, waits for the static: so it
    // is made here, while the import of this module holds the GIL alone.
    py::array_t<bool>(0);
    // Initialisation also stores the Entry and Result type pointers that later lookups build their
    // objects from.
    AddTableErrors(module);
    AddEntryType(module);
    AddResultType(module);
    AddTableClass(module);
    AddBuiltinFunction(module, "lookup", &LookUp, "number", kLookupDoc);
    AddBuiltinFunction(module, "lookup_many", &LookUpMany, "numbers", kLookupManyDoc);
    // codes defaults to None and table to null, which AnnotateColumnsOf reads as the built-in
    // table.
    module.def("annotate_columns", &AnnotateColumnsOf, "numbers"_a, py::kw_only(),
               "codes"_a = py::none(), "table"_a = nullptr, "auto_adjust"_a = true,
               "lenient"_a = false,
               "annotate()'s columns, a dict of numpy arrays; over the built-in table\n"
               "unless a table is given. With codes, numbers are a categorical's\n"
               "categories and codes its codes.");
}
