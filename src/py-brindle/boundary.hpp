#pragma once

// The edge between the interpreter and the binding's C++ code. Every entry point runs its
// work through call_at_boundary, which turns the outcome into what the interpreter expects:
// the new reference, or null with the exception raised. No C++ exception crosses it:
// running out of memory (std::bad_alloc) becomes MemoryError, and a broken internal
// invariant (the only other exception the binding or the parser throws) becomes the
// module's internal-error exception.

#include <exception>
#include <new>
#include <utility>

#include "interned.hpp"
#include "py_ref.hpp"

namespace brindle::py {

// A module's class of broken internal invariants, made on first use and kept for the life
// of the process. It derives from BaseException directly so that ordinary
// `except Exception` handlers do not swallow a programming error.
class InternalErrorClass {
public:
    constexpr explicit InternalErrorClass(const char* qualified_name) noexcept : qualified_name_(qualified_name) {}

    // Raises an instance carrying `message` (or, when even the class cannot be made, the
    // error that stopped its making).
    void raise(const char* message) noexcept {
        if (class_ == nullptr) {
            keep_first(class_, PyErr_NewExceptionWithDoc(qualified_name_,
                                                         "A broken internal invariant of the brindle extension.",
                                                         PyExc_BaseException, nullptr));
        }
        if (class_ != nullptr) {
            PyErr_SetString(class_, message);
        } else if (!PyErr_Occurred()) {
            PyErr_SetString(PyExc_SystemError, message);
        }
    }

private:
    const char* qualified_name_;
    PyObject* class_ = nullptr;
};

inline PyObject* add_note_key = nullptr;

// Adds `note` (a new reference to a str, or null with its failure raised) to the exception
// with its add_note method. A failure to add it is ignored: the exception goes on without.
inline PyError with_note(PyError error, PyObject* note) noexcept {
    const PyRef owned_note = PyRef::steal(note);
    PyObject* method = owned_note ? interned(add_note_key, "add_note") : nullptr;
    if (method == nullptr ||
        !PyRef::steal(PyObject_CallMethodOneArg(error.exception().get(), method, owned_note.get()))) {
        PyErr_Clear();
    }
    return error;
}

// Runs `work` (which returns a PyResult) and hands its outcome to the interpreter.
template <class Work>
PyObject* call_at_boundary(InternalErrorClass& internal_error, Work&& work) noexcept {
    try {
        PyResult result = std::forward<Work>(work)();
        if (result) return std::move(result).value().release();
        std::move(result).error().restore();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& failure) {
        internal_error.raise(failure.what());
    } catch (...) {
        internal_error.raise("internal failure of unknown kind");
    }
    return nullptr;
}

}  // namespace brindle::py
