#pragma once

// The variant header: reference, ":" and coordinate-system prefix, and the dispatch to the
// four description grammars.

#include <string_view>

#include "brindle/model/core.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// An accession, optionally followed by a second accession in parentheses.
Result<ReferenceSpec> reference_spec(std::string_view in);

// [reference ":"] "p." protein description, or reference ":" genomic / coding DNA / RNA description.
Result<HgvsVariant> hgvs_variant(std::string_view in);

}  // namespace brindle::parser
