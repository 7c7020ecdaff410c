#pragma once

#include <optional>
#include <variant>

#include "brindle/model/box.hpp"

namespace brindle {

// A single position (`end` absent) or a range start_end.
template <class T>
struct Interval {
    T start;
    std::optional<T> end;

    bool operator==(const Interval&) const = default;
};

// 123, 123_456, ?_?
template <class T>
struct KnownLocation {
    Interval<T> interval;

    bool operator==(const KnownLocation&) const = default;
};

// (123_456)_(789_1000), (123_456), (123)_(456): each inner interval is one possible range.
// Rarely written, so ranges of large positions (a nucleotide's, with offsets) are boxed and a
// location costs no more than a known one; those of a protein's residues take only 23 bytes,
// less than a heap block costs, and are kept in place. Either way `*ranges` reaches them.
template <class T>
struct UncertainLocation {
    BoxedIfLarger<Interval<Interval<T>>, 24> ranges;

    bool operator==(const UncertainLocation&) const = default;
};

template <class T>
using Location = std::variant<KnownLocation<T>, UncertainLocation<T>>;

}  // namespace brindle
