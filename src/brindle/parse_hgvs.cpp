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

// The result is filled in place through a reference to its value, so the variant or error is
// constructed where the caller will read it.
ParseResult parse_hgvs(std::string_view input) {
    const std::string_view trimmed = trim_unicode_whitespace(input);
    // Unfilled is a placeholder that one of the two emplace calls below replaces, so a new exit
    // path must fill the value too.
    ParseResult result{ParseResult::Unfilled{}};
    auto& value = result.value_;
    const auto keep_whole = [&value](std::string_view rest, parser::FunctionRef<HgvsVariant()> build) {
        // A match may stop early: if ")" is left unread, this returns false before build runs, and
        // no variant is stored.
        if (!rest.empty()) return false;
        value.emplace<HgvsVariant>(parser::built_from(build));
        return true;
    };
    // No match and a match with leftover text both end up false here, and the error is then worked
    // out from the whole trimmed text.
    if (!parser::hgvs_variant_then(trimmed, keep_whole).value_or(false)) {
        const auto error = [trimmed] { return classify_parse_failure(trimmed); };
        value.emplace<ParseHgvsError>(parser::built_from(error));
    }
    return result;
}

// An empty view means valid. Trimming and the leftover test must stay the same as in parse_hgvs,
// or the two could disagree on one input.
std::string_view check_hgvs(std::string_view input) {
    const std::string_view trimmed = trim_unicode_whitespace(input);
    // Only whether the whole text is one variant: nothing of it is built above its edits.
    const auto whole = [](std::string_view rest, parser::FunctionRef<HgvsVariant()>) { return rest.empty(); };
    if (parser::hgvs_variant_then(trimmed, whole).value_or(false)) return {};
    return parse_failure_code(trimmed);
}

}  // namespace brindle
