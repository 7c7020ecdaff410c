/*
 * Checks that parsed values are written back as text, and that this text parses to the same value
 * again. round_trip does the parse, format, parse and compare steps, and the first two tests feed
 * it texts already in canonical form and then other spellings of a value. The remaining tests
 * format single parts of the model, some taken out of a parse and some built by hand, and then try
 * the stream and std::format output.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <version>

#include "canonical_descriptions.hpp"
#include "test_support.hpp"

namespace brindle {
namespace {

using test_support::Case;
using test_support::canonical_descriptions;

// The text of the parse of `text`, and a failure when that text does not parse back to
// the same value (compared through dump(), so that a difference reads well).
std::string round_trip(std::string_view text) {
    const auto parsed = parse_hgvs(text);
    // The error comes back as a string, so the caller's comparison fails and shows the code in its
    // message.
    if (!parsed) return "ERROR " + std::string(parsed.error().code);
    std::string formatted = format(parsed.value());
    const auto reparsed = parse_hgvs(formatted);
    if (!reparsed) {
        // Records a failure without leaving the function, so the formatted text is still returned
        // and the caller can compare it too.
        ADD_FAILURE() << text << " -> " << formatted << " does not parse";
    } else {
        EXPECT_EQ(dump(reparsed.value()), dump(parsed.value())) << text << " -> " << formatted;
    }
    return formatted;
}

TEST(Format, CanonicalDescriptionsComeBackAsWritten) {
    std::size_t count = 0;
    std::string_view rest = canonical_descriptions;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The npos check is needed for a last line without a newline: npos + 1 wraps round to 0,
        // so substr would return the same text again and the loop would not end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        EXPECT_EQ(round_trip(line), line);
        ++count;
    }
    // Without a count the test would pass on an empty list, since the loop would then check
    // nothing.
    EXPECT_GT(count, 300U);
}

// Texts with more than one spelling of the same value come back in the canonical one.
TEST(Format, OtherSpellingsBecomeCanonical) {
    // Each row is the input and the text it must come back as. The short RNA form is used only if
    // it reads back as the same value: "r.123_125[(10_12)];[14]" stands for a first allele in
    // parentheses, as one row shows, so the same repeat without those parentheses has to keep its
    // long form.
    const Case cases[] = {
        // the stop symbol is stored as Ter; one-letter codes stay one letter
        {"p.Arg12*", "p.Arg12Ter"},
        {"p.R12*", "p.R12Ter"},
        {"p.*110Glnext*17", "p.Ter110GlnextTer17"},
        {"p.Ter110Glnext*?", "p.Ter110GlnextTer?"},
        {"p.Arg12Profs*23", "p.Arg12ProfsTer23"},
        {"p.Arg12Profs*?", "p.Arg12ProfsTer?"},
        {"p.Arg12(Pro^Ser)fs*5", "p.Arg12(Pro^Ser)fsTer5"},
        {"p.Arg12_Ser13ins*5", "p.Arg12_Ser13insTer5"},
        {"p.Arg12delins*Trp", "p.Arg12delinsTerTrp"},
        {"p.[Arg12*;Cys14*]", "p.[Arg12Ter;Cys14Ter]"},
        // numbers lose their leading zeros, offsets of zero disappear
        {"p.Met001ext-5", "p.Met1ext-5"},
        {"p.Gln18[(010_?)]", "p.Gln18[(10_?)]"},
        {"NC_000001.11:g.0123A>G", "NC_000001.11:g.123A>G"},
        {"NC_000001.11:g.123+0A>G", "NC_000001.11:g.123A>G"},
        {"NM_004006.2:c.-45-0_*07del", "NM_004006.2:c.-45_*7del"},
        {"NC_000001.11:g.123_124insCAG[012]", "NC_000001.11:g.123_124insCAG[12]"},
        // one spelling of several
        {"p.Arg12_Ser13insXaa[1]", "p.Arg12_Ser13insXaa"},
        {"NM_004006.2:r.spl?", "NM_004006.2:r.spl"},
        {"NC_000001.11:g.123_124insn[12]", "NC_000001.11:g.123_124insN[12]"},
        {"NC_000001.11:g.123_124ins[A]", "NC_000001.11:g.123_124insA"},
        {"NC_000001.11:g.123delins[NC_000001.11:g.5_9inv]", "NC_000001.11:g.123delinsNC_000001.11:g.5_9inv"},
        // an RNA repeat on two alleles takes its short form
        {"NM_004006.2:r.[123_125[14]];[123_125[18]]", "NM_004006.2:r.123_125[14];[18]"},
        {"NM_004006.2:r.[123cag[14]];[123cag[18]]", "NM_004006.2:r.123cag[14];[18]"},
        {"NM_004006.2:r.[(123_125[(10_12)])];[123_125[14]]", "NM_004006.2:r.123_125[(10_12)];[14]"},
        // ... but only when the short form reads the same value back
        {"NM_004006.2:r.[123_125[(10_12)]];[123_125[14]]", "NM_004006.2:r.[123_125[(10_12)]];[123_125[14]]"},
        {"NM_004006.2:r.[123_125cag[14]];[123_125cag[18]]", "NM_004006.2:r.[123_125cag[14]];[123_125cag[18]]"},
        {"NM_004006.2:r.[123_125[14]];[123_126[18]]", "NM_004006.2:r.[123_125[14]];[123_126[18]]"},
        {"NM_004006.2:r.[123cag[?]];[123cag[18]]", "NM_004006.2:r.[123cag[?]];[123cag[18]]"},
        // surrounding white space is not part of the description
        {" \tNC_000001.11:g.123del\u3000", "NC_000001.11:g.123del"},
    };
    // round_trip also parses the result again, so a row fails if the new spelling is right as text
    // but changes the value.
    for (const auto& c : cases) EXPECT_EQ(round_trip(c.input), c.expected) << c.input;
}

// Every part of the model has a text of its own.
TEST(Format, PartsHaveTheirOwnText) {
    const auto genomic = parse_hgvs("NC_000023.10(NM_004006.2):c.123+4_125-6delinsAT");
    ASSERT_TRUE(genomic);
    // std::get throws if the description holds another alternative, so this line also checks that
    // "c." gave a coding DNA value with an edit.
    const auto& edit = std::get<CodingDnaEdit>(std::get<VariantDescription::CodingDna>(genomic->description.value).outcome).edit;
    EXPECT_EQ(format(edit), "123+4_125-6delinsAT");
    EXPECT_EQ(format(edit.location), "123+4_125-6");
    EXPECT_EQ(format(edit.kind), "delinsAT");
    EXPECT_EQ(format(*genomic->reference), "NC_000023.10(NM_004006.2)");
    EXPECT_EQ(format(genomic->reference->secondary.value()), "NM_004006.2");
    // The "c." is missing here because the coordinate letter is written with the whole variant,
    // not with the description.
    EXPECT_EQ(format(genomic->description), "123+4_125-6delinsAT");

    const auto allele = parse_hgvs("NC_000001.11:g.[76A>C;83G>C]");
    ASSERT_TRUE(allele);
    const auto& form = std::get<VariantDescription::GenomicAllele>(allele->description.value).form;
    EXPECT_EQ(format(form), "[76A>C;83G>C]");
    // Same text as the form above: with one allele and no phase, the brackets come from the allele
    // itself.
    EXPECT_EQ(format(std::get<AlleleVariant<GenomicOutcome>>(form).first_allele), "[76A>C;83G>C]");

    const auto uncertain = parse_hgvs("NC_000001.11:g.(100_150)_(200_250)del");
    ASSERT_TRUE(uncertain);
    const auto& location = std::get<VariantDescription::Genomic>(uncertain->description.value).outcome.edit.location;
    EXPECT_EQ(format(location), "(100_150)_(200_250)");
    // A range on its own has no parentheses; the location adds them round each of its two ranges.
    EXPECT_EQ(format(std::get<UncertainLocation<NucleotideCoordinate>>(location).ranges->start), "100_150");

    const auto protein = parse_hgvs("p.(Arg12Cys)");
    ASSERT_TRUE(protein);
    const auto& outcome = std::get<VariantDescription::Protein>(protein->description.value).outcome;
    // The parentheses mark the outcome as predicted, so they vanish one level down, where the edit
    // is formatted as "Arg12Cys", and the kind alone is just "Cys".
    EXPECT_EQ(format(outcome), "(Arg12Cys)");
    const auto& produced = std::get<ProteinProduced>(outcome);
    EXPECT_EQ(format(produced.edit), "Arg12Cys");
    EXPECT_EQ(format(std::get<ProteinEditForm::Single>(produced.edit.value).edit.kind), "Cys");

    // Built by hand, without a parse. A bound that is nullopt is written as "?", so {nullopt, 12}
    // becomes "(?_12)".
    EXPECT_EQ(format(RepeatEdit{KnownRepeatUnit{"CAG"}, UncertainQuantity{std::nullopt, 12}}), "CAG[(?_12)]");
    EXPECT_EQ(format(RnaNotProduced{OutcomeCertainty::Predicted}), "0?");
    EXPECT_EQ(format(ProteinFrameshift{std::nullopt, ProteinFrameshiftStop::OmittedProteinFrameshiftStop, {}}), "fs");
}

TEST(Format, StreamsAndStandardFormat) {
    const auto variant = parse_hgvs("NM_004006.2:c.4375C>T");
    ASSERT_TRUE(variant);
    std::ostringstream stream;
    stream << variant.value() << ' ' << variant->description;
    EXPECT_EQ(stream.str(), "NM_004006.2:c.4375C>T 4375C>T");
#if defined(__cpp_lib_format)
    // The description is 21 characters long, so a width of 24 aligned to the right puts three
    // blanks in front. The macro check keeps the test compiling where the library has no
    // std::format.
    EXPECT_EQ(std::format("<{:>24}>", variant.value()), "<   NM_004006.2:c.4375C>T>");
#endif
}

}  // namespace
}  // namespace brindle
