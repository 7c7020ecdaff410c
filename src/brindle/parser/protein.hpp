#pragma once

// The protein grammar (the text after "p."): residue codes and positions, the protein edit
// kinds, edit forms, outcomes and protein alleles.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brindle/model/variant.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// ---- positions and edits --------------------------------------------------------------

// One amino-acid code, three-letter codes before one-letter ones; "*" is stored as "Ter".
Result<ResidueCode> protein_symbol(std::string_view in);

// A code and its ordinal: Arg12, R12, *110.
Result<ProteinCoordinate> protein_coordinate(std::string_view in);
// Arg12_Ser14 or Arg12.
Result<Interval<ProteinCoordinate>> protein_interval(std::string_view in);
// (Arg12_Ser14) or (Arg12): one possible range.
Result<Interval<ProteinCoordinate>> protein_uncertain_interval(std::string_view in);
// (Arg12_Ser14)_(Gly20_Lys22), (Arg12_Ser14), Arg12_Ser14 or Arg12.
Result<Location<ProteinCoordinate>> protein_location(std::string_view in);

// Two or more codes joined by "^": Cys^Ser^Trp.
Result<ResidueCodes> protein_alternative_residues(std::string_view in);
// Alternatives Cys^Ser, else one code.
Result<ResidueChange> protein_residue_change(std::string_view in);

// ProfsTer23, Profs*?, (Pro^Ser)fsTer5, or "fs" alone.
Result<ProteinEditKind> protein_frameshift_edit(std::string_view in);
// What follows "ins": Xaa, Xaa[23], Ter5, *5, GlnSerLys.
Result<ProteinInsertionSequence> protein_insertion_sequence(std::string_view in);
// The edit after a location: delins, del, dup, repeats, extensions, frameshifts, insertions,
// substitutions, in that order.
Result<ProteinEditKind> protein_edit_kind(std::string_view in);

// Assembles an edit, refusing extensions whose location cannot carry them: an N-terminal
// extension needs Met1 and a negative offset, a C-terminal one a stop position, a new residue
// other than Ter and an offset of at least 1 when one is given.
std::optional<ProteinEdit> build_protein_edit_effect(Location<ProteinCoordinate> location, ProteinEditKind kind);

// A location and its edit, refused extensions failing the rule.
Result<ProteinEdit> protein_edit(std::string_view in);
// Edits joined by "^" (alternatives), or one edit.
Result<ProteinEditForm> protein_edit_form(std::string_view in);

// ---- outcomes and alleles -------------------------------------------------------------

// (edit form) predicted, else edit form certain.
Result<ProteinOutcome> protein_produced_outcome(std::string_view in);
// (=), (Cys188=), =, Cys188=.
Result<ProteinOutcome> protein_no_change_outcome(std::string_view in);
// ?, 0?, 0.
Result<ProteinOutcome> special_protein_outcome(std::string_view in);
// One outcome inside an allele's brackets: Cys188= or a produced outcome.
Result<ProteinOutcome> one_protein_variant_on_allele(std::string_view in);
// One outcome inside a predicted "[(" list: Cys188= or an edit form, both predicted.
Result<ProteinOutcome> one_predicted_protein_variant_on_allele(std::string_view in);

// [?], [0], [(A;B)], [A;B].
Result<Allele<ProteinOutcome>> protein_allele_component(std::string_view in);
// [A(;)B] or an allele component, as one alternative of an alternative allele form.
Result<AlleleVariant<ProteinOutcome>> protein_allele_alternative(std::string_view in);
// Two or more allele alternatives joined by "^": [A]^[B(;)C].
Result<AlternativeAlleleForm<ProteinOutcome>> protein_alternative_allele_form(std::string_view in);

// Everything after "p.".
Result<VariantDescription> protein_description(std::string_view in);

}  // namespace brindle::parser
