/*
 * Builds the numpy columns of an annotation result for a sequence of numbers, looking each one up
 * in a location table through SearchInChunks. Without codes, each item is searched and written to
 * its own row. With codes, the items are categories: each is searched once, and each row copies
 * its category's values, with code -1 giving a missing row. RowValues carries one row's borrowed
 * values, Columns owns the arrays and writes rows through raw data pointers, and CodeColumn stores
 * field codes in the integer width pandas uses. Take returns a dict of the arrays, with each field
 * column given as a (codes, categories) pair.
 */
#include "annotate_columns.h"

#include "answer_objects.h"
#include "field_categories.h"
#include "number_input.h"

#include <pybind11/numpy.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace py = pybind11;
using namespace pybind11::literals;

namespace kelvarin::python {
namespace {

// What one row shows; its objects are borrowed.
struct RowValues {
    // Borrowed: the object must stay alive until Columns::Write takes its own reference.
    PyObject* number = nullptr;
    bool valid = false;
    int8_t level = 0;  // 0: nothing found
    // None is what a row without an answer shows as its location.
    PyObject* location = Py_None;
    int32_t entries = 0;
    int64_t fieldSet = -1;  // the first entry's set of fields; -1: no entry
};

// The codes of a categorical column in the integer type pandas gives codes
// for that many categories, so that pandas takes them without a copy.
class CodeColumn final {
public:
    // Members initialise in declaration order, so codes_ exists before size_ and data_ read its
    // chosen width and buffer.
    CodeColumn(std::size_t rows, std::size_t categories)
        : codes_(py::dtype(CodeType(categories)), py::array::ShapeContainer{rows}),
          size_(static_cast<int>(codes_.itemsize())),
          data_(codes_.mutable_data())
    {
    }

    // Narrowed to the column's width; the code -1 stays -1 at every width.
    void Write(std::size_t row, int32_t code)
    {
        switch (size_) {
            case 1: static_cast<int8_t*>(data_)[row] = static_cast<int8_t>(code); return;
            case 2: static_cast<int16_t*>(data_)[row] = static_cast<int16_t>(code); return;
            default: static_cast<int32_t*>(data_)[row] = code; return;
        }
    }

    const py::array& Codes() const { return codes_; }

private:
    // As pandas.core.dtypes.cast.coerce_indexer_dtype chooses.
    static const char* CodeType(std::size_t categories)
    {
        // The comparison is strict: 126 categories give int8, 127 give int16, and 32767 or more
        // give int32.
        if (categories < std::numeric_limits<int8_t>::max())
            return "int8";
        return categories < std::numeric_limits<int16_t>::max() ? "int16" : "int32";
    }

    py::array codes_;
    int size_;
    void* data_;
};

class Columns final {
public:
    // Allocates every array for `rows` rows, plus one CodeColumn per field column sized by that
    // column's category count; the raw pointers keep the arrays' buffers.
    Columns(std::size_t rows, const FieldCategories& fields)
        : number_(py::dtype("O"), py::array::ShapeContainer{rows}),
          valid_(rows),
          level_(rows),
          noLevel_(rows),
          location_(py::dtype("O"), py::array::ShapeContainer{rows}),
          entries_(rows),
          fields_(fields),
          codes_{
              CodeColumn(rows, fields.CategoryCount(0)), CodeColumn(rows, fields.CategoryCount(1)),
              CodeColumn(rows, fields.CategoryCount(2)), CodeColumn(rows, fields.CategoryCount(3))},
          numbers_(static_cast<PyObject**>(number_.mutable_data())),
          locations_(static_cast<PyObject**>(location_.mutable_data())),
          valids_(valid_.mutable_data()),
          levels_(level_.mutable_data()),
          noLevels_(noLevel_.mutable_data()),
          entryCounts_(entries_.mutable_data())
    {
    }

