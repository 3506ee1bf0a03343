#pragma once

#include "batch_search.h"
#include "location_table.h"
#include "prefix_index.h"

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// The Python objects of the answers of one call, each made the first time it
// comes up: a bulk lookup meets the same few thousand places again and
// again, so it shares one str per location, and one Entry per location and
// set of fields, instead of making new ones for every number. Most answers
// list one entry: theirs are found through arrays, without hashing. Made and
// used with the GIL held.
namespace kelvarin::python {

// One str per distinct shown location of a table.
class LocationStrs final {
public:
    explicit LocationStrs(const LocationTable& table);
    ~LocationStrs();
    LocationStrs(const LocationStrs&) = delete;
    LocationStrs& operator=(const LocationStrs&) = delete;

    // The id of the location of the entry `entry` at index position `position`.
    uint32_t IdAt(uint32_t position, uint32_t entry);
    // The id of the location of an answer's one entry.
    uint32_t IdOf(const FirstEntry& only);

    // The str of location `id`, borrowed from this object.
    PyObject* Str(uint32_t id);

private:
    uint32_t IdOfText(uint32_t entry);

    const LocationTable& table_;
    const PrefixIndex& index_;
    // With the index's shown texts, ids are their places there, and this
    // holds a str for each place, made when first asked for: room for all,
    // from calloc, so that a small call touches only the pages it uses.
    std::unique_ptr<PyObject*[], void (*)(void*)> byPlace_;
    // Without them, ids are given in order, by text.
    std::unordered_map<std::string_view, uint32_t> idOfText_;  // views into the table
    std::vector<pybind11::object> byId_;
};

// What annotate shows of an answer.
struct AnswerSummary {
    PyObject* joined = nullptr;  // the locations joined with "；", borrowed
    uint32_t entryCount = 0;
    uint32_t firstFieldSet = 0;  // the set of fields of the first entry
};

class AnswerCache final {
public:
    explicit AnswerCache(const LocationTable& table);

    // The answer of number i, which lists entries.
    AnswerSummary Summary(const BatchAnswers& answers, std::size_t i);
    // Its locations, a new list of str, and its entries, a tuple of Entry.
    pybind11::list Locations(const BatchAnswers& answers, std::size_t i);
    pybind11::tuple Entries(const BatchAnswers& answers, std::size_t i);

    // The status-bar caption of `level`.
    pybind11::object Caption(int level);

private:
    struct SeveralEntries {
        pybind11::tuple locations;
        pybind11::tuple entries;
        pybind11::object joined;
    };

    const SeveralEntries& OfSeveral(IndexRange positions);
    // The one-entry tuple of entry `entry`, of location `location`.
    const pybind11::object& EntryTuple(uint32_t location, uint32_t entry, uint32_t fieldSet);
    pybind11::object NewEntry(uint32_t entry, PyObject* location);
    // A field's text as a str shared by every entry that has it; None when empty.
    pybind11::object FieldText(std::string_view text);

    const LocationTable& table_;
    const PrefixIndex& index_;
    LocationStrs locations_;
    std::vector<uint32_t> scratch_;
    std::unordered_map<uint64_t, pybind11::object> entryTuples_;  // by location id and set
    std::unordered_map<uint64_t, SeveralEntries> several_;        // by first and end position
    std::unordered_map<std::string_view, pybind11::object> fieldTexts_;  // views into the table
    std::array<pybind11::object, 7> captions_;
};

}  // namespace kelvarin::python
