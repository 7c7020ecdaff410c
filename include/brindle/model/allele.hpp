#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "brindle/invariant.hpp"
#include "brindle/model/compact_vector.hpp"

namespace brindle {

// How the second allele of an AlleleVariant relates to the first.
enum class AllelePhase : std::uint8_t { Trans, Uncertain };

// Whether an allele as written is certain; Uncertain only for X(;)(Y).
enum class AlleleStateCertainty : std::uint8_t { Certain, Uncertain };

// The outcomes that lie together on one chromosome copy (in cis). Its lists are compact (8
// bytes, no alignment), so that an allele variant stays small in a long chain of alternatives.
template <class T>
struct Allele {
    CompactVector<T> outcomes;
    AlleleStateCertainty state_certainty = AlleleStateCertainty::Certain;

    bool operator==(const Allele&) const = default;
};

// One allele, or two with their phase, plus changes of unknown phase listed after them.
template <class T>
struct AlleleVariant {
    Allele<T> first_allele;
    std::optional<Allele<T>> second_allele;
    std::optional<AllelePhase> phase;
    CompactVector<T> unphased_outcomes;

    bool operator==(const AlleleVariant&) const = default;
};

// The several products of one allele, [A,B,...]: always at least two.
template <class T>
class DerivedAllele {
public:
    static DerivedAllele from_outcomes(std::vector<T> outcomes) {
        require_invariant(outcomes.size() >= 2, "assertion failed: outcomes.len() >= 2");
        return DerivedAllele(std::move(outcomes));
    }

    const std::vector<T>& outcomes() const noexcept { return outcomes_; }

    bool operator==(const DerivedAllele&) const = default;

private:
    explicit DerivedAllele(std::vector<T> outcomes) : outcomes_(std::move(outcomes)) {}

    std::vector<T> outcomes_;
};

template <class T>
struct DerivedAlleleForm {
    DerivedAllele<T> derived;
    bool operator==(const DerivedAlleleForm&) const = default;
};

// Allele variants written as alternatives of one another, [A]^[B]: at least two.
template <class T>
struct AlternativeAlleleForm {
    std::vector<AlleleVariant<T>> alternatives;
    bool operator==(const AlternativeAlleleForm&) const = default;
};

template <class T>
using AlleleForm = std::variant<AlleleVariant<T>, DerivedAlleleForm<T>, AlternativeAlleleForm<T>>;

}  // namespace brindle
