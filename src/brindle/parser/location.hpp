#pragma once

// Nucleotide positions and locations.

#include <string_view>

#include "brindle/model/nucleotide.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {}  // namespace brindle::parser
