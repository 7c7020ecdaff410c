// The brindle._tools extension module: native entry points beside parse_hgvs (which stays
// alone in _brindle). The module keeps no state; every entry is a plain function listed in
// the method table below and lives in a file of its own (see entries.hpp).

#include "tools/entries.hpp"

namespace brindle::py::tools {

constinit InternalErrorClass internal_error("brindle._tools.InternalError");

namespace {

template <class Function>
PyCFunction as_method(Function* function) noexcept {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

PyMethodDef methods[] = {
    {"check", as_method(&check), METH_O, check_doc},
    {"repair", as_method(&repair), METH_O, repair_doc},
    {"canonical", as_method(&canonical), METH_O, canonical_doc},
    {"diagnose", as_method(&diagnose), METH_O, diagnose_doc},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef_Slot slots[] = {
    // The interned strings the entries keep are shared by the whole process.
    {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_NOT_SUPPORTED},
    {0, nullptr},
};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "_tools",
    "Native entry points of brindle beyond parse_hgvs.",
    0,  // no per-module state
    methods,
    slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace brindle::py::tools

PyMODINIT_FUNC PyInit__tools(void) { return PyModuleDef_Init(&brindle::py::tools::module_definition); }
