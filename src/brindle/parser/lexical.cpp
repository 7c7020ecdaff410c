/*
 * Maps a coordinate-system letter to its enum value and copies letter runs into strings.
 */
#include "parser/lexical.hpp"

namespace brindle::parser {

Result<CoordinateSystem> coordinate_system(std::string_view in) {
    // No two tags share a letter, so their order does not matter.
    return choice(constant(tag("g"), CoordinateSystem::Genomic), constant(tag("c"), CoordinateSystem::CodingDna),
                  constant(tag("r"), CoordinateSystem::Rna), constant(tag("p"), CoordinateSystem::Protein))(in);
}

Result<std::string> nucleotide_literal(std::string_view in) {
    // The copy stays valid after the input text is gone.
    return map(letters, [](std::string_view run) { return std::string(run); })(in);
}

}  // namespace brindle::parser
