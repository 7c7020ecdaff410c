#pragma once

// The binding's thin layer over the interpreter's reference counting and error state: one
// owned-reference handle and one "object or raised exception" result. Every operation that
// can fail returns a PyResult; callers pass a failure up by returning it, and every handle
// releases its reference in its destructor, so nothing is ever released by hand.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>
#include <new>
#include <string_view>
#include <utility>
#include <variant>


namespace brindle::py {

// Owns one strong reference (or none). Move-only.
class PyRef {
public:
    PyRef() noexcept = default;
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    PyRef(PyRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    PyRef& operator=(PyRef&& other) noexcept {
        if (this != &other) {
            PyObject* previous = std::exchange(object_, std::exchange(other.object_, nullptr));
            Py_XDECREF(previous);
        }
        return *this;
    }
    ~PyRef() { Py_XDECREF(object_); }

    // Takes over a new reference (which may be null).
    static PyRef steal(PyObject* object) noexcept { return PyRef(object); }
    // Adds a reference of its own to a borrowed object.
    static PyRef borrow(PyObject* object) noexcept { return PyRef(Py_XNewRef(object)); }

    PyObject* get() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }
    // Hands the reference over to the caller (for example to a tuple slot that steals it).
    [[nodiscard]] PyObject* release() noexcept { return std::exchange(object_, nullptr); }

private:
    explicit PyRef(PyObject* object) noexcept : object_(object) {}

    PyObject* object_ = nullptr;
};

// A raised Python exception, taken out of the interpreter's error state.
class PyError {
public:
    // Takes the currently raised exception. A callee that failed without raising anything
    // is reported as a SystemError rather than passed on as an empty error.
    static PyError fetch() noexcept {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "a call failed without raising an exception");
        return PyError(PyRef::steal(PyErr_GetRaisedException()));
    }

    // Wraps an exception instance that is to be raised.
    static PyError of(PyRef exception) noexcept { return PyError(std::move(exception)); }

    const PyRef& exception() const noexcept { return exception_; }

    // Puts the exception back as the interpreter's raised exception.
    void restore() && noexcept { PyErr_SetRaisedException(exception_.release()); }

private:
    explicit PyError(PyRef exception) noexcept : exception_(std::move(exception)) {}

    PyRef exception_;
};

// Either a new reference or the exception that stopped its making.
class PyResult {
public:
    PyResult(PyRef value) noexcept : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    PyResult(PyError error) noexcept : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    // Wraps the new reference an interpreter call returned; a null result means the call
    // raised, and its exception is fetched.
    static PyResult from_call(PyObject* new_reference) noexcept {
        if (new_reference == nullptr) return PyError::fetch();
        return PyRef::steal(new_reference);
    }

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    const PyRef& value() const& { return std::get<PyRef>(state_); }
    PyRef&& value() && { return std::get<PyRef>(std::move(state_)); }
    PyError&& error() && { return std::get<PyError>(std::move(state_)); }

private:
    std::variant<PyRef, PyError> state_;
};

// ---- values the interpreter must always be able to make ----------------------------------
// Failing to make a str, int or tuple for a model value only happens when memory runs out.
// That leaves as std::bad_alloc, like any other failed allocation of the call, and reaches
// Python as MemoryError at the boundary. The interpreter's own exception is cleared first:
// objects released while the C++ exception unwinds must not run with an exception pending.

[[noreturn]] inline void fail_to_make() {
    PyErr_Clear();
    throw std::bad_alloc();
}

inline PyRef make_str(std::string_view text) {
    PyObject* object = PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    if (object == nullptr) fail_to_make();
    return PyRef::steal(object);
}

inline PyRef make_int(long value) {
    PyObject* object = PyLong_FromLong(value);
    if (object == nullptr) fail_to_make();
    return PyRef::steal(object);
}

inline PyRef make_int(std::uint64_t value) {
    PyObject* object = PyLong_FromUnsignedLongLong(value);
    if (object == nullptr) fail_to_make();
    return PyRef::steal(object);
}

// Borrowed singletons, passed to calls as they are.
inline PyObject* py_bool(bool value) noexcept { return value ? Py_True : Py_False; }

// An owned None, for results that may be absent.
inline PyRef none() noexcept { return PyRef::borrow(Py_None); }

// ---- calls -------------------------------------------------------------------------------

// An argument of a call: an owned handle, or a borrowed object such as None.
inline PyObject* argument(const PyRef& object) noexcept { return object.get(); }
inline PyObject* argument(PyObject* borrowed) noexcept { return borrowed; }

// Calls `callable` with the given objects as positional arguments only: no arguments through
// PyObject_CallNoArgs, one through PyObject_CallOneArg, more through vectorcall with the
// slot before the first argument offered to the callee.
template <class... Args>
PyResult call_positional(const PyRef& callable, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return PyResult::from_call(PyObject_CallNoArgs(callable.get()));
    } else if constexpr (sizeof...(Args) == 1) {
        return PyResult::from_call(PyObject_CallOneArg(callable.get(), argument(args)...));
    } else {
        PyObject* vector[] = {nullptr, argument(args)...};
        const std::size_t count = sizeof...(Args) | PY_VECTORCALL_ARGUMENTS_OFFSET;
        return PyResult::from_call(PyObject_Vectorcall(callable.get(), vector + 1, count, nullptr));
    }
}

}  // namespace brindle::py

// Passes a failure up: evaluates `expression` (a PyResult); on failure returns it from the
// enclosing function, otherwise declares `name` as the handle of the new reference.
#define BRINDLE_PY_TRY(name, expression)                   \
    ::brindle::py::PyResult name##_result = (expression); \
    if (!name##_result) return name##_result;              \
    ::brindle::py::PyRef name = std::move(name##_result).value()
