#pragma once

// Nucleotide positions and locations: 123, -45+6, *67, ?, 123_456, (123_456)_(789_1000).

#include <string_view>

#include "brindle/model/location.hpp"
#include "brindle/model/nucleotide.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// "-" N, "*" N (N not 0) or N, each with an optional "+"/"-" offset; or "?".
Result<NucleotideCoordinate> nucleotide_coordinate(std::string_view in);

// coordinate "_" coordinate, or a coordinate alone.
Result<Interval<NucleotideCoordinate>> nucleotide_interval(std::string_view in);

// "(" interval ")": one possible range.
Result<Interval<NucleotideCoordinate>> nucleotide_uncertain_interval(std::string_view in);

// range "_" range, or a range alone.
Result<Interval<Interval<NucleotideCoordinate>>> nucleotide_uncertain_location(std::string_view in);

// An uncertain location, else a known interval; each only when its check passes.
Result<Location<NucleotideCoordinate>> nucleotide_location(std::string_view in);

// False when the first range is ?_? and the second is absent or ?_? too: such a location
// says nothing at all.
bool is_acceptable_uncertain_location(const Interval<Interval<NucleotideCoordinate>>& ranges);

// True for known positions and ranges and for ?_?; a lone ? or a half-unknown range such as
// ?_5 must be written in parentheses instead.
bool is_acceptable_known_interval(const Interval<NucleotideCoordinate>& interval);

}  // namespace brindle::parser
