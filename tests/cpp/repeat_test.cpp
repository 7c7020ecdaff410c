/*
 * Runs the repeat rules on short inputs and compares the text that run_rule returns with an
 * expected dump. A result takes one of three shapes: the dump of the parsed value, that dump
 * followed by " | " and the unread text, or FAIL. The tests climb from a bracketed count, through
 * a unit joined to its count, to the list that repeat_edits builds, so a broken count rule can
 * show up in the later tests too.
 */
#include <gtest/gtest.h>

#include "parser/repeat.hpp"
#include "test_support.hpp"

namespace brindle::parser {
namespace {

using test_support::Case;
using test_support::run_rule;

TEST(RepeatCopyCounts, KnownUnknownAndUncertain) {
    // The count is read as a number, so "[012]" dumps as 12. 18446744073709551615 is the largest
    // unsigned 64-bit value; one more has to fail instead of wrapping to 0.
    const Case known[] = {
        {"[12]", "(KnownQuantity 12)"},
        {"[012]", "(KnownQuantity 12)"},
        {"[18446744073709551615]", "(KnownQuantity 18446744073709551615)"},
        {"[18446744073709551616]", "FAIL"},
        {"[ 12]", "FAIL"},
        {"[12", "FAIL"},
        {"[]", "FAIL"},
    };
    for (const auto& c : known) EXPECT_EQ(run_rule(known_repeat_copy, c.input), c.expected) << c.input;

    const Case unknown[] = {
        {"[?]x", "(UnknownQuantity) | x"},
        {"[??]", "FAIL"},
        {"[ ?]", "FAIL"},
    };
    for (const auto& c : unknown) EXPECT_EQ(run_rule(unknown_repeat_copy, c.input), c.expected) << c.input;

    // At least one bound must be a number, and an open bound dumps as None. Bounds stay in the
    // order written: "(12_10)" is neither sorted nor rejected.
    const Case uncertain[] = {
        {"[(10_12)]", "(UncertainQuantity 10 12)"},
        {"[(12_10)]", "(UncertainQuantity 12 10)"},
        {"[(?_12)]", "(UncertainQuantity None 12)"},
        {"[(10_?)]", "(UncertainQuantity 10 None)"},
        {"[(0_18446744073709551615)]", "(UncertainQuantity 0 18446744073709551615)"},
        {"[(?_?)]", "FAIL"},
        {"[(10-12)]", "FAIL"},
        {"[(10_12]", "FAIL"},
        {"[(10_12)", "FAIL"},
        {"[(_12)]", "FAIL"},
        {"[(10_18446744073709551616)]", "FAIL"},
        {"[(10_12)]x", "(UncertainQuantity 10 12) | x"},
        {"[(?_?)", "FAIL"},
        {"[(10_?]", "FAIL"},
        {"[(?12)]", "FAIL"},
    };
    for (const auto& c : uncertain) EXPECT_EQ(run_rule(uncertain_repeat_copy, c.input), c.expected) << c.input;
}

TEST(RepeatBlocks, KnownAndUnknownUnits) {
    // Each input goes through both edit rules, and no row lets both succeed. A single N or n is an
    // unknown unit, while "NN" and "Nn" count as known ones.
    struct {
        std::string_view input;
        std::string_view known;
        std::string_view unknown;
    } const cases[] = {
        {"N[12]", "FAIL", "(Repeat (UnknownRepeatUnit) (KnownQuantity 12))"},
        {"n[(1_2)]", "FAIL", "(Repeat (UnknownRepeatUnit) (UncertainQuantity 1 2))"},
        {"N[?]", "FAIL", "(Repeat (UnknownRepeatUnit) (UnknownQuantity))"},
        {"NN[12]", R"((Repeat (KnownRepeatUnit "NN") (KnownQuantity 12)))", "FAIL"},
        {"Nn[3]", R"((Repeat (KnownRepeatUnit "Nn") (KnownQuantity 3)))", "FAIL"},
        {"cag[?]", R"((Repeat (KnownRepeatUnit "cag") (UnknownQuantity)))", "FAIL"},
        {"CAG[(18_22)]x", R"((Repeat (KnownRepeatUnit "CAG") (UncertainQuantity 18 22)) | x)", "FAIL"},
        {"CAG", "FAIL", "FAIL"},
        {"CAG [2]", "FAIL", "FAIL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_rule(known_repeat_edit, c.input), c.known) << c.input;
        EXPECT_EQ(run_rule(unknown_repeat_edit, c.input), c.unknown) << c.input;
    }
    // Tried without its count, the unit rule itself turns "N" down. With "X" it succeeds and stops
    // before the bracket, leaving "[1]" for the count rule.
    EXPECT_EQ(run_rule(known_repeat_unit, "N[1]"), "FAIL");
    EXPECT_EQ(run_rule(known_repeat_unit, "X[1]"), R"("X" | [1])");
}

TEST(RepeatEditsRule, BlocksInOrderOrABareCount) {
    // A count without a unit is accepted only as the sole block, so "[14][15]" stops after 14.
    // "[?]" needs a unit in front: "G[?]" parses, a bare "[?]" does not.
    const Case cases[] = {
        {"CAG[12]CAA[1]CAG[10]",
         R"([(Repeat (KnownRepeatUnit "CAG") (KnownQuantity 12)) (Repeat (KnownRepeatUnit "CAA") (KnownQuantity 1)))"
         R"( (Repeat (KnownRepeatUnit "CAG") (KnownQuantity 10))])"},
        {"A[2]C[3]G[?]",
         R"([(Repeat (KnownRepeatUnit "A") (KnownQuantity 2)) (Repeat (KnownRepeatUnit "C") (KnownQuantity 3)))"
         R"( (Repeat (KnownRepeatUnit "G") (UnknownQuantity))])"},
        {"cag[12]", R"([(Repeat (KnownRepeatUnit "cag") (KnownQuantity 12))])"},
        // Blocks stop at an unknown unit or at letters without a count.
        {"CAG[12]N[3]", R"([(Repeat (KnownRepeatUnit "CAG") (KnownQuantity 12))] | N[3])"},
        {"CAG[12]CAA", R"([(Repeat (KnownRepeatUnit "CAG") (KnownQuantity 12))] | CAA)"},
        {"[14]", "[(Repeat None (KnownQuantity 14))]"},
        {"[(10_12)]", "[(Repeat None (UncertainQuantity 10 12))]"},
        {"[14][15]", "[(Repeat None (KnownQuantity 14))] | [15]"},
        {"[(?_?)]", "FAIL"},  // an uncertain count needs one bound
        {"[(10)]", "FAIL"},
        {"[?]", "FAIL"},
        {"N[12]", "FAIL"},
        {"", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(repeat_edits, c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace brindle::parser
