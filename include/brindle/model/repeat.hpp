#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "brindle/model/compact_string.hpp"

namespace brindle {

// CAG of CAG[23], case kept.
struct KnownRepeatUnit {
    CompactString sequence;
    bool operator==(const KnownRepeatUnit&) const = default;
};

// A lone N or n: the unit is not known.
struct UnknownRepeatUnit {
    bool operator==(const UnknownRepeatUnit&) const = default;
};

using RepeatUnit = std::variant<KnownRepeatUnit, UnknownRepeatUnit>;

// [12]
struct KnownQuantity {
    std::uint64_t count = 0;
    bool operator==(const KnownQuantity&) const = default;
};

// [(10_12)], [(?_12)], [(10_?)]: a "?" bound is absent; at least one bound is present.
struct UncertainQuantity {
    std::optional<std::uint64_t> min;
    std::optional<std::uint64_t> max;
    bool operator==(const UncertainQuantity&) const = default;
};

// [?]
struct UnknownQuantity {
    bool operator==(const UnknownQuantity&) const = default;
};

using RepeatQuantity = std::variant<KnownQuantity, UncertainQuantity, UnknownQuantity>;

// One repeat block. Without a unit the repeated sequence is the one at the location.
struct RepeatEdit {
    std::optional<RepeatUnit> unit;
    RepeatQuantity quantity;

    bool operator==(const RepeatEdit&) const = default;
};

}  // namespace brindle
