#pragma once

// Coding DNA descriptions: "c." and one outcome or an allele form.

#include <optional>
#include <string_view>

#include "brindle/model/variant.hpp"
#include "parser/description.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// "?" or a nucleotide edit.
Result<CodingDnaOutcome> cdna_outcome(std::string_view in);

// "[" ("?" | outcome (";" outcome)*) "]"
Result<Allele<CodingDnaOutcome>> cdna_allele_component(std::string_view in);

// "c." and two alleles in trans, two outcomes of uncertain phase, one allele, or one outcome.
Result<VariantDescription> cdna_description(std::string_view in);
// The same, the description handed to `keep` unbuilt (see match_then).
std::optional<bool> cdna_description_then(std::string_view in, DescriptionKeep keep);

}  // namespace brindle::parser
