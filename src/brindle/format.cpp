// Canonical HGVS text: one small writer per model family, all appending to one buffer.
// Each writer produces what the grammar reads back into the same value, so the choices
// below follow the grammar's own: which forms a bracketed allele takes in each kind, where
// a predicted outcome keeps its parentheses, and when a list needs brackets.

#include "brindle/format.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <type_traits>

#include "brindle/model/text.hpp"

namespace brindle {
namespace {

using Out = std::string;

// to_chars ignores the locale, so no digit grouping can slip into the text.
template <class Integer>
void put_number(Out& out, Integer value) {
    // The longest 64-bit value takes 20 characters, sign included, so 24 leave room to spare.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars adds no terminating null; the end of the digits is known only from the returned
    // pointer.
    out.append(digits, written.ptr);
}

// `items` written one by one with `separator` between them.
template <class List, class Write>
void put_joined(Out& out, const List& items, std::string_view separator, Write write) {
    // The separator goes before every item but the first, so one item gets none and an empty list
    // writes nothing.
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += separator;
        first = false;
        write(item);
    }
}

// ---- reference -------------------------------------------------------------------------

void put(Out& out, const Accession& accession) { out += accession.raw; }

// The secondary accession follows in parentheses, as in primary(secondary).
void put(Out& out, const ReferenceSpec& reference) {
    put(out, reference.primary);
    if (reference.secondary) {
        out += '(';
        put(out, *reference.secondary);
        out += ')';
    }
}

// ---- positions and locations -------------------------------------------------------------

void put(Out& out, const NucleotideCoordinate& coordinate) {
    const auto* known = std::get_if<NucleotideCoordinate::Known>(&coordinate.value);
    if (!known) {
        out += '?';
        return;
    }
    // The anchor decides the prefix, and the stored number is not always the one written. The
    // braces around the 32-bit conversions make the compiler reject a position type that would be
    // narrowed.
    switch (known->anchor) {
        case NucleotideAnchor::Absolute: put_number(out, std::int32_t{known->position}); break;
        case NucleotideAnchor::RelativeCdsStart:
            // Positions before the CDS start are stored as negative numbers: -14 is written as a
            // minus and then 14. Negation is done in 64 bits because the lowest 32-bit value has
            // no positive counterpart. A positive number here would come out with two minus signs.
            out += '-';
            put_number(out, -std::int64_t{known->position});
            break;
        case NucleotideAnchor::RelativeCdsEnd:
            out += '*';
            put_number(out, std::int32_t{known->position});
            break;
    }
    // The offset follows the position with an explicit sign: 76 with offset 3 gives 76+3, 77 with
    // offset -2 gives 77-2. Zero means no offset and is not written.
    if (known->offset > 0) {
        out += '+';
        put_number(out, std::int32_t{known->offset});
    } else if (known->offset < 0) {
        out += '-';
        put_number(out, -std::int64_t{known->offset});
    }
}

void put(Out& out, const ProteinCoordinate& coordinate) {
    out += coordinate.residue;
    put_number(out, std::int32_t{coordinate.ordinal});
}

// An absent end means a single position, so this writes 5 or 5_7.
template <class T>
void put(Out& out, const Interval<T>& interval) {
    put(out, interval.start);
    if (interval.end) {
        out += '_';
        put(out, *interval.end);
    }
}

// One possible range of an uncertain location: (1_2) or (1).
template <class T>
void put_possible_range(Out& out, const Interval<T>& range) {
    out += '(';
    put(out, range);
    out += ')';
}

// More specialised than the Interval overload above, so it is chosen for nested intervals. Without
// it the parentheses would be lost, and (1_2)_(5_6) would become 1_2_5_6.
template <class T>
void put(Out& out, const Interval<Interval<T>>& ranges) {
    put_possible_range(out, ranges.start);
    if (ranges.end) {
        out += '_';
        put_possible_range(out, *ranges.end);
    }
}

template <class T>
void put(Out& out, const KnownLocation<T>& location) {
    put(out, location.interval);
}

// The ranges are reached through a dereference and go to the nested interval writer, which
// parenthesises each one.
template <class T>
void put(Out& out, const UncertainLocation<T>& location) {
    put(out, *location.ranges);
}

// The alternative held picks the writer: a known location gives 5_7, an uncertain one (1_5)_(7_9).
template <class T>
void put(Out& out, const Location<T>& location) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, location);
}

