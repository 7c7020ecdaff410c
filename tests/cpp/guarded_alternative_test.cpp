/*
 * Runs single grammar rules on short texts and compares the printed tree. run_rule gives "FAIL"
 * where the rule does not match, and the tree followed by " | " and the unread rest where it
 * matches only the beginning. Calling the rules directly makes such a partial match visible, so an
 * alternative wrongly skipped shows up as another tree, a longer rest or a failure.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "parser/location.hpp"
#include "parser/nucleotide.hpp"
#include "parser/variant_header.hpp"
#include "test_support.hpp"

// Alternatives that the parser skips after a look at the first bytes (a "[" after the unit's
// letters for repeats, "(" for an uncertain location, "[" for an allele, the coordinate
// system's letter for a description): texts just inside and just outside each look, where a
// wrong look would change the result or the rest.

namespace brindle {
namespace {

using test_support::Case;
using test_support::run_rule;

TEST(GuardedAlternative, RepeatsAfterTheUnitLetters) {
    // "5CAG" and "5CAG[" fail because letters after a position make an edit only with a complete
    // repeat count or a change behind them. "N[?]" is a repeat inside an insertion but not as an
    // edit of its own, so "5N[?]" fails while "5_6ins[CAG[2];N[?]]" matches.
    const Case edits[] = {
        {"5C>T", R"((NucleotideSubstitution (KnownLocation 5 None) "C" "T"))"},
        {"5CAG[12]CAA[1]",
         R"((NucleotideRepeat (KnownLocation 5 None) [(Repeat (KnownRepeatUnit "CAG") (KnownQuantity 12)) (Repeat (KnownRepeatUnit "CAA") (KnownQuantity 1))]))"},
        {"5[14]", R"((NucleotideRepeat (KnownLocation 5 None) [(Repeat None (KnownQuantity 14))]))"},
        {"5[(18_22)]", R"((NucleotideRepeat (KnownLocation 5 None) [(Repeat None (UncertainQuantity 18 22))]))"},
        {"5N[?]", "FAIL"},
        {"5CAG", "FAIL"},
        {"5CAG[", "FAIL"},
        {"5[", "FAIL"},
        {"5_6insN[12]", R"((NucleotideInsertion (KnownLocation 5 6) [(Repeat (UnknownRepeatUnit) (KnownQuantity 12))]))"},
        {"5_6ins[CAG[2];N[?]]",
         R"((NucleotideInsertion (KnownLocation 5 6) [(Repeat (KnownRepeatUnit "CAG") (KnownQuantity 2)) (Repeat (UnknownRepeatUnit) (UnknownQuantity))]))"},
    };
    for (const auto& c : edits) EXPECT_EQ(run_rule(parser::nucleotide_edit, c.input), c.expected) << c.input;

    // As an inserted item, bare letters are a sequence in themselves, so "CAG[" falls back to the
    // letters and leaves "[", where the edit "5CAG[" fails. An item's repeat needs its unit: "[3]"
    // fails, though the edit "5[14]" is a repeat without one.
    const Case items[] = {
        {"n[?]", "(Repeat (UnknownRepeatUnit) (UnknownQuantity))"},
        {"N", R"((LiteralSequence "N"))"},
        {"CAG[", R"((LiteralSequence "CAG") | [)"},
        {"[3]", "FAIL"},
    };
    for (const auto& c : items) EXPECT_EQ(run_rule(parser::nucleotide_sequence_item, c.input), c.expected) << c.input;
}

// An item is tried only as the kinds its first bytes allow: a copied stretch from another
// reference where its run of letters, digits, "_" and "." ends in ":" or "(", one from the same
// reference where it begins like a coordinate, literal letters otherwise.
TEST(GuardedAlternative, InsertedItemsByTheirFirstBytes) {
    // The look only picks what to try first, and a failed try must fall back. In "1_2(" the run
    // ends in "(", but no reference follows, so it is read as positions 1 to 2 and "(" is left
    // over; "1_2:g.5" does become a reference named "1_2". "1_" gives its "_" back when no second
    // position follows. "2147483648_1", one above the largest signed 32-bit integer, fails as a
    // whole and is not cut short. The last value of a copied stretch is True only with "inv".
    const Case items[] = {
        {"N:g.5", R"((CopiedSequence (ReferenceSpec (Accession "N" None) None) g (KnownLocation 5 None) False))"},
        {"A1:g.5", R"((CopiedSequence (ReferenceSpec (Accession "A1" None) None) g (KnownLocation 5 None) False))"},
        {"1:g.5", R"((CopiedSequence (ReferenceSpec (Accession "1" None) None) g (KnownLocation 5 None) False))"},
        {"A_1.2:g.5", R"((CopiedSequence (ReferenceSpec (Accession "A_1.2" 2) None) g (KnownLocation 5 None) False))"},
        {"_1:g.5", R"((CopiedSequence (ReferenceSpec (Accession "_1" None) None) g (KnownLocation 5 None) False))"},
        {".1:g.5", R"((CopiedSequence (ReferenceSpec (Accession ".1" 1) None) g (KnownLocation 5 None) False))"},
        {"A(B):r.5", R"((CopiedSequence (ReferenceSpec (Accession "A" None) (Accession "B" None)) r (KnownLocation 5 None) False))"},
        {"A.1", R"((LiteralSequence "A") | .1)"},
        {"A_", R"((LiteralSequence "A") | _)"},
        {"A(", R"((LiteralSequence "A") | ()"},
        {"A1", R"((LiteralSequence "A") | 1)"},
        {"1_2", "(CopiedSequence None None (KnownLocation 1 2) False)"},
        {"1.5", "(CopiedSequence None None (KnownLocation 1 None) False) | .5"},
        {"1(", "(CopiedSequence None None (KnownLocation 1 None) False) | ("},
        {"1_2(", "(CopiedSequence None None (KnownLocation 1 2) False) | ("},
        {"1_2inv", "(CopiedSequence None None (KnownLocation 1 2) True)"},
        {"1_2:g.5", R"((CopiedSequence (ReferenceSpec (Accession "1_2" None) None) g (KnownLocation 5 None) False))"},
        {"A.B", R"((LiteralSequence "A") | .B)"},
        {"1+", "(CopiedSequence None None (KnownLocation 1 None) False) | +"},
        {"1_2+3", "(CopiedSequence None None (KnownLocation 1 2+3) False)"},
        {"1_?", "(CopiedSequence None None (KnownLocation 1 ?) False)"},
        {"1_", "(CopiedSequence None None (KnownLocation 1 None) False) | _"},
        {"1_2_3", "(CopiedSequence None None (KnownLocation 1 2) False) | _3"},
        {"2147483648_1", "FAIL"},
        {"-1+1", "(CopiedSequence None None (KnownLocation -1+1 None) False)"},
        {"*1inv", "(CopiedSequence None None (KnownLocation *1 None) True)"},
        {"?_?", "(CopiedSequence None None (KnownLocation ? ?) False)"},
        {"_", "FAIL"},
        {".", "FAIL"},
        {":g.5", "FAIL"},
        {"(1_2)", "FAIL"},
    };
    for (const auto& c : items) EXPECT_EQ(run_rule(parser::nucleotide_sequence_item, c.input), c.expected) << c.input;
}

// The look at "(" must not accept by itself: "(5" begins like an uncertain location and still
// fails. A lone "?" is no location for this rule, though the item rule above takes "?_?" as one.
TEST(GuardedAlternative, UncertainLocationsAndAlleles) {
    const Case locations[] = {
        {"(5_6)_(7_8)", "(UncertainLocation (PossibleRange 5 6) (PossibleRange 7 8))"},
        {"(?_5)", "(UncertainLocation (PossibleRange ? 5) None)"},
        {"(5", "FAIL"},
        {"?", "FAIL"},
        {"", "FAIL"},
    };
    for (const auto& c : locations) EXPECT_EQ(run_rule(parser::nucleotide_location, c.input), c.expected) << c.input;

    // A leading "[" does not settle the kind: with ";" between brackets it gives two alleles in
    // trans, while "r.[5a>c,6del]" with its comma becomes a DerivedAlleleForm. In
    // "r.-5_-3cug[4];[5]" the bracket comes after the unit's letters, so the text is one repeat
    // and ";[5]" stays unread. The last two rows have a letter that is no coordinate system, and a
    // valid letter without its dot.
    const Case variants[] = {
        {"NC_1.1:g.[5del];[6del]",
         R"((HgvsVariant (ReferenceSpec (Accession "NC_1.1" 1) None) g (AlleleVariant (Allele [(NucleotideDeletion (KnownLocation 5 None))] certain) (Allele [(NucleotideDeletion (KnownLocation 6 None))] certain) trans [])))"},
        {"NM_1.1:c.[5del]",
         R"((HgvsVariant (ReferenceSpec (Accession "NM_1.1" 1) None) c (AlleleVariant (Allele [(NucleotideDeletion (KnownLocation 5 None))] certain) None None [])))"},
        {"NM_1.1:r.[5a>c,6del]",
         R"((HgvsVariant (ReferenceSpec (Accession "NM_1.1" 1) None) r (DerivedAlleleForm [(RnaProduced (NucleotideSubstitution (KnownLocation 5 None) "a" "c") certain) (RnaProduced (NucleotideDeletion (KnownLocation 6 None)) certain)])))"},
        {"NM_1.1:r.-5_-3cug[4];[5]",
         R"((HgvsVariant (ReferenceSpec (Accession "NM_1.1" 1) None) r (RnaProduced (NucleotideRepeat (KnownLocation -5 -3) [(Repeat (KnownRepeatUnit "cug") (KnownQuantity 4))]) certain)) | ;[5])"},
        {"NM_1.1:x.5del", "FAIL"},
        {"NM_1.1:c", "FAIL"},
    };
    // The whole variant rule is used here, since the coordinate letter is looked at before the
    // description is chosen.
    for (const auto& c : variants) EXPECT_EQ(run_rule(parser::hgvs_variant, c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace brindle
