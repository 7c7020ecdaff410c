// canonical(text, /): the canonical HGVS text of a description, straight from the parsed
// model, without building any Python model object. A text that does not parse raises the
// BrindleError parse_hgvs raises for it.

#include <string>

#include "brindle/format.hpp"
#include "brindle/parser.hpp"
#include "error.hpp"
#include "tools/entries.hpp"
#include "tools/text.hpp"

namespace brindle::py::tools {

extern const char canonical_doc[] =
    "canonical(text, /)\n--\n\n"
    "The canonical HGVS text of the description `text`: str(parse_hgvs(text)), without building\n"
    "the model objects. Raises the BrindleError that parse_hgvs raises when `text` does not\n"
    "parse, and TypeError when it is not a str.";

namespace {

PyObject* errors_module_name = nullptr;

PyResult canonical_call(PyObject* argument) {
    const auto text = utf8_or_raise(argument);
    if (!text) return PyError::fetch();
    const ParseResult parsed = parse_hgvs(*text);
    if (!parsed) {
        PyObject* name = interned(errors_module_name, "brindle.errors");
        if (name == nullptr) return PyError::fetch();
        BRINDLE_PY_TRY(errors, PyResult::from_call(PyImport_Import(name)));
        return PyErrorFactory(std::move(errors)).parse_error(parsed.error());
    }
    std::string formatted;
    formatted.reserve(text->size() + 8);
    format_to(formatted, parsed.value());
    return make_str(formatted);
}

}  // namespace

PyObject* canonical(PyObject* /*module*/, PyObject* text) noexcept {
    return call_at_boundary(internal_error, [&] { return canonical_call(text); });
}

}  // namespace brindle::py::tools
