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
    return PyResult::from_call(PyObject_GetAttr(module.get(), key));
}

}  // namespace brindle::py
