#pragma once

// Helpers for the nucleotide description tests: parse a whole text and show only its
// description, so tables can list descriptions without repeating the header's dump.

#include <string>
#include <string_view>

#include "brindle/brindle.hpp"

namespace brindle::test_support {

// The dump of the parsed description, or "ERROR" when the whole text does not parse.
inline std::string description_dump(std::string_view text) {
    auto result = parse_hgvs(text);
    return result ? dump(result.value().description) : std::string("ERROR");
}

// `prefix` followed by `description`, parsed as above.
inline std::string description_dump(std::string_view prefix, std::string_view description) {
    std::string text(prefix);
    text += description;
    return description_dump(text);
}

}  // namespace brindle::test_support
