// The public entry: trim, read one whole variant, else classify why the text could not be read.

#include <string_view>
#include <utility>

#include "brindle/parser.hpp"
#include "diagnostics.hpp"
#include "parser/variant_header.hpp"

namespace brindle {

ParseResult::ParseResult(const HgvsVariant& variant) : value_(variant) {}
ParseResult::ParseResult(HgvsVariant&& variant) : value_(std::move(variant)) {}
ParseResult::ParseResult(const ParseHgvsError& error) : value_(error) {}
ParseResult::ParseResult(ParseHgvsError&& error) : value_(std::move(error)) {}
ParseResult::ParseResult(const ParseResult& other) = default;
ParseResult::ParseResult(ParseResult&& other) noexcept = default;
ParseResult& ParseResult::operator=(const ParseResult& other) = default;
ParseResult& ParseResult::operator=(ParseResult&& other) noexcept = default;
ParseResult::~ParseResult() = default;

ParseResult parse_hgvs(std::string_view input) {
    const std::string_view trimmed = trim_unicode_whitespace(input);
    if (auto parsed = parser::hgvs_variant(trimmed); parsed && parsed->rest.empty())
        return std::move(parsed->value);
    return classify_parse_failure(trimmed);
}

std::string_view check_hgvs(std::string_view input) {
    const std::string_view trimmed = trim_unicode_whitespace(input);
    if (auto parsed = parser::hgvs_variant(trimmed); parsed && parsed->rest.empty()) return {};
    return parse_failure_code(trimmed);
}

}  // namespace brindle
