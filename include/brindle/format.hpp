#pragma once

// The canonical HGVS text of a model value: the forms the grammar reads, so that for every
// parsed variant v, parse_hgvs(format(v)) == v, and a description already written
// canonically comes back exactly as written. Where HGVS offers several spellings of one
// value, the canonical one is
//   "Ter" for the stop "*" (Arg12Ter, fsTer5, extTer17, insTer5);
//   numbers without leading zeros, and no "+0"/"-0" intronic offset;
//   "N" for the unknown repeat unit n, "spl" for spl?, "Xaa" for Xaa[1];
//   an inserted sequence of one item without brackets (insA, not ins[A]);
//   an RNA repeat on two alleles in its short form (r.123_125[14];[18]).
// Every part has its own text: a location 123+4_125-6, an edit kind delinsAT, an allele
// [76A>C;83G>C], a protein edit Arg12Cys. A description (VariantDescription) is written
// without its "g."-style prefix, which belongs to the variant.

#include <iosfwd>
#include <string>
#include <type_traits>
#include <variant>
#include <version>

#include "brindle/model/variant.hpp"

namespace brindle {

// Appends the canonical text of a value to `out`.
void format_to(std::string& out, const HgvsVariant& variant);
void format_to(std::string& out, const VariantDescription& description);
void format_to(std::string& out, const ReferenceSpec& reference);
void format_to(std::string& out, const Accession& accession);

void format_to(std::string& out, const NucleotideCoordinate& coordinate);
void format_to(std::string& out, const ProteinCoordinate& coordinate);
void format_to(std::string& out, const Interval<NucleotideCoordinate>& interval);
void format_to(std::string& out, const Interval<ProteinCoordinate>& interval);
// The two parenthesised possible ranges of an uncertain location: (1_2)_(3_4).
void format_to(std::string& out, const Interval<Interval<NucleotideCoordinate>>& ranges);
void format_to(std::string& out, const Interval<Interval<ProteinCoordinate>>& ranges);
void format_to(std::string& out, const KnownLocation<NucleotideCoordinate>& location);
void format_to(std::string& out, const KnownLocation<ProteinCoordinate>& location);
void format_to(std::string& out, const UncertainLocation<NucleotideCoordinate>& location);
void format_to(std::string& out, const UncertainLocation<ProteinCoordinate>& location);
void format_to(std::string& out, const Location<NucleotideCoordinate>& location);
void format_to(std::string& out, const Location<ProteinCoordinate>& location);

void format_to(std::string& out, const KnownRepeatUnit& unit);
void format_to(std::string& out, const UnknownRepeatUnit& unit);
void format_to(std::string& out, const RepeatUnit& unit);
void format_to(std::string& out, const KnownQuantity& quantity);
void format_to(std::string& out, const UncertainQuantity& quantity);
void format_to(std::string& out, const UnknownQuantity& quantity);
void format_to(std::string& out, const RepeatQuantity& quantity);
void format_to(std::string& out, const RepeatEdit& repeat);

void format_to(std::string& out, const LiteralSequence& item);
void format_to(std::string& out, const CopiedSequence& item);
void format_to(std::string& out, const NucleotideSequenceItem& item);
void format_to(std::string& out, const NucleotideNoChange& kind);
void format_to(std::string& out, const NucleotideSubstitution& kind);
void format_to(std::string& out, const NucleotideDeletion& kind);
void format_to(std::string& out, const NucleotideDuplication& kind);
void format_to(std::string& out, const NucleotideRepeat& kind);
void format_to(std::string& out, const NucleotideInsertion& kind);
void format_to(std::string& out, const NucleotideInversion& kind);
void format_to(std::string& out, const NucleotideDeletionInsertion& kind);
void format_to(std::string& out, const NucleotideEditKind& kind);
void format_to(std::string& out, const NucleotideEdit& edit);

void format_to(std::string& out, const ResidueChange& change);
void format_to(std::string& out, const KnownProteinInsertion& inserted);
void format_to(std::string& out, const UnknownProteinInsertion& inserted);
void format_to(std::string& out, const TerminatingProteinInsertion& inserted);
void format_to(std::string& out, const ProteinInsertionSequence& inserted);
void format_to(std::string& out, const ProteinSubstitution& kind);
void format_to(std::string& out, const ProteinDeletion& kind);
void format_to(std::string& out, const ProteinDuplication& kind);
void format_to(std::string& out, const ProteinRepeat& kind);
void format_to(std::string& out, const ProteinExtension& kind);
void format_to(std::string& out, const ProteinFrameshift& kind);
void format_to(std::string& out, const ProteinInsertion& kind);
void format_to(std::string& out, const ProteinDeletionInsertion& kind);
void format_to(std::string& out, const ProteinEditKind& kind);
void format_to(std::string& out, const ProteinEdit& edit);
void format_to(std::string& out, const ProteinEditForm& form);

void format_to(std::string& out, const GenomicOutcome& outcome);
void format_to(std::string& out, const CodingDnaEdit& outcome);
void format_to(std::string& out, const CodingDnaUnknown& outcome);
void format_to(std::string& out, const CodingDnaOutcome& outcome);
void format_to(std::string& out, const RnaProduced& outcome);
void format_to(std::string& out, const RnaNoChange& outcome);
void format_to(std::string& out, const RnaNotProduced& outcome);
void format_to(std::string& out, const RnaUncertainSplicing& outcome);
void format_to(std::string& out, const RnaUnknown& outcome);
void format_to(std::string& out, const RnaIndeterminate& outcome);
void format_to(std::string& out, const RnaOutcome& outcome);
void format_to(std::string& out, const ProteinUnknown& outcome);
void format_to(std::string& out, const ProteinNotProduced& outcome);
void format_to(std::string& out, const ProteinNoChange& outcome);
void format_to(std::string& out, const ProteinProduced& outcome);
void format_to(std::string& out, const ProteinOutcome& outcome);

// An allele alone is its bracketed list, [76A>C;83G>C].
void format_to(std::string& out, const Allele<GenomicOutcome>& allele);
void format_to(std::string& out, const Allele<CodingDnaOutcome>& allele);
void format_to(std::string& out, const Allele<RnaOutcome>& allele);
void format_to(std::string& out, const Allele<ProteinOutcome>& allele);
void format_to(std::string& out, const AlleleVariant<GenomicOutcome>& variant);
void format_to(std::string& out, const AlleleVariant<CodingDnaOutcome>& variant);
void format_to(std::string& out, const AlleleVariant<RnaOutcome>& variant);
void format_to(std::string& out, const AlleleVariant<ProteinOutcome>& variant);
void format_to(std::string& out, const DerivedAlleleForm<GenomicOutcome>& form);
void format_to(std::string& out, const DerivedAlleleForm<CodingDnaOutcome>& form);
void format_to(std::string& out, const DerivedAlleleForm<RnaOutcome>& form);
void format_to(std::string& out, const DerivedAlleleForm<ProteinOutcome>& form);
void format_to(std::string& out, const AlternativeAlleleForm<GenomicOutcome>& form);
void format_to(std::string& out, const AlternativeAlleleForm<CodingDnaOutcome>& form);
void format_to(std::string& out, const AlternativeAlleleForm<RnaOutcome>& form);
void format_to(std::string& out, const AlternativeAlleleForm<ProteinOutcome>& form);
void format_to(std::string& out, const AlleleForm<GenomicOutcome>& form);
void format_to(std::string& out, const AlleleForm<CodingDnaOutcome>& form);
void format_to(std::string& out, const AlleleForm<RnaOutcome>& form);
void format_to(std::string& out, const AlleleForm<ProteinOutcome>& form);

// A model type with a text of its own: exactly one of the overloads above takes it, with
// no conversion (so that no other type is caught by the operators below).
template <class T>
concept Formattable = requires { static_cast<void (*)(std::string&, const T&)>(&format_to); };

// The canonical text of a value.
template <Formattable T>
[[nodiscard]] std::string format(const T& value) {
    std::string out;
    format_to(out, value);
    return out;
}

// Writes `text` to `stream`; out of line, so that this header needs only <iosfwd>.
void write_formatted(std::ostream& stream, const std::string& text);

template <Formattable T>
std::ostream& operator<<(std::ostream& stream, const T& value) {
    write_formatted(stream, format(value));
    return stream;
}

namespace format_detail {
template <class T>
inline constexpr bool is_variant = false;
template <class... Ts>
inline constexpr bool is_variant<std::variant<Ts...>> = true;
}  // namespace format_detail

// The model's own classes (the alternatives of its unions, not the std::variant unions
// themselves, which are the standard library's to format).
template <class T>
concept FormattableClass = Formattable<T> && !format_detail::is_variant<T>;

}  // namespace brindle

#if defined(__cpp_lib_format)
#include <format>
#include <string_view>

// std::format("{}", variant) and every option of a string's format, on the canonical text.
namespace std {
template <brindle::FormattableClass T>
struct formatter<T, char> : formatter<string_view, char> {
    template <class Context>
    auto format(const T& value, Context& context) const {
        const string text = brindle::format(value);
        return formatter<string_view, char>::format(string_view(text), context);
    }
};
}  // namespace std
#endif
