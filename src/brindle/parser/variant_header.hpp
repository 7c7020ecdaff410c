#pragma once

// The variant header: reference, ":" and coordinate-system prefix, and the dispatch to the
// four description grammars.

#include <optional>
#include <string_view>

#include "brindle/model/variant.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// The accessions of a reference as slices of the text, copied only into a kept ReferenceSpec.
struct ReferenceText {
    std::string_view primary;
    std::optional<std::string_view> secondary;
};

// An accession, optionally followed by a second accession in parentheses.
Result<ReferenceSpec> reference_spec(std::string_view in);

// The same text as reference_spec, as slices.
Result<ReferenceText> reference_text(std::string_view in);

ReferenceSpec to_reference_spec(const ReferenceText& text);

// [reference ":"] "p." protein description, or reference ":" genomic / coding DNA / RNA description.
Result<HgvsVariant> hgvs_variant(std::string_view in);

// keep(rest, build): build() returns the variant read, once.
using VariantKeep = FunctionRef<bool(std::string_view rest, FunctionRef<HgvsVariant()> build)>;

// The same, the variant handed to `keep` unbuilt (see match_then): the description is built
// straight into the variant, and the variant wherever `keep` keeps it.
std::optional<bool> hgvs_variant_then(std::string_view in, VariantKeep keep);

}  // namespace brindle::parser
