#include "parser/protein.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

#include "parser/alleles.hpp"
#include "parser/lexical.hpp"
#include "parser/repeat.hpp"

namespace brindle::parser {

namespace {

// ---- helpers --------------------------------------------------------------------------

// Tried in this order: the first code the text begins with wins, so a three-letter code always
// beats the one-letter code of its first letter (Asn is never A followed by sn).
constexpr std::array<std::string_view, 45> residue_codes = {
    "Ter", "Sec", "Pyl", "Xaa", "Ala", "Arg", "Asn", "Asp", "Cys", "Gln", "Glu", "Gly", "His", "Ile", "Leu",
    "Lys", "Met", "Phe", "Pro", "Ser", "Thr", "Trp", "Tyr", "Val", "*",   "A",   "R",   "N",   "D",   "C",
    "Q",   "E",   "G",   "H",   "I",   "L",   "K",   "M",   "F",   "P",   "S",   "T",   "W",   "Y",   "V",
};

constexpr std::string_view stop_code = "Ter";

bool is_stop(std::string_view code) { return code == stop_code; }

// For each ASCII character, the positions in residue_codes of the codes that begin with it,
// in table order: a lookup tries only those, in the order the table gives.
struct CodesByFirstCharacter {
    static constexpr std::size_t most_per_character = 8;
    std::array<std::array<std::uint8_t, most_per_character>, 128> positions{};
    std::array<std::uint8_t, 128> count{};
};

constexpr CodesByFirstCharacter codes_by_first_character = [] {
    CodesByFirstCharacter table;
    for (std::size_t i = 0; i < residue_codes.size(); ++i) {
        const auto first = static_cast<unsigned char>(residue_codes[i].front());
        table.positions[first][table.count[first]++] = static_cast<std::uint8_t>(i);
    }
    return table;
}();

// Whether `in` begins with `code`, compared byte by byte: a code has one or three letters, too
// few for a call to memcmp to pay.
bool begins_with_code(std::string_view in, std::string_view code) {
    if (in.size() < code.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (in[i] != code[i]) return false;
    return true;
}

// The failure of residue_code, noted for diagnose.
Result<std::string_view> no_residue_code(std::string_view in) {
    note_failure(in, "an amino-acid code");
    return failure;
}

// One residue code as a slice of the code table (the stop "*" as "Ter"); callers copy it only
// into the values they keep.
Result<std::string_view> residue_code(std::string_view in) {
    if (in.empty()) return no_residue_code(in);
    const auto first = static_cast<unsigned char>(in.front());
    if (first >= codes_by_first_character.count.size()) return no_residue_code(in);
    for (std::size_t i = 0; i < codes_by_first_character.count[first]; ++i) {
        const std::string_view code = residue_codes[codes_by_first_character.positions[first][i]];
        if (begins_with_code(in, code)) return success(code == "*" ? stop_code : code, in.substr(code.size()));
    }
    return no_residue_code(in);
}

// A residue code other than the stop.
Result<std::string_view> non_stop_residue_code(std::string_view in) {
    return verify(residue_code, [](std::string_view code) { return !is_stop(code); })(in);
}

// The stop written out, "Ter" or "*", as it introduces a new stop position.
Result<std::string_view> stop_symbol(std::string_view in) { return choice(tag("Ter"), tag("*"))(in); }

ResidueChange one_residue(std::string_view code) { return ResidueChange{ResidueChange::Residue{std::string(code)}}; }

ProteinEditKind repeat_of(RepeatQuantity&& quantity) {
    // The repeated residues are those of the location, so the block has no unit.
    return ProteinRepeat{RepeatEdit{std::nullopt, std::move(quantity)}};
}

using ProteinLocation = Location<ProteinCoordinate>;
using ProteinRange = Interval<ProteinCoordinate>;
using ProteinOutcomes = std::vector<ProteinOutcome>;

// An edit form as a produced protein of the given certainty.
template <class FormRule>
auto produced_as(OutcomeCertainty certainty, FormRule form) {
    return map(form, [certainty](ProteinEditForm&& edit) { return ProteinOutcome(ProteinProduced{std::move(edit), certainty}); });
}

// A location followed by "=": no change there.
auto located_no_change(OutcomeCertainty certainty) {
    return map(terminated(protein_location, tag("=")), [certainty](ProteinLocation&& location) {
        return ProteinOutcome(ProteinNoChange{std::move(location), certainty});
    });
}

// "=" for the whole protein, else a location and "=".
auto no_change(OutcomeCertainty certainty) {
    return choice(map(tag("="),
                      [certainty](std::string_view) { return ProteinOutcome(ProteinNoChange{std::nullopt, certainty}); }),
                  located_no_change(certainty));
}

}  // namespace

// ---- positions ------------------------------------------------------------------------

Result<std::string> protein_symbol(std::string_view in) {
    return map(residue_code, [](std::string_view code) { return std::string(code); })(in);
}

Result<ProteinCoordinate> protein_coordinate(std::string_view in) {
    return map(seq(residue_code, parse_i32), [](std::string_view residue, std::int32_t ordinal) {
        return ProteinCoordinate{residue, ordinal};
    })(in);
}

Result<ProteinRange> protein_interval(std::string_view in) {
    // Arg12_Ser14 before Arg12, read once: an "_" without a second coordinate stays unread.
    return range_or_one(protein_coordinate)(in);
}

Result<ProteinRange> protein_uncertain_interval(std::string_view in) {
    return delimited(tag("("), protein_interval, tag(")"))(in);
}

Result<ProteinLocation> protein_location(std::string_view in) {
    // Two possible ranges before one, read as one range and an optional second.
    auto uncertain = map(range_or_one(protein_uncertain_interval),
                         into<ProteinLocation, UncertainLocation<ProteinCoordinate>>);
    auto known = map(protein_interval, into<ProteinLocation, KnownLocation<ProteinCoordinate>>);
    return choice(uncertain, known)(in);
}

// ---- edits ----------------------------------------------------------------------------

Result<std::vector<std::string>> protein_alternative_residues(std::string_view in) {
    // The codes are read as slices and copied once the "^" after the first has been seen.
    return map(two_or_more(residue_code, tag("^")), [](std::vector<std::string_view>&& codes) {
        return std::vector<std::string>(codes.begin(), codes.end());
    })(in);
}

Result<ResidueChange> protein_residue_change(std::string_view in) {
    return choice(map(protein_alternative_residues, into<ResidueChange, ResidueChange::Alternatives>),
                  map(residue_code, one_residue))(in);
}

Result<ProteinEditKind> protein_frameshift_edit(std::string_view in) {
    // Built once: the prepared kind would otherwise be made and copied into the rule on every call.
    static const auto rule = [] {
        // A frameshift never turns the first changed residue into a stop: that is a substitution.
        auto no_stop_among = [](const std::vector<std::string>& codes) {
            return std::none_of(codes.begin(), codes.end(), is_stop);
        };
        auto new_residue = choice(
            map(delimited(tag("("), verify(protein_alternative_residues, no_stop_among), tag(")")),
                into<ResidueChange, ResidueChange::Alternatives>),
            map(non_stop_residue_code, one_residue));

        using Stop = std::pair<ProteinFrameshiftStop, std::optional<std::uint64_t>>;
        auto new_stop = choice(
            constant(seq(stop_symbol, tag("?")), Stop{ProteinFrameshiftStop::UnknownProteinFrameshiftStop, std::nullopt}),
            map(preceded(stop_symbol, parse_quantity),
                [](std::uint64_t ordinal) { return Stop{ProteinFrameshiftStop::KnownProteinFrameshiftStop, ordinal}; }));

        auto long_form = map(seq(new_residue, tag("fs"), new_stop), [](ResidueChange&& to, std::string_view, Stop stop) {
            return ProteinEditKind(ProteinFrameshift{std::move(to), stop.first, stop.second});
        });
        auto short_form = constant(tag("fs"), ProteinEditKind(ProteinFrameshift{
                                                  std::nullopt, ProteinFrameshiftStop::OmittedProteinFrameshiftStop,
                                                  std::nullopt}));
        return choice(long_form, short_form);
    }();
    return rule(in);
}

Result<ProteinInsertionSequence> protein_insertion_sequence(std::string_view in) {
    // An incomplete count after Xaa is not an error: Xaa alone is one unknown residue.
    auto unknown = map(preceded(tag("Xaa"), opt(delimited(tag("["), parse_quantity, tag("]")))),
                       [](std::optional<std::uint64_t> count) {
                           return ProteinInsertionSequence(UnknownProteinInsertion{count.value_or(1)});
                       });
    auto terminating = map(preceded(choice(tag("*"), tag("Ter")), parse_quantity),
                           into<ProteinInsertionSequence, TerminatingProteinInsertion>);
    auto known = map(many1(protein_symbol), into<ProteinInsertionSequence, KnownProteinInsertion>);
    return choice(unknown, terminating, known)(in);
}

Result<ProteinEditKind> protein_edit_kind(std::string_view in) {
    // Built once: the prepared kinds would otherwise be made and copied into the rule on every call.
    static const auto rule = [] {
        auto deletion_insertion =
            map(preceded(tag("delins"), many1(protein_symbol)), into<ProteinEditKind, ProteinDeletionInsertion>);
        auto deletion = constant(tag("del"), ProteinEditKind(ProteinDeletion{}));
        auto duplication = constant(tag("dup"), ProteinEditKind(ProteinDuplication{}));
        auto known_repeat = map(known_repeat_copy, repeat_of);
        auto uncertain_repeat = map(uncertain_repeat_copy, repeat_of);

        // ext-5: a new start five residues upstream of Met1.
        auto n_terminal_extension = map(preceded(seq(tag("ext"), tag("-")), parse_i32), [](std::int32_t distance) {
            return ProteinEditKind(ProteinExtension{ProteinExtensionTerminal::N, std::nullopt, -distance});
        });
        // GlnextTer17, Glnext*?: the stop becomes Gln and a new stop follows downstream.
        auto new_stop_offset = choice(constant(seq(stop_symbol, tag("?")), std::optional<std::int32_t>()),
                                      map(preceded(stop_symbol, parse_i32), into<std::optional<std::int32_t>>));
        auto c_terminal_extension =
            map(seq(non_stop_residue_code, tag("ext"), new_stop_offset),
                [](std::string_view to, std::string_view, std::optional<std::int32_t> offset) {
                    return ProteinEditKind(ProteinExtension{ProteinExtensionTerminal::C, std::string(to), offset});
                });

        auto insertion = map(preceded(tag("ins"), protein_insertion_sequence), into<ProteinEditKind, ProteinInsertion>);
        auto substitution = map(protein_residue_change, into<ProteinEditKind, ProteinSubstitution>);
        return choice(deletion_insertion, deletion, duplication, known_repeat, uncertain_repeat, n_terminal_extension,
                      c_terminal_extension, protein_frameshift_edit, insertion, substitution);
    }();
    return rule(in);
}

std::optional<ProteinEdit> build_protein_edit_effect(ProteinLocation location, ProteinEditKind kind) {
    const auto* extension = std::get_if<ProteinExtension>(&kind);
    if (!extension) return ProteinEdit{std::move(location), std::move(kind)};

    // An extension moves one terminus, so it sits on one known residue.
    const auto* known = std::get_if<KnownLocation<ProteinCoordinate>>(&location);
    if (!known || known->interval.end) return std::nullopt;
    const ProteinCoordinate& position = known->interval.start;

    const bool fits = extension->terminal == ProteinExtensionTerminal::C
                          ? is_stop(position.residue) && extension->to && (!extension->offset || *extension->offset >= 1)
                          : position.residue == "Met" && position.ordinal == 1 && !extension->to &&
                                extension->offset && *extension->offset < 0;
    if (!fits) return std::nullopt;
    return ProteinEdit{std::move(location), std::move(kind)};
}

Result<ProteinEdit> protein_edit(std::string_view in) {
    return map_refusable(seq(protein_location, protein_edit_kind), build_protein_edit_effect)(in);
}

namespace {

// The edit form whose first location has been read: that edit's kind, then more edits after
// "^". Two or more edits joined by "^" are alternatives, else one edit; reading the list once
// gives exactly that without reading the first edit twice.
Result<ProteinEditForm> edit_form_from(Parsed<ProteinLocation>&& location) {
    auto kind = protein_edit_kind(location.rest);
    if (!kind) return failure;
    auto first = build_protein_edit_effect(std::move(location.value), std::move(kind->value));
    if (!first) return failure;
    auto more_edit = preceded(tag("^"), protein_edit);
    auto second = more_edit(kind->rest);
    if (!second) return success_built(kind->rest, [&] { return ProteinEditForm{ProteinEditForm::Single{std::move(*first)}}; });
    std::vector<ProteinEdit> edits;
    edits.push_back(std::move(*first));
    edits.push_back(std::move(second->value));
    const std::string_view rest = append_list(edits, protein_edit, tag("^"), second->rest);
    return success_built(rest, [&] { return ProteinEditForm{ProteinEditForm::Alternatives{std::move(edits)}}; });
}

}  // namespace

Result<ProteinEditForm> protein_edit_form(std::string_view in) {
    auto location = protein_location(in);
    if (!location) return failure;
    return edit_form_from(std::move(*location));
}

// ---- outcomes -------------------------------------------------------------------------

Result<ProteinOutcome> protein_produced_outcome(std::string_view in) {
    return choice(produced_as(OutcomeCertainty::Predicted, delimited(tag("("), protein_edit_form, tag(")"))),
                  produced_as(OutcomeCertainty::Certain, protein_edit_form))(in);
}

Result<ProteinOutcome> protein_no_change_outcome(std::string_view in) {
    return choice(delimited(tag("("), no_change(OutcomeCertainty::Predicted), tag(")")),
                  no_change(OutcomeCertainty::Certain))(in);
}

Result<ProteinOutcome> special_protein_outcome(std::string_view in) {
    // Built once: the prepared outcomes would otherwise be copied into the rule on every call.
    static const auto rule = choice(constant(tag("?"), ProteinOutcome(ProteinUnknown{})),
                                    constant(tag("0?"), ProteinOutcome(ProteinNotProduced{OutcomeCertainty::Predicted})),
                                    constant(tag("0"), ProteinOutcome(ProteinNotProduced{OutcomeCertainty::Certain})));
    return rule(in);
}

namespace {

// An unchanged location (Cys188=) and an edit form both begin with a location. The rules
// below read it once: where no "=" follows it, the edit form would read it again with the
// same result and rest.

// "=" after the location read: no change there.
Result<ProteinOutcome> no_change_after(Parsed<ProteinLocation>& location, OutcomeCertainty certainty) {
    auto equals = tag("=")(location.rest);
    if (!equals) return failure;
    return success_built(equals->rest, [&] { return ProteinOutcome(ProteinNoChange{std::move(location.value), certainty}); });
}

// The edit form that begins with the location read, as a produced protein.
Result<ProteinOutcome> produced_after(Parsed<ProteinLocation>&& location, OutcomeCertainty certainty) {
    auto form = edit_form_from(std::move(location));
    if (!form) return failure;
    return success_built(form->rest, [&] { return ProteinOutcome(ProteinProduced{std::move(form->value), certainty}); });
}

}  // namespace

Result<ProteinOutcome> one_protein_variant_on_allele(std::string_view in) {
    // Between the two stands the predicted edit form "(" form ")", which is not read from the
    // location, so it is tried in its place.
    auto location = protein_location(in);
    if (location) {
        if (auto unchanged = no_change_after(*location, OutcomeCertainty::Certain)) return unchanged;
    }
    if (auto predicted = produced_as(OutcomeCertainty::Predicted, delimited(tag("("), protein_edit_form, tag(")")))(in))
        return predicted;
    if (!location) return failure;
    return produced_after(std::move(*location), OutcomeCertainty::Certain);
}

Result<ProteinOutcome> one_predicted_protein_variant_on_allele(std::string_view in) {
    auto location = protein_location(in);
    if (!location) return failure;
    if (auto unchanged = no_change_after(*location, OutcomeCertainty::Predicted)) return unchanged;
    return produced_after(std::move(*location), OutcomeCertainty::Predicted);
}

// ---- alleles --------------------------------------------------------------------------

namespace {

// [?], [0], [(A;B)], [A;B], where `listed` reads the list A;B after the "[".
template <class ListedRule>
auto protein_allele_with(ListedRule listed) {
    auto unknown = map(tag("?"), [](std::string_view) { return ProteinOutcomes{ProteinUnknown{}}; });
    auto not_produced = map(tag("0"), [](std::string_view) {
        return ProteinOutcomes{ProteinNotProduced{OutcomeCertainty::Certain}};
    });
    // Once a "(" list has reached its ")" the allele is committed to it: [(A);B] is not read as [A;B].
    auto predicted = delimited(tag("("), separated_list1(one_predicted_protein_variant_on_allele, tag(";")), tag(")"));
    return bracketed_allele(choice(unknown, not_produced, predicted, listed));
}

// One alternative of an alternative allele form as read: the uncertain pair [A(;)B], else the
// allele component (read only where the pair failed).
struct AlleleAlternativeRead {
    Result<AlleleVariant<ProteinOutcome>> uncertain_pair;
    Result<Allele<ProteinOutcome>> component;
};

// [A(;)B] and the allele component [A;B] both begin with "[" and the produced outcome A,
// unless the component's first outcome is an unchanged location (Cys188=): the outcome is read
// once. Where the pair fails, the component's list would read it again with the same result
// and rest where its first outcome is not unchanged; the forms it tries before that list
// ([?], [0], [(A;B)]) are tried as before.
AlleleAlternativeRead read_allele_alternative(std::string_view in) {
    auto open = tag("[")(in);
    if (!open) return {failure, failure};
    auto first_outcome = protein_produced_outcome(open->rest);
    if (first_outcome) {
        auto second_allele = map(protein_produced_outcome, as_allele<ProteinOutcome>(AlleleStateCertainty::Certain));
        if (auto pair = seq(tag("(;)"), second_allele, tag("]"))(first_outcome->rest)) {
            auto& second = std::get<1>(pair->value);
            return {success_built(pair->rest, [&] {
                        return alleles_of_uncertain_phase(
                            single_outcome_allele(std::move(first_outcome->value), AlleleStateCertainty::Certain),
                            std::move(second));
                    }),
                    failure};
        }
    }
    // The list A;B, read once, on the text after the "[": its first outcome is the unchanged
    // location if one is there, else the outcome read above.
    auto listed = [&first_outcome](std::string_view list) -> Result<ProteinOutcomes> {
        Result<ProteinOutcome> first = failure;
        auto location = protein_location(list);
        if (location) first = no_change_after(*location, OutcomeCertainty::Certain);
        if (!first) first = std::move(first_outcome);
        if (!first) return failure;
        ProteinOutcomes outcomes;
        outcomes.push_back(std::move(first->value));
        const std::string_view rest = append_list(outcomes, one_protein_variant_on_allele, tag(";"), first->rest);
        return success(std::move(outcomes), rest);
    };
    return {failure, protein_allele_with(listed)(in)};
}

}  // namespace

Result<Allele<ProteinOutcome>> protein_allele_component(std::string_view in) {
    return protein_allele_with(separated_list1(one_protein_variant_on_allele, tag(";")))(in);
}

Result<AlleleVariant<ProteinOutcome>> protein_allele_alternative(std::string_view in) {
    auto read = read_allele_alternative(in);
    if (read.uncertain_pair) return std::move(read.uncertain_pair);
    if (!read.component) return failure;
    return success_built(read.component->rest, [&] { return lone_allele(std::move(read.component->value)); });
}

Result<AlternativeAlleleForm<ProteinOutcome>> protein_alternative_allele_form(std::string_view in) {
    return map(two_or_more(protein_allele_alternative, tag("^")), into<AlternativeAlleleForm<ProteinOutcome>>)(in);
}

namespace {

// The allele forms of a protein description, in their order: allele alternatives joined by
// "^", a derived allele, an allele pair or one allele. The alternatives and the pair begin
// with the same allele component unless the first alternative is an uncertain pair
// [A(;)B]: the component is read once and kept while the derived allele is tried, since
// reading it again would give the same result and rest.
Result<VariantDescription> protein_allele_forms(std::string_view in) {
    using Alternatives = std::vector<AlleleVariant<ProteinOutcome>>;
    auto more_alternatives = preceded(tag("^"), separated_list1(protein_allele_alternative, tag("^")));
    auto alternatives = [](AlleleVariant<ProteinOutcome>&& first, Alternatives&& more) {
        more.insert(more.begin(), std::move(first));
        return allele_description<ProteinOutcome>(AlternativeAlleleForm<ProteinOutcome>{std::move(more)});
    };

    AlleleAlternativeRead first = read_allele_alternative(in);
    Result<AlleleVariant<ProteinOutcome>>& uncertain_pair = first.uncertain_pair;
    Result<Allele<ProteinOutcome>>& component = first.component;
    if (uncertain_pair) {
        if (auto more = more_alternatives(uncertain_pair->rest))
            return success_built(more->rest, [&] { return alternatives(std::move(uncertain_pair->value), std::move(more->value)); });
    } else if (component) {
        if (auto more = more_alternatives(component->rest)) {
            return success_built(more->rest, [&] {
                return alternatives(lone_allele(std::move(component->value)), std::move(more->value));
            });
        }
    }
    if (auto derived = derived_allele(protein_produced_outcome)(in)) return derived;
    if (uncertain_pair) component = protein_allele_component(in);
    if (!component) return failure;
    auto second = opt(preceded(tag(";"), protein_allele_component))(component->rest);
    return success_built(second->rest, [&] {
        if (!second->value) return allele_description<ProteinOutcome>(lone_allele(std::move(component->value)));
        return allele_description<ProteinOutcome>(alleles_in_trans(std::move(component->value), std::move(*second->value)));
    });
}

}  // namespace

Result<VariantDescription> protein_description(std::string_view in) {
    constexpr auto as_description = into<VariantDescription, VariantDescription::Protein>;
    // Between the allele pair and the lone allele stands only the uncertain phase, which
    // begins with a produced outcome and so never with "[": it fails wherever an allele can be
    // read. Where a produced outcome can be read, the forms tried between the uncertain phase
    // and the lone produced outcome fail: an allele begins with "[", the special outcomes with
    // "?" or "0", and an unchanged location has "=" where an edit kind must be.
    auto second = map(protein_produced_outcome, as_allele<ProteinOutcome>(AlleleStateCertainty::Certain));
    return choice(protein_allele_forms, uncertain_phase_or_one_outcome(protein_produced_outcome, second),
                  map(special_protein_outcome, as_description), map(protein_no_change_outcome, as_description))(in);
}

}  // namespace brindle::parser
