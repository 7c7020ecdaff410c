// The brindle._records extension module: the native half of brindle.models and
// brindle.errors. parse_hgvs calls a model class once per node of a parsed variant, so the
// classes are built to be called without running any Python code:
//   - RecordBase: an immutable record holding its field values in an array after the object
//     header. Record classes are declared in Python (brindle._values), made by the metaclass
//     RecordType and sealed here: calling one goes straight to record_vectorcall, which binds
//     the arguments and fills the array. Records equal and hash by class and field values,
//     and pickle as (class, values).
//   - Field: the descriptor reading one field of a record, with a docstring of its own.
//   - TextEnumType: the metaclass of the text enumerations. Calling an enumeration with one of
//     its members' texts finds the member natively; every other call is EnumType's own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "py_ref.hpp"

namespace brindle::py {

namespace {

// Names looked up on every call or comparison; interned strings live as long as the process.
PyObject* fields_key = nullptr;
PyObject* value_map_key = nullptr;

// ---- record objects ----------------------------------------------------------------------

// A record: the variable-size header, then Py_SIZE(self) owned field values.
struct RecordObject {
    PyObject_VAR_HEAD
};

// A record class (an instance of the metaclass RecordType) keeps its number of fields, so
// that a call needs no attribute lookup; seal() sets it from the class's `_fields`.
struct RecordClassObject {
    PyHeapTypeObject heap_type;
    Py_ssize_t field_count;
};

Py_ssize_t field_count_of(PyTypeObject* type) noexcept {
    return reinterpret_cast<RecordClassObject*>(type)->field_count;
}

PyObject** values_of(PyObject* record) noexcept {
    return reinterpret_cast<PyObject**>(reinterpret_cast<RecordObject*>(record) + 1);
}

void record_dealloc(PyObject* self) noexcept;

// Sealed record classes deallocate with record_dealloc: that marks a record exactly.
bool is_record(PyObject* object) noexcept { return Py_TYPE(object)->tp_dealloc == record_dealloc; }

// The class's field names, from its `_fields` (borrowed), or null with TypeError raised.
PyObject* field_names(PyTypeObject* type) noexcept {
    PyObject* names = _PyType_Lookup(type, fields_key);
    if (names == nullptr || !PyTuple_CheckExact(names)) {
        PyErr_Format(PyExc_TypeError, "%s is not a record class (no _fields tuple)", type->tp_name);
        return nullptr;
    }
    return names;
}

// A new record whose values are still to be filled in: none is set yet.
PyObject* allocate_record(PyTypeObject* type, Py_ssize_t size) noexcept {
    return reinterpret_cast<PyObject*>(PyObject_GC_NewVar(RecordObject, type, size));
}

// A record can only be part of a reference cycle through a field the collector tracks; like
// a tuple of atoms, a record of untracked values stays out of the collector's lists.
PyObject* finish_record(PyObject* self) noexcept {
    PyObject** values = values_of(self);
    for (Py_ssize_t index = 0; index < Py_SIZE(self); ++index) {
        if (PyObject_GC_IsTracked(values[index])) {
            PyObject_GC_Track(self);
            break;
        }
    }
    return self;
}

// The position of the field named `keyword`: -1 when there is none, -2 with an exception
// raised when the keyword cannot be compared (it is not a str).
Py_ssize_t keyword_index(PyObject* names, PyObject* keyword) noexcept {
    const Py_ssize_t count = PyTuple_GET_SIZE(names);
    for (Py_ssize_t index = 0; index < count; ++index) {
        if (PyTuple_GET_ITEM(names, index) == keyword) return index;
    }
    for (Py_ssize_t index = 0; index < count; ++index) {
        const int equal = PyUnicode_Compare(PyTuple_GET_ITEM(names, index), keyword);
        if (equal == 0) return index;
        if (equal == -1 && PyErr_Occurred()) return -2;
    }
    return -1;
}

// Binds positional and keyword arguments to the fields the way a Python signature
// (field1, field2, ...) would; on failure raises TypeError and returns false.
bool bind_arguments(PyObject* self, PyObject* names, PyObject* const* args, Py_ssize_t positional,
                    PyObject* keywords) noexcept {
    PyTypeObject* type = Py_TYPE(self);
    const Py_ssize_t size = PyTuple_GET_SIZE(names);
    PyObject** values = values_of(self);
    if (positional > size) {
        PyErr_Format(PyExc_TypeError, "%s() takes %zd positional argument%s but %zd %s given", type->tp_name, size,
                     size == 1 ? "" : "s", positional, positional == 1 ? "was" : "were");
        return false;
    }
    for (Py_ssize_t index = 0; index < positional; ++index) values[index] = Py_NewRef(args[index]);
    const Py_ssize_t keyword_count = keywords == nullptr ? 0 : PyTuple_GET_SIZE(keywords);
    for (Py_ssize_t k = 0; k < keyword_count; ++k) {
        PyObject* keyword = PyTuple_GET_ITEM(keywords, k);
        const Py_ssize_t index = keyword_index(names, keyword);
        if (index == -2) return false;
        if (index == -1) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", type->tp_name, keyword);
            return false;
        }
        if (values[index] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'", type->tp_name, keyword);
            return false;
        }
        values[index] = Py_NewRef(args[positional + k]);
    }
    for (Py_ssize_t index = 0; index < size; ++index) {
        if (values[index] == nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() missing required argument '%S'", type->tp_name,
                         PyTuple_GET_ITEM(names, index));
            return false;
        }
    }
    return true;
}

