// check(texts): for each text, None when it parses or its error code, without building any
// model object. The texts are read in chunks: each chunk's items are held and their UTF-8
// borrowed with the interpreter lock held, then the parser runs over the whole chunk with the
// lock released, then the results are appended to the output list.

#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "brindle/parser.hpp"
#include "interned.hpp"
#include "tools/entries.hpp"

namespace brindle::py::tools {

extern const char check_doc[] =
    "check(texts, /)\n--\n\n"
    "For each text of the iterable `texts`, None when it parses, or else the code of the error\n"
    "that parse_hgvs would raise (for example \"invalid.syntax\"), in a new list. Builds no\n"
    "model objects; the parser runs without the global interpreter lock.\n\n"
    "Raises TypeError naming the index of an item that is not a str, UnicodeEncodeError (with a\n"
    "note naming the index) for a str holding a lone surrogate, and MemoryError when memory runs\n"
    "out; an error raised by the iterable itself passes through unchanged.";

namespace {

// Items per round; bounds what is held natively besides the output list.
constexpr std::size_t chunk_size = 4096;

// One interned str per error code, made on first use and kept for the life of the process.
// The codes are the library's static texts, so they are few and their views stay valid.
struct CodeObject {
    std::string_view code;
    PyObject* object;
};
std::vector<CodeObject> code_objects;

PyObject* code_object(std::string_view code) {
    for (const CodeObject& known : code_objects) {
        if (known.code == code) return known.object;
    }
    PyObject* slot = nullptr;
    if (interned(slot, code) == nullptr) return nullptr;
    code_objects.push_back({code, slot});
    return slot;
}

// A chunk of texts: the items held, and their UTF-8 borrowed from them.
struct Chunk {
    std::vector<PyRef> items;
    std::vector<std::string_view> texts;
    std::vector<std::string_view> codes;
};

// Takes the next item's text into the chunk, or gives the error that names the item's index.
std::optional<PyError> take(Chunk& chunk, PyRef item, Py_ssize_t index) {
    PyObject* object = item.get();
    if (!PyUnicode_Check(object)) {
        PyErr_Format(PyExc_TypeError, "'%.200s' object at index %zd is not an instance of 'str'",
                     Py_TYPE(object)->tp_name, index);
        return PyError::fetch();
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (utf8 == nullptr) {
        // A str without a UTF-8 form (a lone surrogate): the interpreter's UnicodeEncodeError,
        // with a note naming the item.
        PyError error = PyError::fetch();
        return with_note(std::move(error), PyUnicode_FromFormat("while processing the item at index %zd", index));
    }
    chunk.texts.emplace_back(utf8, static_cast<std::size_t>(size));
    chunk.items.push_back(std::move(item));
    return std::nullopt;
}

// The parser over every text of the chunk, without the interpreter lock. Whatever it throws
// (only running out of memory can) is thrown again once the lock is held.
void check_chunk(Chunk& chunk) {
    chunk.codes.resize(chunk.texts.size());
    if (chunk.texts.empty()) return;
    std::exception_ptr failure;
    Py_BEGIN_ALLOW_THREADS
    try {
        for (std::size_t i = 0; i < chunk.texts.size(); ++i) chunk.codes[i] = check_hgvs(chunk.texts[i]);
    } catch (...) {
        failure = std::current_exception();
    }
    Py_END_ALLOW_THREADS
    if (failure) std::rethrow_exception(failure);
}

PyResult check_call(PyObject* texts) {
    BRINDLE_PY_TRY(iterator, PyResult::from_call(PyObject_GetIter(texts)));
    BRINDLE_PY_TRY(results, PyResult::from_call(PyList_New(0)));
    Chunk chunk;
    chunk.items.reserve(chunk_size);
    chunk.texts.reserve(chunk_size);
    Py_ssize_t index = 0;
    for (bool more = true; more;) {
        chunk.items.clear();
        chunk.texts.clear();
        while (chunk.texts.size() < chunk_size) {
            PyObject* item = PyIter_Next(iterator.get());
            if (item == nullptr) {
                if (PyErr_Occurred()) return PyError::fetch();
                more = false;
                break;
            }
            if (auto error = take(chunk, PyRef::steal(item), index)) return std::move(*error);
            ++index;
        }
        check_chunk(chunk);
        for (const std::string_view code : chunk.codes) {
            PyObject* result = code.empty() ? Py_None : code_object(code);
            if (result == nullptr || PyList_Append(results.get(), result) < 0) return PyError::fetch();
        }
        // A long batch stays interruptible.
        if (more && PyErr_CheckSignals() < 0) return PyError::fetch();
    }
    return results;
}

}  // namespace

PyObject* check(PyObject* /*module*/, PyObject* texts) noexcept {
    return call_at_boundary(internal_error, [&] { return check_call(texts); });
}

}  // namespace brindle::py::tools
