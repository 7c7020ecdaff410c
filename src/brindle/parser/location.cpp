#include "parser/location.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "parser/lexical.hpp"

namespace brindle::parser {

namespace {

// The rules are objects kept once, each built from the ones above it, so that the rules that
// use them inline them instead of calling a function per part.

// A number as a rule object, so the rules below inline the digit reader instead of calling it
// through a pointer.
constexpr auto whole_number = [](std::string_view in) { return parse_i32(in); };

// The intronic offset after a position number: "+" M or "-" M. Without a sign followed by a
// number that fits, the offset is 0 and the sign stays in the input.
constexpr auto intronic_offset = map(opt(choice(preceded(tag("+"), whole_number),
                                                map(preceded(tag("-"), whole_number), [](std::int32_t m) { return -m; }))),
                                     [](std::optional<std::int32_t> offset) { return offset.value_or(0); });

// Positions counted from the start or end of the coding sequence have no 0.
constexpr auto nonzero_number = verify(whole_number, [](std::int32_t n) { return n != 0; });

// A known coordinate, built where it is kept: made as a value and then moved there, it was read
// back in one wide load from the narrow stores that had just made it, which the processor
// waits on.
[[gnu::always_inline]] inline NucleotideCoordinate known_coordinate(NucleotideAnchor anchor, std::int32_t number,
                                                                    std::int32_t offset) {
    return holding<NucleotideCoordinate, NucleotideCoordinate::Known>(
        [&] { return NucleotideCoordinate::Known{anchor, number, offset}; });
}

constexpr auto known_at(NucleotideAnchor anchor, bool negate) {
    return [anchor, negate](std::int32_t number, std::int32_t offset) {
        return known_coordinate(anchor, negate ? -number : number, offset);
    };
}

// Each form begins with its own byte ("-", "*", a digit, "?"), so the one whose byte comes
// first is the only one that can match.
constexpr auto coordinate_rule = choice(
    guarded(first_is('-'), map(seq(preceded(tag("-"), nonzero_number), intronic_offset),
                               known_at(NucleotideAnchor::RelativeCdsStart, true))),
    guarded(first_is('*'), map(seq(preceded(tag("*"), nonzero_number), intronic_offset),
                               known_at(NucleotideAnchor::RelativeCdsEnd, false))),
    guarded(first_satisfies(is_ascii_digit),
            map(seq(whole_number, intronic_offset), known_at(NucleotideAnchor::Absolute, false))),
    map(tag("?"), [](std::string_view) { return NucleotideCoordinate{NucleotideCoordinate::Unknown{}}; }));

constexpr auto interval_rule = range_or_one(coordinate_rule);

constexpr auto uncertain_interval_rule = delimited(tag("("), interval_rule, tag(")"));

constexpr auto uncertain_location_rule = range_or_one(uncertain_interval_rule);

// A number with no offset after it: the number of a plain position, where no "+" or "-" follows.
constexpr auto number_without_offset = [](std::string_view in) -> Result<std::int32_t> {
    auto number = whole_number(in);
    if (number && !number->rest.empty() && (number->rest.front() == '+' || number->rest.front() == '-')) return failure;
    return number;
};

NucleotideCoordinate plain_position(std::int32_t number) { return known_coordinate(NucleotideAnchor::Absolute, number, 0); }

// Plain positions, "123" or "123_456", as most locations are written. The general rule reads
// them the same: a digit is no "(", so the location is a known interval; each coordinate is
// the same number with offset 0, no sign following it; after the first, only "_" and a
// coordinate make an end; two known positions pass the check. Where a number does not fit or a
// sign follows one, or "_" is not followed by a plain number, this fails and the general rule
// decides. As an interval, they are what interval_rule reads there (a stretch copied into an
// insertion, 1_2).
constexpr auto plain_interval = [](std::string_view in) -> Result<Interval<NucleotideCoordinate>> {
    auto start = number_without_offset(in);
    if (!start) return failure;
    std::string_view rest = start->rest;
    std::optional<std::int32_t> end;
    if (!rest.empty() && rest.front() == '_') {
        auto last = number_without_offset(rest.substr(1));
        if (!last) return failure;
        end = last->value;
        rest = last->rest;
    }
    return success_built(rest, [&] {
        if (!end) return Interval<NucleotideCoordinate>{plain_position(start->value), std::nullopt};
        return Interval<NucleotideCoordinate>{plain_position(start->value), plain_position(*end)};
    });
};

// The same as a location. Its own copy of the reading: built on plain_interval, every
// location costs a few instructions more.
constexpr auto plain_positions = [](std::string_view in) -> Result<Location<NucleotideCoordinate>> {
    auto start = number_without_offset(in);
    if (!start) return failure;
    std::string_view rest = start->rest;
    std::optional<std::int32_t> end;
    if (!rest.empty() && rest.front() == '_') {
        auto last = number_without_offset(rest.substr(1));
        if (!last) return failure;
        end = last->value;
        rest = last->rest;
    }
    return success_built(rest, [&] {
        using Known = KnownLocation<NucleotideCoordinate>;
        return holding<Location<NucleotideCoordinate>, Known>([&] {
            if (!end) return Known{{plain_position(start->value), std::nullopt}};
            return Known{{plain_position(start->value), plain_position(*end)}};
        });
    });
};

constexpr auto interval_or_plain = shortcut(plain_interval, interval_rule);

// An uncertain location begins with its first range's "(".
constexpr auto location_rule = shortcut(
    plain_positions,
    choice(guarded(first_is('('), map(verify(uncertain_location_rule, is_acceptable_uncertain_location),
                                      into<Location<NucleotideCoordinate>, UncertainLocation<NucleotideCoordinate>>)),
           map(verify(interval_rule, is_acceptable_known_interval),
               into<Location<NucleotideCoordinate>, KnownLocation<NucleotideCoordinate>>)));

bool is_unknown(const NucleotideCoordinate& coordinate) {
    return std::holds_alternative<NucleotideCoordinate::Unknown>(coordinate.value);
}

// A possible range written (?_?); a lone (?) does not count.
bool is_fully_unknown(const Interval<NucleotideCoordinate>& range) {
    return is_unknown(range.start) && range.end && is_unknown(*range.end);
}

}  // namespace

Result<NucleotideCoordinate> nucleotide_coordinate(std::string_view in) { return coordinate_rule(in); }

Result<Interval<NucleotideCoordinate>> nucleotide_interval(std::string_view in) { return interval_or_plain(in); }

Result<Interval<NucleotideCoordinate>> nucleotide_uncertain_interval(std::string_view in) {
    return uncertain_interval_rule(in);
}

Result<Interval<Interval<NucleotideCoordinate>>> nucleotide_uncertain_location(std::string_view in) {
    return uncertain_location_rule(in);
}

Result<Location<NucleotideCoordinate>> nucleotide_location(std::string_view in) { return location_rule(in); }

bool is_acceptable_uncertain_location(const Interval<Interval<NucleotideCoordinate>>& ranges) {
    const bool second_says_nothing = !ranges.end || is_fully_unknown(*ranges.end);
    return !(is_fully_unknown(ranges.start) && second_says_nothing);
}

bool is_acceptable_known_interval(const Interval<NucleotideCoordinate>& interval) {
    const bool end_is_unknown = interval.end && is_unknown(*interval.end);
    return is_unknown(interval.start) == end_is_unknown;
}

}  // namespace brindle::parser
