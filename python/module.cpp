// kelvarin._core: the lookup core for Python. It only converts between
// Python and C++ types and lets go of the GIL while the core works; the
// package's .py files add pandas and Dask on top.
#include "batch_search.h"
#include "python_objects.h"
#include "shipped_table.h"
#include "system_texts.h"
#include "table_file.h"
#include "table_merge.h"
#include "written_number.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl/filesystem.h>

#include <string>

namespace py = pybind11;
using namespace pybind11::literals;
using namespace kelvarin;
using namespace kelvarin::python;

namespace {

const LocationTable& BuiltinTable()
{
    static const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    return table;
}

BatchAnswers Search(const LocationTable& table, const NumberTexts& numbers, bool autoAdjust,
                    bool lenient)
{
    const py::gil_scoped_release release;
    return SearchBatch(table, numbers.views, autoAdjust, lenient);
}

py::list LookUpMany(const LocationTable& table, const py::iterable& numbers, bool autoAdjust,
                    bool lenient)
{
    const NumberTexts texts = ReadNumbers(numbers);
    return ResultsOf(table, texts, Search(table, texts, autoAdjust, lenient));
}

py::object LookUp(const LocationTable& table, const py::str& number, bool autoAdjust, bool lenient)
{
    const NumberTexts texts = ReadNumbers(py::make_tuple(number));
    const BatchAnswers answers = Search(table, texts, autoAdjust, lenient);
    if (!answers.Valid(0)) {
        const std::string_view text = texts.views.front();
        throw py::value_error(lenient ? std::string(text) + ": " + ReadWrittenNumber(text).reason
                                      : std::string(kInputErrorText));
    }
    return ResultsOf(table, texts, answers)[0];
}

py::tuple AnnotateColumns(const py::iterable& numbers, bool autoAdjust, bool lenient)
{
    const NumberTexts texts = ReadNumbers(numbers);
    return ColumnsOf(BuiltinTable(), texts, Search(BuiltinTable(), texts, autoAdjust, lenient));
}

std::string TableRepr(const LocationTable& table)
{
    return "<kelvarin.Table of " + std::to_string(table.EntryCount()) + " entries>";
}

constexpr const char* kLookupDoc = R"(Looks one number up and returns its Result.

The number is 11 or 12 digits 0 to 9, the area code with its 0 first; any
other text raises ValueError with the program's input message. With
auto_adjust (the default) the search starts at the number's full length and
steps down to 6 digits; without it, only the first 6 digits are compared.
With lenient=True the number may be written as people write it ("+86 10
5880 0001", "(010) 5880-0001", "tel:+86-755-1234-5678", full-width digits,
an extension), as kelvarin-lookup --lenient reads it; the Result's number is
then the number looked up, and text that reads as no Chinese number raises
ValueError saying why. kelvarin.lookup() searches the built-in table.)";

constexpr const char* kLookupManyDoc =
    R"(Looks every str of an iterable up; one Result each, in order.

Never raises for a bad number: its Result has valid and found False, level
None. Lets go of the GIL while it searches, and may be called from several
threads at once. Options as for lookup(). kelvarin.lookup_many() searches
the built-in table.)";

void AddTableClass(py::module_& module)
{
    py::class_<LocationTable>(module, "Table",
                              "A location table: the built-in one, one read from a file, or a sum.")
        .def_static(
            "load",
            [](const std::filesystem::path& path) { return ReadLocationTableFile(path.string()); },
            "path"_a, py::call_guard<py::gil_scoped_release>(),
            "Reads a table file, UTF-8 \"key,location\" lines or phone.dat, as kelvarin-lookup\n"
            "--table does; "
            "raises TableFileError naming the file and what is wrong in it.")
        .def_static("builtin", &BuiltinTable, "The table built into the program.")
        .def(
            "add",
            [](const LocationTable& table, const LocationTable& other) {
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
        .def("__repr__", &TableRepr);
}

// A module function that is the table method `method` on the built-in table.
template <typename Answer, typename Input>
void AddBuiltinFunction(py::module_& module, const char* name,
                        Answer (*method)(const LocationTable&, const Input&, bool, bool),
                        const char* argument, const char* doc)
{
    module.def(
        name,
        [method](const Input& input, bool autoAdjust, bool lenient) {
            return method(BuiltinTable(), input, autoAdjust, lenient);
        },
        py::arg(argument), py::kw_only(), "auto_adjust"_a = true, "lenient"_a = false, doc);
}

}  // namespace

PYBIND11_MODULE(_core, module)
{
    module.doc() = "The lookup core of kelvarin; use it through the kelvarin package.";
    py::register_exception<TableFileError>(module, "TableFileError");
    AddResultType(module);
    AddTableClass(module);
    AddBuiltinFunction(module, "lookup", &LookUp, "number", kLookupDoc);
    AddBuiltinFunction(module, "lookup_many", &LookUpMany, "numbers", kLookupManyDoc);
    module.def("annotate_columns", &AnnotateColumns, "numbers"_a, py::kw_only(),
               "auto_adjust"_a = true, "lenient"_a = false,
               "annotate()'s columns over the built-in table: (number, valid, level, location).");
}
