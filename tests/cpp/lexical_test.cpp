/*
 * Exercises the small parsers that the larger rules are built from: combinators, literals,
 * numbers, ranges and the coordinate system letter. A parser takes text and gives a value with the
 * unread rest, or nothing; many tests check both halves, because an enclosing rule goes on from
 * that rest. Where run_rule is used, a success shows as the value, a bar and any rest, and a
 * failure as FAIL. The tests share no state.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "parser/lexical.hpp"
#include "parser/rules.hpp"
#include "test_support.hpp"

namespace brindle::parser {
namespace {

using test_support::run_rule;

TEST(Combinators, FailureConsumesNothingAndChoiceIsOrdered) {
    auto ab = seq(tag("a"), tag("b"));
    // The first tag reads "a" and the second then fails on "c"; the sequence as a whole fails, so
    // no half-read pair comes out.
    EXPECT_FALSE(ab("ac"));
    // The first alternative that succeeds wins, even when a later one would read more.
    auto first_wins = choice(tag("a"), tag("ab"));
    auto parsed = first_wins("abc");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value, "a");
    EXPECT_EQ(parsed->rest, "bc");
}

TEST(Combinators, SeparatedListLeavesADanglingSeparator) {
    auto list = separated_list1(digits, tag(";"));
    auto parsed = list("1;22;x");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value.size(), 2u);
    // After "22" the second ";" is tried, but "x" is no number, so the list ends before that ";"
    // and hands it back unread.
    EXPECT_EQ(parsed->rest, ";x");
    EXPECT_FALSE(list(""));
}

TEST(Combinators, TwoOrMoreNeedsASecondItem) {
    // One generic lambda serves both forms, whose parser types may differ, so they are held to the
    // same results.
    const auto check = [](const auto& pair) {
        EXPECT_FALSE(pair("1;x"));
        EXPECT_FALSE(pair("1"));
        EXPECT_FALSE(pair("1]"));
        auto parsed = pair("1;22;x");
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->value.size(), 2u);
        EXPECT_EQ(parsed->rest, ";x");
    };
    check(two_or_more(digits, tag(";")));
    check(two_or_more_in_place(digits, ";", '[', ']'));
}

TEST(Combinators, ExpectedListLengthCountsSeparatorsOutsideBrackets) {
    const auto times = [](std::string_view part, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += part;
        return text;
    };
    // The expected value is the number of separators outside brackets before the first unmatched
    // close, plus one, with 64 as the ceiling. In "1[;]2;3]" the bracketed ";" is skipped, the one
    // after 2 counts and the last "]" ends the list: 1 + 1 = 2. An empty text still gives 1.
    const struct {
        std::string text;
        std::size_t expected;
    } cases[] = {
        {"", 1},
        {"1=;2=]", 2},
        {"1=;2=];3=", 2},
        {"1=;2=]x[;;", 2},    // an open after the close, in the same block
        {"1[;]2;3]", 2},      // an open before the close
        {times("1=;", 5) + "1]", 6},  // the close in the bytes after the last whole block
        // Long lists, their brackets and their end in any of the first blocks of sixteen bytes.
        {times("1=;", 30) + "1=]", 31},
        {times("1=;", 30) + "]" + times(";", 20), 31},
        {times("1=;", 7) + "1A[2;3]" + times(";1=", 9) + "]", 17},
        {times("1=;", 12) + "(;;)" + times(";1=", 3) + "]", 18},
        {"1[" + times(";", 40) + "];2]", 2},
        // A bracket opened in the first block and closed in a later one.
        {"1=;2[;;;;;;;;;;;;;;]" + times(";3", 20) + "]", 22},
        {"1;2;3;4;5;6[;;;;;;;;;;;;;;;;;;]" + times(";7", 10) + "]", 16},
        {"1;2;3;4;5;6;" + times(";", 20) + "[]" + times(";", 10) + "]", 37},
        // Counted up to 64, wherever that count is reached.
        {times(";", 63), 64},
        {times(";", 70) + "]", 64},
        {times("1;", 40), 41},
        {times("1;", 80) + "]", 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expected_list_length(c.text, ';', '[', ']'), c.expected) << c.text;
    // With round brackets as the pair, the two ";" in "(;;)" are skipped: 12 + 3 + 1 = 16. The
    // table's similar text, read with square brackets, counts them and gives 18.
    EXPECT_EQ(expected_list_length(times("1=;", 12) + "(;;)" + times(";1=", 3) + ")", ';', '(', ')'), 16u);
}

TEST(Combinators, CountsTheBitsOfEverySixteenBitMask) {
    // The counter is wider than sixteen bits, so it can pass 0xFFFF and end the loop.
    for (unsigned mask = 0; mask <= 0xFFFFu; ++mask)
        ASSERT_EQ(count_bits(mask), static_cast<std::size_t>(std::popcount(mask))) << mask;
}

TEST(Combinators, LiteralsAreExactAndSkipNoWhiteSpace) {
    EXPECT_FALSE(tag("del")(" del"));
    EXPECT_FALSE(tag("del")("DEL"));
    auto optional = opt(tag("x"))("yz");
    ASSERT_TRUE(optional);
    EXPECT_FALSE(optional->value);
    EXPECT_EQ(optional->rest, "yz");
}

TEST(CoordinateSystemRule, ReadsOneLowerCaseLetter) {
    auto parsed = coordinate_system("g.");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value, CoordinateSystem::Genomic);
    EXPECT_EQ(parsed->rest, ".");
    for (auto text : {"G", "o", "m.", "n.", ""}) EXPECT_FALSE(coordinate_system(text)) << text;
}

TEST(NucleotideLiteral, KeepsCaseAndStopsAtNonLetters) {
    EXPECT_EQ(run_rule(nucleotide_literal, "ACgt>T"), R"("ACgt" | >T)");
    EXPECT_EQ(run_rule(nucleotide_literal, "delins"), R"("delins")");
    EXPECT_EQ(run_rule(nucleotide_literal, "1A"), "FAIL");
    EXPECT_EQ(run_rule(nucleotide_literal, "\xc3\xa9"), "FAIL");  // non-ASCII letters are not letters
}

TEST(Numbers, OverflowFailsAndConsumesNothing) {
    // The limit is on the value and not on the number of digits: leading zeros make one row 21
    // digits long, yet it still fits 32 bits.
    struct {
        std::string_view text;
        std::string_view i32;
        std::string_view u64;
    } const cases[] = {
        {"2147483647", "2147483647", "2147483647"},
        {"2147483648", "FAIL", "2147483648"},
        {"007x", "7 | x", "7 | x"},
        {"000000000002147483647x", "2147483647 | x", "2147483647 | x"},
        {"2147483650", "FAIL", "2147483650"},
        {"4294967296", "FAIL", "4294967296"},
        {"18446744073709551615", "FAIL", "18446744073709551615"},
        {"18446744073709551616", "FAIL", "FAIL"},
        {"99999999999999999999999", "FAIL", "FAIL"},
        {"-5", "FAIL", "FAIL"},
        {"+5", "FAIL", "FAIL"},
        {"", "FAIL", "FAIL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_rule(parse_i32, c.text), c.i32) << c.text;
        EXPECT_EQ(run_rule(parse_quantity, c.text), c.u64) << c.text;
    }
}

TEST(RangeWith, NeedsBothSidesOfTheUnderscore) {
    auto range = range_with(parse_i32);
    auto parsed = range("10_20x");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value.first, 10);
    EXPECT_EQ(parsed->value.second, 20);
    EXPECT_EQ(parsed->rest, "x");
    EXPECT_FALSE(range("10_"));
    EXPECT_FALSE(range("10 _20"));
    EXPECT_FALSE(range("10_ 20"));
    // Failing whole, it leaves "10" for an enclosing choice.
    auto either = choice(map(range, [](auto pair) { return pair.first; }), parse_i32);
    // The range reads "10_" and fails on "x"; the choice then starts again at "10", so the
    // underscore is left over.
    EXPECT_EQ(run_rule(either, "10_x"), "10 | _x");
}

}  // namespace
}  // namespace brindle::parser
