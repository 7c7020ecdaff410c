#include "error.hpp"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// Codes, messages and the parser version come from a small fixed set of texts, so each is
// made into a str once and kept rather than made again for every failed parse. The set is
// bounded all the same: past `kept_limit` texts, further ones are made per call.
PyRef fixed_str(std::string_view text) {
    struct Kept {
        std::string text;
        PyObject* object;
    };
    static std::vector<Kept> kept;
    constexpr std::size_t kept_limit = 256;
    for (const Kept& entry : kept)
        if (entry.text == text) return PyRef::borrow(entry.object);
    PyRef made = make_str(text);
    if (kept.size() < kept_limit) {
        kept.reserve(kept_limit);  // so that keeping the entry below cannot fail half-way
        kept.push_back({std::string(text), Py_NewRef(made.get())});
    }
    return made;
}

// The error's input: the argument itself when it is an exact str whose whole text is the
// input (nothing trimmed), otherwise a new str.
PyRef input_str(std::string_view input, PyObject* argument, std::string_view text) {
    const bool whole_argument = argument != nullptr && PyUnicode_CheckExact(argument) && text.size() == input.size() &&
                                std::memcmp(text.data(), input.data(), input.size()) == 0;
    return whole_argument ? PyRef::borrow(argument) : make_str(input);
}

}  // namespace

PyError PyErrorFactory::parse_error(const ParseHgvsError& error, PyObject* argument, std::string_view text) const {
    return as_raised(brindle_error(error, argument, text));
}

PyResult PyErrorFactory::brindle_error(const ParseHgvsError& error, PyObject* argument, std::string_view text) const {
    BRINDLE_PY_TRY(error_class, get_class(errors_, ClassName::BrindleError));
    BRINDLE_PY_TRY(kind_class, get_class(errors_, ClassName::ParseHgvsErrorKind));
    PyObject* kind_text = interned_text_of(error.kind);
    if (kind_text == nullptr) return PyError::fetch();
    BRINDLE_PY_TRY(kind, call_positional(kind_class, kind_text));
    const PyRef fragment = error.fragment ? make_str(*error.fragment) : none();
    return call_positional(error_class, kind, fixed_str(error.code), fixed_str(error.message),
                           input_str(error.input, argument, text), fragment, fixed_str(error.parser_version));
}

}  // namespace brindle::py
