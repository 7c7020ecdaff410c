// The public entry: trim, read one whole variant, else classify why the text could not be read.

#include <string_view>
#include <utility>

#include "brindle/parser.hpp"
#include "diagnostics.hpp"
#include "parser/variant_header.hpp"

namespace brindle {

ParseResult parse_hgvs(std::string_view input) {
    const std::string_view trimmed = trim_unicode_whitespace(input);
    if (auto parsed = parser::hgvs_variant(trimmed); parsed && parsed->rest.empty())
        return std::move(parsed->value);
    return classify_parse_failure(trimmed);
}

}  // namespace brindle
