#pragma once

// Assembling allele values, shared by the description grammars of every kind.

#include <utility>

#include "brindle/model/allele.hpp"

namespace brindle::parser {

// An allele of the one outcome that a rule read.
template <class T>
Allele<T> single_outcome_allele(T&& outcome, AlleleStateCertainty certainty) {
    Allele<T> allele{{}, certainty};
    allele.outcomes.push_back(std::move(outcome));
    return allele;
}

}  // namespace brindle::parser
