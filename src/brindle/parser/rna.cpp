#include "parser/rna.hpp"

#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "parser/alleles.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"
#include "parser/repeat.hpp"

namespace brindle::parser {

namespace {

using Outcomes = ListBuilder<RnaOutcome>;

auto produced_with(OutcomeCertainty certainty) {
    return [certainty](NucleotideEdit&& edit) { return RnaProduced{std::move(edit), certainty}; };
}

// An edit as an RNA outcome produced with the given certainty, the edit built right in the
// outcome (nucleotide_edit is this sequence).
constexpr auto edit_as_outcome(OutcomeCertainty certainty) {
    return map(seq(nucleotide_location, nucleotide_edit_kind),
               [certainty](Location<NucleotideCoordinate>&& location, NucleotideEditKind&& kind) {
                   return holding<RnaOutcome, RnaProduced>([&] {
                       return RnaProduced{NucleotideEdit{std::move(location), std::move(kind)}, certainty};
                   });
               });
}

// A produced outcome as an RNA outcome: produced_rna_outcome, built right where it is kept. The
// predicted one begins with "(", looked for in place (the tag, called out of a list of
// outcomes, costs as much again).
constexpr auto produced_outcome =
    choice(guarded(first_is('('), delimited(tag("("), edit_as_outcome(OutcomeCertainty::Predicted), tag(")"))),
           edit_as_outcome(OutcomeCertainty::Certain));

// An edit produced for certain: the second allele of X(;)Y or X(;)(Y), where parentheses make
// the allele uncertain rather than predict its outcome.
Result<RnaOutcome> certainly_produced(std::string_view in) { return edit_as_outcome(OutcomeCertainty::Certain)(in); }

// The copy count of one allele in the two-allele repeat form; [?] has no place there.
Result<RepeatQuantity> allele_repeat_count(std::string_view in) {
    return choice(uncertain_repeat_copy, known_repeat_copy)(in);
}

// A named repeat unit needs a single position written without parentheses.
bool unit_fits_location(const Location<NucleotideCoordinate>& location, const std::optional<std::string_view>& unit) {
    if (!unit) return true;
    const auto* known = std::get_if<KnownLocation<NucleotideCoordinate>>(&location);
    return known && !known->interval.end;
}

RnaOutcome repeat_outcome(Location<NucleotideCoordinate> location, const std::optional<std::string_view>& unit,
                          RepeatQuantity count) {
    const auto certainty = std::holds_alternative<UncertainQuantity>(count) ? OutcomeCertainty::Predicted
                                                                            : OutcomeCertainty::Certain;
    std::optional<RepeatUnit> repeat_unit;
    if (unit) repeat_unit = KnownRepeatUnit{*unit};
    ListBuilder<RepeatEdit> blocks;
    blocks.push_back(RepeatEdit{std::move(repeat_unit), std::move(count)});
    return RnaProduced{NucleotideEdit{std::move(location), NucleotideRepeat{std::move(blocks)}}, certainty};
}

// The outcomes of an allele that are all produced ones.
constexpr auto produced_outcomes = separated_list1_in_place(produced_outcome, ";", '[', ']');

// The outcomes of an allele that are all predicted, between "(" and ")" (each read without
// parentheses of its own).
constexpr auto predicted_edit = edit_as_outcome(OutcomeCertainty::Predicted);
constexpr auto predicted_outcomes = separated_list1_in_place(predicted_edit, ";", '(', ')');

// A check for guarded: each special outcome begins with "?", "(", "0", "=" or "s".
constexpr auto may_begin_special = [](char c) noexcept {
    return c == '?' || c == '(' || c == '0' || c == '=' || c == 's';
};

}  // namespace

Result<RnaOutcome> special_rna_outcome(std::string_view in) {
    // Built once: the prepared outcomes would otherwise be copied into the rule on every call.
    static const auto rule =
        guarded(first_satisfies(may_begin_special),
                choice(constant(tag("?"), RnaOutcome(RnaUnknown{})),
                       constant(tag("(?)"), RnaOutcome(RnaIndeterminate{})),
                       constant(tag("0?"), RnaOutcome(RnaNotProduced{OutcomeCertainty::Predicted})),
                       constant(tag("0"), RnaOutcome(RnaNotProduced{OutcomeCertainty::Certain})),
                       constant(tag("="), RnaOutcome(RnaNoChange{OutcomeCertainty::Certain})),
                       constant(tag("(=)"), RnaOutcome(RnaNoChange{OutcomeCertainty::Predicted})),
                       constant(choice(tag("spl?"), tag("spl")), RnaOutcome(RnaUncertainSplicing{}))));
    return rule(in);
}

Result<RnaProduced> produced_rna_outcome(std::string_view in) {
    return choice(map(delimited(tag("("), nucleotide_edit, tag(")")), produced_with(OutcomeCertainty::Predicted)),
                  map(nucleotide_edit, produced_with(OutcomeCertainty::Certain)))(in);
}

Result<RnaOutcome> rna_outcome(std::string_view in) { return choice(special_rna_outcome, produced_outcome)(in); }

Result<Allele<RnaOutcome>> rna_allele_component(std::string_view in) {
    static constexpr auto special = map(special_rna_outcome, [](RnaOutcome&& outcome) {
        Outcomes outcomes;
        outcomes.push_back(std::move(outcome));
        return outcomes;
    });
    static constexpr auto predicted_edits = delimited(tag("("), predicted_outcomes, tag(")"));
    // The produced list is read only once the predicted list has failed. Where both begin with
    // "(", the produced list's first outcome can then only be a certain one whose location is
    // in parentheses: its predicted form "(" edit ")" reads the edit that the predicted list's
    // first outcome read, and needs the ")" after it whose absence made that list fail. Its
    // location is looked for first, so that the list is not read where it cannot be.
    static constexpr auto may_be_produced = [](std::string_view text) {
        return !text.starts_with('(') || nucleotide_location(text).has_value();
    };
    // Built once, not on every call.
    static constexpr auto rule =
        bracketed_allele(choice(special, predicted_edits, guarded(may_be_produced, produced_outcomes)));
    return rule(in);
}

Result<VariantDescription> rna_repeat_on_two_alleles(std::string_view in) {
    auto written = seq(nucleotide_location, opt(known_repeat_unit_text), allele_repeat_count, tag(";"),
                       allele_repeat_count);
    auto checked = verify(written, [](const Location<NucleotideCoordinate>& location,
                                      const std::optional<std::string_view>& unit, const auto&...) {
        return unit_fits_location(location, unit);
    });
    return map(checked, [](Location<NucleotideCoordinate>&& location, std::optional<std::string_view> unit,
                           RepeatQuantity&& first_count, std::string_view, RepeatQuantity&& second_count) {
        RnaOutcome first = repeat_outcome(location, unit, std::move(first_count));
        RnaOutcome second = repeat_outcome(std::move(location), unit, std::move(second_count));
        return allele_description<RnaOutcome>(
            alleles_in_trans(single_outcome_allele(std::move(first), AlleleStateCertainty::Certain),
                             single_outcome_allele(std::move(second), AlleleStateCertainty::Certain)));
    })(in);
}

namespace {

// X(;)Y, else one outcome alone (a special one, else a produced one), X being a produced
// outcome where the parentheses predict it. X is read once, first, as the pair begins with it:
// where no "(;)" and second allele follow, a special outcome is tried in its place (it may
// begin like X: "0" and "0del"), and else X alone would be read again with the same result
// and rest. A lone X is built right in the description.
struct UncertainPhaseOrOneOutcome {
    Result<VariantDescription> operator()(std::string_view in) const {
        return result_of_match_then<VariantDescription>(*this, in);
    }

    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        static constexpr auto special = map(special_rna_outcome, into<VariantDescription, VariantDescription::Rna>);
        const auto second = preceded(tag("(;)"), second_allele_of_uncertain_phase<RnaOutcome>(certainly_produced));
        std::optional<bool> kept;
        const auto read = parser::match_then(produced_outcome, in, [&](std::string_view rest, auto&& build_first) {
            const FunctionRef<RnaOutcome()> first(build_first);
            if (auto pair = second(rest)) {
                kept = keep(pair->rest, [&] {
                    return allele_description<RnaOutcome>(alleles_of_uncertain_phase(
                        single_outcome_allele(first(), AlleleStateCertainty::Certain), std::move(pair->value)));
                });
            } else if (!(kept = parser::match_then(special, in, keep))) {
                kept = keep(rest, [&] { return one_outcome_description_built(first); });
            }
            return true;
        });
        return read ? kept : parser::match_then(special, in, keep);
    }
};

// Whether the text may be an allele, "[" outcomes "]", or derived products, "[" products "]"
// with "," between them: without those bytes after the "[", neither can be read (a list left
// open fails only at its end).
constexpr auto may_be_allele = encloses('[', ']');
constexpr auto has_comma_after_bracket = [](std::string_view in) { return in.find(',', 1) != std::string_view::npos; };

constexpr auto derived = derived_allele(produced_outcome);
constexpr auto alleles = alleles_in_trans_then_unphased_or_one_allele(rna_allele_component, rna_outcome);

// The derived products [X,...], else the alleles [X;...];[...], for a text that may be an
// allele. Where both begin with the same produced outcome X, it is read once: the products
// fail where no "," follows X, and the allele would then read X again with the same result and
// rest. That is where the byte after "[" begins no special outcome and no predicted list (both
// begin with a byte of may_begin_special), so that the allele can only be a list of produced
// outcomes. Where a "," follows X the allele fails (its list needs ";" or "]" there).
struct DerivedOrAlleles {
    Result<VariantDescription> operator()(std::string_view in) const {
        return result_of_match_then<VariantDescription>(*this, in);
    }

