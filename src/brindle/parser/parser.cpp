#include "parser/parser.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "brindle/parser.hpp"
#include "parser/cdna.hpp"
#include "parser/nucleotide.hpp"
#include "parser/protein.hpp"
#include "parser/rna.hpp"

namespace brindle {

namespace {

constexpr bool is_unicode_white_space(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Decodes the well-formed UTF-8 sequence that starts `text`; nullopt when it is not one.
struct Decoded {
    char32_t code_point;
    std::size_t length;
};
std::optional<Decoded> decode_utf8(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) return Decoded{lead, 1};
    if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07, minimum = 0x10000;
    else return std::nullopt;
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return Decoded{value, length};
}

// The length of the white-space character that ends `text`, or 0.
std::size_t trailing_white_space(std::string_view text) noexcept {
    // A UTF-8 sequence is at most four bytes: try each possible start of the last one.
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
        auto decoded = decode_utf8(text.substr(text.size() - length));
        if (decoded && decoded->length == length) return is_unicode_white_space(decoded->code_point) ? length : 0;
    }
    return 0;
}

}  // namespace

std::string_view trim_unicode_whitespace(std::string_view input) noexcept {
    for (;;) {
        auto decoded = decode_utf8(input);
        if (!decoded || !is_unicode_white_space(decoded->code_point)) break;
        input.remove_prefix(decoded->length);
    }
    while (std::size_t length = trailing_white_space(input)) input.remove_suffix(length);
    return input;
}

ParseResult parse_hgvs(std::string_view input) {
    const std::string_view trimmed = trim_unicode_whitespace(input);
    if (auto parsed = parser::hgvs_variant(trimmed); parsed && parsed->rest.empty())
        return std::move(parsed->value);
    return classify_parse_failure(trimmed);
}

namespace parser {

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

Result<std::string_view> accession_text(std::string_view in) { return take_while1(is_accession_char)(in); }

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

HgvsVariant make_variant(std::optional<ReferenceText> reference, VariantDescription&& description) {
    std::optional<ReferenceSpec> kept;
    if (reference) kept = to_reference_spec(*reference);
    const CoordinateSystem system = coordinate_system_of(description);
    return HgvsVariant{std::move(kept), system, std::move(description)};
}

}  // namespace

Result<ReferenceText> reference_text(std::string_view in) {
    return map(seq(accession_text, opt(delimited(tag("("), accession_text, tag(")")))),
               [](std::string_view primary, std::optional<std::string_view> secondary) {
                   return ReferenceText{primary, secondary};
               })(in);
}

ReferenceSpec to_reference_spec(const ReferenceText& text) {
    ReferenceSpec reference{Accession(std::string(text.primary)), std::nullopt};
    if (text.secondary) reference.secondary.emplace(std::string(*text.secondary));
    return reference;
}

Result<ReferenceSpec> reference_spec(std::string_view in) { return map(reference_text, to_reference_spec)(in); }

Result<HgvsVariant> hgvs_variant(std::string_view in) {
    // The reference is read as slices of the text: a form that reads it may still fail on the
    // prefix after it, and the reference is then thrown away.
    auto protein = map(seq(opt(terminated(reference_text, tag(":"))), preceded(tag("p."), protein_description)),
                       make_variant);
    auto nucleotide = map(seq(map(terminated(reference_text, tag(":")),
                                  [](ReferenceText r) { return std::optional<ReferenceText>(r); }),
                              choice(genomic_description, cdna_description, rna_description)),
                          make_variant);
    // The protein form comes first, then the nucleotide form. Where the nucleotide form matches,
    // the protein form reads the same reference and ":" and then fails for want of "p.", so
    // trying the commoner nucleotide form first decides the same way.
    return choice(nucleotide, protein)(in);
}

}  // namespace parser

}  // namespace brindle
