#include "parser/location.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "parser/lexical.hpp"

namespace brindle::parser {

namespace {

// The intronic offset after a position number: "+" M or "-" M. Without a sign followed by a
// number that fits, the offset is 0 and the sign stays in the input.
Result<std::int32_t> intronic_offset(std::string_view in) {
    auto signed_offset = choice(preceded(tag("+"), parse_i32),
                                map(preceded(tag("-"), parse_i32), [](std::int32_t m) { return -m; }));
    return map(opt(signed_offset), [](std::optional<std::int32_t> offset) { return offset.value_or(0); })(in);
}

// Positions counted from the start or end of the coding sequence have no 0.
Result<std::int32_t> nonzero_number(std::string_view in) {
    return verify(parse_i32, [](std::int32_t n) { return n != 0; })(in);
}

auto known_at(NucleotideAnchor anchor, bool negate) {
    return [anchor, negate](std::int32_t number, std::int32_t offset) {
        return NucleotideCoordinate{NucleotideCoordinate::Known{anchor, negate ? -number : number, offset}};
    };
}

bool is_unknown(const NucleotideCoordinate& coordinate) {
    return std::holds_alternative<NucleotideCoordinate::Unknown>(coordinate.value);
}

// A possible range written (?_?); a lone (?) does not count.
bool is_fully_unknown(const Interval<NucleotideCoordinate>& range) {
    return is_unknown(range.start) && range.end && is_unknown(*range.end);
}


}  // namespace

Result<NucleotideCoordinate> nucleotide_coordinate(std::string_view in) {
    return choice(map(seq(preceded(tag("-"), nonzero_number), intronic_offset),
                      known_at(NucleotideAnchor::RelativeCdsStart, true)),
                  map(seq(preceded(tag("*"), nonzero_number), intronic_offset),
                      known_at(NucleotideAnchor::RelativeCdsEnd, false)),
                  map(seq(parse_i32, intronic_offset), known_at(NucleotideAnchor::Absolute, false)),
                  constant(tag("?"), NucleotideCoordinate{NucleotideCoordinate::Unknown{}}))(in);
}

Result<Interval<NucleotideCoordinate>> nucleotide_interval(std::string_view in) {
    return range_or_one(nucleotide_coordinate)(in);
}

Result<Interval<NucleotideCoordinate>> nucleotide_uncertain_interval(std::string_view in) {
    return delimited(tag("("), nucleotide_interval, tag(")"))(in);
}

Result<Interval<Interval<NucleotideCoordinate>>> nucleotide_uncertain_location(std::string_view in) {
    return range_or_one(nucleotide_uncertain_interval)(in);
}

Result<Location<NucleotideCoordinate>> nucleotide_location(std::string_view in) {
    using Coordinate = NucleotideCoordinate;
    // An uncertain location begins with its first range's "(".
    return choice(guarded(first_is('('), map(verify(nucleotide_uncertain_location, is_acceptable_uncertain_location),
                                             into<Location<Coordinate>, UncertainLocation<Coordinate>>)),
                  map(verify(nucleotide_interval, is_acceptable_known_interval),
                      into<Location<Coordinate>, KnownLocation<Coordinate>>))(in);
}

bool is_acceptable_uncertain_location(const Interval<Interval<NucleotideCoordinate>>& ranges) {
    const bool second_says_nothing = !ranges.end || is_fully_unknown(*ranges.end);
    return !(is_fully_unknown(ranges.start) && second_says_nothing);
}

bool is_acceptable_known_interval(const Interval<NucleotideCoordinate>& interval) {
    const bool end_is_unknown = interval.end && is_unknown(*interval.end);
    return is_unknown(interval.start) == end_is_unknown;
}

}  // namespace brindle::parser
