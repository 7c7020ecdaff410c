#include "parser/protein.hpp"

namespace brindle::parser {

Result<VariantDescription> protein_description(std::string_view) { return failure; }

}  // namespace brindle::parser