// ---- repeats ---------------------------------------------------------------------------

void put(Out& out, const KnownRepeatUnit& unit) { out += unit.sequence; }
// An unknown unit is written as the letter N, which is why short_form_unit_fits turns down a known
// unit that spells the same.
void put(Out& out, const UnknownRepeatUnit&) { out += 'N'; }
void put(Out& out, const RepeatUnit& unit) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, unit);
}

// The quantity writers bring their own square brackets, so callers add none.
void put(Out& out, const KnownQuantity& quantity) {
    out += '[';
    put_number(out, quantity.count);
    out += ']';
}

void put_bound(Out& out, const std::optional<std::uint64_t>& bound) {
    if (bound)
        put_number(out, *bound);
    else
        out += '?';
}

// Each bound may be missing on its own: 10 and none gives [(10_?)].
void put(Out& out, const UncertainQuantity& quantity) {
    out += "[(";
    put_bound(out, quantity.min);
    out += '_';
    put_bound(out, quantity.max);
    out += ")]";
}

void put(Out& out, const UnknownQuantity&) { out += "[?]"; }

void put(Out& out, const RepeatQuantity& quantity) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, quantity);
}

// Without a unit only the count is written, straight after the location, as in 123_125[14].
void put(Out& out, const RepeatEdit& repeat) {
    if (repeat.unit) put(out, *repeat.unit);
    put(out, repeat.quantity);
}

// ---- nucleotide edits ------------------------------------------------------------------

void put(Out& out, CoordinateSystem system) { out += text_of(system); }

void put(Out& out, const LiteralSequence& item) { out += item.sequence; }

// Writes the source of a copied stretch from the outside in: reference, coordinate system,
// location, then inv if it is reversed. The first two are optional independently, so the shortest
// form is a bare location such as 100_200.
void put(Out& out, const CopiedSequence& item) {
    if (item.reference) {
        // Two dereferences: the first opens the optional, the second the holder inside it.
        put(out, **item.reference);
        out += ':';
    }
    if (item.coordinate_system) {
        put(out, *item.coordinate_system);
        out += '.';
    }
    put(out, item.location);
    if (item.inverted) out += "inv";
}

// A boxed item is written as the repeat block it holds.
template <class T>
void put(Out& out, const Box<T>& item) {
    put(out, *item);
}

void put(Out& out, const NucleotideSequenceItem& item) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, item);
}

// One item stands alone (insA); several are bracketed (ins[A;100_200]).
void put_items(Out& out, const CompactVector<NucleotideSequenceItem>& items) {
    // Any count other than one takes the bracketed path, so front() is called only when there is
    // an item.
    if (items.size() == 1) {
        put(out, items.front());
        return;
    }
    out += '[';
    put_joined(out, items, ";", [&](const auto& item) { put(out, item); });
    out += ']';
}

void put(Out& out, const NucleotideNoChange&) { out += '='; }
void put(Out& out, const NucleotideSubstitution& kind) {
    out += kind.reference;
    out += '>';
    out += kind.alternate;
}
void put(Out& out, const NucleotideDeletion&) { out += "del"; }
void put(Out& out, const NucleotideDuplication&) { out += "dup"; }
// Blocks follow each other without a separator. Each ends with the closing bracket of its count,
// so CAG[14]CAA[2] still shows where the next one starts.
void put(Out& out, const NucleotideRepeat& kind) {
    for (const RepeatEdit& block : kind.blocks) put(out, block);
}
void put(Out& out, const NucleotideInsertion& kind) {
    out += "ins";
    put_items(out, kind.items);
}
void put(Out& out, const NucleotideInversion&) { out += "inv"; }
void put(Out& out, const NucleotideDeletionInsertion& kind) {
    out += "delins";
    put_items(out, kind.items);
}
void put(Out& out, const NucleotideEditKind& kind) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, kind);
}

// The location comes first and the kind follows with nothing between them: 76 and A>C give 76A>C,
// 100_102 and del give 100_102del.
void put(Out& out, const NucleotideEdit& edit) {
    put(out, edit.location);
    put(out, edit.kind);
}

// ---- protein edits ---------------------------------------------------------------------

void put_codes(Out& out, const ResidueCodes& codes, std::string_view separator) {
    put_joined(out, codes, separator, [&](ResidueCode code) { out += code; });
}

