// diagnose(text, /): where and why a text fails, as a plain tuple that brindle.realworld
// turns into its Diagnosis record; None when the text parses.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "brindle/diagnose.hpp"
#include "tools/entries.hpp"
#include "tools/text.hpp"

namespace brindle::py::tools {

// Runs the library's diagnosis on the argument's UTF-8 and packs the result into Python objects.
// The noexcept entry only passes the work through call_at_boundary; the helper behind it fetches
// an argument error that utf8_or_raise has already set.
extern const char diagnose_doc[] =
    "diagnose(text, /)\n--\n\n"
    "None when `text` parses; otherwise a tuple (offset, expected, error_code, hint_code,\n"
    "hint_message): the str index where the grammar could go no further, a tuple of what it\n"
    "expected there, the code parse_hgvs reports, and a hint (both None when there is none).\n"
    "Use brindle.diagnose.";

namespace {

PyResult diagnose_call(PyObject* argument) {
    const auto text = utf8_or_raise(argument);
    if (!text) return PyError::fetch();
    // The qualifier is needed: unqualified, the name would find this namespace's entry point,
    // which takes PyObject pointers.
    const std::optional<Diagnosis> diagnosis = brindle::diagnose(*text);
    if (!diagnosis) return none();
    std::vector<PyRef> expected;
    expected.reserve(diagnosis->expected.size());
    for (std::string_view token : diagnosis->expected) expected.push_back(make_str(token));
    const auto& hint = diagnosis->hint;
    // The library counts bytes but Python indexes characters: in "é:x", byte offset 3 becomes
    // index 2, since the second byte of "é" is not counted. Both hint fields are None together, so
    // the tuple always has five items.
    return make_tuple({make_int(static_cast<long>(str_index(*text, diagnosis->offset))), make_tuple(std::move(expected)),
                       make_str(diagnosis->error_code), hint ? make_str(hint->code) : none(),
                       hint ? make_str(hint->message) : none()});
}

}  // namespace

PyObject* diagnose(PyObject* /*module*/, PyObject* text) noexcept {
    return call_at_boundary(internal_error, [&] { return diagnose_call(text); });
}

}  // namespace brindle::py::tools
