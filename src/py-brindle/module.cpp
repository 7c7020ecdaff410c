// The _brindle extension module: its definition, its one execution slot and the parse_hgvs
// entry, which binds the argument, runs the parser and hands the outcome to PyModelCodec or
// PyErrorFactory. Every call passes through the boundary (boundary.hpp): running out of
// memory raises MemoryError, a broken internal invariant the module's internal-error
// exception.

#include <string_view>
#include <utility>

#include "boundary.hpp"
#include "brindle/parser.hpp"
#include "error.hpp"
#include "interned.hpp"
#include "model_codec.hpp"
#include "py_ref.hpp"

namespace brindle::py {

namespace {

// ---- process-wide constants, made on first use and kept for the life of the process ------

PyObject* all_key = nullptr;
PyObject* name_key = nullptr;
PyObject* models_module_name = nullptr;
PyObject* errors_module_name = nullptr;
constinit InternalErrorClass internal_error("brindle._brindle.InternalError");

// ---- the argument ------------------------------------------------------------------------

constexpr const char* function_name = "parse_hgvs()";

bool names_input(PyObject* keyword) noexcept {
    return PyUnicode_Check(keyword) && PyUnicode_CompareWithASCIIString(keyword, "input") == 0;
}

PyError unexpected_keyword(PyObject* keyword) {
    PyErr_Format(PyExc_TypeError, "%s got an unexpected keyword argument '%S'", function_name, keyword);
    return PyError::fetch();
}

PyError multiple_values() {
    PyErr_Format(PyExc_TypeError, "%s got multiple values for argument '%s'", function_name, "input");
    return PyError::fetch();
}

// The one argument `input`, by position or by keyword.
PyResult bind_input(PyObject* const* args, Py_ssize_t positional, PyObject* keyword_names) {
    if (positional > 1) {
        PyErr_Format(PyExc_TypeError, "%s takes %d positional arguments but %zd %s given", function_name, 1,
                     positional, positional == 1 ? "was" : "were");
        return PyError::fetch();
    }
    PyObject* input = positional == 1 ? args[0] : nullptr;
    const Py_ssize_t keywords = keyword_names == nullptr ? 0 : PyTuple_GET_SIZE(keyword_names);
    if (keywords > 0) {
        PyObject* first = PyTuple_GET_ITEM(keyword_names, 0);
        if (!names_input(first)) return unexpected_keyword(first);
        if (input != nullptr) return multiple_values();
        input = args[positional];
        if (keywords > 1) {
            PyObject* second = PyTuple_GET_ITEM(keyword_names, 1);
            if (!names_input(second)) return unexpected_keyword(second);
            return multiple_values();
        }
    }
    if (input == nullptr) {
        PyErr_Format(PyExc_TypeError, "%s missing %d required %s %s: 'input'", function_name, 1, "positional",
                     "argument");
        return PyError::fetch();
    }
    return PyRef::borrow(input);
}

// The UTF-8 text of the argument, borrowed from the str object.
struct BorrowedText {
    std::string_view text;
    bool ok;
};

BorrowedText utf8_of(PyObject* input) {
    if (!PyUnicode_Check(input)) {
        if (input == Py_None) {
            PyErr_Format(PyExc_TypeError, "'None' is not an instance of '%s'", "str");
        } else {
            PyErr_Format(PyExc_TypeError, "'%.200s' object is not an instance of '%s'", Py_TYPE(input)->tp_name,
                         "str");
        }
        return {{}, false};
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(input, &size);
    if (utf8 == nullptr) return {{}, false};
    return {std::string_view(utf8, static_cast<std::size_t>(size)), true};
}

// ---- one call ------------------------------------------------------------------------------

// Imports through the interpreter's import machinery on every call; only the name is kept.
PyResult import_module(PyObject*& name_slot, std::string_view name) {
    PyObject* module_name = interned(name_slot, name);
    if (module_name == nullptr) return PyError::fetch();
    return PyResult::from_call(PyImport_Import(module_name));
}

PyResult parse_hgvs_call(PyObject* const* args, Py_ssize_t positional, PyObject* keyword_names) {
    BRINDLE_PY_TRY(input, bind_input(args, positional, keyword_names));
    const BorrowedText borrowed = utf8_of(input.get());
    if (!borrowed.ok) {
        PyError error = PyError::fetch();
        return with_note(std::move(error), PyUnicode_FromString("while processing 'input'"));
    }

    // Each sibling module is imported only when the outcome needs it.
    const ParseResult parsed = parse_hgvs(borrowed.text);
    if (parsed) {
        BRINDLE_PY_TRY(models, import_module(models_module_name, "brindle.models"));
        const PyModelCodec codec(std::move(models));
        return codec.hgvs_variant(parsed.value());
    }
    BRINDLE_PY_TRY(errors, import_module(errors_module_name, "brindle.errors"));
    const PyErrorFactory factory(std::move(errors));
    return factory.parse_error(parsed.error(), input.get(), borrowed.text);
}

// What the interpreter calls: the result, or null with the exception raised.
PyObject* parse_hgvs_entry(PyObject* /*module*/, PyObject* const* args, Py_ssize_t nargsf,
                           PyObject* keyword_names) noexcept {
    return call_at_boundary(internal_error,
                            [&] { return parse_hgvs_call(args, PyVectorcall_NARGS(nargsf), keyword_names); });
}

PyMethodDef parse_hgvs_method = {
    "parse_hgvs",
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&parse_hgvs_entry)),
    METH_FASTCALL | METH_KEYWORDS,
    "parse_hgvs(input)\n--\n\n",
};

// ---- the module ----------------------------------------------------------------------------

int exec_module(PyObject* module) noexcept {
    if (!Py_IS_TYPE(module, &PyModule_Type) && !PyType_IsSubtype(Py_TYPE(module), &PyModule_Type)) {
        PyErr_Format(PyExc_TypeError, "'%.200s' object is not an instance of the module type", Py_TYPE(module)->tp_name);
        return -1;
    }
    const PyRef module_name = PyRef::steal(PyModule_GetNameObject(module));
    if (!module_name) return -1;
    const PyRef function = PyRef::steal(PyCMethod_New(&parse_hgvs_method, module, module_name.get(), nullptr));
    if (!function) return -1;

    PyObject* name_attribute = interned(name_key, "__name__");
    if (name_attribute == nullptr) return -1;
    const PyRef name = PyRef::steal(PyObject_GetAttr(function.get(), name_attribute));
    if (!name) return -1;
    if (!PyUnicode_Check(name.get())) {
        PyErr_SetString(PyExc_TypeError, "the function's __name__ is not a str");
        return -1;
    }

    PyObject* all_attribute = interned(all_key, "__all__");
    if (all_attribute == nullptr) return -1;
    PyRef all = PyRef::steal(PyObject_GetAttr(module, all_attribute));
    if (!all) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return -1;
        PyErr_Clear();
        all = PyRef::steal(PyList_New(0));
        if (!all) return -1;
        if (PyObject_SetAttr(module, all_attribute, all.get()) < 0) return -1;
    } else if (!PyList_Check(all.get())) {
        PyErr_SetString(PyExc_TypeError, "the module's __all__ is not a list");
        return -1;
    }
    if (PyList_Append(all.get(), name.get()) < 0) return -1;
    return PyObject_SetAttr(module, name.get(), function.get());
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(&exec_module)},
    {0, nullptr},
};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "_brindle",    // name
    "",            // documentation
    0,             // per-module state
    nullptr,       // methods: parse_hgvs is added by the execution slot
    module_slots,  // slots
    nullptr,       // traverse
    nullptr,       // clear
    nullptr,       // free
};

}  // namespace

}  // namespace brindle::py

PyMODINIT_FUNC PyInit__brindle(void) { return PyModuleDef_Init(&brindle::py::module_definition); }