// Alternatives are joined with a caret but not parenthesised here; a caller that writes more text
// after them must add the parentheses, as the frameshift writer does.
void put(Out& out, const ResidueChange& change) {
    if (const auto* one = std::get_if<ResidueChange::Residue>(&change.value))
        out += one->code;
    else
        put_codes(out, std::get<ResidueChange::Alternatives>(change.value).codes, "^");
}

// Codes are run together with an empty separator, as in LysGln.
void put(Out& out, const KnownProteinInsertion& inserted) { put_codes(out, inserted.residues, ""); }
// One unknown residue is plain Xaa; any other count is put in brackets, so 5 gives Xaa[5].
void put(Out& out, const UnknownProteinInsertion& inserted) {
    out += "Xaa";
    if (inserted.count != 1) {
        out += '[';
        put_number(out, std::uint64_t{inserted.count});
        out += ']';
    }
}
// The count is written even when it is one, unlike the count after Xaa.
void put(Out& out, const TerminatingProteinInsertion& inserted) {
    out += "Ter";
    put_number(out, std::uint64_t{inserted.count});
}
void put(Out& out, const ProteinInsertionSequence& inserted) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, inserted);
}

// Only the new residue is written; the old one is already part of the location, so Arg12 and Cys
// make Arg12Cys.
void put(Out& out, const ProteinSubstitution& kind) { put(out, kind.to); }
void put(Out& out, const ProteinDeletion&) { out += "del"; }
void put(Out& out, const ProteinDuplication&) { out += "dup"; }
void put(Out& out, const ProteinRepeat& kind) { put(out, *kind.repeat); }

// Met1ext-5 (N) and Ter110GlnextTer17 or Ter110Glnext*? (C; "Ter?" when the new stop is unknown).
void put(Out& out, const ProteinExtension& kind) {
    // The order is new residue, ext, Ter for the C terminus, then the offset. The offset carries
    // its own sign, so -5 gives ext-5 and 17 after Ter gives extTer17.
    if (kind.to) out += *kind.to;
    out += "ext";
    if (kind.terminal == ProteinExtensionTerminal::C) out += "Ter";
    if (kind.offset)
        put_number(out, std::int32_t{*kind.offset});
    else
        out += '?';
}

// Arg12fs, Arg12ProfsTer23, Arg12Profs*? (written Ter?), Arg12(Pro^Ser)fsTer5.
void put(Out& out, const ProteinFrameshift& kind) {
    if (kind.to) {
        // A single residue stands bare before fs. Alternatives need parentheses, or fs would seem
        // to belong to the last residue alone.
        if (const auto* one = std::get_if<ResidueChange::Residue>(&kind.to->value)) {
            out += one->code;
        } else {
            out += '(';
            put(out, *kind.to);
            out += ')';
        }
    }
    out += "fs";
    // An omitted stop and an unknown stop are different values and must stay apart in the text:
    // the first ends at fs, the second adds Ter?.
    switch (kind.stop) {
        case ProteinFrameshiftStop::OmittedProteinFrameshiftStop: break;
        case ProteinFrameshiftStop::UnknownProteinFrameshiftStop: out += "Ter?"; break;
        case ProteinFrameshiftStop::KnownProteinFrameshiftStop:
            out += "Ter";
            if (kind.stop_ordinal) put_number(out, std::uint64_t{*kind.stop_ordinal});
            break;
    }
}

void put(Out& out, const ProteinInsertion& kind) {
    out += "ins";
    put(out, kind.inserted);
}
void put(Out& out, const ProteinDeletionInsertion& kind) {
    out += "delins";
    put_codes(out, kind.residues, "");
}
void put(Out& out, const ProteinEditKind& kind) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, kind);
}

void put(Out& out, const ProteinEdit& edit) {
    put(out, edit.location);
    put(out, edit.kind);
}

// Each alternative is a whole edit with its own location, unlike the alternatives of a
// ResidueChange, which share one location.
void put(Out& out, const ProteinEditForm& form) {
    if (const auto* single = std::get_if<ProteinEditForm::Single>(&form.value))
        put(out, single->edit);
    else
        put_joined(out, std::get<ProteinEditForm::Alternatives>(form.value).edits, "^",
                   [&](const ProteinEdit& edit) { put(out, edit); });
}

// ---- outcomes --------------------------------------------------------------------------

