/*
 * Makes the two Python exception types at import and registers a pybind11 translator that turns a
 * C++ TableFileError into one of them. A file that is unreadable with errno ENOENT raises
 * TableFileNotFoundError, built as an OSError with errno, message and source path. Every other
 * TableFileError raises the plain TableFileError with the message.
 */
#include "table_errors.h"

#include "table_text.h"

#include <cerrno>
#include <exception>

namespace py = pybind11;

namespace kelvarin::python {
namespace {

// Made once at import and kept for the life of the process.
PyObject* tableFileError = nullptr;
PyObject* tableFileNotFoundError = nullptr;

PyObject* NewErrorType(const char* name, py::handle bases, const char* doc)
{
    // A tuple of bases gives the type more than one base; a null return means Python has already
    // set an error, which error_already_set carries out.
    PyObject* type = PyErr_NewExceptionWithDoc(name, doc, bases.ptr(), nullptr);
    if (type == nullptr)
        throw py::error_already_set();
    return type;
}

void RaiseTableFileError(const TableFileError& error)
{
    const TableFileError::Details& details = error.details();
    if (details.problem != TableFileError::Problem::Unreadable || details.systemError != ENOENT) {
        PyErr_SetString(tableFileError, error.what());
        return;
    }
    // As OSError(errno, strerror, filename) makes it, with the whole message
    // as strerror, which str() shows alone.
    const py::object raised =
        py::handle(tableFileNotFoundError)(ENOENT, error.what(), details.source);
    PyErr_SetObject(tableFileNotFoundError, raised.ptr());
}

}  // namespace

void AddTableErrors(py::module_& module)
{
    tableFileError = NewErrorType("kelvarin._core.TableFileError", PyExc_Exception,
                                  "A table file that cannot be read, and why.");
    tableFileNotFoundError = NewErrorType(
        "kelvarin._core.TableFileNotFoundError",
        py::make_tuple(py::handle(tableFileError), py::handle(PyExc_FileNotFoundError)),
        "A table file that is not there: a TableFileError and a FileNotFoundError.");
    // Replaces OSError's str(), which would put the errno before the text, with the strerror slot,
    // which holds the whole message.
    py::handle(tableFileNotFoundError).attr("__str__") =
        py::cpp_function([](py::handle self) { return self.attr("strerror"); },
                         py::is_method(tableFileNotFoundError));
    module.add_object("TableFileError", tableFileError);
    module.add_object("TableFileNotFoundError", tableFileNotFoundError);
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            // A null pointer has nothing to translate; any exception other than TableFileError
            // escapes the catch and goes on to pybind11's other translators.
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const TableFileError& error) {
            RaiseTableFileError(error);
        }
    });
}

}  // namespace kelvarin::python
