/*
 * Reads repeated sequence blocks and their copy counts from the front of a text slice, handing
 * back the value and the unread rest. Small rules for a unit, a bound and a count are combined
 * into rules for one edit, and those into a list of edits. Nothing is kept between calls, and a
 * rule that fails consumes nothing, so a caller can try another form on the same slice.
 */
#include "parser/repeat.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "parser/lexical.hpp"

namespace brindle::parser {

namespace {

bool is_lone_unknown_unit(std::string_view run) { return run == "N" || run == "n"; }

// A count, or "?" for an absent bound.
Result<std::optional<std::uint64_t>> repeat_bound(std::string_view in) {
    // Two levels of absence are kept apart: "?" succeeds with an empty optional, while text that
    // is neither form fails the Result itself.
    return choice(map(parse_quantity, into<std::optional<std::uint64_t>>),
                  constant(tag("?"), std::optional<std::uint64_t>()))(in);
}

// Known, uncertain or unknown copy count, in that order.
Result<RepeatQuantity> copy_count(std::string_view in) {
    return choice(known_repeat_copy, uncertain_repeat_copy, unknown_repeat_copy)(in);
}

RepeatEdit without_unit(RepeatQuantity quantity) { return RepeatEdit{std::nullopt, std::move(quantity)}; }

}  // namespace

Result<std::string_view> known_repeat_unit_text(std::string_view in) {
    // Only the whole run is compared, so "N" is refused but "NN" and "NC" are units.
    return verify(letters, [](std::string_view run) { return !is_lone_unknown_unit(run); })(in);
}

Result<std::string> known_repeat_unit(std::string_view in) {
    return map(known_repeat_unit_text, [](std::string_view run) { return std::string(run); })(in);
}

// The two counts below are read by their bytes where no failure is noted for diagnose: every
// repeat edit reads one, and through the rules each costs about as much again.
Result<RepeatQuantity> known_repeat_copy(std::string_view in) {
    // Both branches must accept the same texts with the same value and rest: the failure-tracking
    // build runs only the rule below.
    if constexpr (takes_shortcuts) {
        if (!in.starts_with('[')) return failure;
        auto count = parse_quantity(in.substr(1));
        if (!count || !count->rest.starts_with(']')) return failure;
        return success(RepeatQuantity(KnownQuantity{count->value}), count->rest.substr(1));
    }
    return map(delimited(tag("["), parse_quantity, tag("]")), into<RepeatQuantity, KnownQuantity>)(in);
}

Result<RepeatQuantity> unknown_repeat_copy(std::string_view in) {
    return constant(tag("[?]"), RepeatQuantity(UnknownQuantity{}))(in);
}

Result<RepeatQuantity> uncertain_repeat_copy(std::string_view in) {
    if constexpr (takes_shortcuts) {
        if (!in.starts_with("[(")) return failure;
        auto min = repeat_bound(in.substr(2));
        if (!min || !min->rest.starts_with('_')) return failure;
        auto max = repeat_bound(min->rest.substr(1));
        // One open bound is enough: "[(18_?)]" gives a minimum of 18 and no maximum, while
        // "[(?_?)]" fails.
        if (!max || !max->rest.starts_with(")]") || (!min->value && !max->value)) return failure;
        return success(RepeatQuantity(UncertainQuantity{min->value, max->value}), max->rest.substr(2));
    }
    auto bounds = delimited(tag("[("), seq(repeat_bound, tag("_"), repeat_bound), tag(")]"));
    auto some_bound = verify(bounds, [](const auto& min, std::string_view, const auto& max) {
        return min.has_value() || max.has_value();
    });
    return map(some_bound, [](auto min, std::string_view, auto max) {
        return RepeatQuantity(UncertainQuantity{min, max});
    })(in);
}

Result<RepeatEdit> known_repeat_edit(std::string_view in) {
    // Runs only after the count has matched too, so letters with no count after them never become
    // a unit.
    return map(seq(known_repeat_unit_text, copy_count), [](std::string_view unit, RepeatQuantity&& quantity) {
        return RepeatEdit{KnownRepeatUnit{unit}, std::move(quantity)};
    })(in);
}

Result<RepeatEdit> unknown_repeat_edit(std::string_view in) {
    // Takes a single letter: on "NN[3]" the count would have to start at the second "N", so this
    // fails.
    return map(preceded(choice(tag("N"), tag("n")), copy_count),
               [](RepeatQuantity&& quantity) { return RepeatEdit{UnknownRepeatUnit{}, std::move(quantity)}; })(in);
}

Result<ListBuilder<RepeatEdit>> repeat_edits(std::string_view in) {
    // Wraps a bare count as a list of one edit without a unit, since choice requires its
    // alternatives to yield one type.
    auto single = [](auto count_rule) {
        return map(count_rule, [](RepeatQuantity&& q) { return ListBuilder<RepeatEdit>{without_unit(std::move(q))}; });
    };
    // Each form is tried only where its first bytes can begin it: a unit's letters, "[(", "[".
    static constexpr auto begins_uncertain_copy = [](std::string_view text) { return text.starts_with("[("); };
    // Blocks are taken while they match: "CAG[12]N[3]" yields one edit and leaves "N[3]", as a
    // lone N is no known unit.
    return choice(guarded(first_satisfies(is_ascii_letter), many1(known_repeat_edit)),
                  guarded(begins_uncertain_copy, single(uncertain_repeat_copy)), single(known_repeat_copy))(in);
}

}  // namespace brindle::parser