// A predicted outcome is written in parentheses: (76a>c), (Arg12Cys).
template <class Write>
void put_with_certainty(Out& out, OutcomeCertainty certainty, Write write) {
    // The body comes as a callback so that it lands between the two parentheses; a certain outcome
    // gets the body alone.
    if (certainty == OutcomeCertainty::Predicted) out += '(';
    write();
    if (certainty == OutcomeCertainty::Predicted) out += ')';
}

void put(Out& out, const GenomicOutcome& outcome) { put(out, outcome.edit); }

void put(Out& out, const CodingDnaEdit& outcome) { put(out, outcome.edit); }
void put(Out& out, const CodingDnaUnknown&) { out += '?'; }
void put(Out& out, const CodingDnaOutcome& outcome) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, outcome);
}

void put(Out& out, const RnaProduced& outcome) {
    put_with_certainty(out, outcome.certainty, [&] { put(out, outcome.edit); });
}
void put(Out& out, const RnaNoChange& outcome) {
    put_with_certainty(out, outcome.certainty, [&] { out += '='; });
}
// A predicted absence is marked by a question mark, 0?, and not by parentheses, so
// put_with_certainty is not used.
void put(Out& out, const RnaNotProduced& outcome) {
    out += outcome.certainty == OutcomeCertainty::Predicted ? "0?" : "0";
}
void put(Out& out, const RnaUncertainSplicing&) { out += "spl"; }
void put(Out& out, const RnaUnknown&) { out += '?'; }
// The parentheses are fixed text here, not a certainty: they alone tell this outcome from
// RnaUnknown, which is a bare question mark.
void put(Out& out, const RnaIndeterminate&) { out += "(?)"; }
void put(Out& out, const RnaOutcome& outcome) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, outcome);
}

void put(Out& out, const ProteinUnknown&) { out += '?'; }
// The same two spellings as for RNA, 0 and 0?.
void put(Out& out, const ProteinNotProduced& outcome) {
    out += outcome.certainty == OutcomeCertainty::Predicted ? "0?" : "0";
}

// The outcomes that a bracket list opened by "[(" holds, written without their own parentheses.
void put_unparenthesised(Out& out, const ProteinNoChange& outcome) {
    // The location is optional: Arg12= says one residue is unchanged, a bare = names none.
    if (outcome.location) put(out, *outcome.location);
    out += '=';
}
void put_unparenthesised(Out& out, const ProteinProduced& outcome) { put(out, outcome.edit); }

// Shares its body with the unparenthesised form, so the two spellings differ only in the outer
// pair: (Arg12=) and Arg12=.
void put(Out& out, const ProteinNoChange& outcome) {
    put_with_certainty(out, outcome.certainty, [&] { put_unparenthesised(out, outcome); });
}
void put(Out& out, const ProteinProduced& outcome) {
    put_with_certainty(out, outcome.certainty, [&] { put_unparenthesised(out, outcome); });
}
void put(Out& out, const ProteinOutcome& outcome) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, outcome);
}

// ---- alleles ---------------------------------------------------------------------------

template <class Outcomes>
void put_outcomes(Out& out, const Outcomes& outcomes, std::string_view separator) {
    put_joined(out, outcomes, separator, [&](const auto& outcome) { put(out, outcome); });
}

// Whether an RNA or protein outcome is predicted and may stand in a "[(...)]" list.
bool predicted_in_list(const RnaOutcome& outcome) {
    // Of the RNA outcomes only a produced one qualifies. A predicted no-change outcome, (=), does
    // not, and one such outcome stops the whole allele from sharing parentheses.
    const auto* produced = std::get_if<RnaProduced>(&outcome);
    return produced && produced->certainty == OutcomeCertainty::Predicted;
}
bool predicted_in_list(const ProteinOutcome& outcome) {
    if (const auto* produced = std::get_if<ProteinProduced>(&outcome))
        return produced->certainty == OutcomeCertainty::Predicted;
    // A protein no-change outcome qualifies only with a location; the bare = is left out, as for
    // RNA.
    const auto* no_change = std::get_if<ProteinNoChange>(&outcome);
    return no_change && no_change->location && no_change->certainty == OutcomeCertainty::Predicted;
}

