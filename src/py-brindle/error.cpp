#include "error.hpp"

#include "class_names.hpp"
#include "interned.hpp"

namespace brindle::py {

namespace {

// The exception to raise: whatever stopped the construction, or (when the class handed back
// something that is not an exception at all) a TypeError saying so.
PyError as_raised(PyResult built) {
    if (!built) return std::move(built).error();
    PyObject* exception = built.value().get();
    if (!PyExceptionInstance_Check(exception)) {
        PyErr_Format(PyExc_TypeError, "BrindleError returned a non-exception object of type '%.200s'",
                     Py_TYPE(exception)->tp_name);
        return PyError::fetch();
    }
    return PyError::of(std::move(built).value());
}

}  // namespace

PyError PyErrorFactory::parse_error(const ParseHgvsError& error) const { return as_raised(brindle_error(error)); }

PyResult PyErrorFactory::brindle_error(const ParseHgvsError& error) const {
    BRINDLE_PY_TRY(error_class, get_class(errors_, ClassName::BrindleError));
    BRINDLE_PY_TRY(kind_class, get_class(errors_, ClassName::ParseHgvsErrorKind));
    PyObject* kind_text = interned_text_of(error.kind);
    if (kind_text == nullptr) return PyError::fetch();
    BRINDLE_PY_TRY(kind, call_positional(kind_class, kind_text));
    const PyRef fragment = error.fragment ? make_str(*error.fragment) : none();
    return call_positional(error_class, kind, make_str(error.code), make_str(error.message), make_str(error.input),
                           fragment, make_str(error.parser_version));
}

}  // namespace brindle::py
