#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "brindle/model/compact_string.hpp"

namespace brindle {

// The four description kinds, stored in one byte; the letter is the HGVS prefix.
enum class CoordinateSystem : std::uint8_t { Genomic, CodingDna, Rna, Protein };

// One accession identifier. `raw` is kept exactly as written; `version` is derived from
// the text after its last "." and never cut off it. Most accessions fit in a CompactString
// without an allocation (NM_004006.2, NC_000001.11).
struct Accession {
    CompactString raw;
    std::optional<std::uint32_t> version;

    Accession() = default;
    explicit Accession(std::string_view text) : raw(text), version(derive_version(text)) {}

    // The version of an accession text: the digits (optionally behind one "+") after the
    // last ".", when they fit 32 bits unsigned.
    static std::optional<std::uint32_t> derive_version(std::string_view raw) noexcept;

    bool operator==(const Accession&) const = default;
};

// An accession, optionally followed by a second one in parentheses (for example a genomic
// reference with the transcript whose numbering is used).
struct ReferenceSpec {
    Accession primary;
    std::optional<Accession> secondary;

    bool operator==(const ReferenceSpec&) const = default;
};

}  // namespace brindle
