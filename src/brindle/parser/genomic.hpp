#pragma once

// Genomic descriptions: "g." and one edit or an allele form.

#include <string_view>

#include "brindle/model/variant.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// "g." and one edit or an allele form.
Result<VariantDescription> genomic_description(std::string_view in);

}  // namespace brindle::parser