PyObject* construct(PyTypeObject* type, PyObject* const* args, Py_ssize_t positional, PyObject* keywords) noexcept {
    const Py_ssize_t size = field_count_of(type);
    if (keywords == nullptr && positional == size) {
        PyObject* self = allocate_record(type, size);
        if (self == nullptr) return nullptr;
        PyObject** values = values_of(self);
        for (Py_ssize_t index = 0; index < size; ++index) values[index] = Py_NewRef(args[index]);
        return finish_record(self);
    }
    PyObject* names = field_names(type);
    if (names == nullptr) return nullptr;
    if (PyTuple_GET_SIZE(names) != size) {
        PyErr_Format(PyExc_TypeError, "%s._fields changed after the class was made", type->tp_name);
        return nullptr;
    }
    PyRef self = PyRef::steal(allocate_record(type, size));
    if (!self) return nullptr;
    std::fill_n(values_of(self.get()), size, nullptr);  // bound one by one, and released as far as bound
    if (!bind_arguments(self.get(), names, args, positional, keywords)) return nullptr;
    return finish_record(self.release());
}

// What calling a sealed record class runs: no __new__ or __init__ in between.
PyObject* record_vectorcall(PyObject* type, PyObject* const* args, std::size_t nargsf, PyObject* keywords) noexcept {
    return construct(reinterpret_cast<PyTypeObject*>(type), args, PyVectorcall_NARGS(nargsf), keywords);
}

// RecordBase.__new__(cls, ...), for callers that go through the type's generic call.
PyObject* record_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    if (type->tp_vectorcall != record_vectorcall) {
        PyErr_Format(PyExc_TypeError, "%s is not a sealed record class", type->tp_name);
        return nullptr;
    }
    const Py_ssize_t positional = PyTuple_GET_SIZE(args);
    if (kwargs == nullptr || PyDict_GET_SIZE(kwargs) == 0) {
        return construct(type, &PyTuple_GET_ITEM(args, 0), positional, nullptr);
    }
    // Arguments as one vector, positional values first and keyword values after them.
    PyRef keywords = PyRef::steal(PyTuple_New(PyDict_GET_SIZE(kwargs)));
    PyRef vector = PyRef::steal(PyTuple_New(positional + PyDict_GET_SIZE(kwargs)));
    if (!keywords || !vector) return nullptr;
    for (Py_ssize_t index = 0; index < positional; ++index) {
        PyTuple_SET_ITEM(vector.get(), index, Py_NewRef(PyTuple_GET_ITEM(args, index)));
    }
    Py_ssize_t position = 0;
    Py_ssize_t k = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(kwargs, &position, &key, &value)) {
        PyTuple_SET_ITEM(keywords.get(), k, Py_NewRef(key));
        PyTuple_SET_ITEM(vector.get(), positional + k, Py_NewRef(value));
        ++k;
    }
    return construct(type, &PyTuple_GET_ITEM(vector.get(), 0), positional, keywords.get());
}

