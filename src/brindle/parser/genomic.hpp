#pragma once

// Genomic descriptions: "g." and one edit or an allele form.

#include <optional>
#include <string_view>

#include "brindle/model/variant.hpp"
#include "parser/description.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// "g." and one edit or an allele form.
Result<VariantDescription> genomic_description(std::string_view in);
// The same, the description handed to `keep` unbuilt (see match_then).
std::optional<bool> genomic_description_then(std::string_view in, DescriptionKeep keep);

}  // namespace brindle::parser
