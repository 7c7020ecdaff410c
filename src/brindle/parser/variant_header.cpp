#include "parser/variant_header.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "parser/cdna.hpp"
#include "parser/genomic.hpp"
#include "parser/protein.hpp"
#include "parser/rna.hpp"

namespace brindle::parser {

namespace {

// Letters, digits, "_" and ".", as a table: the accession run is read on every description.
constexpr std::array<bool, 256> accession_chars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                             (c >= '0' && c <= '9') || c == '_' || c == '.';
    return table;
}();

constexpr auto is_accession_char = [](char c) noexcept { return accession_chars[static_cast<unsigned char>(c)]; };

Result<std::string_view> accession_text(std::string_view in) { return take_while1(is_accession_char, "an accession")(in); }

// Each description rule yields only its own kinds of description, so the kind tells the
// coordinate system.
CoordinateSystem coordinate_system_of(const VariantDescription& description) {
    using D = VariantDescription;
    return std::visit(
        [](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, D::Genomic> || std::is_same_v<Kind, D::GenomicAllele>)
                return CoordinateSystem::Genomic;
            else if constexpr (std::is_same_v<Kind, D::CodingDna> || std::is_same_v<Kind, D::CodingDnaAllele>)
                return CoordinateSystem::CodingDna;
            else if constexpr (std::is_same_v<Kind, D::Rna> || std::is_same_v<Kind, D::RnaAllele>)
                return CoordinateSystem::Rna;
            else
                return CoordinateSystem::Protein;
        },
        description.value);
}

// The reference a variant keeps, built where it is returned.
std::optional<ReferenceSpec> kept_reference(const std::optional<ReferenceText>& reference) {
    std::optional<ReferenceSpec> kept;
    if (reference) kept.emplace(to_reference_spec(*reference));
    return kept;
}

HgvsVariant make_variant(const std::optional<ReferenceText>& reference, VariantDescription&& description) {
    const CoordinateSystem system = coordinate_system_of(description);
    return HgvsVariant{kept_reference(reference), system, std::move(description)};
}

}  // namespace

Result<ReferenceText> reference_text(std::string_view in) {
    return map(seq(accession_text, opt(delimited(tag("("), accession_text, tag(")")))), into<ReferenceText>)(in);
}

namespace {

// Accession(std::string(text)), without the string in between.
Accession accession_of(std::string_view text) {
    Accession accession;
    accession.raw.assign(text.data(), text.size());
    accession.version = Accession::derive_version(text);
    return accession;
}

}  // namespace

ReferenceSpec to_reference_spec(const ReferenceText& text) {
    ReferenceSpec reference{accession_of(text.primary), std::nullopt};
    if (text.secondary) reference.secondary.emplace(accession_of(*text.secondary));
    return reference;
}

Result<ReferenceSpec> reference_spec(std::string_view in) { return map(reference_text, to_reference_spec)(in); }

Result<HgvsVariant> hgvs_variant(std::string_view in) {
    // Both forms begin with the reference and ":" (the protein form may lack them), read once
    // here as slices of the text: reading them again for the protein form would give the same
    // result and rest. The nucleotide form is tried first: its accession may itself look like
    // a protein description ("p.Arg12Cys:c.5del"), which the protein form would read without
    // a reference and stop at the ":".
    const auto reference = opt(terminated(reference_text, tag(":")))(in);
    const std::optional<ReferenceText>& read = reference->value;
    if (read) {
        // Each description begins with the letter of its coordinate system.
        auto nucleotide_description = choice(guarded(first_is('g'), genomic_description),
                                             guarded(first_is('c'), cdna_description),
                                             guarded(first_is('r'), rna_description));
        if (auto nucleotide = nucleotide_description(reference->rest))
            return success_built(nucleotide->rest, [&] { return make_variant(read, std::move(nucleotide->value)); });
    }
    auto protein = preceded(tag("p."), protein_description)(reference->rest);
    if (!protein) return failure;
    return success_built(protein->rest, [&] { return make_variant(read, std::move(protein->value)); });
}

}  // namespace brindle::parser