// Drops the certainty of a produced outcome, so the caller must show it with parentheses of its
// own. Other RNA outcomes are written by put, with the marks they normally have.
void put_unparenthesised(Out& out, const RnaOutcome& outcome) {
    if (const auto* produced = std::get_if<RnaProduced>(&outcome))
        put(out, produced->edit);
    else
        put(out, outcome);
}
// The inner calls pass the concrete type and so reach the overloads above, since an exact match
// beats a conversion back to ProteinOutcome; they do not recurse into this function.
void put_unparenthesised(Out& out, const ProteinOutcome& outcome) {
    if (const auto* produced = std::get_if<ProteinProduced>(&outcome))
        put_unparenthesised(out, *produced);
    else if (const auto* no_change = std::get_if<ProteinNoChange>(&outcome))
        put_unparenthesised(out, *no_change);
    else
        put(out, outcome);
}

// One bracketed allele. Genomic and coding DNA outcomes are listed as they are; RNA and
// protein alleles whose outcomes are all predicted share one pair of parentheses,
// [(76a>c;83g>c)], since the grammar reads no list that opens with a parenthesised outcome.
template <class T>
void put(Out& out, const Allele<T>& allele) {
    out += '[';
    // The test is made at compile time because predicted_in_list has overloads for RNA and protein
    // outcomes only.
    if constexpr (std::is_same_v<T, RnaOutcome> || std::is_same_v<T, ProteinOutcome>) {
        const auto predicted = [](const T& outcome) { return predicted_in_list(outcome); };
        // all_of is true for an empty list, so emptiness is checked first: an empty allele is
        // written [] and not [()]. If one outcome fails the test, the list is written below and
        // each outcome keeps its own marks.
        if (!allele.outcomes.empty() && std::all_of(allele.outcomes.begin(), allele.outcomes.end(), predicted)) {
            out += '(';
            put_joined(out, allele.outcomes, ";", [&](const T& outcome) { put_unparenthesised(out, outcome); });
            out += ")]";
            // The allele is complete with its closing bracket; going on would list the outcomes a
            // second time.
            return;
        }
    }
    put_outcomes(out, allele.outcomes, ";");
    out += ']';
}

// The second allele of X(;)Y: in parentheses when its state is uncertain, X(;)(Y). An RNA
// outcome in such an allele is written by its edit alone.
template <class T>
void put_uncertain_second(Out& out, const Allele<T>& allele) {
    // A certain state adds nothing: the outcomes follow (;) without brackets.
    if (allele.state_certainty == AlleleStateCertainty::Certain) {
        put_outcomes(out, allele.outcomes, ";");
        return;
    }
    out += '(';
    // Going by the edit alone avoids a doubled pair: a predicted 83g>c gives (83g>c), not
    // ((83g>c)). The other kinds go through put, so a predicted protein outcome keeps its own pair
    // inside this one.
    if constexpr (std::is_same_v<T, RnaOutcome>)
        put_joined(out, allele.outcomes, ";", [&](const RnaOutcome& outcome) { put_unparenthesised(out, outcome); });
    else
        put_outcomes(out, allele.outcomes, ";");
    out += ')';
}

// The single repeat outcome of one allele of the short RNA form 123_125[14];[18], or null.
const RnaProduced* lone_repeat_outcome(const Allele<RnaOutcome>& allele) {
    // The short form has room for one repeat per allele and no mark for an uncertain state, so
    // anything else is refused here. The pointer returned points into the allele and is valid only
    // as long as that is.
    if (allele.outcomes.size() != 1 || allele.state_certainty != AlleleStateCertainty::Certain) return nullptr;
    const auto* produced = std::get_if<RnaProduced>(&allele.outcomes.front());
    if (!produced) return nullptr;
    const auto* repeat = std::get_if<NucleotideRepeat>(&produced->edit.kind);
    if (!repeat || repeat->blocks.size() != 1) return nullptr;
    const RepeatQuantity& quantity = repeat->blocks.front().quantity;
    // A count of [?] is refused, so such a pair is written with bracketed alleles.
    if (std::holds_alternative<UnknownQuantity>(quantity)) return nullptr;
    // The short form shows no certainty of its own, so it must follow from the count: a plain
    // count such as [14] goes with a certain outcome, a range such as [(10_20)] with a predicted
    // one. With a mismatch the certainty would be lost, so null sends the pair to the longer form.
    const bool uncertain = std::holds_alternative<UncertainQuantity>(quantity);
    const bool predicted = produced->certainty == OutcomeCertainty::Predicted;
    return uncertain == predicted ? produced : nullptr;
}

