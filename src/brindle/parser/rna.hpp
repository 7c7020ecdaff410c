#pragma once

// RNA descriptions: "r." and one outcome (an edit, observed or predicted, or a special
// statement) or an allele form, including derived alleles and the two-allele repeat form.

#include <optional>
#include <string_view>

#include "brindle/model/variant.hpp"
#include "parser/description.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// "?", "(?)", "0?", "0", "=", "(=)", "spl?" or "spl".
Result<RnaOutcome> special_rna_outcome(std::string_view in);

// "(" edit ")" (predicted) or an edit (certain).
Result<RnaProduced> produced_rna_outcome(std::string_view in);

// A special outcome, else a produced one.
Result<RnaOutcome> rna_outcome(std::string_view in);

// "[" (special | "(" edit (";" edit)* ")" | produced (";" produced)*) "]"
Result<Allele<RnaOutcome>> rna_allele_component(std::string_view in);

// location [unit] count ";" count: one repeat outcome on each of two alleles, as in
// -124_-123[14];[18] or 123cag[14];[18].
Result<VariantDescription> rna_repeat_on_two_alleles(std::string_view in);

// "r." and a derived allele, the two-allele repeat, two alleles in trans (with unphased
// outcomes), two outcomes of uncertain phase, one allele, or one outcome.
Result<VariantDescription> rna_description(std::string_view in);
// The same, the description handed to `keep` unbuilt (see match_then).
std::optional<bool> rna_description_then(std::string_view in, DescriptionKeep keep);

}  // namespace brindle::parser
