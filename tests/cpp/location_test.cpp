/*
 * Checks how places in a nucleotide sequence are read, from one coordinate up to a full location.
 * A coordinate joins an anchor, a position and an offset, an interval joins one or two
 * coordinates, and an uncertain location joins one or two intervals in parentheses. On top,
 * nucleotide_location chooses between the uncertain and the known form and rejects some mixes of
 * unknown ends that the interval rules let through. Tables show unread text after a bar, since a
 * rule may stop early and still succeed.
 */
#include <gtest/gtest.h>

#include <variant>

#include "parser/location.hpp"
#include "test_support.hpp"

namespace brindle::parser {
namespace {

using test_support::Case;
using test_support::run_rule;

TEST(NucleotideCoordinateRule, AnchorsAndSignedPositions) {
    // The first character picks the anchor. A minus is also kept in the position, so "-45+6" gives
    // -45 and 6, while "*" is held by the anchor alone, so "*67-8" gives 67 and -8.
    struct {
        std::string_view text;
        NucleotideAnchor anchor;
        std::int32_t position;
        std::int32_t offset;
    } const cases[] = {
        {"0", NucleotideAnchor::Absolute, 0, 0},
        {"123", NucleotideAnchor::Absolute, 123, 0},
        {"-1", NucleotideAnchor::RelativeCdsStart, -1, 0},
        {"*1", NucleotideAnchor::RelativeCdsEnd, 1, 0},
        {"-45+6", NucleotideAnchor::RelativeCdsStart, -45, 6},
        {"*67-8", NucleotideAnchor::RelativeCdsEnd, 67, -8},
        {"123+0", NucleotideAnchor::Absolute, 123, 0},
        {"-2147483647-2147483647", NucleotideAnchor::RelativeCdsStart, -2147483647, -2147483647},
    };
    for (const auto& c : cases) {
        auto parsed = nucleotide_coordinate(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_TRUE(parsed->rest.empty()) << c.text;
        // The pointer refers into parsed, so it is valid only within this pass of the loop. A
        // coordinate held in another form gives null here.
        const auto* known = std::get_if<NucleotideCoordinate::Known>(&parsed->value.value);
        ASSERT_NE(known, nullptr) << c.text;
        EXPECT_EQ(known->anchor, c.anchor) << c.text;
        EXPECT_EQ(known->position, c.position) << c.text;
        EXPECT_EQ(known->offset, c.offset) << c.text;
    }
    // An offset of zero and no offset compare equal, so the "+0" is not kept. Both texts are in
    // the table, and its ASSERT lines end the test before this one if either fails to parse.
    EXPECT_EQ(nucleotide_coordinate("123+0")->value, nucleotide_coordinate("123")->value);
}

TEST(NucleotideCoordinateRule, ZeroOverflowAndUnreadOffsets) {
    // A position after "-" or "*" must not be zero, though a plain "0" is read. An offset's size
    // is checked without its sign, so 2147483648 does not fit even after a minus. Only one offset
    // is read: "123+4+5" stops at "+5".
    const Case cases[] = {
        {"?", "?"},
        {"007", "7"},
        {"-0", "FAIL"},
        {"*0", "FAIL"},
        {"-0+5", "FAIL"},
        {"2147483647", "2147483647"},
        {"2147483648", "FAIL"},
        {"*2147483648", "FAIL"},
        {"1+2147483647", "1+2147483647"},
        // An offset that does not fit is not read; its sign stays for the caller.
        {"1+2147483648", "1 | +2147483648"},
        {"1-2147483648", "1 | -2147483648"},
        {"123+", "123 | +"},
        {"123+x", "123 | +x"},
        {"123+4+5", "123+4 | +5"},
        {"123-4-5", "123-4 | -5"},
        {"?+1", "? | +1"},
        {"+5", "FAIL"},
        {"--5", "FAIL"},
        {" 1", "FAIL"},
        {"", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(nucleotide_coordinate, c.input), c.expected) << c.input;
}

TEST(NucleotideIntervalRules, RangesSinglesAndParentheses) {
    const Case intervals[] = {
        {"10_20", "(KnownLocation 10 20)"},
        {"-5_*3+1", "(KnownLocation -5 *3+1)"},
        {"10", "(KnownLocation 10 None)"},
        // A "_" without a coordinate after it is left for the caller.
        {"10_", "(KnownLocation 10 None) | _"},
        {"10_x", "(KnownLocation 10 None) | _x"},
        // Plain intervals take unknown ends as they are; the location rule checks them.
        {"?_5", "(KnownLocation ? 5)"},
        {"10 _20", "(KnownLocation 10 None) |  _20"},
        {"(10_20)", "FAIL"},
    };
    // The dump puts one space after the bar, so the two spaces before "_20" show that the blank in
    // the input was left unread.
    for (const auto& c : intervals) EXPECT_EQ(run_rule(nucleotide_interval, c.input), c.expected) << c.input;

    // In "(10_)" the inner interval reads 10 and leaves "_" where ")" is needed, so the whole rule
    // fails.
    const Case uncertain_intervals[] = {
        {"(10_20)", "(KnownLocation 10 20)"},
        {"(10)", "(KnownLocation 10 None)"},
        {"(10_20", "FAIL"},
        {"(10_)", "FAIL"},
        {"10_20", "FAIL"},
    };
    for (const auto& c : uncertain_intervals)
        EXPECT_EQ(run_rule(nucleotide_uncertain_interval, c.input), c.expected) << c.input;

    // The second range needs its own parentheses. Without them it is None and the "_" is not
    // consumed.
    const Case uncertain_locations[] = {
        {"(1_2)_(3_4)", "(PossibleRange (KnownLocation 1 2) (KnownLocation 3 4))"},
        {"(1_2)", "(PossibleRange (KnownLocation 1 2) None)"},
        {"(1_2)_", "(PossibleRange (KnownLocation 1 2) None) | _"},
        {"(1_2)_3", "(PossibleRange (KnownLocation 1 2) None) | _3"},
    };
    for (const auto& c : uncertain_locations)
        EXPECT_EQ(run_rule(nucleotide_uncertain_location, c.input), c.expected) << c.input;
}

TEST(NucleotideLocationRule, ChoosesUncertainThenKnownAndAppliesTheChecks) {
    // An uncertain location fails when each range in it is "?_?". One known end in either range is
    // enough, and a lone "(?)" is accepted too, since its end is missing rather than unknown. An
    // end that does not fit is dropped alone: "123_2147483648" gives 123 and leaves the text from
    // "_" on.
    const Case cases[] = {
        {"123", "(KnownLocation 123 None)"},
        {"123_123", "(KnownLocation 123 123)"},
        {"*67-8_-45+6", "(KnownLocation *67-8 -45+6)"},
        // Plain numbers (read by a shortcut) next to offsets, other ends and numbers that do not fit.
        {"007_8del", "(KnownLocation 7 8) | del"},
        {"123_456_789", "(KnownLocation 123 456) | _789"},
        {"123+4_456", "(KnownLocation 123+4 456)"},
        {"123_456-7", "(KnownLocation 123 456-7)"},
        {"123_*5", "(KnownLocation 123 *5)"},
        {"123+", "(KnownLocation 123 None) | +"},
        {"123_", "(KnownLocation 123 None) | _"},
        {"123_2147483648", "(KnownLocation 123 None) | _2147483648"},
        {"2147483648", "FAIL"},
        // Known intervals: unknown at both ends or at neither.
        {"?_?", "(KnownLocation ? ?)"},
        {"?", "FAIL"},
        {"?_5", "FAIL"},
        {"5_?", "FAIL"},
        // Uncertain locations.
        {"(123_456)_(789_1000)", "(UncertainLocation (PossibleRange 123 456) (PossibleRange 789 1000))"},
        {"(123_456)", "(UncertainLocation (PossibleRange 123 456) None)"},
        {"(123)_(456)", "(UncertainLocation (PossibleRange 123 None) (PossibleRange 456 None))"},
        {"(?_1)_(2_?)", "(UncertainLocation (PossibleRange ? 1) (PossibleRange 2 ?))"},
        {"(?_5)", "(UncertainLocation (PossibleRange ? 5) None)"},
        {"(?)", "(UncertainLocation (PossibleRange ? None) None)"},
        {"(?_?)_(?)", "(UncertainLocation (PossibleRange ? ?) (PossibleRange ? None))"},
        {"(?_?)_(5_?)", "(UncertainLocation (PossibleRange ? ?) (PossibleRange 5 ?))"},
        {"(5_?)_(?_?)", "(UncertainLocation (PossibleRange 5 ?) (PossibleRange ? ?))"},
        {"(?_?)", "FAIL"},
        {"(?_?)_(?_?)", "FAIL"},
        // A rejected uncertain location is not re-read in part: the known form cannot start with "(".
        {"(?_?)_x", "FAIL"},
        // Mixed notations are read only up to the "_".
        {"(123_456)_789", "(UncertainLocation (PossibleRange 123 456) None) | _789"},
        {"123_(456_789)", "(KnownLocation 123 None) | _(456_789)"},
        {"(123_456", "FAIL"},
        {"", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(nucleotide_location, c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace brindle::parser