// Call only with an outcome that lone_repeat_outcome returned: std::get throws for other edit
// kinds, and front() needs at least one block.
const RepeatEdit& only_block(const RnaProduced& outcome) {
    return std::get<NucleotideRepeat>(outcome.edit.kind).blocks.front();
}

// Whether a unit written before the counts may stand: a run of letters other than a lone
// N, after a single position written without parentheses.
bool short_form_unit_fits(const RepeatEdit& block, const Location<NucleotideCoordinate>& location) {
    // Without a unit there is nothing to check, and any location will do, ranges included.
    if (!block.unit) return true;
    const auto* unit = std::get_if<KnownRepeatUnit>(&*block.unit);
    // An unknown unit fails here too, since get_if gives null for it. A lone N would read the same
    // as an unknown unit.
    if (!unit || unit->sequence.empty() || unit->sequence == "N" || unit->sequence == "n") return false;
    // Plain range tests accept ASCII letters only, whatever the locale.
    for (char c : unit->sequence)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // So 123cag[14];[18] is possible, but with a range such as 123_125 the unit must be absent.
    const auto* known = std::get_if<KnownLocation<NucleotideCoordinate>>(&location);
    return known && !known->interval.end;
}

// An RNA repeat on two alleles, both at one location with one unit, is written in the
// short form 123_125[14];[18] (or 123cag[14];[18]).
bool put_rna_repeat_pair(Out& out, const AlleleVariant<RnaOutcome>& variant) {
    // The short form has no place for other phases, a missing second allele or extra unphased
    // outcomes. All checks come before the first write, so a false result leaves the buffer
    // untouched and the caller can write the long form.
    if (variant.phase != AllelePhase::Trans || !variant.second_allele || !variant.unphased_outcomes.empty())
        return false;
    const RnaProduced* first = lone_repeat_outcome(variant.first_allele);
    const RnaProduced* second = lone_repeat_outcome(*variant.second_allele);
    // The null tests come first because the comparison dereferences both pointers. The location is
    // written once for both alleles, so the two must be equal.
    if (!first || !second || first->edit.location != second->edit.location) return false;
    const RepeatEdit& first_block = only_block(*first);
    const RepeatEdit& second_block = only_block(*second);
    // The unit too is written only once and must match; the counts are free to differ.
    if (first_block.unit != second_block.unit || !short_form_unit_fits(first_block, first->edit.location))
        return false;
    // Traced for position 123, unit cag and counts 14 and 18: 123, then cag, then [14], then the
    // semicolon, then [18].
    put(out, first->edit.location);
    if (first_block.unit) put(out, *first_block.unit);
    put(out, first_block.quantity);
    out += ';';
    put(out, second_block.quantity);
    return true;
}

template <class T>
void put(Out& out, const AlleleVariant<T>& variant) {
    // Only RNA has the short form, and it is tried first because the general path below would
    // write the same value with brackets.
    if constexpr (std::is_same_v<T, RnaOutcome>) {
        if (put_rna_repeat_pair(out, variant)) return;
    }
    // With an uncertain phase the two alleles are joined by (;) and the first one is written
    // without brackets, as in X(;)Y. This path returns early so that the bracketed form is not
    // added.
    if (variant.phase == AllelePhase::Uncertain && variant.second_allele) {
        put_outcomes(out, variant.first_allele.outcomes, ";");
        out += "(;)";
        put_uncertain_second(out, *variant.second_allele);
        return;
    }
    // The bracketed form: [A] alone, or [A];[B] when there is a second allele.
    put(out, variant.first_allele);
    if (variant.second_allele) {
        out += ';';
        put(out, *variant.second_allele);
    }
    // Each unphased outcome is added after the alleles with its own (;) and no brackets, so [A]
    // with C and D gives [A](;)C(;)D.
    for (const T& outcome : variant.unphased_outcomes) {
        out += "(;)";
        put(out, outcome);
    }
}

template <class T>
void put(Out& out, const DerivedAlleleForm<T>& form) {
    // A comma separates the outcomes here, where an ordinary allele uses a semicolon; it is the
    // only thing that tells [A,B] from [A;B].
    out += '[';
    put_outcomes(out, form.derived.outcomes(), ",");
    out += ']';
}

