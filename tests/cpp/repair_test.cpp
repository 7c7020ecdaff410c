/*
 * Table-driven tests of repair(), which turns a nearly correct variant description into one that
 * parse_hgvs accepts. A row pairs an input with a single line of text, and expect_repairs compares
 * that line with what render makes of the status, text, changes and refusals. For a repaired
 * result it also holds the changes against the input and puts the new text through the strict
 * parser, so rows pin byte offsets as well as wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "brindle/brindle.hpp"

namespace brindle {
namespace {

// "status text" and then one "code [begin,end) original -> replacement" per change or refusal.
std::string render(const Repair& repaired) {
    std::string out(text_of(repaired.status));
    // One separating space, then the text untouched: a kept leading blank shows up as an extra
    // space in the expected line.
    out += " " + repaired.text;
    for (const auto* list : {&repaired.changes, &repaired.refusals}) {
        for (const Change& change : *list) {
            // An empty replacement still prints "-> ", so such an entry ends in a space, and two
            // blanks stand before the "|" of the next one.
            out += " | " + std::string(change.code) + " [" + std::to_string(change.begin) + "," +
                   std::to_string(change.end) + ") " + change.original + " -> " + change.replacement;
        }
    }
    return out;
}

struct RepairCase {
    std::string_view input;
    std::string_view expected;
};

void expect_repairs(std::initializer_list<RepairCase> cases) {
    for (const auto& c : cases) {
        const Repair repaired = repair(c.input);
        EXPECT_EQ(render(repaired), c.expected) << "input: " << c.input;
        // Unchanged and unrepairable results rest on the rendered line alone, since there is no
        // rewritten text to parse.
        if (repaired.status == RepairStatus::Repaired) {
            EXPECT_TRUE(parse_hgvs(repaired.text)) << repaired.text;
            std::size_t previous_end = 0;
            for (const Change& change : repaired.changes) {
                // Offsets are bytes of the input, not of the repaired text. In
                // "NM_004006.2:c.76delA" the dropped A is [19,20), and substr(19, 1) must give it
                // back.
                EXPECT_EQ(c.input.substr(change.begin, change.end - change.begin), change.original);
                EXPECT_FALSE(change.message.empty());
                // Touching spans are allowed: in "NM_1:c.76del A" the blank [12,13) and the letter
                // [13,14) are two changes, and the second begins where the first ends.
                EXPECT_GE(change.begin, previous_end) << "changes overlap or are out of order: " << c.input;
                previous_end = change.end;
            }
        }
    }
}

TEST(Repair, StrictTextComesBackAsItCame) {
    expect_repairs({
        {"NM_004006.2:c.4375C>T", "unchanged NM_004006.2:c.4375C>T"},
        {"  p.Arg12Cys\t", "unchanged   p.Arg12Cys\t"},
    });
}

// A stated sequence or length is dropped as redundant when it fits the positions: 76_93 spans 93 -
// 76 + 1 = 18 bases. Within an intron the offsets are counted, so 88+1_88+3 is 3, and since there
// is no position 0, -1_2 covers -1, 1 and 2.
TEST(Repair, StatedSequenceOrLengthAfterTheEdit) {
    expect_repairs({
        {"NM_004006.2:c.76delA", "repaired NM_004006.2:c.76del | stated_sequence.dropped [19,20) A -> "},
        {"NC_000001.11:g.21584118_21584121delTAAA",
         "repaired NC_000001.11:g.21584118_21584121del | stated_sequence.dropped [35,39) TAAA -> "},
        {"NM_1:c.76_93del18", "repaired NM_1:c.76_93del | stated_length.dropped [15,17) 18 -> "},
        {"NM_1:c.76dupT", "repaired NM_1:c.76dup | stated_sequence.dropped [12,13) T -> "},
        {"NM_1:c.76_78dup3", "repaired NM_1:c.76_78dup | stated_length.dropped [15,16) 3 -> "},
        {"NM_1:c.76_78invATG", "repaired NM_1:c.76_78inv | stated_sequence.dropped [15,18) ATG -> "},
        {"NC_1:g.100_102inv3", "repaired NC_1:g.100_102inv | stated_length.dropped [17,18) 3 -> "},
        {"NM_1:r.76_77delua", "repaired NM_1:r.76_77del | stated_sequence.dropped [15,17) ua -> "},
        // Intronic ranges within one intron, and across the start of the coding sequence.
        {"NM_1:c.88+1_88+3delGTA", "repaired NM_1:c.88+1_88+3del | stated_sequence.dropped [19,22) GTA -> "},
        {"NM_1:c.-1_2delAAT", "repaired NM_1:c.-1_2del | stated_sequence.dropped [14,17) AAT -> "},
        // In alleles and after an uncertain pair, each edit on its own.
        {"NM_1:c.[76delA;80_81dupTT]",
         "repaired NM_1:c.[76del;80_81dup] | stated_sequence.dropped [13,14) A ->  | stated_sequence.dropped [23,25) TT -> "},
        {"NM_1:c.76A>G(;)(80_81)delTT",
         "repaired NM_1:c.76A>G(;)(80_81)del | stated_sequence.unchecked [25,27) TT -> "},
        // A range whose length the positions alone do not give: dropped with its own code.
        {"NM_1:c.88_89+2del4", "repaired NM_1:c.88_89+2del | stated_length.unchecked [17,18) 4 -> "},
    });
}

// Here the count contradicts the range: 76_78 is three bases but AA is two. Either part could be
// the mistake, so the text comes back as it was, with the conflict listed as a refusal.
TEST(Repair, DisagreeingSequenceOrLengthIsRefused) {
    expect_repairs({
        {"NM_1:c.76_78delAA", "unrepairable NM_1:c.76_78delAA | stated_sequence.disagrees [15,17) AA -> "},
        {"NM_1:c.76_93del17", "unrepairable NM_1:c.76_93del17 | stated_length.disagrees [15,17) 17 -> "},
        {"NM_1:c.76_77delAAAinsT", "unrepairable NM_1:c.76_77delAAAinsT | stated_sequence.disagrees [15,18) AAA -> "},
        {"NM_1:c.76CC=", "unrepairable NM_1:c.76CC= | stated_sequence.disagrees [9,11) CC -> "},
        // One refusal spoils the whole text, even when another form could be repaired.
        {"NM_1:c.[76delA;80_81delT]",
         "unrepairable NM_1:c.[76delA;80_81delT] | stated_sequence.disagrees [23,24) T -> "},
    });
}

// The change covers everything from "del" through "ins", so [12,20) "delGGins" becomes "delins" in
// one step. The ideographic space in the fifth row takes three bytes in UTF-8, which is why that
// span runs from 21 to 33.
TEST(Repair, SplitDeletionInsertionIsJoined) {
    expect_repairs({
        {"NM_1:c.76_77delGGinsCT", "repaired NM_1:c.76_77delinsCT | delins.joined [12,20) delGGins -> delins"},
        {"NM_1:c.76_77del2insCT", "repaired NM_1:c.76_77delinsCT | delins.joined [12,19) del2ins -> delins"},
        {"NM_1:c.(76_80)delAinsT", "repaired NM_1:c.(76_80)delinsT | delins.joined_unchecked [14,21) delAins -> delins"},
        // White space inside the joined stretch is part of the one change that rewrites it;
        // before the stretch it is a change of its own.
        {"NM_1:c.76_77del GGinsCT", "repaired NM_1:c.76_77delinsCT | delins.joined [12,21) del GGins -> delins"},
        {"NM_007294.4:c.386_388del\xE3\x80\x80GGAinsTG",
         "repaired NM_007294.4:c.386_388delinsTG | delins.joined [21,33) del\xE3\x80\x80GGAins -> delins"},
        {"NM_1:c.76_77 delGGinsCT",
         "repaired NM_1:c.76_77delinsCT | white_space.removed [12,13)   ->  | delins.joined [13,21) delGGins -> delins"},
    });
}

// The same length check applies before "=": 48261457_48261463 is seven bases and TTATGTT has seven
// letters. An uncertain location gives no length to compare, hence the separate code.
TEST(Repair, ReferenceBeforeNoChange) {
    expect_repairs({
        {"NM_1:c.123A=", "repaired NM_1:c.123= | no_change.reference_dropped [10,11) A -> "},
        {"NC_1:g.48261457_48261463TTATGTT=",
         "repaired NC_1:g.48261457_48261463= | no_change.reference_dropped [24,31) TTATGTT -> "},
        {"NM_1:r.123a=", "repaired NM_1:r.123= | no_change.reference_dropped [10,11) a -> "},
        {"NM_1:c.(120_125)A=", "repaired NM_1:c.(120_125)= | no_change.reference_unchecked [16,17) A -> "},
    });
}

// The literal after \xA0 is split because a hex escape takes as many hex digits as follow, and
// "de" would be swallowed. That blank is two bytes, hence [10,12). The last two rows are
// unrepairable without any refusal entry.
TEST(Repair, WhiteSpaceInsideADescription) {
    expect_repairs({
        {"NM_1:c.123 A>G", "repaired NM_1:c.123A>G | white_space.removed [10,11)   -> "},
        {"NM_004006.2: c.4375C>T", "repaired NM_004006.2:c.4375C>T | white_space.removed [12,13)   -> "},
        {"NM_1 : c.4375 C > T", "repaired NM_1:c.4375C>T | white_space.removed [4,5)   ->  | white_space.removed [6,7)   -> "
                                " | white_space.removed [13,14)   ->  | white_space.removed [15,16)   ->  | white_space.removed [17,18)   -> "},
        // A no-break space; the outer blanks stay, as parse_hgvs ignores them anyway.
        {" NM_1:c.76\xC2\xA0" "del ", "repaired  NM_1:c.76del  | white_space.removed [10,12) \xC2\xA0 -> "},
        {"NM_1:c.76del A", "repaired NM_1:c.76del | white_space.removed [12,13)   ->  | stated_sequence.dropped [13,14) A -> "},
        // Joining letters to letters or digits to digits could make one token of two.
        {"NM_1:c.76A>G C", "unrepairable NM_1:c.76A>G C"},
        {"NM_1:c.7 6A>G", "unrepairable NM_1:c.7 6A>G"},
    });
}

// The stop symbol follows the notation around it: Ter beside three-letter codes, * beside
// one-letter ones. In "p.X110GlnextX17" the second X stays at 12 although the first replacement
// adds two characters, because offsets refer to the input.
TEST(Repair, ProteinCodes) {
    expect_repairs({
        {"p.arg12cys", "repaired p.Arg12Cys | protein.code_case [2,5) arg -> Arg | protein.code_case [7,10) cys -> Cys"},
        {"NP_1:p.ARG12CYS", "repaired NP_1:p.Arg12Cys | protein.code_case [7,10) ARG -> Arg | protein.code_case [12,15) CYS -> Cys"},
        {"p.(ARG12_SER14DEL)",
         "repaired p.(Arg12_Ser14del) | protein.code_case [3,6) ARG -> Arg | protein.code_case [9,12) SER -> Ser"
         " | protein.code_case [14,17) DEL -> del"},
        {"p.Arg12X", "repaired p.Arg12Ter | protein.stop_symbol [7,8) X -> Ter"},
        {"p.Arg12Stop", "repaired p.Arg12Ter | protein.stop_symbol [7,11) Stop -> Ter"},
        {"p.R12X", "repaired p.R12* | protein.stop_symbol [5,6) X -> *"},
        {"p.Arg12ProfsX23", "repaired p.Arg12ProfsTer23 | protein.stop_symbol [12,13) X -> Ter"},
        {"p.X110GlnextX17", "repaired p.Ter110GlnextTer17 | protein.stop_symbol [2,3) X -> Ter | protein.stop_symbol [12,13) X -> Ter"},
        {"p.R12fsX5", "unrepairable p.R12fsX5"},
        // In an inserted sequence X may be an unknown residue: left alone.
        {"p.Arg12_Ser13insX", "unrepairable p.Arg12_Ser13insX"},
        {"p.arg12_ser13insx", "unrepairable p.arg12_ser13insx"},
    });
}

// The empty input renders as "unrepairable " with only the separator after it. Dropping the A from
// "c.76delA" would not help, as a coding description still needs a reference before it.
TEST(Repair, TextsNoRepairReaches) {
    expect_repairs({
        {"", "unrepairable "},
        {"NM_1:c.IVS4-2A>G", "unrepairable NM_1:c.IVS4-2A>G"},
        {"c.76delA", "unrepairable c.76delA"},
        {"NM_1:c.76delAQ", "unrepairable NM_1:c.76delAQ"},
        {"NM_1:n.76delA", "unrepairable NM_1:n.76delA"},
    });
}

}  // namespace
}  // namespace brindle
