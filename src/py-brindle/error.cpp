#include "error.hpp"

namespace brindle::py {

namespace {

// Whatever stopped the construction, or (when the class handed back something that is not
// an exception at all) a TypeError saying so.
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

PyError PyErrorFactory::parse_error(const ParseHgvsError& error) const {
    PyResult error_class = get_attribute(errors_, "BrindleError");
    if (!error_class) return std::move(error_class).error();
    PyResult kind_class = get_attribute(errors_, "ParseHgvsErrorKind");
    if (!kind_class) return std::move(kind_class).error();
    PyResult kind = call_positional(kind_class.value(), make_str(text_of(error.kind)));
    if (!kind) return std::move(kind).error();
    const PyRef fragment = error.fragment ? make_str(*error.fragment) : none();
    return as_raised(call_positional(error_class.value(), kind.value(), make_str(error.code), make_str(error.message),
                                     make_str(error.input), fragment, make_str(error.parser_version)));
}

}  // namespace brindle::py
