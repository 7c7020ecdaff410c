/*
 * Checks how genomic descriptions, the text after "g.", are parsed, both as single edits and as
 * alleles. Whole texts are compared with their reference, then a table puts one fixed reference in
 * front of each row and compares the description alone. The parser must use up the whole text, so
 * a choice that fits only the beginning shows as "ERROR". The last test keeps the edit the same
 * and varies what stands before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "nucleotide_support.hpp"
#include "test_support.hpp"

namespace brindle {
namespace {

using test_support::Case;
using test_support::description_dump;
using test_support::parse_to_dump;

constexpr std::string_view genomic = "NC_000001.11:g.";

TEST(GenomicDescription, WholeTexts) {
    // The accession is kept whole, and the digits after its dot are also stored as a number, here
    // 11. The None after it is the absent second reference, which the next check fills from the
    // parentheses.
    EXPECT_EQ(parse_to_dump("NC_000001.11:g.123A>G"),
              R"((HgvsVariant (ReferenceSpec (Accession "NC_000001.11" 11) None) g )"
              R"((NucleotideSubstitution (KnownLocation 123 None) "A" "G")))");
    EXPECT_EQ(parse_to_dump("NC_000023.10(NM_004006.2):g.[123A>G];[456del]"),
              R"((HgvsVariant (ReferenceSpec (Accession "NC_000023.10" 10) (Accession "NM_004006.2" 2)) g )"
              R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G")] certain) )"
              R"((Allele [(NucleotideDeletion (KnownLocation 456 None))] certain) trans [])))");
    auto single = parse_hgvs("NC_000001.11:g.123=");
    ASSERT_TRUE(single);
    // The same edit is stored under two alternatives: "123=" as Genomic and "[123=]" as
    // GenomicAllele. The brackets decide, not the number of edits, so code that visits the variant
    // must handle an allele with one member.
    EXPECT_TRUE(std::holds_alternative<VariantDescription::Genomic>(single.value().description.value));
    auto allele = parse_hgvs("NC_000001.11:g.[123=]");
    ASSERT_TRUE(allele);
    EXPECT_TRUE(std::holds_alternative<VariantDescription::GenomicAllele>(allele.value().description.value));
}

TEST(GenomicDescription, EditsAndAlleleForms) {
    // Further edits after "(;)" are accepted once two bracketed alleles stand in front, and they
    // land in the final list, as 789dup and 1000inv do. Two bare edits joined by "(;)" take no
    // third. Positions and offsets both stop at 2147483647, the largest signed 32-bit value; one
    // more is an error and does not wrap. "-0" and "*0" are refused. Blanks are dropped at the
    // ends of the text but not inside it, so "123del " parses and "123 del" does not.
    const Case cases[] = {
        {"123=", "(NucleotideNoChange (KnownLocation 123 None))"},
        {"123_124insA", R"((NucleotideInsertion (KnownLocation 123 124) [(LiteralSequence "A")]))"},
        {"[123A>G]", R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G")] certain) None None []))"},
        {"[123A>G;456del]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G") )"
         R"((NucleotideDeletion (KnownLocation 456 None))] certain) None None []))"},
        {"[123A>G];[456del]",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G")] certain) )"
         R"((Allele [(NucleotideDeletion (KnownLocation 456 None))] certain) trans []))"},
        {"[123A>G];[456del](;)789dup(;)1000inv",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G")] certain) )"
         R"((Allele [(NucleotideDeletion (KnownLocation 456 None))] certain) trans )"
         R"([(NucleotideDuplication (KnownLocation 789 None)) (NucleotideInversion (KnownLocation 1000 None))]))"},
        {"123A>G(;)456del",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G")] certain) )"
         R"((Allele [(NucleotideDeletion (KnownLocation 456 None))] certain) uncertain []))"},
        {"123A>G(;)(456del)",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G")] certain) )"
         R"((Allele [(NucleotideDeletion (KnownLocation 456 None))] uncertain) uncertain []))"},
        // The parenthesised form fails, so the "(" is re-read as the start of an uncertain location.
        {"123A>G(;)(100_200)_(300_400)del",
         R"((AlleleVariant (Allele [(NucleotideSubstitution (KnownLocation 123 None) "A" "G")] certain) )"
         R"((Allele [(NucleotideDeletion (UncertainLocation (PossibleRange 100 200) (PossibleRange 300 400)))] certain) uncertain []))"},
        // Ordered choices that succeed on part of the text make the whole input fail.
        {"123A>G(;)456del(;)789dup", "ERROR"},
        {"[123A>G];[456del](;)", "ERROR"},
        {"[123A>G](;)[456del]", "ERROR"},
        {"[123A>G(;)456del]", "ERROR"},
        {"[123A>G];[456del;]", "ERROR"},
        {"[123A>G];[456del];[789dup]", "ERROR"},
        {"[123A>G,456del]", "ERROR"},
        {"[123A>G;]", "ERROR"},
        {"123A>G;456del", "ERROR"},
        {"123delinsAT]", "ERROR"},
        {"123delA", "ERROR"},
        {"123del ", "(NucleotideDeletion (KnownLocation 123 None))"},  // trailing blanks are trimmed
        {"123 del", "ERROR"},
        {"123_124ins[]", "ERROR"},
        {"123_124ins[A;]", "ERROR"},
        {"(?_?)del", "ERROR"},
        {"(?_?)_(?)del", "(NucleotideDeletion (UncertainLocation (PossibleRange ? ?) (PossibleRange ? None)))"},
        {"2147483647+2147483647del", "(NucleotideDeletion (KnownLocation 2147483647+2147483647 None))"},
        {"2147483648del", "ERROR"},
        {"1+2147483648del", "ERROR"},
        {"123+4+5del", "ERROR"},
        {"-0del", "ERROR"},
        {"*0del", "ERROR"},
        {"", "ERROR"},
        {"[]", "ERROR"},
    };
    for (const auto& c : cases) EXPECT_EQ(description_dump(genomic, c.input), c.expected) << c.input;
}

TEST(GenomicDescription, PrefixMustBeLowerCaseG) {
    // Each text strays from "NC_000001.11:g.123A>G" in one way: a capital G, no dot, a blank after
    // the dot, a blank after the colon, no reference, or another letter. Protein descriptions may
    // go without a reference, but genomic ones may not.
    for (auto text : {"NC_000001.11:G.123A>G", "NC_000001.11:g123A>G", "NC_000001.11:g. 123A>G",
                      "NC_000001.11: g.123A>G", "g.123A>G", "NC_000001.11:o.123A>G"})
        EXPECT_EQ(description_dump(text), "ERROR") << text;
}

}  // namespace
}  // namespace brindle