    template <class Keep>
    std::optional<bool> match_then(std::string_view in, Keep& keep) const {
        if (!has_comma_after_bracket(in)) return parser::match_then(alleles, in, keep);
        const std::string_view items = in.substr(1);
        // "(?)" and "(=)" are the special outcomes that begin with "(" (see special_rna_outcome).
        if (items.starts_with('(') && !items.starts_with("(?)") && !items.starts_with("(=)")) {
            if (auto decided = after_predicted_first(items, keep)) return *decided;
        }
        if (items.empty() || may_begin_special(items.front()))
            return parser::match_then(choice(derived, alleles), in, keep);
        return after_first_produced(produced_outcome, items, keep);
    }

private:
    // The products or the allele after their shared first outcome, which `first` reads at `items`.
    template <class First, class Keep>
    static std::optional<bool> after_first_produced(const First& first, std::string_view items, Keep& keep) {
        std::optional<bool> kept;
        const auto read = parser::match_then(first, items, [&](std::string_view after, auto&& build_first) {
            kept = after.starts_with(',') ? derived_after(build_first, after, keep)
                                          : alleles_after(produced_outcomes, "]", build_first, after, keep);
            return true;
        });
        return read ? kept : std::nullopt;
    }

    // Where `items`, after the "[", begin with "(" and no special outcome: the edit X after
    // the "(" is read once, as the first predicted product "(X)" and as the first outcome of
    // the predicted list "(X;...)". Then:
    // - "(X)," can only go on as derived products: the allele's predicted list "(X)" needs
    //   "]" after it, and its produced list is not tried once that list is read;
    // - "(X)" and anything else can only be the predicted list, as the products need ",";
    // - X followed by no ")" fails as a product, and as an allele is the predicted list alone
    //   where no location begins at the "(" (else both have a certain form to try, and this
    //   decides nothing);
    // - where no edit X can be read there, neither predicted form can, and the first product
    //   and the produced list's first outcome are the same certain one, read once.
    // What was decided, where it was; nullopt else.
    template <class Keep>
    static std::optional<std::optional<bool>> after_predicted_first(std::string_view items, Keep& keep) {
        std::optional<std::optional<bool>> decided;
        const auto read = parser::match_then(predicted_edit, items.substr(1), [&](std::string_view after, auto&& build_first) {
            if (after.starts_with(')')) {
                const std::string_view closed = after.substr(1);
                decided = closed.starts_with(',') ? derived_after(build_first, closed, keep)
                                                  : alleles_after(predicted_outcomes, ")]", build_first, after, keep);
            } else if (!nucleotide_location(items)) {
                decided = alleles_after(predicted_outcomes, ")]", build_first, after, keep);
            }
            return true;
        });
        if (!read) return after_first_produced(edit_as_outcome(OutcomeCertainty::Certain), items, keep);
        return decided;
    }

