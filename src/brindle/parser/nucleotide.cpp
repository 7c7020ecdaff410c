#include "parser/nucleotide.hpp"

namespace brindle::parser {

Result<VariantDescription> genomic_description(std::string_view) { return failure; }

}  // namespace brindle::parser
