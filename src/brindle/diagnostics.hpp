#pragma once

// Classification of a failed parse from its text alone: four kinds of recognised but
// unsupported HGVS syntax, or invalid syntax.

#include <optional>
#include <string>
#include <string_view>

#include "brindle/error.hpp"

namespace brindle {

// Builds the error record for a text the grammar could not read, from the text alone.
ParseHgvsError classify_parse_failure(std::string_view input);

// The code of classify_parse_failure(input), without building the record.
std::string_view parse_failure_code(std::string_view input);

}  // namespace brindle

namespace brindle::diagnostics {

// The description after `prefix` ("r.", ...): the rest of the input when it starts with the
// prefix, else the rest after the first ":" + prefix; nothing when neither occurs.
std::optional<std::string_view> coordinate_description_fragment(std::string_view input, std::string_view prefix);

// Each detector returns the offending fragment (a static text or a slice of the input).
std::optional<std::string_view> rna_adjoined_transcript_fragment(std::string_view input);
std::optional<std::string_view> rna_splicing_outcome_fragment(std::string_view input);
std::optional<std::string_view> telomeric_position_fragment(std::string_view input);
std::optional<std::string_view> epigenetic_edit_fragment(std::string_view input);

}  // namespace brindle::diagnostics
