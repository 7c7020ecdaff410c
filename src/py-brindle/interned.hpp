#pragma once

// Objects the binding makes once and keeps for the life of the process: interned strings for
// the fixed names and texts it hands to the interpreter again and again (attribute names,
// class names, enumeration texts, module names, error codes).

#include <limits>
#include <string_view>
#include <type_traits>

#include "brindle/model/residue_code.hpp"
#include "py_ref.hpp"

namespace brindle::py {

// Keeps `made` in `slot` and returns it. Making an object may let another thread in that
// fills the slot first; then the later copy is dropped and the first one kept. A null `made`
// (its exception raised) leaves the slot as it is and is returned.
inline PyObject* keep_first(PyObject*& slot, PyObject* made) noexcept {
    if (made == nullptr) return nullptr;
    if (slot == nullptr) {
        slot = made;
    } else {
        Py_DECREF(made);
    }
    return slot;
}

// The interned str of `text`, made on first use and kept in `slot` (a borrowed reference);
// null with MemoryError raised when it could not be made.
inline PyObject* interned(PyObject*& slot, std::string_view text) noexcept {
    if (slot != nullptr) return slot;
    PyObject* made = PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    if (made != nullptr) PyUnicode_InternInPlace(&made);
    return keep_first(slot, made);
}

// The interned str of an enumeration alternative's fixed text (its `text_of`), one slot per
// alternative of each enumeration type; null with MemoryError raised as above.
template <class Enum>
PyObject* interned_text_of(Enum value) noexcept {
    using Index = std::underlying_type_t<Enum>;
    static PyObject* texts[std::numeric_limits<Index>::max() + 1] = {};
    return interned(texts[static_cast<Index>(value)], text_of(value));
}

// The interned str of an amino-acid code, one slot per code; null with MemoryError raised as
// above.
inline PyObject* interned_residue_code(ResidueCode code) noexcept {
    static PyObject* texts[ResidueCode::texts.size()] = {};
    return interned(texts[code.index()], code.view());
}

}  // namespace brindle::py
