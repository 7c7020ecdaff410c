#pragma once

#include <string_view>

#include "brindle/model/core.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

Result<VariantDescription> protein_description(std::string_view in);

}  // namespace brindle::parser
