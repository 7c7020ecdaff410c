/*
 * Runs tables of short texts through the nucleotide rules: one edit at a location, the sequences
 * an edit can insert, and a bracketed list of edits on one allele. A row pairs an input with the
 * dump it must give; text after a bar is what the rule left unread, and FAIL means that no value
 * came out. A rule may therefore succeed on the front of a text, and many rows fix exactly where
 * it stops. Those rows also fix the order in which the kinds of edit are tried.
 */
#include <gtest/gtest.h>

#include "parser/nucleotide.hpp"
#include "test_support.hpp"

namespace brindle::parser {
namespace {

using test_support::Case;
using test_support::run_rule;

TEST(NucleotideEditRule, KindsInTheirOrder) {
    // Several refusals depend on where an unknown part stands. A lone "?" is no location, so
    // "?del" fails, while "?_?" and "(?)" are read and "(?_?)" is not. A repeat at a location
    // needs letters or nothing before its count, and "N" does not serve as a unit there, although
    // "1_2insN[12]" reads it as an unknown unit. In "123A>GT" the two sides may differ in length.
    const Case cases[] = {
        {"123=", "(NucleotideNoChange (KnownLocation 123 None))"},
        {"123del", "(NucleotideDeletion (KnownLocation 123 None))"},
        {"123_125dup", "(NucleotideDuplication (KnownLocation 123 125))"},
        {"123_125inv", "(NucleotideInversion (KnownLocation 123 125))"},
        {"123A>G", R"((NucleotideSubstitution (KnownLocation 123 None) "A" "G"))"},
        {"123AC>GT", R"((NucleotideSubstitution (KnownLocation 123 None) "AC" "GT"))"},
        {"123a>c", R"((NucleotideSubstitution (KnownLocation 123 None) "a" "c"))"},
        {"-45+6del", "(NucleotideDeletion (KnownLocation -45+6 None))"},
        {"?_?del", "(NucleotideDeletion (KnownLocation ? ?))"},
        {"(100_150)_(200_250)del",
         "(NucleotideDeletion (UncertainLocation (PossibleRange 100 150) (PossibleRange 200 250)))"},
        {"(?)A>G", R"((NucleotideSubstitution (UncertainLocation (PossibleRange ? None) None) "A" "G"))"},
        {"123delinsAT", R"((NucleotideDeletionInsertion (KnownLocation 123 None) [(LiteralSequence "AT")]))"},
        {"123_125CAG[23]", R"((NucleotideRepeat (KnownLocation 123 125) [(Repeat (KnownRepeatUnit "CAG") (KnownQuantity 23))]))"},
        {"123_125[14]", "(NucleotideRepeat (KnownLocation 123 125) [(Repeat None (KnownQuantity 14))])"},
        // Keywords take only themselves; what follows is left for the caller.
        {"123delA", "(NucleotideDeletion (KnownLocation 123 None)) | A"},
        {"123dupA", "(NucleotideDuplication (KnownLocation 123 None)) | A"},
        {"123invA", "(NucleotideInversion (KnownLocation 123 None)) | A"},
        {"123=A", "(NucleotideNoChange (KnownLocation 123 None)) | A"},
        // "delins" without an inserted sequence falls back to "del".
        {"123delins", "(NucleotideDeletion (KnownLocation 123 None)) | ins"},
        {"123delins[]", "(NucleotideDeletion (KnownLocation 123 None)) | ins[]"},
        // A repeat is tried before a substitution.
        {"123A[2]>G", R"((NucleotideRepeat (KnownLocation 123 None) [(Repeat (KnownRepeatUnit "A") (KnownQuantity 2))]) | >G)"},
        {"123A>G>T", R"((NucleotideSubstitution (KnownLocation 123 None) "A" "G") | >T)"},
        {"123A>GT", R"((NucleotideSubstitution (KnownLocation 123 None) "A" "GT"))"},
        {"123A >G", "FAIL"},
        {"123A>", "FAIL"},
        {"123>G", "FAIL"},
        {"123 del", "FAIL"},
        {"123[?]", "FAIL"},
        {"123N[3]", "FAIL"},
        {"?del", "FAIL"},
        {"(?_?)del", "FAIL"},
        {"123", "FAIL"},
        {"del", "FAIL"},
    };
    // The rule reads one edit from the front, so leftover text is part of the expected string and
    // not a failure; a caller decides whether it may stay.
    for (const auto& c : cases) EXPECT_EQ(run_rule(nucleotide_edit, c.input), c.expected) << c.input;
}

TEST(InsertedSequences, ItemsListsAndCopiedStretches) {
    // What follows "ins" is tried as more than one kind. In "1_2insNC_1:g.(1_2)" the reference
    // reads well, but the copied stretch may not be in parentheses, so the attempt is dropped and
    // the letters "NC" become a literal with "_1:g.(1_2)" left. A bracketed list is taken whole or
    // not at all: "[A;]" and "[A;T" fail, and "ins", unlike "delins", has no shorter keyword to
    // fall back to. Where an expected dump spans two lines, the adjacent literals join into one
    // string, so no comma may come between them.
    const Case cases[] = {
        {"1_2insA", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "A")]))"},
        {"1_2insacGT", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "acGT")]))"},
        {"1_2ins[A;100_200;NC_000001.11:g.300_400inv]",
         R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "A") (CopiedSequence None None (KnownLocation 100 200) False))"
         R"( (CopiedSequence (ReferenceSpec (Accession "NC_000001.11" 11) None) g (KnownLocation 300 400) True)]))"},
        {"1_2ins100_200inv", "(NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence None None (KnownLocation 100 200) True)])"},
        {"1_2ins100", "(NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence None None (KnownLocation 100 None) False)])"},
        // Copied stretches are plain intervals, unknown ends included.
        {"1_2ins?_5", "(NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence None None (KnownLocation ? 5) False)])"},
        {"1_2ins?", "(NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence None None (KnownLocation ? None) False)])"},
        {"1_2insNM_004006.2:c.-5_*3inv",
         R"((NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence (ReferenceSpec (Accession "NM_004006.2" 2) None) c (KnownLocation -5 *3) True)]))"},
        {"1_2insNC_1(NM_2.3):r.7",
         R"((NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence (ReferenceSpec (Accession "NC_1" None) (Accession "NM_2.3" 3)) r (KnownLocation 7 None) False)]))"},
        {"1_2insCAG[10]", R"((NucleotideInsertion (KnownLocation 1 2) [(Repeat (KnownRepeatUnit "CAG") (KnownQuantity 10))]))"},
        {"1_2insN[12]", "(NucleotideInsertion (KnownLocation 1 2) [(Repeat (UnknownRepeatUnit) (KnownQuantity 12))])"},
        {"1_2insNN[12]", R"((NucleotideInsertion (KnownLocation 1 2) [(Repeat (KnownRepeatUnit "NN") (KnownQuantity 12))]))"},
        {"1_2ins[N[?];A;CAG[(1_2)]]",
         R"((NucleotideInsertion (KnownLocation 1 2) [(Repeat (UnknownRepeatUnit) (UnknownQuantity)) (LiteralSequence "A"))"
         R"( (Repeat (KnownRepeatUnit "CAG") (UncertainQuantity 1 2))]))"},
        {"1delins[A;T]", R"((NucleotideDeletionInsertion (KnownLocation 1 None) [(LiteralSequence "A") (LiteralSequence "T")]))"},
        // Letters and digits that do not end in ":" are not an accession: the letters are a literal.
        {"1_2insAC100", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "AC")]) | 100)"},
        // A parenthesised stretch is not a copied sequence.
        {"1_2insNC_1:g.(1_2)", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "NC")]) | _1:g.(1_2))"},
        // Letters are a literal by themselves only where no byte after them begins more.
        {"1_2insAC(x", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "AC")]) | (x)"},
        {"1_2insAC.5", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "AC")]) | .5)"},
        {"1_2insAC:g.1",
         R"((NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence (ReferenceSpec (Accession "AC" None) None) g (KnownLocation 1 None) False)]))"},
        {"1_2insAC;", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "AC")]) | ;)"},
        {"1_2ins100_200invA", "(NucleotideInsertion (KnownLocation 1 2) [(CopiedSequence None None (KnownLocation 100 200) True)]) | A"},
        {"1_2ins[A;T]C", R"((NucleotideInsertion (KnownLocation 1 2) [(LiteralSequence "A") (LiteralSequence "T")]) | C)"},
        {"1_2ins[]", "FAIL"},
        {"1_2ins[A;]", "FAIL"},
        {"1_2ins[A;T", "FAIL"},
        {"1_2ins[A,T]", "FAIL"},
        {"1_2ins(1_2)", "FAIL"},
        {"1_2ins", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(nucleotide_edit, c.input), c.expected) << c.input;
}

TEST(VariantsOnAllele, BracketedEditsSeparatedBySemicolons) {
    // An edit must follow each ";" at once, so a trailing ";", a doubled one or a space after it
    // fails the whole list, and edits already read are not kept. Text after the closing "]" does
    // no harm: "[1del]x" gives the list and leaves "x".
    const Case cases[] = {
        {"[1del;2dup]", "[(NucleotideDeletion (KnownLocation 1 None)) (NucleotideDuplication (KnownLocation 2 None))]"},
        {"[1del]x", "[(NucleotideDeletion (KnownLocation 1 None))] | x"},
        {"[1del;]", "FAIL"},
        {"[1del;;2dup]", "FAIL"},
        {"[]", "FAIL"},
        {"[1del", "FAIL"},
        {"[1del; 2dup]", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(nucleotide_variants_on_allele, c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace brindle::parser
