#pragma once

// What the entries that take one text and report spans in it share: the text's UTF-8, str
// indices for the library's byte offsets, and tuples of results.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "py_ref.hpp"

namespace brindle::py::tools {

// The UTF-8 of a str argument (borrowed from it), or the TypeError or UnicodeEncodeError
// (for a lone surrogate) that says why there is none.
inline std::optional<std::string_view> utf8_or_raise(PyObject* object) noexcept {
    if (!PyUnicode_Check(object)) {
        PyErr_Format(PyExc_TypeError, "expected a str, got '%.200s'", Py_TYPE(object)->tp_name);
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (utf8 == nullptr) return std::nullopt;
    return std::string_view(utf8, static_cast<std::size_t>(size));
}

// The str index of the byte offset `offset` of `text`: the characters that start before it.
inline std::size_t str_index(std::string_view text, std::size_t offset) noexcept {
    std::size_t index = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++index;
    return index;
}

inline PyRef make_tuple(std::vector<PyRef> items) {
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(items.size()));
    if (tuple == nullptr) fail_to_make();
    for (std::size_t i = 0; i < items.size(); ++i)
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), items[i].release());
    return PyRef::steal(tuple);
}

inline PyRef make_tuple(std::initializer_list<PyRef> items) {
    std::vector<PyRef> owned;
    owned.reserve(items.size());
    for (const PyRef& item : items) owned.push_back(PyRef::borrow(item.get()));
    return make_tuple(std::move(owned));
}

}  // namespace brindle::py::tools
