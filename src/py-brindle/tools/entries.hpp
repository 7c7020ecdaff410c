#pragma once

// The entry points of brindle._tools, one file each; module.cpp lists them in its method
// table. An entry has the C signature its calling convention in that table asks for, runs
// its work through call_at_boundary with `internal_error` below, and returns a new reference
// or null with an exception raised.
//
// To add an entry: write it in a file of its own here (with its documentation text beside
// it), declare both below, add a row to the method table and the file to CMakeLists.txt.

#include "boundary.hpp"

namespace brindle::py::tools {

// The module's class of broken internal invariants.
extern constinit InternalErrorClass internal_error;

// check(texts, /) -> list[str | None]: check.cpp. METH_O.
PyObject* check(PyObject* module, PyObject* texts) noexcept;
extern const char check_doc[];

// repair(text, /) -> tuple: repair.cpp. METH_O.
PyObject* repair(PyObject* module, PyObject* text) noexcept;
extern const char repair_doc[];

// canonical(text, /) -> str: canonical.cpp. METH_O.
PyObject* canonical(PyObject* module, PyObject* text) noexcept;
extern const char canonical_doc[];

// diagnose(text, /) -> tuple | None: diagnose.cpp. METH_O.
PyObject* diagnose(PyObject* module, PyObject* text) noexcept;
extern const char diagnose_doc[];

}  // namespace brindle::py::tools
