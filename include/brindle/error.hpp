#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brindle/version.hpp"

namespace brindle {

// The version of the parser library, carried by every error record.
inline constexpr std::string_view parser_version = library_version;

enum class ParseHgvsErrorKind : std::uint8_t {
    InvalidSyntax,
    UnsupportedSyntax,
    // Never produced by the parser; exists so that callers can name it.
    SemanticConstraint,
};

// "invalid_syntax", "unsupported_syntax", "semantic_constraint"
std::string_view text_of(ParseHgvsErrorKind kind) noexcept;

// Why a text could not be parsed: a stable dotted code, a message, the trimmed input and,
// for recognised but unsupported syntax, the offending fragment.
struct ParseHgvsError {
    ParseHgvsErrorKind kind;
    std::string_view code;  // static text
    std::string message;
    std::string input;
    std::optional<std::string> fragment;
    std::string_view parser_version;  // always brindle::parser_version

    ParseHgvsError(ParseHgvsErrorKind error_kind, std::string_view error_code, std::string_view error_message,
                   std::string_view parsed_input, std::optional<std::string> error_fragment);

    bool operator==(const ParseHgvsError&) const = default;
};

}  // namespace brindle