    // The rest of the derived products after the first, read up to `after`.
    template <class Build, class Keep>
    static std::optional<bool> derived_after(Build& build_first, std::string_view after, Keep& keep) {
        auto products = derived_products(produced_outcome).with_first(build_first, after);
        if (!products) return std::nullopt;
        auto close = tag("]")(products->rest);
        if (!close) return std::nullopt;
        return keep(close->rest, [&] { return derived_allele_description<RnaOutcome>(std::move(products->value)); });
    }

    // The rest of the alleles after the first outcome of the first, read up to `after`: the
    // rest of its list (read by `outcomes_rule`), `closing` and what follows the allele.
    template <class Outcomes, class Build, class Keep>
    static std::optional<bool> alleles_after(const Outcomes& outcomes_rule, std::string_view closing, Build& build_first,
                                             std::string_view after, Keep& keep) {
        auto outcomes = outcomes_rule.with_first(build_first, after);
        if (!outcomes) return std::nullopt;
        auto close = tag(closing)(outcomes->rest);
        if (!close) return std::nullopt;
        auto then = second_allele_then_unphased(rna_allele_component, rna_outcome)(close->rest);
        return keep(then->rest, [&] {
            return alleles_then_unphased_description<RnaOutcome>(
                Allele<RnaOutcome>{std::move(outcomes->value), AlleleStateCertainty::Certain}, std::move(then->value));
        });
    }
};

constexpr auto rna_description_rule() {
    // The allele pair and the lone allele are tried together where the pair stood: the only
    // form between them, the uncertain phase, begins with an outcome and never with "[", so it
    // fails wherever an allele can be read. Derived products and alleles begin with "[".
    // The two-allele repeat begins with a location, which never begins with "[", and has a "["
    // after it, where its first count begins.
    const auto may_begin_location = [](std::string_view in) {
        return in.empty() || (in.front() != '[' && in.find('[') != std::string_view::npos);
    };
    const auto repeat_alternative = guarded(may_begin_location, rna_repeat_on_two_alleles);
    // The repeat never reads a text that begins with "[", so the derived products and the
    // alleles, which only read such texts, may be tried together before it.
    if constexpr (takes_shortcuts) {
        return preceded(tag("r."), choice(guarded(may_be_allele, DerivedOrAlleles{}), repeat_alternative,
                                          UncertainPhaseOrOneOutcome{}));
    } else {
        const auto may_be_derived = [](std::string_view in) { return may_be_allele(in) && has_comma_after_bracket(in); };
        return preceded(tag("r."), choice(guarded(may_be_derived, derived), repeat_alternative,
                                          guarded(may_be_allele, alleles), UncertainPhaseOrOneOutcome{}));
    }
}

// Built once, not on every call.
constexpr auto rna_description_rule_object = rna_description_rule();

}  // namespace

Result<VariantDescription> rna_description(std::string_view in) { return rna_description_rule_object(in); }

std::optional<bool> rna_description_then(std::string_view in, DescriptionKeep keep) {
    return match_then(rna_description_rule_object, in, keep);
}

}  // namespace brindle::parser
