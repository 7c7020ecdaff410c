// repair(text, /): the strict text and the changes that made it, as plain tuples that
// brindle.realworld turns into its Repair and Change records. Spans are converted from the
// library's byte offsets into str indices here, where the UTF-8 is at hand.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "brindle/repair.hpp"
#include "tools/entries.hpp"
#include "tools/text.hpp"

namespace brindle::py::tools {

extern const char repair_doc[] =
    "repair(text, /)\n--\n\n"
    "Rewrites older HGVS forms in `text` into the strict syntax. Returns a tuple (status, text,\n"
    "changes, refusals): status \"unchanged\", \"repaired\" or \"unrepairable\"; the strict text\n"
    "(the input itself unless repaired); and two tuples of (code, start, stop, original,\n"
    "replacement, message), with start and stop str indices into `text`. Use brindle.repair.";

namespace {

PyRef change_tuple(const Change& change, std::string_view text) {
    return make_tuple({make_str(change.code), make_int(static_cast<long>(str_index(text, change.begin))),
                       make_int(static_cast<long>(str_index(text, change.end))), make_str(change.original),
                       make_str(change.replacement), make_str(change.message)});
}

PyRef change_tuples(const std::vector<Change>& changes, std::string_view text) {
    std::vector<PyRef> items;
    items.reserve(changes.size());
    for (const Change& change : changes) items.push_back(change_tuple(change, text));
    return make_tuple(std::move(items));
}

PyResult repair_call(PyObject* argument) {
    const auto text = utf8_or_raise(argument);
    if (!text) return PyError::fetch();
    const Repair repaired = brindle::repair(*text);
    return make_tuple({make_str(text_of(repaired.status)), make_str(repaired.text),
                       change_tuples(repaired.changes, *text), change_tuples(repaired.refusals, *text)});
}

}  // namespace

PyObject* repair(PyObject* /*module*/, PyObject* text) noexcept {
    return call_at_boundary(internal_error, [&] { return repair_call(text); });
}

}  // namespace brindle::py::tools
