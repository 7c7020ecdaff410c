#include <gtest/gtest.h>

#include "diagnostics.hpp"
#include "test_support.hpp"

namespace brindle {
namespace {

TEST(ClassifyParseFailure, FallsBackToInvalidSyntax) {
    const auto error = classify_parse_failure("NM_1:c.1xyz");
    EXPECT_EQ(error.kind, ParseHgvsErrorKind::InvalidSyntax);
    EXPECT_EQ(error.code, "invalid.syntax");
    EXPECT_EQ(error.message, "failed to parse HGVS variant");
    EXPECT_EQ(error.input, "NM_1:c.1xyz");
    // No fragment here: one is set just when a rule recognised unsupported syntax.
    EXPECT_EQ(error.fragment, std::nullopt);
    // Compared with the version macro, so a version change needs no edit here.
    EXPECT_EQ(error.parser_version, BRINDLE_VERSION_STRING);
}

TEST(ClassifyParseFailure, RulesApplyInTableOrderWithTheirFragments) {
    const test_support::Case cases[] = {
        // Adjoined transcripts: an "r." description and "::" anywhere; beats every later rule.
        {"NM_1:r.1::NM_2:r.2", "unsupported.rna_adjoined_transcript ::"},
        {"r.1_2::pter", "unsupported.rna_adjoined_transcript ::"},
        {"NM_1(NM_2):r.[1a>c,2del]::", "unsupported.rna_adjoined_transcript ::"},
        {"NM_1:c.1::2", "invalid.syntax"},
        // Splicing-outcome containers need "):r." and a comma.
        {"NC_1(NM_2):r.[1a>c,2del]", "unsupported.rna_splicing_outcome r.[...]"},
        {"NC_1(NM_2):r.(1a>c,2del)", "unsupported.rna_splicing_outcome r.(...)"},
        {"NC_1:r.[1a>c,2del]", "invalid.syntax"},
        {"NC_1(NM_2):r.[1a>c]|x", "unsupported.epigenetic_edit |x"},
        {"NC_1(NM_2):r.", "invalid.syntax"},
        {"NC_1(NM_2):r.1,2", "invalid.syntax"},
        // Telomeric positions: "pter" wins over "qter"; no prefix needed; case matters.
        {"NC_1:g.pter_qterdel", "unsupported.telomeric_position pter"},
        {"NC_1:g.qter_pterdel", "unsupported.telomeric_position pter"},
        {"qter", "unsupported.telomeric_position qter"},
        {"NC_1:g.PTERdel", "invalid.syntax"},
        // Epigenetic edits: from the first bar of the first listed prefix's description.
        {"NC_1:g.123|met=", "unsupported.epigenetic_edit |met="},
        {"NC_1:g.123|met=|x", "unsupported.epigenetic_edit |met=|x"},
        {"g.123|met=", "unsupported.epigenetic_edit |met="},
        {"NC_1:c.1|a:g.2|b", "unsupported.epigenetic_edit |b"},
        {"NC_1:c.1|a:g.2", "invalid.syntax"},
        {"NC_1:m.1|gom", "unsupported.epigenetic_edit |gom"},
        {"NC_1:x.1|gom", "invalid.syntax"},
        {"g.1|x", "unsupported.epigenetic_edit |x"},
        {"c.1|a:g.2|b", "unsupported.epigenetic_edit |b"},
        {"c.1|x:c.2|y", "unsupported.epigenetic_edit |x:c.2|y"},
        {"NC_1:c.1|x:c.2|y", "unsupported.epigenetic_edit |x:c.2|y"},
        {"NC_1xg.1|x:g.", "invalid.syntax"},
        {"g.1:g.2|x", "unsupported.epigenetic_edit |x"},
        {".g.|x", "invalid.syntax"},
        // Every rule needs its pairs of bytes: "::" or "):" with ":r" (or a leading "r"), "te",
        // or a "|"; without them the text is invalid syntax.
        {"g.1A>Gxyz", "invalid.syntax"},
        {"p.[(Met1)::]^[(Trp2L)):]", "invalid.syntax"},
        // The bytes are looked for sixteen at a time: found on either side of a block's edge, in
        // a last short block, and in a text shorter than one block.
        {"NM_004006.2:r.1_2::NM_1:r.1", "unsupported.rna_adjoined_transcript ::"},  // "::" at 17 and 18
        {"NM_004006.2:r.1::NM_1:r.1", "unsupported.rna_adjoined_transcript ::"},    // "::" at 15 and 16
        {"NM_004006.2:r.12::", "unsupported.rna_adjoined_transcript ::"},           // in the last bytes
        {"r.1::", "unsupported.rna_adjoined_transcript ::"},
        {"NM_004006.2:c.1:2:3:4:5:6:7:8:9:0:1:2:3", "invalid.syntax"},              // no two side by side
        {"NM_004006.2:g.1234567890123456pter", "unsupported.telomeric_position pter"},
        {"NM_004006.2:g.1234567890123456|met=", "unsupported.epigenetic_edit |met="},
        {"NC_000001.11(NM_2):r.[1a>c,2del]", "unsupported.rna_splicing_outcome r.[...]"},
        {"NC_000001.111(N):r.[1a>c,2del]", "unsupported.rna_splicing_outcome r.[...]"},   // "):" at 15 and 16
        {"NC_000001.11(NM_2) :r.[1a>c,2del]", "invalid.syntax"},
        {"NM_004006.2:g.pter", "unsupported.telomeric_position pter"},                  // "te" at 15 and 16
        {"NM_1(NM_004006):r.[1a>c,2del]", "unsupported.rna_splicing_outcome r.[...]"},  // ":r" at 15 and 16
        {"r.12345678901234::", "unsupported.rna_adjoined_transcript ::"},   // the leading "r" in a block passed
        // A "t" that no "e" follows is passed over, in many blocks, up to a later mark.
        {"p.[Met1Trp;Met2Thr]^[Met3Thr;Met4Trp]^[Thr5Met]|x", "unsupported.epigenetic_edit |x"},
        {"p.[Met1Trp;Met2Thr]^[Met3Thr;Met4Trp]^[(Thr5)qter]", "unsupported.telomeric_position qter"},
        {"p.[Met1Trp;Met2Thr]^[Met3Thr;Met4Trp]^[Thr5Met]", "invalid.syntax"},
        // The marks are counted from the first block that holds a ":", "t" or "|", up to the end.
        {"NM_004006.2:r.1234567890123|x::", "unsupported.rna_adjoined_transcript ::"},
        {"NM_004006.2:r.1234567890123456789012345678901234567890pter", "unsupported.telomeric_position pter"},
    };
    for (const auto& c : cases) {
        const auto error = classify_parse_failure(c.input);
        std::string got(error.code);
        if (error.fragment) got += " " + *error.fragment;
        EXPECT_EQ(got, c.expected) << c.input;
        EXPECT_EQ(error.kind == ParseHgvsErrorKind::UnsupportedSyntax, error.fragment.has_value()) << c.input;
    }
}

TEST(ClassifyParseFailure, MessagesAreFixedPerCode) {
    EXPECT_EQ(classify_parse_failure("r.1::2").message, "RNA adjoined transcript syntax is not supported yet");
    EXPECT_EQ(classify_parse_failure("A(B):r.[1,2]").message, "RNA splicing outcome containers are not supported yet");
    EXPECT_EQ(classify_parse_failure("pter").message, "telomeric positions such as pter and qter are not supported yet");
    EXPECT_EQ(classify_parse_failure("p.1|x").message, "epigenetic edit syntax is not supported yet");
}

TEST(CoordinateDescriptionFragment, PrefersALeadingPrefixThenTheFirstColonPrefix) {
    using diagnostics::coordinate_description_fragment;
    // A prefix at the very start wins, and the later ":r." stays in the result as ordinary text.
    EXPECT_EQ(coordinate_description_fragment("r.1:r.2", "r."), "1:r.2");
    EXPECT_EQ(coordinate_description_fragment("NM_1:r.2:r.3", "r."), "2:r.3");
    // An empty fragment means that the prefix was found with nothing after it, which is different
    // from nullopt, where the prefix is absent.
    EXPECT_EQ(coordinate_description_fragment("NM_1:r.", "r."), "");
    EXPECT_EQ(coordinate_description_fragment("NM_1:c.2", "r."), std::nullopt);
}

}  // namespace
}  // namespace brindle