    // Writes row `row`; numpy made the object columns with every slot null.
    void Write(std::size_t row, const RowValues& values)
    {
        // The object arrays own one reference per slot, so each stored object is incremented,
        // since RowValues only borrows it.
        Py_INCREF(values.number);
        numbers_[row] = values.number;
        Py_INCREF(values.location);
        locations_[row] = values.location;
        valids_[row] = values.valid;
        levels_[row] = values.level;
        // no_level is derived from level, so the two columns always agree.
        noLevels_[row] = values.level == 0;
        entryCounts_[row] = values.entries;
        // A row without an entry (fieldSet -1) gets code -1, pandas' code for a missing category,
        // in every field column; otherwise FieldCategories maps the first entry's field set to
        // each column's code.
        for (std::size_t column = 0; column < codes_.size(); ++column)
            codes_[column].Write(
                row, values.fieldSet < 0
                         ? -1
                         : fields_.CodeOf(column, static_cast<uint32_t>(values.fieldSet)));
    }

    py::dict Take()
    {
        // The dict holds the arrays themselves, without copying them; each field column is paired
        // with its categories.
        py::dict columns("number"_a = number_, "valid"_a = valid_, "level"_a = level_,
                         "no_level"_a = noLevel_, "location"_a = location_, "entries"_a = entries_);
        for (std::size_t column = 0; column < codes_.size(); ++column)
            columns[FieldCategories::ColumnName(column)] =
                py::make_tuple(codes_[column].Codes(), fields_.Categories(column));
        return columns;
    }

private:
    py::array number_;
    py::array_t<bool> valid_;
    py::array_t<int64_t> level_;
    py::array_t<bool> noLevel_;
    py::array location_;
    py::array_t<int32_t> entries_;
    const FieldCategories& fields_;
    std::array<CodeColumn, FieldCategories::kColumnCount> codes_;
    // The columns' data, written row by row.
    PyObject** numbers_;
    PyObject** locations_;
    bool* valids_;
    int64_t* levels_;
    bool* noLevels_;
    int32_t* entryCounts_;
};

// valid is set for every searched row; level, location, entries and fieldSet are set only when
// something was found, otherwise they keep RowValues' defaults (0, None, 0, -1).
RowValues ValuesOf(const BatchAnswers& answers, std::size_t i, PyObject* number, AnswerCache& cache)
{
    RowValues values;
    values.number = number;
    values.valid = answers.Valid(i);
    if (!answers.Found(i))
        return values;
    // answer.joined is stored borrowed; Columns::Write takes its reference later in this same
    // call, while the cache is still alive.
    const AnswerSummary answer = cache.Summary(answers, i);
    values.level = answers.levels[i];
    values.location = answer.joined;
    values.entries = static_cast<int32_t>(answer.entryCount);
    values.fieldSet = answer.firstFieldSet;
    return values;
}

// A row for a value that was not searched: only the number is set, so valid is false, level is 0
// and every field code is -1.
RowValues MissingRow(PyObject* missing)
{
    RowValues values;
    values.number = missing;
    return values;
}

// Every number's row, a chunk at a time.
py::dict ColumnsOfItems(const LocationTable& table, const NumberItems& items, SearchOptions options)
{
    // fields and cache are built once per call and shared by every chunk.
    const FieldCategories fields(table);
    Columns columns(items.Size(), fields);
    AnswerCache cache(table);
    // The callback receives the index of the chunk's first item, so first + i maps a chunk
    // position to its column row.
    SearchInChunks(table, items, options, true,
                   [&](std::size_t first, ChunkTexts& texts, const BatchAnswers& answers) {
                       for (std::size_t i = 0; i < answers.Size(); ++i) {
                           const std::size_t row = first + i;
                           // A missing item keeps its original object as the number and gets a
                           // default row.
                           if (texts.missing[i]) {
                               columns.Write(row, MissingRow(items.Item(row)));
                               continue;
                           }
                           // number lives only until this iteration ends; by then Write has taken
                           // its own reference.
                           const py::object number = texts.TakeNumber(i, answers.numbers[i]);
                           columns.Write(row, ValuesOf(answers, i, number.ptr(), cache));
                       }
                   });
    return columns.Take();
}

// The rows of a categorical: each category's row, looked up once, copied to
// the rows of its code.
template <typename Code>
void WriteCodedRows(Columns& columns, const std::vector<RowValues>& byCategory,
                    const py::array& codes, PyObject* missing)
{
    const auto typed = py::array_t<Code>::ensure(codes);
    if (!typed)
        throw py::error_already_set();
    // Unchecked access; row stays below shape(0).
    const auto view = typed.template unchecked<1>();
    const RowValues missingRow = MissingRow(missing);
    for (py::ssize_t row = 0; row < view.shape(0); ++row) {
        const Code code = view(row);
        // -1 is pandas' missing code and gets the NaN row; any other negative code, or one at or
        // past the category count, raises ValueError. With 3 categories, code 2 copies category
        // 2's row and code 3 raises.
        if (code < 0 || static_cast<std::size_t>(code) >= byCategory.size()) {
            if (code != -1)
                throw py::value_error("a categorical code out of range: " + std::to_string(code));
            columns.Write(static_cast<std::size_t>(row), missingRow);
            continue;
        }
        columns.Write(static_cast<std::size_t>(row), byCategory[static_cast<std::size_t>(code)]);
    }
}

py::dict ColumnsOfCategorical(const LocationTable& table, const NumberItems& categories,
                              const py::array& codes, SearchOptions options)
{
    // numbers and cache must stay alive through WriteCodedRows, because each row in byCategory
    // borrows its number and its location from them.
    std::vector<py::object> numbers(categories.Size());
    std::vector<RowValues> byCategory(categories.Size());
    AnswerCache cache(table);
    // Each category is searched once, however many rows use it.
    SearchInChunks(table, categories, options, false,
                   [&](std::size_t first, ChunkTexts& texts, const BatchAnswers& answers) {
                       for (std::size_t i = 0; i < answers.Size(); ++i) {
                           const std::size_t category = first + i;
                           numbers[category] = texts.TakeNumber(i, answers.numbers[i]);
                           byCategory[category] =
                               ValuesOf(answers, i, numbers[category].ptr(), cache);
                       }
                   });
    // codes must be one-dimensional; its length is the number of rows.
    if (codes.ndim() != 1)
        throw py::type_error("codes must be one-dimensional");
    const FieldCategories fields(table);
    Columns columns(static_cast<std::size_t>(codes.shape(0)), fields);
    // A categorical's missing value reads as NaN, as pandas gives it.
    const py::float_ missing(std::numeric_limits<double>::quiet_NaN());
    // Dispatch on signed integer width; any dtype kind other than 'i' maps to 0 and raises
    // TypeError, so unsigned and float codes are refused.
    switch (codes.dtype().kind() == 'i' ? codes.itemsize() : 0) {
        case 1: WriteCodedRows<int8_t>(columns, byCategory, codes, missing.ptr()); break;
        case 2: WriteCodedRows<int16_t>(columns, byCategory, codes, missing.ptr()); break;
        case 4: WriteCodedRows<int32_t>(columns, byCategory, codes, missing.ptr()); break;
        case 8: WriteCodedRows<int64_t>(columns, byCategory, codes, missing.ptr()); break;
        default: throw py::type_error("codes must be a signed integer array");
    }
    return columns.Take();
}

}  // namespace

py::dict AnnotateColumns(const LocationTable& table, py::handle numbers, py::handle codes,
                         SearchOptions options)
{
    // numbers holds the items to search or, when codes are given, the categories that the codes
    // index.
    const NumberItems items(numbers);
    // None selects one search per item; anything else is taken as a categorical's codes.
    if (codes.is_none())
        return ColumnsOfItems(table, items, options);
    return ColumnsOfCategorical(table, items, py::reinterpret_borrow<py::array>(codes), options);
}

}  // namespace kelvarin::python