// [A]^[B(;)C]: each alternative is bracketed, an uncertain pair inside one pair of brackets.
template <class T>
void put(Out& out, const AlternativeAlleleForm<T>& form) {
    put_joined(out, form.alternatives, "^", [&](const AlleleVariant<T>& alternative) {
        // The test mirrors the unbracketed path of the AlleleVariant writer, and the two must
        // change together. An uncertain pair gets its brackets here; any other alternative is left
        // to that writer, which adds the brackets it takes, so wrapping it too would double them.
        if (alternative.phase == AllelePhase::Uncertain && alternative.second_allele) {
            out += '[';
            put(out, alternative);
            out += ']';
        } else {
            put(out, alternative);
        }
    });
}

template <class T>
void put(Out& out, const AlleleForm<T>& form) {
    std::visit([&](const auto& alternative) { put(out, alternative); }, form);
}

// ---- variant ---------------------------------------------------------------------------

void put(Out& out, const VariantDescription& description) {
    std::visit(
        [&](const auto& alternative) {
            // The alternatives store their content under one of two member names; the requires
            // test picks the one that exists when the lambda is compiled for each type.
            if constexpr (requires { alternative.outcome; })
                put(out, alternative.outcome);
            else
                put(out, alternative.form);
        },
        description.value);
}

void put(Out& out, const HgvsVariant& variant) {
    // Without a reference the colon is left out as well, so the text starts at the coordinate
    // system: c.76A>C.
    if (variant.reference) {
        put(out, *variant.reference);
        out += ':';
    }
    put(out, variant.coordinate_system);
    out += '.';
    put(out, variant.description);
}

}  // namespace

// The finished text is inserted in one piece, so a width or fill set on the stream applies to the
// whole text and not to its first part.
void write_formatted(std::ostream& stream, const std::string& text) { stream << text; }

// Every public overload forwards to the writer of its type.
#define BRINDLE_FORMAT_TO(Type) \
    void format_to(std::string& out, const Type& value) { put(out, value); }

