/*
 * Turns a LocationTable into a picklable tuple and back. TableState gives ("builtin",) for the
 * built-in table, else ("lines", line block, fields state). TableFromState checks the tag and size
 * and reads the fields into a LineFieldsState. It then splits the block at '\n' and rebuilds the
 * table with the GIL released. Malformed shapes raise ValueError through Refuse.
 */
#include "table_state.h"

#include "builtin_table.h"
#include "entry_fields.h"
#include "table_lines.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace kelvarin::python {
namespace {

constexpr const char* kBuiltin = "builtin";
constexpr const char* kLines = "lines";

// The lines, each followed by '\n', as the table lays them out.
py::bytes LineBlock(const LocationTable& table)
{
    const TableImage& image = table.Image();
    // offsets[count] marks the end of the last line, so one slice from the first offset takes all
    // lines at once.
    const uint32_t begin = image.offsets[0];
    const uint32_t end = image.offsets[image.count];
    return py::bytes(image.bytes.data() + begin, end - begin);
}

// The table's sets of fields, each a tuple of its texts, and the set of
// each entry as 32-bit little-endian numbers; None for a table without fields.
py::object FieldsState(const LocationTable& table)
{
    if (!table.HasFields())
        return py::none();
    py::list sets;
    for (uint32_t set = 0; set < table.FieldSetCount(); ++set) {
        py::tuple texts(kFieldCount);
        std::size_t i = 0;
        for (const std::string_view text : FieldTexts(table.FieldSet(set)))
            texts[i++] = py::str(text.data(), text.size());
        sets.append(std::move(texts));
    }
    std::string setOfEntry;
    setOfEntry.reserve(4 * static_cast<std::size_t>(table.EntryCount()));
    for (int32_t entry = 0; entry < table.EntryCount(); ++entry)
        for (uint32_t set = table.FieldSetOf(entry), byte = 0; byte < 4; ++byte, set >>= 8)
            setOfEntry.push_back(static_cast<char>(set & 0xFF));
    return py::make_tuple(sets, py::bytes(setOfEntry));
}

[[noreturn]] void Refuse(const char* what)
{
    throw py::value_error(std::string("not a kelvarin.Table state: ") + what);
}

// The sets of fields of a state, and each line's.
struct LineFieldsState {
    std::vector<std::array<std::string, kFieldCount>> sets;
    std::string_view setOfLine;  // a view into the state's bytes

    bool Empty() const { return sets.empty(); }

    EntryFields Of(std::size_t line) const
    {
        if (4 * line + 4 > setOfLine.size())
            Refuse("fewer sets of fields than lines");
        uint32_t set = 0;
        // Rebuilds the number from the highest byte down: bytes 02 01 00 00 give 0x102, which is
        // 258.
        for (int byte = 3; byte >= 0; --byte)
            set = set << 8 | static_cast<unsigned char>(setOfLine[4 * line + byte]);
        if (set >= sets.size())
            Refuse("a set of fields that is not there");
        const auto& texts = sets[set];
        return FieldsFromTexts({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]});
    }
};

LineFieldsState ReadFieldsState(const py::handle& state)
{
    LineFieldsState fields;
    if (state.is_none())
        return fields;
    const auto pair = state.cast<py::tuple>();
    if (pair.size() != 2)
        Refuse("its fields are not a pair");
    for (const py::handle set : pair[0].cast<py::list>()) {
        const auto texts = set.cast<py::tuple>();
        if (texts.size() != kFieldCount)
            Refuse("a set of fields of another size");
        auto& copied = fields.sets.emplace_back();
        for (std::size_t i = 0; i < kFieldCount; ++i)
            copied[i] = texts[i].cast<std::string>();
    }
    // A view, not a copy: it stays valid only while the state tuple that holds the bytes lives.
    fields.setOfLine = pair[1].cast<std::string_view>();
    return fields;
}

TableLines LinesOf(std::string_view block, const LineFieldsState& fields)
{
    TableLines lines;
    lines.Reserve(block.size());
    while (!block.empty()) {
        const std::size_t end = block.find('\n');
        if (end == std::string_view::npos)
            Refuse("a line without its end");
        // An empty list of sets counts as no fields, whether the state held None or an empty list,
        // and each line is then appended bare.
        if (fields.Empty())
            lines.Append(block.substr(0, end));
        else
            lines.Append(block.substr(0, end), fields.Of(lines.Count()));
        block.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

py::tuple TableState(const LocationTable& table)
{
    if (IsBuiltinTable(table))
        return py::make_tuple(kBuiltin);
    return py::make_tuple(kLines, LineBlock(table), FieldsState(table));
}

LocationTable TableFromState(const py::tuple& state)
{
    // An empty tuple gives an empty kind, which matches neither form and is refused.
    const std::string kind = state.empty() ? "" : py::str(state[0]).cast<std::string>();
    if (kind == kBuiltin && state.size() == 1)
        return BuiltinTable();
    if (kind != kLines || state.size() != 3)
        Refuse("an unknown form");
    // Views into the state's bytes, which the caller holds and nobody can change.
    const auto block = state[1].cast<std::string_view>();
    const LineFieldsState fields = ReadFieldsState(state[2]);
    // Released only after every Python object has been read; from here on, only the views and the
    // copied strings are used.
    const py::gil_scoped_release release;
    return LocationTable::FromOrderedLines(LinesOf(block, fields));
}

}  // namespace kelvarin::python
