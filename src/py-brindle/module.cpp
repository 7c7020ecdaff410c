// The _brindle extension module: its definition, its one execution slot and the parse_hgvs
// entry, which binds the argument, runs the parser and hands the outcome to PyModelCodec or
// PyErrorFactory. Every call passes through one boundary that turns any C++ exception (only
// broken internal invariants throw) into the module's internal-error exception.

#include <exception>
#include <string_view>
#include <utility>

#include "brindle/parser.hpp"
#include "error.hpp"
#include "model_codec.hpp"
#include "py_ref.hpp"

namespace brindle::py {

namespace {

// ---- process-wide constants, made on first use and kept for the life of the process ------

// The interpreter lock serialises callers; should making the object let another thread in
// that made it first, the later copy is dropped and the first one kept.
PyObject* keep_first(PyObject*& slot, PyObject* made) noexcept {
    if (made == nullptr) return slot;
    if (slot == nullptr) {
        slot = made;
    } else {
        Py_DECREF(made);
    }
    return slot;
}

PyObject* interned(PyObject*& slot, const char* text) noexcept {
    if (slot != nullptr) return slot;
    return keep_first(slot, PyUnicode_InternFromString(text));
}

PyObject* all_key = nullptr;
PyObject* name_key = nullptr;
PyObject* add_note_key = nullptr;
PyObject* internal_error_class = nullptr;

// The class of broken internal invariants. It derives from BaseException directly so that
// ordinary `except Exception` handlers do not swallow a programming error.
PyObject* internal_error() noexcept {
    if (internal_error_class != nullptr) return internal_error_class;
    return keep_first(internal_error_class,
                      PyErr_NewExceptionWithDoc("brindle._brindle.InternalError",
                                                "A broken internal invariant of the brindle extension.",
                                                PyExc_BaseException, nullptr));
}

void raise_internal_error(const char* message) noexcept {
    PyObject* error_class = internal_error();
    if (error_class != nullptr) {
        PyErr_SetString(error_class, message);
    } else if (!PyErr_Occurred()) {
        PyErr_SetString(PyExc_SystemError, message);
    }
}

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

// Adds the note that names the argument; a failure to add it is ignored.
PyError with_input_note(PyError error) {
    PyObject* method = interned(add_note_key, "add_note");
    const PyRef note = PyRef::steal(method == nullptr ? nullptr : PyUnicode_FromString("while processing 'input'"));
    if (note) {
        const PyRef added =
            PyRef::steal(PyObject_CallMethodOneArg(error.exception().get(), method, note.get()));
        if (!added) PyErr_Clear();
    } else {
        PyErr_Clear();
    }
    return error;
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

PyResult import_module(std::string_view name) {
    const PyRef module_name = make_str(name);
    return PyResult::from_call(PyImport_Import(module_name.get()));
}

PyResult parse_hgvs_call(PyObject* const* args, Py_ssize_t positional, PyObject* keyword_names) {
    PyResult input = bind_input(args, positional, keyword_names);
    if (!input) return input;
    const BorrowedText borrowed = utf8_of(input.value().get());
    if (!borrowed.ok) return with_input_note(PyError::fetch());

    // Each sibling module is imported only when the outcome needs it.
    const ParseResult parsed = parse_hgvs(borrowed.text);
    if (parsed) {
        PyResult models = import_module("brindle.models");
        if (!models) return models;
        const PyModelCodec codec(std::move(models).value());
        return codec.hgvs_variant(parsed.value());
    }
    PyResult errors = import_module("brindle.errors");
    if (!errors) return errors;
    const PyErrorFactory factory(std::move(errors).value());
    return factory.parse_error(parsed.error());
}

// What the interpreter calls: the result, or null with the exception raised.
PyObject* parse_hgvs_entry(PyObject* /*module*/, PyObject* const* args, Py_ssize_t nargsf,
                           PyObject* keyword_names) noexcept {
    try {
        PyResult result = parse_hgvs_call(args, PyVectorcall_NARGS(nargsf), keyword_names);
        if (result) return std::move(result).value().release();
        std::move(result).error().restore();
    } catch (const std::exception& failure) {
        raise_internal_error(failure.what());
    } catch (...) {
        raise_internal_error("internal failure of unknown kind");
    }
    return nullptr;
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
