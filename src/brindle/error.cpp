/*
 * Gives each parse error kind its text name and fills in the error record, stamping it with the
 * parser version.
 */
#include "brindle/error.hpp"

#include <utility>

namespace brindle {

std::string_view text_of(ParseHgvsErrorKind kind) noexcept {
    switch (kind) {
        case ParseHgvsErrorKind::InvalidSyntax: return "invalid_syntax";
        case ParseHgvsErrorKind::UnsupportedSyntax: return "unsupported_syntax";
        case ParseHgvsErrorKind::SemanticConstraint: return "semantic_constraint";
    }
    // Reached only by a value outside the enumerators; the function must still return something.
    return "invalid_syntax";
}

// The version is qualified with the namespace because the plain name would mean the member being
// initialised.
ParseHgvsError::ParseHgvsError(ParseHgvsErrorKind error_kind, std::string_view error_code,
                               std::string_view error_message, std::string_view parsed_input,
                               std::optional<std::string> error_fragment)
    : kind(error_kind),
      code(error_code),
      message(error_message),
      input(parsed_input),
      fragment(std::move(error_fragment)),
      parser_version(brindle::parser_version) {}

}  // namespace brindle
