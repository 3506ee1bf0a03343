/*
 * Turns the flat answers of a batch search into Python objects, making each one only the first
 * time it is needed and reusing it after that. LocationStrs gives each shown location an id and
 * holds one str per id. AnswerCache uses those ids to build and keep summaries, location lists and
 * Entry tuples. Answers with several entries are cached by their position range, and single
 * entries by their location id and field set. Call IdOf or IdAt to get an id before calling Str
 * with it.
 */
#include "answer_objects.h"

#include "entry_type.h"
#include "gbk_text.h"
#include "number_search.h"
#include "shown_location.h"
#include "system_texts.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace py = pybind11;

namespace kelvarin::python {
namespace {

py::object Utf8Str(std::string_view gbk)
{
    return py::str(Utf8FromGbk(gbk));
}

uint64_t PairKey(uint32_t high, uint32_t low)
{
    // The high half goes in the upper 32 bits, so every pair gets its own key: (3, 5) gives
    // 0x0000000300000005.
    return uint64_t{high} << 32 | low;
}

PyObject** SlotsFor(const PrefixIndexImage& image)
{
    if (image.shown == nullptr)
        return nullptr;
    // calloc leaves every slot null, which Str reads as "not made yet". Ids are byte offsets into
    // shownTexts, so there is one slot per byte. Without shown texts this returns null and ids
    // come from IdOfText instead.
    auto* slots = static_cast<PyObject**>(std::calloc(image.shownTextsSize, sizeof(PyObject*)));
    if (slots == nullptr)
        throw std::bad_alloc();
    return slots;
}

}  // namespace

LocationStrs::LocationStrs(const LocationTable& table)
    : table_(table), index_(table.Index()), byPlace_(SlotsFor(index_.Image()), std::free)
{
}

LocationStrs::~LocationStrs()
{
    // Only the slots that Str filled hold a reference; Py_XDECREF skips the null ones.
    if (byPlace_)
        for (uint32_t place = 0; place < index_.Image().shownTextsSize; ++place)
            Py_XDECREF(byPlace_[place]);
}

uint32_t LocationStrs::IdAt(uint32_t position, uint32_t entry)
{
    // Masking off the flag bit leaves just the offset of the location text.
    if (byPlace_)
        return index_.Image().shown[position] & ~kShownBelowPrevious;
    return IdOfText(entry);
}

uint32_t LocationStrs::IdOf(const FirstEntry& only)
{
    return byPlace_ ? only.shownPlace : IdOfText(only.entry);
}

uint32_t LocationStrs::IdOfText(uint32_t entry)
{
    const std::string_view location = ShownLocation(table_.EntryText(static_cast<int32_t>(entry)));
    // A new text gets the next id, which is byId_'s size; a repeated text gets its old id back. So
    // locations A, B, A get ids 0, 1, 0.
    const auto [found, added] = idOfText_.try_emplace(location, byId_.size());
    if (added)
        byId_.push_back(Utf8Str(location));
    return found->second;
}

PyObject* LocationStrs::Str(uint32_t id)
{
    if (!byPlace_)
        return byId_[id].ptr();
    PyObject*& slot = byPlace_[id];
    if (slot == nullptr) {
        // A length byte, then the text.
        const char* const text = index_.Image().shownTexts + id;
        // release hands the new reference to the slot, and the destructor drops it. The length
        // byte is read as unsigned, so a text can be up to 255 bytes.
        slot = Utf8Str({text + 1, static_cast<unsigned char>(*text)}).release().ptr();
    }
    return slot;
}

AnswerCache::AnswerCache(const LocationTable& table)
    : table_(table), index_(table.Index()), locations_(table)
{
}

AnswerSummary AnswerCache::Summary(const BatchAnswers& answers, std::size_t i)
{
    const IndexRange positions = answers.positions[i];
    const FirstEntry& first = answers.firsts[i];
    // An answer with one entry goes through the id arrays and skips the several_ map.
    if (positions.end - positions.begin == 1)
        return {locations_.Str(locations_.IdOf(first)), 1, first.fieldSet};
    const SeveralEntries& answer = OfSeveral(positions);
    return {answer.joined.ptr(), static_cast<uint32_t>(answer.entries.size()), first.fieldSet};
}

py::list AnswerCache::Locations(const BatchAnswers& answers, std::size_t i)
{
    const IndexRange positions = answers.positions[i];
    if (positions.end - positions.begin == 1) {
        py::list list(1);
        PyObject* const location = locations_.Str(locations_.IdOf(answers.firsts[i]));
        // PyList_SET_ITEM steals a reference, so this increment keeps LocationStrs' own reference
        // to the str intact.
        Py_INCREF(location);
        PyList_SET_ITEM(list.ptr(), 0, location);
        return list;
    }
    // A fresh list is returned so a caller that changes it leaves the cached tuple untouched.
    return py::reinterpret_steal<py::list>(PySequence_List(OfSeveral(positions).locations.ptr()));
}

py::tuple AnswerCache::Entries(const BatchAnswers& answers, std::size_t i)
{
    const IndexRange positions = answers.positions[i];
    if (positions.end - positions.begin == 1) {
        const FirstEntry& only = answers.firsts[i];
        return py::reinterpret_borrow<py::tuple>(
            EntryTuple(locations_.IdOf(only), only.entry, only.fieldSet));
    }
    return OfSeveral(positions).entries;
}

py::object AnswerCache::Caption(int level)
{
    // at() throws for any level outside the seven captions that start at kLowestPrecisionLevel.
    py::object& caption = captions_.at(static_cast<std::size_t>(level - kLowestPrecisionLevel));
    if (!caption)
        caption = Utf8Str(PrecisionCaption(level));
    return caption;
}

const AnswerCache::SeveralEntries& AnswerCache::OfSeveral(IndexRange positions)
{
    const uint64_t key = PairKey(positions.begin, positions.end);
    if (const auto found = several_.find(key); found != several_.end())
        return found->second;
    // The positions in the table order of their entries.
    std::vector<std::pair<uint32_t, uint32_t>> listed;
    for (uint32_t position = positions.begin; position < positions.end; ++position)
        listed.emplace_back(index_.Image().entries[position], position);
    // The pairs sort by entry first, giving table order, and then by position.
    std::sort(listed.begin(), listed.end());
    SeveralEntries answer;
    answer.locations = py::tuple(listed.size());
    answer.entries = py::tuple(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto [entry, position] = listed[i];
        const uint32_t location = locations_.IdAt(position, entry);
        const uint32_t fieldSet = table_.FieldSetOf(static_cast<int32_t>(entry));
        // EntryTuple returns a one-item tuple; this takes out its Entry so entries that share it
        // also share the object.
        PyObject* const one = PyTuple_GET_ITEM(EntryTuple(location, entry, fieldSet).ptr(), 0);
        Py_INCREF(one);
        PyTuple_SET_ITEM(answer.entries.ptr(), i, one);
        PyObject* const shown = locations_.Str(location);
        Py_INCREF(shown);
        PyTuple_SET_ITEM(answer.locations.ptr(), i, shown);
    }
    answer.joined = py::str("；").attr("join")(answer.locations);
    return several_.emplace(key, std::move(answer)).first->second;
}

const py::object& AnswerCache::EntryTuple(uint32_t location, uint32_t entry, uint32_t fieldSet)
{
    // The key is the location id and field set, not the entry, so every entry with the same pair
    // shares one Entry object.
    py::object& one = entryTuples_[PairKey(location, fieldSet)];
    if (!one)
        one = py::make_tuple(NewEntry(entry, locations_.Str(location)));
    return one;
}

py::object AnswerCache::NewEntry(uint32_t entry, PyObject* location)
{
    const EntryFields fields = table_.Fields(static_cast<int32_t>(entry));
    return python::NewEntry(
        py::reinterpret_borrow<py::object>(location),
        {FieldText(fields.province), FieldText(fields.city), FieldText(fields.carrier),
         FieldText(fields.areaCode), FieldText(fields.postcode), FieldText(fields.kind)});
}

py::object AnswerCache::FieldText(std::string_view text)
{
    if (text.empty())
        return py::none();
    // The key views the table's text, which stays alive as long as table_ does.
    py::object& shared = fieldTexts_[text];
    if (!shared)
        shared = py::str(text.data(), text.size());
    return shared;
}

}  // namespace kelvarin::python
