/*
 * Runs short variant descriptions through single parser rules and compares the text that run_rule
 * returns with an expected string. That string takes one of three forms: a printed tree when the
 * whole input is read, the tree followed by " | " and the unread rest when the rule stops early,
 * or FAIL when no form reads the text. Each test builds its own local table of inputs and expected
 * texts and loops over it, so the tests share no state and can run in any order. The tables cover
 * genomic, coding DNA, RNA and protein descriptions, then bare locations and allele rules, and end
 * with whole variants that may carry a reference. A row therefore pins down two things at once,
 * the alternative that wins and the exact place where reading stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "parser/cdna.hpp"
#include "parser/genomic.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"
#include "parser/variant_header.hpp"
#include "parser/protein.hpp"
#include "parser/rna.hpp"
#include "test_support.hpp"

// Descriptions whose alternatives begin with the same part (an allele and an allele pair, an
// outcome and an outcome pair of uncertain phase): what each builds and, above all, what text
// it leaves when the longer form is only partly there.

namespace brindle {
namespace {

using test_support::Case;
using test_support::run_rule;

// A longer form counts only when it is complete; otherwise the rule goes back to the end of the
// last complete form. For "g.[1A>G];[2del" the second bracket is never closed, so the result is
// the first allele alone and the rest is ";[2del", with the ";" handed back too. The edits without
// brackets follow the same pattern: "g.1A>G(;)(2del" yields the plain substitution and leaves
// "(;)(2del".
TEST(SharedFirstPart, GenomicAllelesAndEdits) {
    // The fields of a printed AlleleVariant are the first allele, the second allele or None, the
    // phase or None, and a list of further variants. "];[" gives the phase trans and "(;)" between
    // two edits gives uncertain. After a bracketed pair, "(;)3dup" puts the duplication in the
    // last list, while a bare "(;)" leaves that list empty and stays unread. Parentheses round the
    // second edit, as in "(2del)", mark its allele uncertain, though the phase is uncertain with
    // or without them.
    const Case cases[] = {
        {"g.[1A>G]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) None None []))"},
        {"g.[1A>G];",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) None None []) | ;)"},
        {"g.[1A>G];[2del",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) None None []) | ;[2del)"},
        {"g.[1A>G];[2del]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) (Allele [(NucleotideDeletion (KnownLocation 2 None))] certain) trans []))"},
        {"g.[1A>G];[2del](;)",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) (Allele [(NucleotideDeletion (KnownLocation 2 None))] certain) trans []) | (;))"},
        {"g.[1A>G];[2del](;)3dup",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) (Allele [(NucleotideDeletion (KnownLocation 2 None))] certain) trans [(NucleotideDuplication (KnownLocation 3 None))]))"},
        {"g.1A>G",
         R"((NucleotideSubstitution (KnownLocation 1 None) "A" "G"))"},
        {"g.1A>G;",
         R"((NucleotideSubstitution (KnownLocation 1 None) "A" "G") | ;)"},
        {"g.1A>G(;)",
         R"((NucleotideSubstitution (KnownLocation 1 None) "A" "G") | (;))"},
        {"g.1A>G(;)(2del",
         R"((NucleotideSubstitution (KnownLocation 1 None) "A" "G") | (;)(2del)"},
        {"g.1A>G(;)(2del)",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) (Allele [(NucleotideDeletion (KnownLocation 2 None))] uncertain) uncertain []))"},
        {"g.1A>G(;)2del",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 1 None) "A" "G")] certain) (Allele [(NucleotideDeletion (KnownLocation 2 None))] certain) uncertain []))"},
    };
    // The input is streamed into the failure message because all rows share this one line, which
    // alone would not tell which row failed. EXPECT_EQ does not stop the loop, so one run reports
    // each failing row.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::genomic_description, c.input), c.expected) << c.input;
}

// Here "?" is a complete outcome by itself, so it can stand alone or on either side of "(;)".
// "c.?(;)?" becomes a pair of two CodingDnaUnknown alleles, whereas "c.?(;)" has nothing after the
// phase mark and falls back to the lone "?" with "(;)" left over.
TEST(SharedFirstPart, CodingDnaAllelesAndOutcomes) {
    // A bracketed chain ends after two alleles: in "c.[76A>C];[83G>C];[?]" the pair is read and
    // ";[?]" is left, rather than the whole text being refused. In a location such as
    // (KnownLocation 76 None) the second field is the end of the range, None for a single
    // position. The last row lacks a ")", and all of "(;)(83G>C" goes back to the input, not just
    // the part after the phase mark.
    const Case cases[] = {
        {"c.[76A>C]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) None None []))"},
        {"c.[76A>C];",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) None None []) | ;)"},
        {"c.[76A>C];[83G>C]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) (Allele [(NucleotideSubstitution (KnownLocation 83 None) "G" "C")] certain) trans []))"},
        {"c.[76A>C];[83G>C];[?]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) (Allele [(NucleotideSubstitution (KnownLocation 83 None) "G" "C")] certain) trans []) | ;[?])"},
        {"c.?",
         "(CodingDnaUnknown)"},
        {"c.?(;)",
         "(CodingDnaUnknown) | (;)"},
        {"c.?(;)?",
         "(AlleleVariant (Allele [(CodingDnaUnknown)] certain) (Allele [(CodingDnaUnknown)] certain) uncertain [])"},
        {"c.?(;)(?)",
         "(AlleleVariant (Allele [(CodingDnaUnknown)] certain) (Allele [(CodingDnaUnknown)] uncertain) uncertain [])"},
        {"c.76A>C",
         R"((NucleotideSubstitution (KnownLocation 76 None) "A" "C"))"},
        {"c.76A>C(;)",
         R"((NucleotideSubstitution (KnownLocation 76 None) "A" "C") | (;))"},
        {"c.76A>C(;)83G>C",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) (Allele [(NucleotideSubstitution (KnownLocation 83 None) "G" "C")] certain) uncertain []))"},
        {"c.76A>C(;)(83G>C",
         R"((NucleotideSubstitution (KnownLocation 76 None) "A" "C") | (;)(83G>C)"},
    };
    // The "c." belongs to the input of this rule but does not show in the printed tree, so a row's
    // tree starts directly with the outcome or the AlleleVariant.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::cdna_description, c.input), c.expected) << c.input;
}

// Inside RNA brackets the separator after the first outcome picks the form: ";" continues an
// Allele and "," a DerivedAlleleForm. The two do not mix, so "r.[76a>c,83g>c;84del]" fails. Many
// rows put a "," somewhere after the allele, or in its second bracket, to check that trying the
// derived form first does not change what the allele form then reads or leaves.
TEST(SharedFirstPart, RnaAlleles) {
    // Two rows show where a separator belongs. In "r.[76_77ins[a;c]](;)84del," the ";" sits in the
    // inserted sequence and does not split the allele, and "(;)84del," stays unread because the
    // list of further variants needs a bracketed pair before it. In "r.[76a>c];[83g>c,84del]" the
    // second bracket holds a derived list, which cannot be the second allele, so only the first is
    // kept. With a complete pair, "(;)?(;)0" adds two entries to the last list, RnaUnknown and
    // RnaNotProduced.
    const Case cases[] = {
        {"r.[76a>c]",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) None None []))"},
        {"r.[76a>c];",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) None None []) | ;)"},
        {"r.[76a>c];[83g>c",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) None None []) | ;[83g>c)"},
        {"r.[76a>c];[83g>c]",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain)] certain) trans []))"},
        {"r.[76a>c];[83g>c](;)",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain)] certain) trans []) | (;))"},
        {"r.[76a>c];[83g>c](;)?(;)0",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain)] certain) trans [(RnaUnknown) (RnaNotProduced certain)]))"},
        {"r.[76a>c];[83g>c];",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain)] certain) trans []) | ;)"},
        // A "," later in the text: derived products are tried first, from the same first outcome.
        {"r.[76a>c;83g>c],",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain) (RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain)] certain) None None []) | ,)"},
        {"r.[76a>c];[83g>c,84del]",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain)] certain) None None []) | ;[83g>c,84del])"},
        {"r.[76a>c;(?)],", "FAIL"},
        {"r.[76_77ins[a;c]](;)84del,",
         R"((AlleleVariant (Allele [(RnaProduced (NucleotideInsertion (KnownLocation 76 77) [(LiteralSequence "a") (LiteralSequence "c")]) certain)] certain) None None []) | (;)84del,)"},
        {"r.[76a>c,83g>c]x",
         R"((DerivedAlleleForm [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain) (RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain)]) | x)"},
        {"r.[76a>c,83g>c;84del]", "FAIL"},
        {"r.[76a>c,83g>c];[84del]",
         R"((DerivedAlleleForm [(RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") certain) (RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain)]) | ;[84del])"},
        {"r.[76a>c,]", "FAIL"},
        {"r.[76a>c,", "FAIL"},
        {"r.[76x,83g>c]", "FAIL"},
        {"r.[0,76a>c]", "FAIL"},
        {"r.[(76a>c);83g>c],", "FAIL"},
    };
    // FAIL is compared as ordinary text, so such a row also asserts that no shorter form matched.
    // "r.[76a>c," fails outright because an open bracket has no complete form to fall back on,
    // while "r.[76a>c,83g>c]x" succeeds and hands back "x".
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::rna_description, c.input), c.expected) << c.input;
}

// With a "," later in the text and "(" after the "[": the edit after the "(" is the first of
// the predicted products "(X)," or of the predicted list "(X;...)", read once for both.
TEST(SharedFirstPart, RnaPredictedFirstOutcome) {
    // Predicted, because the rows below that use it write this edit inside parentheses, either
    // alone as "(76a>c)" or as the first member of "(76a>c;84del)".
    const std::string sub76 = R"((RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") predicted))";
    // Certain, because each row that uses it writes "83g>c" without parentheses of its own, be it
    // in a derived list, a second bracket or after "(;)".
    const std::string sub83 = R"((RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") certain))";
    // Serves for both "(84del)" and the second member of "(76a>c;84del)". One pair of parentheses
    // round a list makes each member predicted, so the two spellings print the same outcome.
    const std::string del84 = "(RnaProduced (NucleotideDeletion (KnownLocation 84 None)) predicted)";
    // In "(76_77)del" the parentheses close before the edit, so they belong to the location and
    // not to the outcome. That gives an UncertainLocation with a PossibleRange from 76 to 77,
    // while the outcome itself stays certain. The None after the range says that no second part
    // follows with "_".
    const std::string uncertain_del =
        "(RnaProduced (NucleotideDeletion (UncertainLocation (PossibleRange 76 77) None)) certain)";
    // The expected texts are built here, so each row owns its strings.
    const std::string cases[][2] = {
        {"r.[(76a>c),83g>c]", "(DerivedAlleleForm [" + sub76 + " " + sub83 + "])"},
        {"r.[(76a>c),83g>c]x", "(DerivedAlleleForm [" + sub76 + " " + sub83 + "]) | x"},
        {"r.[(76a>c),(84del)]", "(DerivedAlleleForm [" + sub76 + " " + del84 + "])"},
        {"r.[(76a>c),]", "FAIL"},
        {"r.[(76a>c),83g>c;84del]", "FAIL"},
        {"r.[(76a>c)],", "(AlleleVariant (Allele [" + sub76 + "] certain) None None []) | ,"},
        {"r.[(76a>c)];[83g>c],",
         "(AlleleVariant (Allele [" + sub76 + "] certain) (Allele [" + sub83 + "] certain) trans []) | ,"},
        {"r.[(76a>c)83g>c],", "FAIL"},
        {"r.[(76a>c;84del)],", "(AlleleVariant (Allele [" + sub76 + " " + del84 + "] certain) None None []) | ,"},
        {"r.[(76a>c;84del)];[(84del)](;)83g>c,",
         "(AlleleVariant (Allele [" + sub76 + " " + del84 + "] certain) (Allele [" + del84 + "] certain) trans [" +
             sub83 + "]) | ,"},
        {"r.[(76a>c;84del],", "FAIL"},
        {"r.[(76a>c;84del)|,]", "FAIL"},
        {"r.[(76a>c;,]", "FAIL"},
        // No edit after the "(": the location is in parentheses, and the first outcome certain.
        {"r.[(76_77)del,83g>c]", "(DerivedAlleleForm [" + uncertain_del + " " + sub83 + "])"},
        {"r.[(76_77)del;83g>c],", "(AlleleVariant (Allele [" + uncertain_del + " " + sub83 + "] certain) None None []) | ,"},
        {"r.[(76x,83g>c]", "FAIL"},
        // The special outcomes that begin with "(".
        {"r.[(?),83g>c]", "FAIL"},
        {"r.[(=)],", "(AlleleVariant (Allele [(RnaNoChange predicted)] certain) None None []) | ,"},
        {"r.[(=);83g>c],", "FAIL"},
    };
    // Each row is an array of two strings, so c is a reference to that array: c[0] is the input
    // and c[1] the expected text. The two must keep this order in the table, since nothing in
    // their type tells them apart.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::rna_description, c[0]), c[1]) << c[0];
}

// The uncertain phase X(;)Y is read before the special outcomes, and they before a lone X: an
// edit that begins like a special outcome ("0", "?", "(?)") is read as X only in a pair.
TEST(SharedFirstPart, RnaOutcomesAndSpecialOutcomes) {
    // The same characters change meaning with what follows. In "r.0del(;)5del" the pair is
    // complete, so "0" is a position in a deletion; in "r.0del" there is no pair, "0" is taken as
    // RnaNotProduced and "del" is left. Likewise "r.?_?del(;)(5del" misses its last ")", so only
    // "?" is read. Parentheses also differ by side: before "(;)" they make the outcome predicted,
    // as in "r.(5del)(;)5del", but after it they make the allele uncertain and leave its outcome
    // certain.
    const Case cases[] = {
        {"r.0del(;)5del",
         "(AlleleVariant (Allele [(RnaProduced (NucleotideDeletion (KnownLocation 0 None)) certain)] certain) "
         "(Allele [(RnaProduced (NucleotideDeletion (KnownLocation 5 None)) certain)] certain) uncertain [])"},
        {"r.0del", "(RnaNotProduced certain) | del"},
        {"r.0del(;)", "(RnaNotProduced certain) | del(;)"},
        {"r.0(;)5del", "(RnaNotProduced certain) | (;)5del"},
        {"r.?_?del(;)(5del)",
         "(AlleleVariant (Allele [(RnaProduced (NucleotideDeletion (KnownLocation ? ?)) certain)] certain) "
         "(Allele [(RnaProduced (NucleotideDeletion (KnownLocation 5 None)) certain)] uncertain) uncertain [])"},
        {"r.?_?del(;)(5del", "(RnaUnknown) | _?del(;)(5del"},
        {"r.(?)del", "(RnaIndeterminate) | del"},
        {"r.(5del)(;)=", "(RnaProduced (NucleotideDeletion (KnownLocation 5 None)) predicted) | (;)="},
        {"r.(5del)(;)5del",
         "(AlleleVariant (Allele [(RnaProduced (NucleotideDeletion (KnownLocation 5 None)) predicted)] certain) "
         "(Allele [(RnaProduced (NucleotideDeletion (KnownLocation 5 None)) certain)] certain) uncertain [])"},
        {"r.5del(;", "(RnaProduced (NucleotideDeletion (KnownLocation 5 None)) certain) | (;"},
        {"r.spl?", "(RnaUncertainSplicing)"},
        {"r.", "FAIL"},
    };
    // The unread rest matters as much as the tree here. "r.?_?del(;)(5del" and a lone "?" would
    // both print RnaUnknown, and only the rest "_?del(;)(5del" shows that the edit was tried and
    // given up as a whole.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::rna_description, c.input), c.expected) << c.input;
}

// Between the uncertain phase and the lone produced outcome stand the lone allele, the special
// outcomes and the unchanged ones; each case here is read by exactly one of them.
TEST(SharedFirstPart, ProteinAllelesAndOutcomes) {
    // These inputs have no "p.", unlike the genomic, coding DNA and RNA rows with their prefixes,
    // because protein_description starts after it. In "(Trp24Cys)(;)(Arg12Cys)" both outcomes are
    // predicted and both alleles certain, whereas parentheses after "(;)" in a nucleotide
    // description mark the allele uncertain. In "Trp24Cys^Arg12Cys" the "^" after a substitution
    // joins another residue, so "Arg" becomes a second choice beside "Cys" and "12Cys" is left.
    // "Trp24Cys(;)Arg12=" falls back to the first outcome, as an unchanged location cannot be the
    // second of this pair.
    const Case cases[] = {
        {"[Ser68Arg]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser68 None) "Arg") certain)] certain) None None []))"},
        {"[Ser68Arg];",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser68 None) "Arg") certain)] certain) None None []) | ;)"},
        {"[Ser68Arg];[Asn594del]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser68 None) "Arg") certain)] certain) (Allele [(ProteinProduced (ProteinDeletion (KnownLocation Asn594 None)) certain)] certain) trans []))"},
        {"[Ser68Arg];[Asn594del];",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser68 None) "Arg") certain)] certain) (Allele [(ProteinProduced (ProteinDeletion (KnownLocation Asn594 None)) certain)] certain) trans []) | ;)"},
        {"Trp24Cys",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation Trp24 None) "Cys") certain))"},
        {"Trp24Cys(;)",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation Trp24 None) "Cys") certain) | (;))"},
        {"Trp24Cys(;)Arg12Cys",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Trp24 None) "Cys") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) uncertain []))"},
        {"(Trp24Cys)(;)(Arg12Cys)",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Trp24 None) "Cys") predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted)] certain) uncertain []))"},
        {"Trp24Cys(;)Arg12=",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation Trp24 None) "Cys") certain) | (;)Arg12=)"},
        {"Trp24Cys^Arg12Cys",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation Trp24 None) ["Cys" "Arg"]) certain) | 12Cys)"},
        {"Trp24=",
         "(ProteinNoChange (KnownLocation Trp24 None) certain)"},
        {"(Trp24=)",
         "(ProteinNoChange (KnownLocation Trp24 None) predicted)"},
        {"(Arg12_Ser14)=",
         "(ProteinNoChange (UncertainLocation (PossibleRange Arg12 Ser14) None) certain)"},
        {"(Arg12)_(Ser14)=",
         "(ProteinNoChange (UncertainLocation (PossibleRange Arg12 None) (PossibleRange Ser14 None)) certain)"},
        {"=",
         "(ProteinNoChange None certain)"},
        {"?",
         "(ProteinUnknown)"},
        {"0?",
         "(ProteinNotProduced predicted)"},
        {"Met1ext-5",
         "(ProteinProduced (ProteinExtension (KnownLocation Met1 None) N None -5) certain)"},
    };
    // A changed order of alternatives shows up here as a shorter match rather than as a failure:
    // if "0" alone were accepted first for "0?", the tree would say certain and a "?" would be
    // left over.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::protein_description, c.input), c.expected) << c.input;
}

// A range and a lone position (or possible range) begin with the same part: what each reads
// and what it leaves when the "_" or the second part is missing.
TEST(SharedFirstPart, RangesAndOnePart) {
    // A "_" inside parentheses joins the two ends of one PossibleRange, and a "_" outside joins
    // two such parts. "(5_7)_(9_11)" therefore holds two ranges, while "(5_7)_(9" keeps only the
    // first and leaves "_(9". The fallback is not general: "5_" yields position 5 with "_" left,
    // yet "5_?" fails altogether, so a known start with an unknown end is refused instead of being
    // cut down to 5.
    const Case nucleotide[] = {
        {"5_",
         "(KnownLocation 5 None) | _"},
        {"5_7",
         "(KnownLocation 5 7)"},
        {"5_?",
         "FAIL"},
        {"(5_7)_",
         "(UncertainLocation (PossibleRange 5 7) None) | _"},
        {"(5_7)_(9",
         "(UncertainLocation (PossibleRange 5 7) None) | _(9"},
        {"(5_7)_(9_11)",
         "(UncertainLocation (PossibleRange 5 7) (PossibleRange 9 11))"},
    };
    // The location rule is run directly, without a prefix or an edit, so the rest in each row
    // comes from the location rule alone and not from a description that gave up later.
    for (const auto& c : nucleotide) EXPECT_EQ(run_rule(parser::nucleotide_location, c.input), c.expected) << c.input;
    // A possible range may hold one position, which prints as (PossibleRange Arg12 None). That is
    // why "(Arg12)_(Ser14" still gives an UncertainLocation once the unclosed second part is
    // dropped: the parentheses round Arg12 are kept as uncertainty and not discarded.
    const Case protein[] = {
        {"Arg12_",
         "(KnownLocation Arg12 None) | _"},
        {"(Arg12_Ser14)_",
         "(UncertainLocation (PossibleRange Arg12 Ser14) None) | _"},
        {"(Arg12)_(Ser14",
         "(UncertainLocation (PossibleRange Arg12 None) None) | _(Ser14"},
        {"(Arg12)_(Ser14)",
         "(UncertainLocation (PossibleRange Arg12 None) (PossibleRange Ser14 None))"},
    };
    // A location is complete here without any edit. The rules for outcomes are stricter:
    // one_protein_variant_on_allele refuses a bare "Arg12", which has neither "=" nor an edit
    // after it.
    for (const auto& c : protein) EXPECT_EQ(run_rule(parser::protein_location, c.input), c.expected) << c.input;
}

// Allele alternatives and an allele pair begin with the same allele unless the first
// alternative is an uncertain pair; the derived allele is tried between them.
TEST(SharedFirstPart, ProteinAlleleForms) {
    // "^" joins whole bracketed alleles, and each member prints as an AlleleVariant of its own, so
    // an uncertain pair may stand beside a single allele. Without a second alternative
    // "[Arg12Cys]^" falls back to the lone allele, but "[Arg12Cys(;)Ser13Pro]^" fails, since this
    // rule accepts a bracketed uncertain pair only among alternatives. A derived allele or a trans
    // pair does not start alternatives, so "^[?]" is left after them. Members are taken one by
    // one: "[?]^[(Ser13Pro)]^[?;?]" keeps two and leaves the third. "[0]" is accepted as a member,
    // "[0?]" is not.
    const Case cases[] = {
        {"[Arg12Cys]^[Ser13Pro]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)] certain) None None [])]))"},
        {"[Arg12Cys]^",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []) | ^)"},
        {"[Arg12Cys]^[Ser13",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []) | ^[Ser13)"},
        {"[Arg12Cys(;)Ser13Pro]^[Gly14Val]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Gly14 None) "Val") certain)] certain) None None [])]))"},
        {"[Arg12Cys(;)Ser13Pro]^",
         "FAIL"},
        {"[Arg12Cys,Ser13Pro]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)]))"},
        {"[Arg12Cys,Ser13Pro]^[?]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)]) | ^[?])"},
        {"[Arg12Cys];[Ser13Pro]^[?]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)] certain) trans []) | ^[?])"},
        {"[(Arg12Cys;Ser13Pro)]^[0]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain) None None []) (AlleleVariant (Allele [(ProteinNotProduced certain)] certain) None None [])]))"},
        // An allele of one outcome right before its "]" is read straight, a longer one by the
        // component's rule; so is a "(" after the "[" that is not a predicted form.
        {"[?]^[0]^[Arg12Cys]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinUnknown)] certain) None None []) (AlleleVariant (Allele [(ProteinNotProduced certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None [])]))"},
        {"[?]^[(Ser13Pro)]^[?;?]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinUnknown)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain) None None [])]) | ^[?;?])"},
        {"[Arg12Cys]^[Ser13Pro;Gly14Val]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain) (ProteinProduced (ProteinSubstitution (KnownLocation Gly14 None) "Val") certain)] certain) None None [])]))"},
        {"[?]^[(Arg12_Ser14)del]",
         "(AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinUnknown)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange Arg12 Ser14) None)) certain)] certain) None None [])])"},
        {"[Arg12Cys]^[0?]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []) | ^[0?])"},
    };
    // When the second alternative cannot be read, the result must be a plain AlleleVariant and not
    // an AlternativeAlleleForm with one member, as the "[Arg12Cys]^[Ser13" row checks.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::protein_description, c.input), c.expected) << c.input;
}

// An allele's first outcome is read once for every form that begins with it: the predicted
// form "(" A ")" is also the first outcome of a predicted list [(A;B)], and the produced
// outcome A that of a derived allele [A,B]. Which form reads the text, with the outcome taken
// by one form and needed again by the next.
TEST(SharedFirstPart, ProteinAlleleFirstOutcome) {
    // What follows the ")" decides. "[(Arg12Cys)]" is a lone predicted outcome, "," starts a
    // derived allele whose later members carry their own certainty, and ";" after the ")" fails. A
    // ";" before the ")" makes a predicted list instead, with both members predicted. An unchanged
    // location is allowed alone or in such a list, but not in a derived allele, so
    // "[(Arg12=),Ser13Pro]" fails. "[(Arg12del^Ser13Pro),Gly14Val]" shows that a set of
    // alternatives counts as one member of a derived allele.
    const Case cases[] = {
        {"[(Arg12Cys)]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted)] certain) None None []))"},
        {"[(Arg12Cys);Ser13Pro]",
         "FAIL"},
        {"[(Arg12Cys;Ser13Pro)]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain) None None []))"},
        {"[(Arg12=;Ser13Pro)]",
         R"((AlleleVariant (Allele [(ProteinNoChange (KnownLocation Arg12 None) predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain) None None []))"},
        {"[(Arg12Cys),Ser13Pro]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)]))"},
        {"[(Arg12_Ser14)del,Gly15Val]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange Arg12 Ser14) None)) certain) (ProteinProduced (ProteinSubstitution (KnownLocation Gly15 None) "Val") certain)]))"},
        {"[Arg12Cys,(Ser13Pro)]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)]))"},
        {"[Arg12Cys,Ser13Pro",
         "FAIL"},
        {"[(Arg12Cys)(;)Ser13Pro]^[Gly14Val]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Gly14 None) "Val") certain)] certain) None None [])]))"},
        {"[(Arg12Cys)(;)Ser13Pro]",
         "FAIL"},
        {"[(Arg12Cys)(;)Ser13Pro]^",
         "FAIL"},
        {"[(Arg12Cys",
         "FAIL"},
        {"[(Arg12Cys;Ser13Pro",
         "FAIL"},
        {"[(Arg12del^Ser13Pro),Gly14Val]",
         R"((DerivedAlleleForm [(ProteinProducedAlternatives [(ProteinDeletion (KnownLocation Arg12 None)) (ProteinSubstitution (KnownLocation Ser13 None) "Pro")] predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Gly14 None) "Val") certain)]))"},
        {"[(Arg12=)]",
         "(AlleleVariant (Allele [(ProteinNoChange (KnownLocation Arg12 None) predicted)] certain) None None [])"},
        {"[(Arg12=),Ser13Pro]",
         "FAIL"},
    };
    // The unclosed rows, such as "[(Arg12Cys" and "[(Arg12Cys;Ser13Pro", guard the reuse of the
    // first outcome: one that was read and kept for the next form must not come back as a result
    // when none of the forms completes.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::protein_description, c.input), c.expected) << c.input;
}

// An unchanged location and an edit form on an allele begin with the same location: which
// one reads the text, and what it leaves when the edit is missing, refused or followed by a
// lone "^".
TEST(SharedFirstPart, ProteinUnchangedOrEditedLocation) {
    // "^" after a deletion joins another whole edit with its own location, unlike the "^" between
    // residues after a substitution. Only complete edits are added: "Arg12del^Ser13del^Gly14"
    // keeps two and leaves "^Gly14", and if just one edit remains the tree is a plain
    // ProteinProduced, not a ProteinProducedAlternatives. "(Arg12=)" fails in this rule although
    // "(Arg12_Ser14)=" succeeds: in the second the parentheses belong to the location, in the
    // first they enclose the whole unchanged outcome.
    const Case outcomes[] = {
        {"Arg12=",
         "(ProteinNoChange (KnownLocation Arg12 None) certain)"},
        {"Arg12",
         "FAIL"},
        {"Arg12Cys",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain))"},
        {"(Arg12_Ser14)=",
         "(ProteinNoChange (UncertainLocation (PossibleRange Arg12 Ser14) None) certain)"},
        {"(Arg12_Ser14)del",
         "(ProteinProduced (ProteinDeletion (UncertainLocation (PossibleRange Arg12 Ser14) None)) certain)"},
        {"(Arg12Cys)",
         R"((ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted))"},
        {"(Arg12=)",
         "FAIL"},
        {"Arg12del^Ser13Pro",
         R"((ProteinProducedAlternatives [(ProteinDeletion (KnownLocation Arg12 None)) (ProteinSubstitution (KnownLocation Ser13 None) "Pro")] certain))"},
        {"Arg12del^Ser13",
         "(ProteinProduced (ProteinDeletion (KnownLocation Arg12 None)) certain) | ^Ser13"},
        {"Arg12del^",
         "(ProteinProduced (ProteinDeletion (KnownLocation Arg12 None)) certain) | ^"},
        {"Arg12del^Ser13del^Gly14dup",
         "(ProteinProducedAlternatives [(ProteinDeletion (KnownLocation Arg12 None)) (ProteinDeletion (KnownLocation Ser13 None)) (ProteinDuplication (KnownLocation Gly14 None))] certain)"},
        {"Arg12del^Ser13del^Gly14",
         "(ProteinProducedAlternatives [(ProteinDeletion (KnownLocation Arg12 None)) (ProteinDeletion (KnownLocation Ser13 None))] certain) | ^Gly14"},
        {"Arg12ext-5",
         "FAIL"},
    };
    // This rule reads a single outcome without the allele's brackets, so the rows show what it
    // accepts before any allele form looks at the text that follows.
    for (const auto& c : outcomes) EXPECT_EQ(run_rule(parser::one_protein_variant_on_allele, c.input), c.expected) << c.input;
    // The component rule yields a bare Allele, without the AlleleVariant and its phase round it.
    // The predicted unchanged location that the single outcome rule refuses is read here, as in
    // "[(Cys188=)]". Prediction is kept per member when the parentheses are: "[Arg12=;(Ser13Pro)]"
    // has a certain first member and a predicted second one. "[(Arg12;Ser13Pro)]" fails because
    // Arg12 has neither "=" nor an edit.
    const Case alleles[] = {
        {"[(Arg12=;Ser13Pro)]",
         R"((Allele [(ProteinNoChange (KnownLocation Arg12 None) predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain))"},
        {"[(Arg12;Ser13Pro)]",
         "FAIL"},
        {"[(Cys188=)]",
         "(Allele [(ProteinNoChange (KnownLocation Cys188 None) predicted)] certain)"},
        {"[Arg12=;(Ser13Pro)]",
         R"((Allele [(ProteinNoChange (KnownLocation Arg12 None) certain) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain))"},
    };
    // Both tables of this test stay in one function so that the same text, such as "(Arg12=)", can
    // be followed from the single outcome rule to the allele that encloses it.
    for (const auto& c : alleles) EXPECT_EQ(run_rule(parser::protein_allele_component, c.input), c.expected) << c.input;
}

// An uncertain pair [A(;)B] and an allele [A;B] begin with "[" and the same outcome, unless
// the allele's first outcome is an unchanged location: which one reads the text, and what
// either leaves.
TEST(SharedFirstPart, ProteinUncertainPairOrAllele) {
    // This rule reads one alternative, with no "^" needed, so "[(Arg12Cys)(;)Ser13Pro]" succeeds
    // here while protein_description refuses the same text. Parentheses on the second side make
    // the outcome predicted and leave the allele certain. An unchanged location may open an allele
    // but not an uncertain pair: "[Cys188=;Arg12Cys]" is read and "[Cys188=(;)Arg12Cys]" fails. An
    // unchanged location may also come last, as Gly14 does in the row with three members.
    const Case cases[] = {
        {"[Arg12Cys(;)Ser13Pro]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)] certain) uncertain []))"},
        {"[Arg12Cys(;)(Ser13Pro)]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain) uncertain []))"},
        {"[Arg12Cys(;)Ser13Pro",
         "FAIL"},
        {"[Arg12Cys(;)]",
         "FAIL"},
        {"[Arg12Cys;Ser13Pro]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)] certain) None None []))"},
        {"[Cys188=;Arg12Cys]",
         R"((AlleleVariant (Allele [(ProteinNoChange (KnownLocation Cys188 None) certain) (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []))"},
        {"[Cys188=(;)Arg12Cys]",
         "FAIL"},
        {"[(Arg12Cys)(;)Ser13Pro]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain)] certain) uncertain []))"},
        {"[(Arg12Cys;Ser13Pro)]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") predicted)] certain) None None []))"},
        {"[(Arg12Cys)]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted)] certain) None None []))"},
        {"[?]",
         "(AlleleVariant (Allele [(ProteinUnknown)] certain) None None [])"},
        {"[Arg12Cys;Ser13Pro;Gly14=]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain) (ProteinProduced (ProteinSubstitution (KnownLocation Ser13 None) "Pro") certain) (ProteinNoChange (KnownLocation Gly14 None) certain)] certain) None None []))"},
        {"[Arg12Cys;Ser13Pro;]",
         "FAIL"},
        {"[Arg12Cys]x",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []) | x)"},
    };
    // The closing "]" is part of the form, so "[Arg12Cys;Ser13Pro;]" fails and does not stop
    // before the last ";". Text after the "]" is no concern of the rule and is left, like the "x"
    // in the last row.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::protein_allele_alternative, c.input), c.expected) << c.input;
}

// A count in an allele's first outcome, of a repeat or of unknown residues inserted, where
// the forms of the allele are told apart by the bytes that follow that outcome.
TEST(SharedFirstPart, ProteinAlleleWithCount) {
    // A count brings its own brackets, so the first "]" need not end the allele. In
    // "[Ala9[5];Arg12Cys]" the "]" after 5 closes the count and the ";" then continues the allele;
    // in "[Ala9[5]" the only "]" is used up by the count, so the allele stays open and fails.
    // "(10_?)" prints as (UncertainQuantity 10 None), with None for the unknown upper end. In
    // "[Arg12fs^(Ser13)[5]]" the parentheses enclose only a location, so the repeat is a second
    // alternative of a certain outcome.
    const Case cases[] = {
        {"[Ala9[(10_?)]]^[Ala9[5]]",
         "(AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (UncertainQuantity 10 None))) certain)] certain) None None []) (AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) certain)] certain) None None [])])"},
        {"[Ala9[5];Arg12Cys]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) certain) (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) None None []))"},
        {"[Ala9[5](;)Arg12Cys]^[?]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) certain)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinUnknown)] certain) None None [])]))"},
        {"[Ala9[5],Arg12Cys]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) certain) (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)]))"},
        {"[(Ala9[5])]",
         "(AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) predicted)] certain) None None [])"},
        {"[(Ala9[5];Arg12Cys)]",
         R"((AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") predicted)] certain) None None []))"},
        {"[(Ala9[5])(;)Arg12Cys]^[?]",
         R"((AlternativeAlleleForm [(AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) predicted)] certain) (Allele [(ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)] certain) uncertain []) (AlleleVariant (Allele [(ProteinUnknown)] certain) None None [])]))"},
        {"[(Ala9[5]),Arg12Cys]",
         R"((DerivedAlleleForm [(ProteinProduced (ProteinRepeat (KnownLocation Ala9 None) (Repeat None (KnownQuantity 5))) predicted) (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)]))"},
        {"[(Arg12_Ser14)[3];Gly15=]",
         "(AlleleVariant (Allele [(ProteinProduced (ProteinRepeat (UncertainLocation (PossibleRange Arg12 Ser14) None) (Repeat None (KnownQuantity 3))) certain) (ProteinNoChange (KnownLocation Gly15 None) certain)] certain) None None [])"},
        {"[Arg12_Ser13insXaa[5];Gly15del]",
         "(AlleleVariant (Allele [(ProteinProduced (UnknownProteinInsertion (KnownLocation Arg12 Ser13) 5) certain) (ProteinProduced (ProteinDeletion (KnownLocation Gly15 None)) certain)] certain) None None [])"},
        {"[Arg12_Ser13insXaa[;Gly15del]",
         "FAIL"},
        {"[Arg12fs^(Ser13)[5]]",
         "(AlleleVariant (Allele [(ProteinProducedAlternatives [(ProteinFrameshift (KnownLocation Arg12 None) None (OmittedProteinFrameshiftStop)) (ProteinRepeat (UncertainLocation (PossibleRange Ser13 None) None) (Repeat None (KnownQuantity 5)))] certain)] certain) None None [])"},
        {"[(Ala9=qter[;=r.]",
         "FAIL"},
        {"[Ala9[;]]",
         "FAIL"},
        {"[Ala9[(10_?]]",
         "FAIL"},
        {"[Ala9[5]",
         "FAIL"},
        {"[(Ala9[5]",
         "FAIL"},
        {"[(Ala9[5])Cys]",
         "FAIL"},
        {"[(Ala9[x;]]",
         "FAIL"},
    };
    // The malformed rows put a separator or a bracket where a count should be, as in "[Ala9[;]]"
    // or "[(Ala9[x;]]". A ";" there must not be taken for the one between two outcomes, so the
    // whole text has to fail with no partial allele.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::protein_description, c.input), c.expected) << c.input;
}

// The protein and nucleotide forms both begin with a reference and ":" (an accession may even
// look like "p.Arg12Cys"); which form reads the text, and what it leaves, is decided after it.
TEST(SharedFirstPart, ProteinAndNucleotideVariants) {
    // A printed HgvsVariant holds the reference or None, the letter of the description and the
    // description itself. Only the protein form may lack a reference: "p.Arg12Cys" is read,
    // "c.5del" fails. When a ":" follows, the text before it is the accession even if it looks
    // like a variant, so "p.Arg12Cys:x" fails and does not fall back to the protein variant with
    // ":x" left. The accession keeps its full text and its version is also given as a number, so
    // "NM_004006.2" prints with 2, and "p.Arg12Cys" with None.
    const Case cases[] = {
        {"p.Arg12Cys",
         R"((HgvsVariant None p (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)))"},
        {"NP_003997.1:p.Arg12Cys",
         R"((HgvsVariant (ReferenceSpec (Accession "NP_003997.1" 1) None) p (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)))"},
        {"p.Arg12Cys:p.Arg12Cys",
         R"((HgvsVariant (ReferenceSpec (Accession "p.Arg12Cys" None) None) p (ProteinProduced (ProteinSubstitution (KnownLocation Arg12 None) "Cys") certain)))"},
        {"p.Arg12Cys:c.5del",
         R"((HgvsVariant (ReferenceSpec (Accession "p.Arg12Cys" None) None) c (NucleotideDeletion (KnownLocation 5 None))))"},
        {"p.Arg12Cys:x",
         "FAIL"},
        {"NM_004006.2:c.5del:p.Arg12Cys",
         R"((HgvsVariant (ReferenceSpec (Accession "NM_004006.2" 2) None) c (NucleotideDeletion (KnownLocation 5 None))) | :p.Arg12Cys)"},
        {"c.5del",
         "FAIL"},
        {"NM_004006.2:p.5del",
         "FAIL"},
    };
    // The letter after the reference binds the rule that reads the rest: "NM_004006.2:p.5del"
    // fails because "5del" is no protein outcome, and it is not tried again as a nucleotide edit.
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::hgvs_variant, c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace brindle
