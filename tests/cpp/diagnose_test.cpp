/*
 * Checks diagnose, which returns nothing for a text that parses and otherwise the offset where the
 * grammar stopped, the tokens it would have taken there, an error code and sometimes a hint. The
 * table tests go through expect_diagnoses, which has render flatten each diagnosis into one line
 * and compares it with the expected line. That line holds only the hint's code, so the last test
 * compares the hint messages directly.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"

namespace brindle {
namespace {

// "offset: expected, expected | error code | hint code", or "parses".
std::string render(std::string_view text) {
    const auto diagnosis = diagnose(text);
    if (!diagnosis) return "parses";
    std::string out = std::to_string(diagnosis->offset) + ":";
    // Tokens are joined by single spaces in the order diagnose lists them, so a change of order
    // alone fails a row. Some tokens hold spaces themselves: "( an amino-acid code =" is three
    // tokens.
    for (std::string_view token : diagnosis->expected) out += " " + std::string(token);
    out += " | " + std::string(diagnosis->error_code);
    // The third part appears only with a hint, so a row without it also asserts that no hint was
    // given.
    if (diagnosis->hint) out += " | " + std::string(diagnosis->hint->code);
    return out;
}

// Both views point into string literals, which outlive the tables. In the last test `expected`
// holds a hint's message instead of a rendered line.
struct DiagnoseCase {
    std::string_view input;
    std::string_view expected;
};

// EXPECT_EQ lets the remaining rows run after a mismatch, and the input is printed to tell which
// row failed.
void expect_diagnoses(std::initializer_list<DiagnoseCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(render(c.input), c.expected) << "input: " << c.input;
}

// The second text has spaces around it and no reference, and still parses. A nucleotide
// description without a reference does not: "c.76A>G" is diagnosed under Hints.
TEST(Diagnose, NothingForATextThatParses) {
    EXPECT_EQ(diagnose("NM_004006.2:c.4375C>T"), std::nullopt);
    EXPECT_EQ(diagnose(" p.Arg12Cys "), std::nullopt);
}

// Offsets count from zero. In "NM_004006.2:c.4375" the accession fills 0 to 10, the colon is at
// 11, "c." at 12 and 13 and the digits at 14 to 17, so 18 is the end of the text. "p.Asx12Ala"
// stops at 3 and not at 2, because "A" alone is already an amino-acid code and a digit must follow
// it. For "pter" the offset is still where the grammar stopped, while the error code names the
// unsupported form.
TEST(Diagnose, WhereTheGrammarStoppedAndWhatItExpected) {
    expect_diagnoses({
        {"", "0: an accession p. | invalid.syntax"},
        {"NM_004006.2:c.4375", "18: + - _ = delins del dup ins inv a letter [( [ | invalid.syntax"},
        {"NM_004006.2:c.4375C", "19: [ [( [?] > | invalid.syntax"},
        {"NM_004006.2:c.4375C>", "20: a letter | invalid.syntax"},
        {"NM_1:c.76_", "10: - * a digit ? | invalid.syntax"},
        {"NM_1:c.(?_?)del", "12: _ | invalid.syntax"},
        {"NM_1:c.76A>G extra", "12: (;) the end of the text | invalid.syntax"},
        // Offsets count from the text as given, surrounding white space included.
        {"  NM_1:c.43 75C>T", "11: + - _ = delins del dup ins inv a letter [( [ | invalid.syntax"},
        // Without a reference, where the protein description stops (not where "p.Arg12" read
        // as an accession would stop).
        {"p.Arg12", "7: _ delins del dup [ [( ext an amino-acid code ( fs ins = | invalid.syntax"},
        {"p.Asx12Ala", "3: a digit | invalid.syntax"},
        {"NC_1:g.pter_qterdel", "7: [ ( - * a digit ? | unsupported.telomeric_position"},
        // An allele left without its "]" is read to where it stops, past where a parse gives up.
        {"p.[R1C]^[R2C;R3C", "16: ext fs ^ ; ] | invalid.syntax"},
        {"p.[R1_S2insXaa[3]]^[R1C^Sfs;R1_S2insXaa[", "25: ^ (;) ; ] | invalid.syntax"},
    });
}

// A diagnosis carries one hint, so rows where several could fit also fix which one wins.
// "c.4375C&#62;T" lacks a reference too, yet gets the entity hint; its offset is 7 because
// "c.4375C" is read as an accession that needs "(" or ":" next. "c.76delA;80dupT" stops at the old
// "delA" form but is reported as unbracketed alleles. "c.76_78delAA" names three positions and two
// letters, and its hint is the refusal instead of "repairable".
TEST(Diagnose, Hints) {
    expect_diagnoses({
        {"NM_004006.2:c.76delA", "19: (;) the end of the text | invalid.syntax | repairable"},
        {"p.arg12cys", "2: [ ( an amino-acid code ? 0? 0 = | invalid.syntax | repairable"},
        // A location expects the "(" of its possible ranges as well as a residue code.
        {"NP_1.1:p.( Thr875Val)", "10: ( an amino-acid code = | invalid.syntax | repairable"},
        {"NM_004006.2:c.76_78delAA", "22: (;) the end of the text | invalid.syntax | repair.refused"},
        {"NM_004006.2:n.76A>G", "12: g. c. r. p. | invalid.syntax | unsupported.noncoding_dna"},
        {"NC_012920.1:m.3243A>G", "12: g. c. r. p. | invalid.syntax | unsupported.mitochondrial_dna"},
        {"NC_1:o.1A>G", "5: g. c. r. p. | invalid.syntax | unsupported.circular_dna"},
        {"NM_004006.2:C.4375C>T", "12: g. c. r. p. | invalid.syntax | prefix.upper_case"},
        {"c.76A>G", "5: ( : | invalid.syntax | reference.missing"},
        {"NM_004006.2:c.IVS4-2A>G", "14: [ ? ( - * a digit | invalid.syntax | legacy.ivs_intron"},
        {"p.Met1?", "6: _ delins del dup [ [( ext an amino-acid code ( fs ins = | invalid.syntax | unsupported.start_codon_unknown"},
        {"NP_1.1:p.(Met1?)",
         "14: _ delins del dup [ [( ext an amino-acid code ( fs ins ) = | invalid.syntax | unsupported.start_codon_unknown"},
        {"NM_007294.4(BRCA1):c.5266dupC (p.Gln1756fs)", "28: (;) the end of the text | invalid.syntax | several_descriptions"},
        {"NM_004006.2:c.4375C>T;4380A>G", "21: (;) the end of the text | invalid.syntax | alleles.unbracketed"},
        {"NM_004006.2:c.76delA;80dupT", "19: (;) the end of the text | invalid.syntax | alleles.unbracketed"},
        {"NM_004006.2:c.4375C&gt;T", "19: [ [( [?] > | invalid.syntax | text.html_entity"},
        {"c.4375C&#62;T", "7: ( : | invalid.syntax | text.html_entity"},
        {"NM_004006.2:c.4375C->T", "19: [ [( [?] > | invalid.syntax | substitution.symbol"},
        {"NM_004006.2:c.4375C/T", "19: [ [( [?] > | invalid.syntax | substitution.symbol"},
    });
}

// Near misses of the rows that earn a hint above, there to catch a check that has become too
// broad: "C/T" gets the substitution hint, while "C/T/G" must get none.
TEST(Diagnose, NoHintWhereNoneFits) {
    expect_diagnoses({
        // A ";" inside an insertion's items, or between two whole descriptions, is not an
        // allele written without its brackets.
        {"NM_004006.2:c.76_77ins[A;]", "25: a letter N n an accession - * a digit ? | invalid.syntax"},
        {"NM_004006.2:c.4375C>T;NM_004006.2:c.4380A>G", "21: (;) the end of the text | invalid.syntax"},
        {"NM_004006.2:c.[76A>C;]", "21: ? ( - * a digit | invalid.syntax"},
        // "&" alone, or an entity no description character is written as.
        {"NM_004006.2:c.4375C>T&", "21: (;) the end of the text | invalid.syntax"},
        {"NM_004006.2:c.4375C&nbsp;>T", "19: [ [( [?] > | invalid.syntax"},
        // ">" for the slash would not mend it.
        {"NM_004006.2:c.4375C/T/G", "19: [ [( [?] > | invalid.syntax"},
    });
}

// A message shows a mended text only where mending gives something useful. Decoding "&gt;" in
// "C&gt;T" yields a description that parses, so it is shown; decoding "&amp;" leaves "C&T", which
// does not, so the message ends with the advice. Where the decoded text needs a second step, that
// step's message follows after "then:".
TEST(Diagnose, HintMessagesShowTheMendedText) {
    const std::initializer_list<DiagnoseCase> cases = {
        {"NM_004006.2:c.76delA", "an older form that brindle.repair rewrites as NM_004006.2:c.76del"},
        {"NM_004006.2:c.4375C&gt;T",
         "the text holds the HTML entity &gt;; decode HTML entities first, which gives NM_004006.2:c.4375C>T"},
        {"NM_004006.2:c.4375C&gt;T;4380A&gt;G",
         "the text holds the HTML entity &gt;; decode HTML entities first, which gives "
         "NM_004006.2:c.4375C>T;4380A>G; then: several changes on one allele are written in brackets, as in "
         "NM_004006.2:c.[4375C>T;4380A>G]"},
        {"NM_004006.2:c.4375C&amp;T", "the text holds the HTML entity &amp;; decode HTML entities first"},
        {"NM_004006.2:c.4375C\u2192T", "a substitution is written with \">\", as in NM_004006.2:c.4375C>T"},
        {"NM_004006.2:c.76delA;80dupT",
         "several changes on one allele are written in brackets, as in NM_004006.2:c.[76delA;80dupT], which "
         "brindle.repair rewrites as NM_004006.2:c.[76del;80dup]"},
        // The reference is of the description's kind; the text itself is the example only when
        // it parses with one.
        {"c.76A>G",
         "a nucleotide description needs its reference sequence and a colon first, such as NM_004006.2:c.76A>G"},
        {"g.123A>G",
         "a nucleotide description needs its reference sequence and a colon first, such as NC_000023.11:g.123A>G"},
        {"g.123A>", "a nucleotide description needs its reference sequence and a colon first, such as "
                    "NC_000023.11:g.32389644G>A"},
    };
    for (const auto& c : cases) {
        const auto diagnosis = diagnose(c.input);
        // ASSERT and not EXPECT, because the next line reads through both optionals. A row without
        // a hint therefore ends the test, and the rows after it are not checked.
        ASSERT_TRUE(diagnosis && diagnosis->hint) << "input: " << c.input;
        EXPECT_EQ(diagnosis->hint->message, c.expected) << "input: " << c.input;
    }
}

}  // namespace
}  // namespace brindle
