#include "parser/variant_header.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// How many bytes from the start of `in` are accession characters. Sixteen at a time where
// SSE2 is there (every x86-64): the accession is the longest run of the description.
std::size_t accession_run_length(std::string_view in) noexcept {
    std::size_t n = 0;
#ifdef __SSE2__
    constexpr std::size_t block = 16;
    const auto in_range = [](__m128i bytes, char low, char high) {
        return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(high + 1))));
    };
    for (; n + block <= in.size(); n += block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + n));
        // Bytes from 0x80 up compare as negative, below every range.
        const __m128i letter = in_range(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i digit = in_range(bytes, '0', '9');
        const __m128i mark = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
        const auto members = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), mark)));
        if (members != 0xFFFF) return n + static_cast<std::size_t>(__builtin_ctz(~members));
    }
#endif
    while (n < in.size() && accession_chars[static_cast<unsigned char>(in[n])]) ++n;
    return n;
}

Result<std::string_view> accession_text(std::string_view in) {
    const std::size_t n = accession_run_length(in);
    if (n == 0) {
        note_failure(in, "an accession");
        return failure;
    }
    return success(std::string_view(in.data(), n), std::string_view(in.data() + n, in.size() - n));
}

// A nucleotide description grammar as a rule that can also hand its description on unbuilt.
struct NucleotideDescription {
    Result<VariantDescription> (*read)(std::string_view);
    std::optional<bool> (*read_then)(std::string_view, DescriptionKeep);

    Result<VariantDescription> operator()(std::string_view in) const { return read(in); }
    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        return read_then(in, keep);
    }
};

// The reference a variant keeps, built where it is returned.
std::optional<ReferenceSpec> kept_reference(const std::optional<ReferenceText>& reference) {
    std::optional<ReferenceSpec> kept;
    const auto build_reference = [&reference] { return to_reference_spec(*reference); };
    if (reference) kept.emplace(built_from(build_reference));
    return kept;
}

}  // namespace

Result<ReferenceText> reference_text(std::string_view in) {
    return map(seq(accession_text, opt(delimited(tag("("), accession_text, tag(")")))), into<ReferenceText>)(in);
}

ReferenceSpec to_reference_spec(const ReferenceText& text) {
    ReferenceSpec reference{Accession(text.primary), std::nullopt};
    if (text.secondary) reference.secondary.emplace(*text.secondary);
    return reference;
}

Result<ReferenceSpec> reference_spec(std::string_view in) { return map(reference_text, to_reference_spec)(in); }

Result<HgvsVariant> hgvs_variant(std::string_view in) {
    Result<HgvsVariant> variant;
    (void)hgvs_variant_then(in, [&variant](std::string_view rest, FunctionRef<HgvsVariant()> build) {
        variant.emplace(built_by, build, rest);
        return true;
    });
    return variant;
}

std::optional<bool> hgvs_variant_then(std::string_view in, VariantKeep keep) {
    // Both forms begin with the reference and ":" (the protein form may lack them), read once
    // here as slices of the text: reading them again for the protein form would give the same
    // result and rest. The nucleotide form is tried first: its accession may itself look like
    // a protein description ("p.Arg12Cys:c.5del"), which the protein form would read without
    // a reference and stop at the ":".
    const auto reference = opt(terminated(reference_text, tag(":")))(in);
    const std::optional<ReferenceText>& read = reference->value;
    const std::string_view description = reference->rest;
    // Each description grammar yields only descriptions of its own coordinate system, whose
    // letter it begins with.
    const auto keep_in_variant = [&](CoordinateSystem system) {
        return [&read, &keep, system](std::string_view rest, FunctionRef<VariantDescription()> build) {
            return keep(rest, [&] { return HgvsVariant{kept_reference(read), system, build()}; });
        };
    };
    if (read) {
        auto nucleotide_description =
            choice(guarded(first_is('g'), NucleotideDescription{genomic_description, genomic_description_then}),
                   guarded(first_is('c'), NucleotideDescription{cdna_description, cdna_description_then}),
                   guarded(first_is('r'), NucleotideDescription{rna_description, rna_description_then}));
        const CoordinateSystem system = description.starts_with('g')   ? CoordinateSystem::Genomic
                                        : description.starts_with('c') ? CoordinateSystem::CodingDna
                                                                       : CoordinateSystem::Rna;
        if (auto kept = match_then(nucleotide_description, description, keep_in_variant(system))) return kept;
    }
    return match_then(preceded(tag("p."), protein_description), description,
                      keep_in_variant(CoordinateSystem::Protein));
}

}  // namespace brindle::parser
