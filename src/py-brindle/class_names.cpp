#include "class_names.hpp"

#include <string_view>

namespace brindle::py {

namespace {

constexpr std::string_view texts[] = {
#define BRINDLE_PY_TEXT(name) #name,
    BRINDLE_PY_CLASS_NAMES(BRINDLE_PY_TEXT)
#undef BRINDLE_PY_TEXT
};

PyObject* keys[std::size(texts)] = {};

}  // namespace

PyResult get_class(const PyRef& module, ClassName name) {
    const auto index = static_cast<std::size_t>(name);
    PyObject* key = interned(keys[index], texts[index]);
    if (key == nullptr) return PyError::fetch();
    // On a plain module a name that is not an attribute of the module type itself is found in
    // the module's namespace or not at all, so the namespace is asked first; a missing name
    // and any other module take the full lookup (a module-level __getattr__, the error).
    if (PyObject* names = PyModule_CheckExact(module.get()) ? PyModule_GetDict(module.get()) : nullptr) {
        PyObject* found = PyDict_GetItemWithError(names, key);
        if (found != nullptr) return PyRef::borrow(found);
        if (PyErr_Occurred() != nullptr) return PyError::fetch();
    }
    return PyResult::from_call(PyObject_GetAttr(module.get(), key));
}

}  // namespace brindle::py
