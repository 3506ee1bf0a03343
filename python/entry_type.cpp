/*
 * Builds the kelvarin.Entry type, a struct sequence of a location and six fields, and fills new
 * instances. AddEntryType must run at import before any NewEntry call, since NewEntry makes its
 * objects from the type pointer that AddEntryType stores.
 */
#include "entry_type.h"

#include <iterator>

namespace py = pybind11;

namespace kelvarin::python {
namespace {

// Slot order is fixed: location at 0, then the six fields in the order of NewEntry's array. The
// last, null pair ends the list.
PyStructSequence_Field kEntryFields[] = {
    {"location", "the location shown for the entry, as in Result.locations"},
    {"province", "the province (a municipality for itself), or None"},
    {"city", "the city, or None where only a province or a carrier is known"},
    {"carrier", "the carrier the number block was allocated to, or None (fixed lines)"},
    {"area_code", "the area code with its leading 0, or None"},
    {"postcode", "the postcode, or None; only phone.dat tables give it"},
    {"kind", "'fixed', 'mobile' or 'carrier' (a carrier-only answer), or None"},
    {nullptr, nullptr}};

// Seven fields are visible in the tuple: the array's eight members minus the null terminator.
PyStructSequence_Desc kEntryDescription = {
    "kelvarin.Entry",
    "One entry of an answer: its location and its fields, a named tuple. A field\n"
    "the table does not give is None; a table of \"key,location\" lines gives none.",
    kEntryFields, static_cast<int>(std::size(kEntryFields) - 1)};

// Made once at import and kept for the life of the process.
PyTypeObject* entryType = nullptr;

}  // namespace

void AddEntryType(py::module_& module)
{
    entryType = PyStructSequence_NewType(&kEntryDescription);
    if (entryType == nullptr)
        throw py::error_already_set();
    module.add_object("Entry", py::handle(reinterpret_cast<PyObject*>(entryType)));
}

py::object NewEntry(py::object location, std::array<py::object, kEntryFieldCount> fields)
{
    // PyStructSequence_New returns a new reference, so it is stolen, not borrowed. A null result
    // means a Python error is already set.
    auto entry = py::reinterpret_steal<py::object>(PyStructSequence_New(entryType));
    if (!entry)
        throw py::error_already_set();
    // The macro takes over the reference without freeing what the slot held, which is why each
    // value is released and each slot of the fresh object is set once. Field i goes to slot i + 1:
    // kind, fields[5], lands in slot 6.
    PyStructSequence_SET_ITEM(entry.ptr(), 0, location.release().ptr());
    for (std::size_t i = 0; i < fields.size(); ++i)
        PyStructSequence_SET_ITEM(entry.ptr(), static_cast<Py_ssize_t>(i + 1),
                                  fields[i].release().ptr());
    return entry;
}

}  // namespace kelvarin::python