// The writers above are local to this source file, and these lines are what makes them callable
// from outside, for templates one concrete type at a time. A new model type needs both a put and a
// line here. format_to appends and does not clear the string, so callers can build up longer text
// in one buffer.
BRINDLE_FORMAT_TO(HgvsVariant)
BRINDLE_FORMAT_TO(VariantDescription)
BRINDLE_FORMAT_TO(ReferenceSpec)
BRINDLE_FORMAT_TO(Accession)
BRINDLE_FORMAT_TO(NucleotideCoordinate)
BRINDLE_FORMAT_TO(ProteinCoordinate)
BRINDLE_FORMAT_TO(Interval<NucleotideCoordinate>)
BRINDLE_FORMAT_TO(Interval<ProteinCoordinate>)
BRINDLE_FORMAT_TO(Interval<Interval<NucleotideCoordinate>>)
BRINDLE_FORMAT_TO(Interval<Interval<ProteinCoordinate>>)
BRINDLE_FORMAT_TO(KnownLocation<NucleotideCoordinate>)
BRINDLE_FORMAT_TO(KnownLocation<ProteinCoordinate>)
BRINDLE_FORMAT_TO(UncertainLocation<NucleotideCoordinate>)
BRINDLE_FORMAT_TO(UncertainLocation<ProteinCoordinate>)
BRINDLE_FORMAT_TO(Location<NucleotideCoordinate>)
BRINDLE_FORMAT_TO(Location<ProteinCoordinate>)
BRINDLE_FORMAT_TO(KnownRepeatUnit)
BRINDLE_FORMAT_TO(UnknownRepeatUnit)
BRINDLE_FORMAT_TO(RepeatUnit)
BRINDLE_FORMAT_TO(KnownQuantity)
BRINDLE_FORMAT_TO(UncertainQuantity)
BRINDLE_FORMAT_TO(UnknownQuantity)
BRINDLE_FORMAT_TO(RepeatQuantity)
BRINDLE_FORMAT_TO(RepeatEdit)
BRINDLE_FORMAT_TO(LiteralSequence)
BRINDLE_FORMAT_TO(CopiedSequence)
BRINDLE_FORMAT_TO(NucleotideSequenceItem)
BRINDLE_FORMAT_TO(NucleotideNoChange)
BRINDLE_FORMAT_TO(NucleotideSubstitution)
BRINDLE_FORMAT_TO(NucleotideDeletion)
BRINDLE_FORMAT_TO(NucleotideDuplication)
BRINDLE_FORMAT_TO(NucleotideRepeat)
BRINDLE_FORMAT_TO(NucleotideInsertion)
BRINDLE_FORMAT_TO(NucleotideInversion)
BRINDLE_FORMAT_TO(NucleotideDeletionInsertion)
BRINDLE_FORMAT_TO(NucleotideEditKind)
BRINDLE_FORMAT_TO(NucleotideEdit)
BRINDLE_FORMAT_TO(ResidueChange)
BRINDLE_FORMAT_TO(KnownProteinInsertion)
BRINDLE_FORMAT_TO(UnknownProteinInsertion)
BRINDLE_FORMAT_TO(TerminatingProteinInsertion)
BRINDLE_FORMAT_TO(ProteinInsertionSequence)
BRINDLE_FORMAT_TO(ProteinSubstitution)
BRINDLE_FORMAT_TO(ProteinDeletion)
BRINDLE_FORMAT_TO(ProteinDuplication)
BRINDLE_FORMAT_TO(ProteinRepeat)
BRINDLE_FORMAT_TO(ProteinExtension)
BRINDLE_FORMAT_TO(ProteinFrameshift)
BRINDLE_FORMAT_TO(ProteinInsertion)
BRINDLE_FORMAT_TO(ProteinDeletionInsertion)
BRINDLE_FORMAT_TO(ProteinEditKind)
BRINDLE_FORMAT_TO(ProteinEdit)
BRINDLE_FORMAT_TO(ProteinEditForm)
BRINDLE_FORMAT_TO(GenomicOutcome)
BRINDLE_FORMAT_TO(CodingDnaEdit)
BRINDLE_FORMAT_TO(CodingDnaUnknown)
BRINDLE_FORMAT_TO(CodingDnaOutcome)
BRINDLE_FORMAT_TO(RnaProduced)
BRINDLE_FORMAT_TO(RnaNoChange)
BRINDLE_FORMAT_TO(RnaNotProduced)
BRINDLE_FORMAT_TO(RnaUncertainSplicing)
BRINDLE_FORMAT_TO(RnaUnknown)
BRINDLE_FORMAT_TO(RnaIndeterminate)
BRINDLE_FORMAT_TO(RnaOutcome)
BRINDLE_FORMAT_TO(ProteinUnknown)
BRINDLE_FORMAT_TO(ProteinNotProduced)
BRINDLE_FORMAT_TO(ProteinNoChange)
BRINDLE_FORMAT_TO(ProteinProduced)
BRINDLE_FORMAT_TO(ProteinOutcome)
BRINDLE_FORMAT_TO(Allele<GenomicOutcome>)
BRINDLE_FORMAT_TO(Allele<CodingDnaOutcome>)
BRINDLE_FORMAT_TO(Allele<RnaOutcome>)
BRINDLE_FORMAT_TO(Allele<ProteinOutcome>)
BRINDLE_FORMAT_TO(AlleleVariant<GenomicOutcome>)
BRINDLE_FORMAT_TO(AlleleVariant<CodingDnaOutcome>)
BRINDLE_FORMAT_TO(AlleleVariant<RnaOutcome>)
BRINDLE_FORMAT_TO(AlleleVariant<ProteinOutcome>)
BRINDLE_FORMAT_TO(DerivedAlleleForm<GenomicOutcome>)
BRINDLE_FORMAT_TO(DerivedAlleleForm<CodingDnaOutcome>)
BRINDLE_FORMAT_TO(DerivedAlleleForm<RnaOutcome>)
BRINDLE_FORMAT_TO(DerivedAlleleForm<ProteinOutcome>)
BRINDLE_FORMAT_TO(AlternativeAlleleForm<GenomicOutcome>)
BRINDLE_FORMAT_TO(AlternativeAlleleForm<CodingDnaOutcome>)
BRINDLE_FORMAT_TO(AlternativeAlleleForm<RnaOutcome>)
BRINDLE_FORMAT_TO(AlternativeAlleleForm<ProteinOutcome>)
BRINDLE_FORMAT_TO(AlleleForm<GenomicOutcome>)
BRINDLE_FORMAT_TO(AlleleForm<CodingDnaOutcome>)
BRINDLE_FORMAT_TO(AlleleForm<RnaOutcome>)
BRINDLE_FORMAT_TO(AlleleForm<ProteinOutcome>)

#undef BRINDLE_FORMAT_TO

}  // namespace brindle
