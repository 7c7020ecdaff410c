#include "parser/cdna.hpp"

namespace brindle::parser {

Result<VariantDescription> cdna_description(std::string_view) { return failure; }

}  // namespace brindle::parser
