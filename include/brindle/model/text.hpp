#pragma once

// The fixed text forms of the model's enumerations: the HGVS letters and the lower-case
// words that the Python classes of the same names take.

#include <string_view>

#include "brindle/model/variant.hpp"

namespace brindle {

constexpr std::string_view text_of(CoordinateSystem value) noexcept {
    switch (value) {
        case CoordinateSystem::Genomic: return "g";
        case CoordinateSystem::CodingDna: return "c";
        case CoordinateSystem::Rna: return "r";
        case CoordinateSystem::Protein: return "p";
    }
    return "?";
}

constexpr std::string_view text_of(NucleotideAnchor value) noexcept {
    switch (value) {
        case NucleotideAnchor::Absolute: return "absolute";
        case NucleotideAnchor::RelativeCdsStart: return "relative_cds_start";
        case NucleotideAnchor::RelativeCdsEnd: return "relative_cds_end";
    }
    return "?";
}

constexpr std::string_view text_of(OutcomeCertainty value) noexcept {
    return value == OutcomeCertainty::Certain ? "certain" : "predicted";
}

constexpr std::string_view text_of(AlleleStateCertainty value) noexcept {
    return value == AlleleStateCertainty::Certain ? "certain" : "uncertain";
}

constexpr std::string_view text_of(AllelePhase value) noexcept {
    return value == AllelePhase::Trans ? "trans" : "uncertain";
}

constexpr std::string_view text_of(ProteinExtensionTerminal value) noexcept {
    return value == ProteinExtensionTerminal::N ? "N" : "C";
}

// The class name that stands for each way of writing a frameshift stop.
constexpr std::string_view text_of(ProteinFrameshiftStop value) noexcept {
    switch (value) {
        case ProteinFrameshiftStop::OmittedProteinFrameshiftStop: return "OmittedProteinFrameshiftStop";
        case ProteinFrameshiftStop::UnknownProteinFrameshiftStop: return "UnknownProteinFrameshiftStop";
        case ProteinFrameshiftStop::KnownProteinFrameshiftStop: return "KnownProteinFrameshiftStop";
    }
    return "?";
}

}  // namespace brindle
