#pragma once

// PyErrorFactory turns the error record of a failed parse into the BrindleError instance
// that parse_hgvs raises.

#include <string_view>

#include "brindle/error.hpp"
#include "py_ref.hpp"

namespace brindle::py {

class PyErrorFactory {
public:
    // `errors` is the imported brindle.errors module, held for one call.
    explicit PyErrorFactory(PyRef errors) noexcept : errors_(std::move(errors)) {}

    // The exception to raise: the new BrindleError, or whatever stopped its construction.
    // `argument` is the str the text came from and `text` its UTF-8: where the record's input
    // is that whole text, the argument itself serves as the error's input.
    PyError parse_error(const ParseHgvsError& error, PyObject* argument = nullptr, std::string_view text = {}) const;

private:
    // The object the BrindleError class returns, whatever its type.
    PyResult brindle_error(const ParseHgvsError& error, PyObject* argument, std::string_view text) const;

    PyRef errors_;
};

}  // namespace brindle::py
