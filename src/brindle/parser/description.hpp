#pragma once

// What a description grammar hands its description to when the variant that holds it is built
// in place (see match_then in rules.hpp).

#include <string_view>

#include "brindle/model/variant.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// keep(rest, build): build() returns the description read, once.
using DescriptionKeep = FunctionRef<bool(std::string_view rest, FunctionRef<VariantDescription()> build)>;

}  // namespace brindle::parser