int record_traverse(PyObject* self, visitproc visit, void* arg) noexcept {
    PyObject** values = values_of(self);
    for (Py_ssize_t index = 0; index < Py_SIZE(self); ++index) Py_VISIT(values[index]);
    Py_VISIT(Py_TYPE(self));
    return 0;
}

// The trashcan turns the release of a deeply nested record into a loop instead of a deep
// recursion; its macros cast C-style, which is allowed here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
void record_dealloc(PyObject* self) noexcept {
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    Py_TRASHCAN_BEGIN(self, record_dealloc)
    PyObject** values = values_of(self);
    for (Py_ssize_t index = 0; index < Py_SIZE(self); ++index) Py_XDECREF(values[index]);
    type->tp_free(self);
    Py_DECREF(type);
    Py_TRASHCAN_END
}
#pragma GCC diagnostic pop

// Equal only to a record of the very same class with equal values: a KnownLocation is never
// equal to a PossibleRange holding the same positions, nor to a tuple.
PyObject* record_richcompare(PyObject* self, PyObject* other, int op) noexcept {
    if ((op != Py_EQ && op != Py_NE) || Py_TYPE(self) != Py_TYPE(other) || Py_SIZE(self) != Py_SIZE(other)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    PyObject** mine = values_of(self);
    PyObject** theirs = values_of(other);
    bool equal = true;
    for (Py_ssize_t index = 0; index < Py_SIZE(self) && equal; ++index) {
        const int result = PyObject_RichCompareBool(mine[index], theirs[index], Py_EQ);
        if (result < 0) return nullptr;
        equal = result == 1;
    }
    return PyBool_FromLong((op == Py_EQ) == equal);
}

// The tuple's hash over the values, started from the hash of the class's name.
Py_hash_t record_hash(PyObject* self) noexcept {
#if SIZEOF_PY_UHASH_T > 4
    constexpr Py_uhash_t prime1 = 11400714785074694791ULL;
    constexpr Py_uhash_t prime2 = 14029467366897019727ULL;
    constexpr Py_uhash_t prime5 = 2870177450012600261ULL;
    constexpr auto rotate = [](Py_uhash_t x) { return (x << 31) | (x >> 33); };
#else
    constexpr Py_uhash_t prime1 = 2654435761UL;
    constexpr Py_uhash_t prime2 = 2246822519UL;
    constexpr Py_uhash_t prime5 = 374761393UL;
    constexpr auto rotate = [](Py_uhash_t x) { return (x << 13) | (x >> 19); };
#endif
    // The class enters by its qualified name, not its address, so that equal records hash
    // alike in every process started with the same hash seed (as Spark's partitioning needs).
    const Py_hash_t class_hash = PyObject_Hash(reinterpret_cast<PyHeapTypeObject*>(Py_TYPE(self))->ht_qualname);
    if (class_hash == -1) return -1;
    Py_uhash_t accumulator = prime5 ^ static_cast<Py_uhash_t>(class_hash);
    PyObject** values = values_of(self);
    for (Py_ssize_t index = 0; index < Py_SIZE(self); ++index) {
        const Py_hash_t lane = PyObject_Hash(values[index]);
        if (lane == -1) return -1;
        accumulator += static_cast<Py_uhash_t>(lane) * prime2;
        accumulator = rotate(accumulator);
        accumulator *= prime1;
    }
    accumulator += static_cast<Py_uhash_t>(Py_SIZE(self)) ^ (prime5 ^ 3527539UL);
    const auto hash = static_cast<Py_hash_t>(accumulator);
    return hash == -1 ? 1546275796 : hash;
}

// ClassName(field=value, ...), values by their repr.
PyObject* record_repr(PyObject* self) noexcept {
    PyRef class_name = PyRef::steal(PyType_GetName(Py_TYPE(self)));
    if (!class_name) return nullptr;
    PyObject* names = field_names(Py_TYPE(self));
    if (names == nullptr) return nullptr;
    const int entered = Py_ReprEnter(self);
    if (entered != 0) return entered > 0 ? PyUnicode_FromFormat("%U(...)", class_name.get()) : nullptr;
    PyRef parts = PyRef::steal(PyList_New(0));
    PyObject** values = values_of(self);
    for (Py_ssize_t index = 0; parts && index < Py_SIZE(self) && index < PyTuple_GET_SIZE(names); ++index) {
        PyRef part = PyRef::steal(PyUnicode_FromFormat("%U=%R", PyTuple_GET_ITEM(names, index), values[index]));
        if (!part || PyList_Append(parts.get(), part.get()) < 0) parts = PyRef();
    }
    Py_ReprLeave(self);
    if (!parts) return nullptr;
    const PyRef separator = PyRef::steal(PyUnicode_FromString(", "));
    if (!separator) return nullptr;
    const PyRef joined = PyRef::steal(PyUnicode_Join(separator.get(), parts.get()));
    if (!joined) return nullptr;
    return PyUnicode_FromFormat("%U(%U)", class_name.get(), joined.get());
}

// Pickles and copies as the class and the field values; unpickling calls the class.
PyObject* record_reduce(PyObject* self, PyObject* /*unused*/) noexcept {
    PyRef values = PyRef::steal(PyTuple_New(Py_SIZE(self)));
    if (!values) return nullptr;
    for (Py_ssize_t index = 0; index < Py_SIZE(self); ++index) {
        PyTuple_SET_ITEM(values.get(), index, Py_NewRef(values_of(self)[index]));
    }
    return PyTuple_Pack(2, reinterpret_cast<PyObject*>(Py_TYPE(self)), values.get());
}

PyMethodDef record_methods[] = {
    {"__reduce__", record_reduce, METH_NOARGS, "The class and the field values, for pickle and copy."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot record_slots[] = {
    {Py_tp_doc, const_cast<char*>("The native base of the model record classes.")},
    {Py_tp_new, reinterpret_cast<void*>(record_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(record_dealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(record_traverse)},
    {Py_tp_free, reinterpret_cast<void*>(PyObject_GC_Del)},
    {Py_tp_richcompare, reinterpret_cast<void*>(record_richcompare)},
    {Py_tp_hash, reinterpret_cast<void*>(record_hash)},
    {Py_tp_repr, reinterpret_cast<void*>(record_repr)},
    {Py_tp_methods, record_methods},
    {0, nullptr},
};

PyType_Spec record_spec = {
    "brindle._records.RecordBase",
    static_cast<int>(sizeof(RecordObject)),
    static_cast<int>(sizeof(PyObject*)),
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC,
    record_slots,
};

// ---- field descriptors -------------------------------------------------------------------

// Field(index, name, doc) reads one field of a record and refuses to set it. Its __doc__ is
// the field's own docstring (so the type carries none of its own).
struct FieldObject {
    PyObject_HEAD
    Py_ssize_t index;
    PyObject* name;
    PyObject* doc;
};

FieldObject* as_field(PyObject* self) noexcept { return reinterpret_cast<FieldObject*>(self); }

PyObject* field_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    static const char* keywords[] = {"index", "name", "doc", nullptr};
    Py_ssize_t index = 0;
    PyObject* name = nullptr;
    PyObject* doc = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "nUU:Field", const_cast<char**>(keywords), &index, &name, &doc)) {
        return nullptr;
    }
    if (index < 0) {
        PyErr_SetString(PyExc_ValueError, "a field index cannot be negative");
        return nullptr;
    }
    PyObject* self = type->tp_alloc(type, 0);
    if (self == nullptr) return nullptr;
    as_field(self)->index = index;
    as_field(self)->name = Py_NewRef(name);
    as_field(self)->doc = Py_NewRef(doc);
    return self;
}

void field_dealloc(PyObject* self) noexcept {
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    Py_CLEAR(as_field(self)->name);
    Py_CLEAR(as_field(self)->doc);
    type->tp_free(self);
    Py_DECREF(type);
}

int field_traverse(PyObject* self, visitproc visit, void* arg) noexcept {
    Py_VISIT(Py_TYPE(self));
    return 0;
}

PyObject* field_get(PyObject* self, PyObject* record, PyObject* /*type*/) noexcept {
    if (record == nullptr || record == Py_None) return Py_NewRef(self);
    const FieldObject* field = as_field(self);
    if (!is_record(record) || field->index >= Py_SIZE(record)) {
        PyErr_Format(PyExc_TypeError, "field '%U' cannot be read from a '%s' object", field->name,
                     Py_TYPE(record)->tp_name);
        return nullptr;
    }
    return Py_NewRef(values_of(record)[field->index]);
}

int field_set(PyObject* self, PyObject* record, PyObject* /*value*/) noexcept {
    PyErr_Format(PyExc_AttributeError, "'%s' object is immutable: field '%U' cannot be set or deleted",
                 Py_TYPE(record)->tp_name, as_field(self)->name);
    return -1;
}

PyObject* field_repr(PyObject* self) noexcept {
    return PyUnicode_FromFormat("<field %R>", as_field(self)->name);
}

PyMemberDef field_members[] = {
    {"__doc__", Py_T_OBJECT_EX, offsetof(FieldObject, doc), Py_READONLY, nullptr},
    {"__name__", Py_T_OBJECT_EX, offsetof(FieldObject, name), Py_READONLY, nullptr},
    {"index", Py_T_PYSSIZET, offsetof(FieldObject, index), Py_READONLY, "The field's position in the record."},
    {nullptr, 0, 0, 0, nullptr},
};

PyType_Slot field_slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(field_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(field_dealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(field_traverse)},
    {Py_tp_descr_get, reinterpret_cast<void*>(field_get)},
    {Py_tp_descr_set, reinterpret_cast<void*>(field_set)},
    {Py_tp_repr, reinterpret_cast<void*>(field_repr)},
    {Py_tp_members, field_members},
    {0, nullptr},
};

PyType_Spec field_spec = {
    "brindle._records.Field",
    static_cast<int>(sizeof(FieldObject)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_IMMUTABLETYPE,
    field_slots,
};

// seal(cls): makes a record class call record_vectorcall directly. A class that adds
// anything to the record layout (slots, a __dict__, weak references, a finaliser) is refused.
PyObject* seal(PyObject* module, PyObject* argument) noexcept {
    PyRef base = PyRef::steal(PyObject_GetAttrString(module, "RecordBase"));
    PyRef metaclass = PyRef::steal(PyObject_GetAttrString(module, "RecordType"));
    if (!base || !metaclass) return nullptr;
    if (!PyType_Check(argument) ||
        !PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(argument), reinterpret_cast<PyTypeObject*>(base.get())) ||
        !PyObject_TypeCheck(argument, reinterpret_cast<PyTypeObject*>(metaclass.get()))) {
        PyErr_SetString(PyExc_TypeError, "seal() takes a subclass of RecordBase made by RecordType");
        return nullptr;
    }
    auto* type = reinterpret_cast<PyTypeObject*>(argument);
    if (type->tp_basicsize != static_cast<Py_ssize_t>(sizeof(RecordObject)) || type->tp_dictoffset != 0 ||
        type->tp_weaklistoffset != 0 || type->tp_finalize != nullptr || type->tp_del != nullptr ||
        (type->tp_flags & Py_TPFLAGS_MANAGED_DICT) != 0) {
        PyErr_Format(PyExc_TypeError, "record class %s must declare __slots__ = () and no __del__", type->tp_name);
        return nullptr;
    }
    PyObject* names = field_names(type);
    if (names == nullptr) return nullptr;
    for (Py_ssize_t index = 0; index < PyTuple_GET_SIZE(names); ++index) {
        if (!PyUnicode_Check(PyTuple_GET_ITEM(names, index))) {
            PyErr_Format(PyExc_TypeError, "%s._fields must hold only str", type->tp_name);
            return nullptr;
        }
    }
    reinterpret_cast<RecordClassObject*>(type)->field_count = PyTuple_GET_SIZE(names);
    type->tp_vectorcall = record_vectorcall;
    type->tp_dealloc = record_dealloc;
    type->tp_traverse = record_traverse;
    PyType_Modified(type);
    Py_RETURN_NONE;
}

PyType_Slot record_type_slots[] = {
    {Py_tp_doc, const_cast<char*>("The metaclass of record classes: each keeps its number of fields.")},
    {0, nullptr},
};

PyType_Spec record_type_spec = {
    "brindle._records.RecordType",
    static_cast<int>(sizeof(RecordClassObject)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,  // collected like `type`, whose traversal it inherits
    record_type_slots,
};

// ---- the enumeration metaclass -----------------------------------------------------------

// Calls EnumType.__call__ (the metaclass's inherited tp_call) with the vectorcall arguments.
PyObject* enumeration_call(PyObject* enumeration, PyObject* const* args, Py_ssize_t positional,
                           PyObject* keywords) noexcept {
    PyRef arguments = PyRef::steal(PyTuple_New(positional));
    if (!arguments) return nullptr;
    for (Py_ssize_t index = 0; index < positional; ++index) {
        PyTuple_SET_ITEM(arguments.get(), index, Py_NewRef(args[index]));
    }
    PyRef keyword_values;
    if (keywords != nullptr && PyTuple_GET_SIZE(keywords) > 0) {
        keyword_values = PyRef::steal(PyDict_New());
        if (!keyword_values) return nullptr;
        for (Py_ssize_t k = 0; k < PyTuple_GET_SIZE(keywords); ++k) {
            if (PyDict_SetItem(keyword_values.get(), PyTuple_GET_ITEM(keywords, k), args[positional + k]) < 0) {
                return nullptr;
            }
        }
    }
    return Py_TYPE(enumeration)->tp_call(enumeration, arguments.get(), keyword_values.get());
}

// The member whose text is `value` (borrowed), or null with no exception set. A text fresh
// from the parser has no hash yet; for a few members comparing the texts is cheaper than
// hashing it, so small maps of plain str keys are searched in order.
PyObject* find_member(PyObject* members, PyObject* value) noexcept {
    constexpr Py_ssize_t largest_searched = 8;
    if (PyUnicode_CheckExact(value) && PyDict_GET_SIZE(members) <= largest_searched) {
        const Py_ssize_t length = PyUnicode_GET_LENGTH(value);
        const int kind = PyUnicode_KIND(value);
        Py_ssize_t position = 0;
        PyObject* key = nullptr;
        PyObject* member = nullptr;
        bool searched = true;
        while (PyDict_Next(members, &position, &key, &member)) {
            if (key == value) return member;
            if (!PyUnicode_CheckExact(key)) {
                searched = false;
                break;
            }
            if (PyUnicode_GET_LENGTH(key) == length && PyUnicode_KIND(key) == kind &&
                std::memcmp(PyUnicode_DATA(key), PyUnicode_DATA(value), static_cast<std::size_t>(length * kind)) == 0) {
                return member;
            }
        }
        if (searched) return nullptr;
    }
    PyObject* member = PyDict_GetItemWithError(members, value);
    if (member == nullptr) PyErr_Clear();  // an unhashable value: EnumType decides
    return member;
}

// Cls(text) for a member's text is a lookup in the class's _value2member_map_.
PyObject* enumeration_vectorcall(PyObject* enumeration, PyObject* const* args, std::size_t nargsf,
                                 PyObject* keywords) noexcept {
    const Py_ssize_t positional = PyVectorcall_NARGS(nargsf);
    if (positional == 1 && keywords == nullptr) {
        PyObject* members = _PyType_Lookup(reinterpret_cast<PyTypeObject*>(enumeration), value_map_key);
        if (members != nullptr && PyDict_CheckExact(members)) {
            PyObject* member = find_member(members, args[0]);
            if (member != nullptr) return Py_NewRef(member);
        }
    }
    return enumeration_call(enumeration, args, positional, keywords);
}

initproc enumeration_base_init(PyTypeObject* metaclass) noexcept;

// After EnumType has built the class, its calls are routed to enumeration_vectorcall.
int enumeration_type_init(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
    if (enumeration_base_init(Py_TYPE(self))(self, args, kwargs) < 0) return -1;
    reinterpret_cast<PyTypeObject*>(self)->tp_vectorcall = enumeration_vectorcall;
    return 0;
}

initproc enumeration_base_init(PyTypeObject* metaclass) noexcept {
    while (metaclass->tp_init == enumeration_type_init) metaclass = metaclass->tp_base;
    return metaclass->tp_init;
}

PyMemberDef enumeration_type_members[] = {
    {"__vectorcalloffset__", Py_T_PYSSIZET, offsetof(PyTypeObject, tp_vectorcall), Py_READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

PyType_Slot enumeration_type_slots[] = {
    {Py_tp_doc, const_cast<char*>("The metaclass of enumerations whose call with a member's text is one lookup.")},
    {Py_tp_init, reinterpret_cast<void*>(enumeration_type_init)},
    {Py_tp_members, enumeration_type_members},
    {0, nullptr},
};

PyType_Spec enumeration_type_spec = {
    "brindle._records.TextEnumType",
    0,
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_VECTORCALL,
    enumeration_type_slots,
};

// ---- the module --------------------------------------------------------------------------

int exec_module(PyObject* module) noexcept {
    if (fields_key == nullptr) fields_key = PyUnicode_InternFromString("_fields");
    if (value_map_key == nullptr) value_map_key = PyUnicode_InternFromString("_value2member_map_");
    if (fields_key == nullptr || value_map_key == nullptr) return -1;

    PyRef record_type = PyRef::steal(
        PyType_FromMetaclass(nullptr, module, &record_type_spec, reinterpret_cast<PyObject*>(&PyType_Type)));
    if (!record_type || PyModule_AddObjectRef(module, "RecordType", record_type.get()) < 0) return -1;
    PyRef record = PyRef::steal(
        PyType_FromMetaclass(reinterpret_cast<PyTypeObject*>(record_type.get()), module, &record_spec, nullptr));
    if (!record || PyModule_AddObjectRef(module, "RecordBase", record.get()) < 0) return -1;
    PyRef field = PyRef::steal(PyType_FromModuleAndSpec(module, &field_spec, nullptr));
    if (!field || PyModule_AddObjectRef(module, "Field", field.get()) < 0) return -1;

    PyRef enum_module = PyRef::steal(PyImport_ImportModule("enum"));
    if (!enum_module) return -1;
    PyRef enum_type = PyRef::steal(PyObject_GetAttrString(enum_module.get(), "EnumType"));
    if (!enum_type) return -1;
    PyRef metaclass =
        PyRef::steal(PyType_FromMetaclass(nullptr, module, &enumeration_type_spec, enum_type.get()));
    if (!metaclass || PyModule_AddObjectRef(module, "TextEnumType", metaclass.get()) < 0) return -1;
    return 0;
}

PyMethodDef module_functions[] = {
    {"seal", seal, METH_O, "seal(cls)\n--\n\nMakes calls of the record class `cls` build its records natively."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "_records",
    "Native building blocks of brindle.models and brindle.errors.",
    0,
    module_functions,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace brindle::py

PyMODINIT_FUNC PyInit__records() { return PyModuleDef_Init(&brindle::py::module_definition); }
