/*
 * Checks RNA descriptions at two levels. The two outcome rules run alone through run_rule, which
 * shows any unread text, while complete descriptions go through description_dump, where text left
 * over turns the whole result into ERROR. Small helpers build the dumps that recur, and the tables
 * combine them into alleles, derived alleles and repeat pairs. A change to the dump format
 * therefore has to be made in the helpers and in the rows that spell out their dump.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nucleotide_support.hpp"
#include "parser/rna.hpp"
#include "test_support.hpp"

namespace brindle {
namespace {

using test_support::Case;
using test_support::description_dump;
using test_support::parse_to_dump;
using test_support::run_rule;

// expect_descriptions passes this along with each input, so its table rows hold only what follows
// "r.".
constexpr std::string_view rna = "NM_004006.2:r.";

// Dumps of the outcomes the tables below keep returning to.
std::string sub76(std::string_view certainty) {
    // The view is copied into a std::string so that the concatenation has an owning operand, and
    // the returned text does not depend on the argument's lifetime. sub76("predicted") ends in "a"
    // "c") predicted).
    return R"((RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "a" "c") )" + std::string(certainty) + ")";
}
std::string sub83(std::string_view certainty) {
    return R"((RnaProduced (NucleotideSubstitution (KnownLocation 83 None) "g" "c") )" + std::string(certainty) + ")";
}
// None in the location is the absent end position, so this helper covers deletions of one position
// only.
std::string del(int position, std::string_view certainty) {
    return "(RnaProduced (NucleotideDeletion (KnownLocation " + std::to_string(position) + " None)) " +
           std::string(certainty) + ")";
}
// The state belongs to the allele and is separate from the certainty inside each outcome; an
// allele can be uncertain while its outcome stays certain. Several outcomes must arrive already
// joined by single spaces, as the dump prints them.
std::string allele(const std::string& outcomes, std::string_view state = "certain") {
    return "(Allele [" + outcomes + "] " + std::string(state) + ")";
}
// Location, unit and quantity are passed as finished dumps, with "None" for a missing unit. The
// list holds exactly one repeat block, so a row with two blocks, such as cag followed by cca,
// writes its dump out in full.
std::string repeat(std::string_view location, std::string_view unit, std::string_view quantity,
                   std::string_view certainty) {
    return "(RnaProduced (NucleotideRepeat " + std::string(location) + " [(Repeat " + std::string(unit) + " " +
           std::string(quantity) + ")]) " + std::string(certainty) + ")";
}

// The expected text is an owning string because most rows assemble it at run time from
// temporaries; a view of such a temporary would dangle once the table was built.
struct Expectation {
    std::string_view input;
    std::string expected;
};

// EXPECT_EQ does not stop the loop, so one run reports every mismatching row, each labelled with
// its input.
void expect_descriptions(const std::vector<Expectation>& cases) {
    for (const auto& c : cases) EXPECT_EQ(description_dump(rna, c.input), c.expected) << c.input;
}

TEST(RnaDescription, WholeText) {
    // Here the dump includes the reference and the "r" prefix around the outcome. The
    // description_dump tables compare the outcome part alone.
    EXPECT_EQ(parse_to_dump("NM_004006.2:r.76a>c"),
              R"((HgvsVariant (ReferenceSpec (Accession "NM_004006.2" 2) None) r )" + sub76("certain") + ")");
}

TEST(RnaOutcomes, SpecialFormsLongestFirst) {
    const Case special[] = {
        {"?", "(RnaUnknown)"},
        {"(?)", "(RnaIndeterminate)"},
        {"0?", "(RnaNotProduced predicted)"},
        {"0", "(RnaNotProduced certain)"},
        {"=", "(RnaNoChange certain)"},
        {"(=)", "(RnaNoChange predicted)"},
        {"spl?", "(RnaUncertainSplicing)"},
        {"spl", "(RnaUncertainSplicing)"},
        {"0?x", "(RnaNotProduced predicted) | x"},
        {"spl??", "(RnaUncertainSplicing) | ?"},
        {"SPL", "FAIL"},
        {"(spl)", "FAIL"},
        {"(0)", "FAIL"},
    };
    for (const auto& c : special) EXPECT_EQ(run_rule(parser::special_rna_outcome, c.input), c.expected) << c.input;

    // Parentheses around the whole edit make it predicted, whereas those in "(90_92)del" belong to
    // the location and leave the edit certain. "=" fails here because the special rule handles it.
    const Expectation produced[] = {
        {"76a>c", sub76("certain")},
        {"(76a>c)", sub76("predicted")},
        // A parenthesis that opens an uncertain location is read as part of the edit.
        {"(90_92)del", "(RnaProduced (NucleotideDeletion (UncertainLocation (PossibleRange 90 92) None)) certain)"},
        {"(76a>c", "FAIL"},
        {"=", "FAIL"},
    };
    for (const auto& c : produced) EXPECT_EQ(run_rule(parser::produced_rna_outcome, c.input), c.expected) << c.input;
}

TEST(RnaDescription, SingleOutcomes) {
    // Letter case in an edit is kept, so "76A>C" dumps "A" and "C", but the keyword "spl" is
    // accepted in lower case only.
    expect_descriptions({
        {"?", "(RnaUnknown)"},
        {"(?)", "(RnaIndeterminate)"},
        {"0", "(RnaNotProduced certain)"},
        {"0?", "(RnaNotProduced predicted)"},
        {"=", "(RnaNoChange certain)"},
        {"(=)", "(RnaNoChange predicted)"},
        {"spl", "(RnaUncertainSplicing)"},
        {"spl?", "(RnaUncertainSplicing)"},
        {"76a>c", sub76("certain")},
        {"(76a>c)", sub76("predicted")},
        {"76A>C", R"((RnaProduced (NucleotideSubstitution (KnownLocation 76 None) "A" "C") certain))"},
        // A single repeat is an ordinary edit, certain whatever its count.
        {"123_125cag[(10_12)]cca[2]",
         R"((RnaProduced (NucleotideRepeat (KnownLocation 123 125) [(Repeat (KnownRepeatUnit "cag") (UncertainQuantity 10 12)))"
         R"( (Repeat (KnownRepeatUnit "cca") (KnownQuantity 2))]) certain))"},
        {"0?x", "ERROR"},
        {"SPL", "ERROR"},
        {"(spl)", "ERROR"},
        {"(spl?)", "ERROR"},
        // Special forms are read first: "0" and "?" then leave the rest of an edit behind.
        {"0_5del", "ERROR"},
        {"?_?del", "ERROR"},
        {"", "ERROR"},
    });
}

// The dump lists the first allele, the second or None, the relation between them (trans, uncertain
// or None), and finally the outcomes placed on neither allele. "[76a>c];[83g>c](;)90del" fills all
// four: two alleles, trans, and a list holding the deletion at 90.
TEST(RnaDescription, AllelesAndUnphasedOutcomes) {
    // Parentheses around a whole bracketed list make each member predicted, so "[(76a>c;83g>c)]"
    // yields two predicted outcomes, while "[76a>c;(83g>c)]" affects the second alone. Without
    // brackets the two sides of "(;)" differ: parentheses on the left mark the outcome predicted,
    // but on the right they mark the allele uncertain and leave its outcome certain.
    expect_descriptions({
        {"[76a>c]", "(AlleleVariant " + allele(sub76("certain")) + " None None [])"},
        {"[76a>c;83g>c]", "(AlleleVariant " + allele(sub76("certain") + " " + sub83("certain")) + " None None [])"},
        {"[=]", "(AlleleVariant " + allele("(RnaNoChange certain)") + " None None [])"},
        {"[?]", "(AlleleVariant " + allele("(RnaUnknown)") + " None None [])"},
        {"[0]", "(AlleleVariant " + allele("(RnaNotProduced certain)") + " None None [])"},
        {"[(=)]", "(AlleleVariant " + allele("(RnaNoChange predicted)") + " None None [])"},
        {"[(?)]", "(AlleleVariant " + allele("(RnaIndeterminate)") + " None None [])"},
        {"[(76a>c;83g>c)]", "(AlleleVariant " + allele(sub76("predicted") + " " + sub83("predicted")) + " None None [])"},
        {"[76a>c;(83g>c)]", "(AlleleVariant " + allele(sub76("certain") + " " + sub83("predicted")) + " None None [])"},
        {"[76a>c];[83g>c]",
         "(AlleleVariant " + allele(sub76("certain")) + " " + allele(sub83("certain")) + " trans [])"},
        {"[76a>c];[=]", "(AlleleVariant " + allele(sub76("certain")) + " " + allele("(RnaNoChange certain)") + " trans [])"},
        {"[76a>c];[?]", "(AlleleVariant " + allele(sub76("certain")) + " " + allele("(RnaUnknown)") + " trans [])"},
        {"[76a>c];[83g>c](;)90del(;)95del", "(AlleleVariant " + allele(sub76("certain")) + " " +
                                                allele(sub83("certain")) + " trans [" + del(90, "certain") + " " +
                                                del(95, "certain") + "])"},
        {"[76a>c];[83g>c](;)=",
         "(AlleleVariant " + allele(sub76("certain")) + " " + allele(sub83("certain")) + " trans [(RnaNoChange certain)])"},
        {"[76a>c];[83g>c](;)(90del)",
         "(AlleleVariant " + allele(sub76("certain")) + " " + allele(sub83("certain")) + " trans [" +
             del(90, "predicted") + "])"},
        {"76a>c(;)83g>c", "(AlleleVariant " + allele(sub76("certain")) + " " + allele(sub83("certain")) + " uncertain [])"},
        {"76a>c(;)(83g>c)",
         "(AlleleVariant " + allele(sub76("certain")) + " " + allele(sub83("certain"), "uncertain") + " uncertain [])"},
        {"(76a>c)(;)83g>c",
         "(AlleleVariant " + allele(sub76("predicted")) + " " + allele(sub83("certain")) + " uncertain [])"},
        // Committed choices that leave text over, and forms with no place in the grammar.
        {"[=;76a>c]", "ERROR"},
        {"[(76a>c);83g>c]", "ERROR"},
        {"[76a>c(;)83g>c]", "ERROR"},
        {"[76a>c](;)[83g>c]", "ERROR"},
        {"76a>c(;)83g>c(;)90del", "ERROR"},
        {"[76a>c];[83g>c](;)", "ERROR"},
        {"[76a>c];[83g>c];[90del]", "ERROR"},
        {"[76a>c](;)90del", "ERROR"},
        {"=(;)76a>c", "ERROR"},
        {"76a>c(;)=", "ERROR"},
        {"[76a>c;]", "ERROR"},
        {"[]", "ERROR"},
        // A lone outcome followed by neither ";" nor the list's end.
        {"[(76a>c,83g>c)]", "ERROR"},
        {"[(76a>c)83g>c]", "ERROR"},
        {"[76a>c83g>c]", "ERROR"},
        {"[76a>c", "ERROR"},
    });
}

TEST(RnaDescription, DerivedAlleles) {
    // A comma list becomes a DerivedAlleleForm instead of an AlleleVariant, and each member keeps
    // its own certainty: "[76a>c,(77del)]" gives certain, then predicted. Members must be edits,
    // so "=" is refused, and commas cannot be mixed with ";" in one list.
    expect_descriptions({
        {"[76a>c,77del]", "(DerivedAlleleForm [" + sub76("certain") + " " + del(77, "certain") + "])"},
        {"[76a>c,77del,78del]",
         "(DerivedAlleleForm [" + sub76("certain") + " " + del(77, "certain") + " " + del(78, "certain") + "])"},
        {"[76a>c,(77del)]", "(DerivedAlleleForm [" + sub76("certain") + " " + del(77, "predicted") + "])"},
        {"[(76a>c),77del]", "(DerivedAlleleForm [" + sub76("predicted") + " " + del(77, "certain") + "])"},
        {"[76a>c,=]", "ERROR"},
        {"[76a>c, 77del]", "ERROR"},
        {"[76a>c,77del;78del]", "ERROR"},
        {"[76a>c,77del,]", "ERROR"},
        {"[,]", "ERROR"},
        {"[76a>c,]", "ERROR"},
    });
}

// The location and unit are written once but appear in both alleles, which are always trans.
// "123cag[14];[18]" becomes two repeats at 123 with unit cag, one counted 14 and the other 18.
TEST(RnaDescription, RepeatOnTwoAlleles) {
    // Certainty is set for each allele from its own count: in "123_125[(10_12)];[14]" the first is
    // predicted and the second certain. This differs from a single repeat, which stays certain
    // even with an uncertain count. "[?]" is refused on either side.
    expect_descriptions({
        {"-124_-123[14];[18]",
         "(AlleleVariant " + allele(repeat("(KnownLocation -124 -123)", "None", "(KnownQuantity 14)", "certain")) + " " +
             allele(repeat("(KnownLocation -124 -123)", "None", "(KnownQuantity 18)", "certain")) + " trans [])"},
        {"123cag[14];[18]",
         "(AlleleVariant " +
             allele(repeat("(KnownLocation 123 None)", R"((KnownRepeatUnit "cag"))", "(KnownQuantity 14)", "certain")) +
             " " +
             allele(repeat("(KnownLocation 123 None)", R"((KnownRepeatUnit "cag"))", "(KnownQuantity 18)", "certain")) +
             " trans [])"},
        {"123_125[(10_12)];[14]",
         "(AlleleVariant " +
             allele(repeat("(KnownLocation 123 125)", "None", "(UncertainQuantity 10 12)", "predicted")) + " " +
             allele(repeat("(KnownLocation 123 125)", "None", "(KnownQuantity 14)", "certain")) + " trans [])"},
        // Without a unit any location will do, uncertain ones included.
        {"(123_125)[14];[(?_18)]",
         "(AlleleVariant " +
             allele(repeat("(UncertainLocation (PossibleRange 123 125) None)", "None", "(KnownQuantity 14)", "certain")) +
             " " +
             allele(repeat("(UncertainLocation (PossibleRange 123 125) None)", "None", "(UncertainQuantity None 18)",
                           "predicted")) +
             " trans [])"},
        // A named unit needs a single position written without parentheses.
        {"123_125cag[14];[18]", "ERROR"},
        {"(123_125)cag[14];[18]", "ERROR"},
        {"(123)cag[14];[18]", "ERROR"},
        {"123_125[?];[14]", "ERROR"},
        {"123_125[14];[?]", "ERROR"},
        {"123_125[14];[18];[20]", "ERROR"},
        {"123_125n[14];[18]", "ERROR"},
        {"?_5[14];[18]", "ERROR"},
        {"123_125[14];", "ERROR"},
    });
}

TEST(RnaDescription, PrefixMustBeLowerCaseR) {
    // These inputs carry their own prefix, since the prefix is what is being tested, and so use
    // the one-argument description_dump. The last one has a valid edit but no reference before
    // "r.".
    for (auto text : {"NM_004006.2:R.76a>c", "NM_004006.2:r76a>c", "NM_004006.2:r. 76a>c", "r.76a>c"})
        EXPECT_EQ(description_dump(text), "ERROR") << text;
}

}  // namespace
}  // namespace brindle
