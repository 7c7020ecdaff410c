#include "parser/rna.hpp"

namespace brindle::parser {

Result<VariantDescription> rna_description(std::string_view) { return failure; }

}  // namespace brindle::parser
