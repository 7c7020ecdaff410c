#pragma once

// The furthest point the grammar reached on a text, found by running the second build of the
// grammar, the one whose leaves note their failures (see the tracker in parser/rules.hpp).

#include <cstddef>
#include <string_view>
#include <vector>

namespace brindle::diagnose_detail {

struct FurthestFailure {
    bool parsed = false;     // the whole text is a description: nothing failed
    std::size_t offset = 0;  // into the text given
    std::vector<std::string_view> expected;
};

// `text` must already be trimmed, as parse_hgvs trims it.
FurthestFailure furthest_failure(std::string_view text);

}  // namespace brindle::diagnose_detail
