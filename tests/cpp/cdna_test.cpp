/*
 * Checks how coding DNA descriptions, the text after "c.", are parsed, by comparing a printed dump
 * of the parsed value with an expected string. Whole texts go through parse_to_dump, a single
 * grammar rule through run_rule, and the long table through description_dump, which prints the
 * description without its reference. A failed rule shows as "FAIL" and a failed description as
 * "ERROR", so rows cannot be moved between the tables unchanged. Many rows hang on ordered choice:
 * an alternative that succeeds early is not undone when the text after it does not fit.
 */
#include <gtest/gtest.h>

#include "nucleotide_support.hpp"
#include "parser/cdna.hpp"
#include "test_support.hpp"

namespace brindle {
namespace {

using test_support::Case;
using test_support::description_dump;
using test_support::parse_to_dump;
using test_support::run_rule;

// Ends in "c." so that a row holds just the description; the empty row therefore tests a text that
// stops right after the prefix.
constexpr std::string_view coding = "NM_004006.2:c.";

TEST(CodingDnaDescription, WholeText) {
    EXPECT_EQ(parse_to_dump("NM_004006.2:c.4375C>T"),
              R"((HgvsVariant (ReferenceSpec (Accession "NM_004006.2" 2) None) c )"
              R"((NucleotideSubstitution (KnownLocation 4375 None) "C" "T")))");
    EXPECT_EQ(parse_to_dump("NM_004006.2:c.?"),
              R"((HgvsVariant (ReferenceSpec (Accession "NM_004006.2" 2) None) c (CodingDnaUnknown)))");
}

// Runs the bracket rule alone. "?" counts as a complete outcome once read, so in "[?_?del]" the
// rule meets "_" where the list should go on or close, and fails. "?" may close a list, as in
// "[76A>C;?]", but a list that begins with it takes no second member.
TEST(CodingDnaAlleleComponent, UnknownCommitsFirst) {
    const Case cases[] = {
        {"[?]", "(Allele [(CodingDnaUnknown)] certain)"},
        {"[76A>C;?]", R"((Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C") (CodingDnaUnknown)] certain))"},
        {"[?;76A>C]", "FAIL"},
        {"[?_?del]", "FAIL"},
        {"[76A>C;]", "FAIL"},
        {"[]", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(parser::cdna_allele_component, c.input), c.expected) << c.input;
}

TEST(CodingDnaDescription, OutcomesAndAlleleForms) {
    // The two None and the [] after a lone bracket are the second allele, the phase and the
    // further edits. "];[" gives phase trans, and "(;)" gives uncertain, with each bare side
    // wrapped in an allele of one member. Parentheses round the second side change that allele
    // from certain to uncertain, not the phase.
    const Case cases[] = {
        {"?", "(CodingDnaUnknown)"},
        {"76A>C", R"((NucleotideSubstitution (KnownLocation 76 None) "A" "C"))"},
        {"-14+3_*2-1del", "(NucleotideDeletion (KnownLocation -14+3 *2-1))"},
        {"76=", "(NucleotideNoChange (KnownLocation 76 None))"},
        {"[76A>C]", R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) None None []))"},
        {"[76A>C;83del]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C") )"
         R"((NucleotideDeletion (KnownLocation 83 None))] certain) None None []))"},
        {"[76A>C];[83del]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) )"
         R"((Allele [(NucleotideDeletion (KnownLocation 83 None))] certain) trans []))"},
        {"[?];[?]", "(AlleleVariant (Allele [(CodingDnaUnknown)] certain) (Allele [(CodingDnaUnknown)] certain) trans [])"},
        {"76A>C(;)83del",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) )"
         R"((Allele [(NucleotideDeletion (KnownLocation 83 None))] certain) uncertain []))"},
        {"76A>C(;)(83del)",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) )"
         R"((Allele [(NucleotideDeletion (KnownLocation 83 None))] uncertain) uncertain []))"},
        {"?(;)?", "(AlleleVariant (Allele [(CodingDnaUnknown)] certain) (Allele [(CodingDnaUnknown)] certain) uncertain [])"},
        {"?(;)(?)", "(AlleleVariant (Allele [(CodingDnaUnknown)] certain) (Allele [(CodingDnaUnknown)] uncertain) uncertain [])"},
        // A "(" that does not hold a whole outcome is re-read as part of the edit's location.
        {"76A>C(;)(456_458)del",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C")] certain) )"
         R"((Allele [(NucleotideDeletion (UncertainLocation (PossibleRange 456 458) None))] certain) uncertain []))"},
        // "?" is read before an edit, so an edit at ?_? cannot follow.
        {"?_?del", "ERROR"},
        {"[?;76A>C]", "ERROR"},
        {"[76A>C;?]", R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 76 None) "A" "C") (CodingDnaUnknown)] certain) None None []))"},
        {"[76A>C;;83del]", "ERROR"},
        {"[76A>C;]", "ERROR"},
        {"[]", "ERROR"},
        {"[76A>C];", "ERROR"},
        {"76A>C(;)", "ERROR"},
        {"[76A>C](;)[83del]", "ERROR"},
        {"[76A>C(;)83del]", "ERROR"},
        {"[76A>C];[83del](;)90del", "ERROR"},
        {"[76A>C];[83del];[90del]", "ERROR"},
        {"[76A>C,83del]", "ERROR"},
        {"[(76A>C)]", "ERROR"},
        {"76A>C(;)83del(;)90del", "ERROR"},
        {"=", "ERROR"},
        {"0", "ERROR"},
        {"0?", "ERROR"},
        {"(?)", "ERROR"},
        {" 76A>C", "ERROR"},
        {"", "ERROR"},
    };
    for (const auto& c : cases) EXPECT_EQ(description_dump(coding, c.input), c.expected) << c.input;
    // The one-argument form takes a whole text; the edit parses after "c.", so the capital letter
    // alone causes the error.
    EXPECT_EQ(description_dump("NM_004006.2:C.76A>C"), "ERROR");
}

}  // namespace
}  // namespace brindle
