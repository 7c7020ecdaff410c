/*
 * Checks the first part of a description from the bottom up: an accession and its version, the
 * reference before the colon, the trimming of white space, and the errors of parse_hgvs. Tables
 * pair an input with its expected result. The parts meet in parse_hgvs, whose error carries the
 * input after trimming, so the trimming rules also decide what a caller reads back from a failed
 * parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/parser.hpp"
#include "test_support.hpp"

namespace brindle {
namespace {

using testing::run_rule;

// The version is the number after the last dot, so LRG_199.1.5 gives 5. It must fit 32 bits:
// 4294967295 is kept, 4294967296 leaves the version empty, and raw keeps the full text either way.
// A plus sign and leading zeros are accepted, a minus sign is not.
TEST(AccessionVersion, IsDerivedFromTheTextAfterTheLastDot) {
    struct {
        std::string_view raw;
        std::optional<std::uint32_t> version;
    } const cases[] = {
        {"NM_004006.2", 2u},   {"NC_000001.11", 11u}, {"NM_004006.02", 2u},       {"A.B.3", 3u},
        {"LRG_199.1.5", 5u},   {"NM_004006", {}},     {"NM_004006.", {}},         {"X.4294967295", 4294967295u},
        {"X.4294967296", {}},  {"X.1a", {}},          {"X.+7", 7u},               {"X.+", {}},
        {"X.-", {}},           {"X.-1", {}},          {"X.99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        Accession accession{std::string(c.raw)};
        EXPECT_EQ(accession.raw, c.raw);
        EXPECT_EQ(accession.version, c.version) << c.raw;
    }
}

TEST(ReferenceSpecRule, ReadsAnAccessionAndOneOptionalParenthesisedAccession) {
    using parser::reference_spec;
    // An optional part that is empty or does not close is left whole, opening parenthesis
    // included, and the first accession still counts.
    const testing::Case cases[] = {
        {"NC_000023.10(NM_004006.2):c.1",
         R"((ReferenceSpec (Accession "NC_000023.10" 10) (Accession "NM_004006.2" 2)) | :c.1)"},
        {"NC_000023.10(NM_004006.2", R"((ReferenceSpec (Accession "NC_000023.10" 10) None) | (NM_004006.2)"},
        {"NC_000023.10():c.1", R"((ReferenceSpec (Accession "NC_000023.10" 10) None) | ():c.1)"},
        {"NM_1(NM_2)(NM_3)", R"((ReferenceSpec (Accession "NM_1" None) (Accession "NM_2" None)) | (NM_3))"},
        {"NM_00-4:c.1", R"((ReferenceSpec (Accession "NM_00" None) None) | -4:c.1)"},
        {"p.Trp24Cys", R"((ReferenceSpec (Accession "p.Trp24Cys" None) None))"},
        {":c.1", "FAIL"},
        {"(NM_1):c.1", "FAIL"},
    };
    for (const auto& c : cases) EXPECT_EQ(run_rule(reference_spec, c.input), c.expected) << c.input;
}

TEST(Trimming, RemovesExactlyTheUnicodeWhiteSpaceSet) {
    const std::string trimmed[] = {
        "\t", "\n", "\v", "\f", "\r", " ", "\u0085", "\u00a0", "\u1680", "\u2000", "\u2005", "\u200a",
        "\u2028", "\u2029", "\u202f", "\u205f", "\u3000",
    };
    for (const auto& ws : trimmed) {
        // Two characters in front show that trimming repeats, and the space inside "x y" must
        // stay.
        EXPECT_EQ(trim_unicode_whitespace(ws + ws + "x y" + ws), "x y") << dump(std::string_view(ws));
    }
    const std::string kept[] = {"\u200b", "\ufeff", "\x1c", "\x1d", "\x1e", "\x1f"};
    for (const auto& other : kept) {
        EXPECT_EQ(trim_unicode_whitespace(other + "x" + other), other + "x" + other) << dump(std::string_view(other));
    }
    // Invalid UTF-8 at either end is not white space and is kept.
    EXPECT_EQ(trim_unicode_whitespace("\xa0x\xc2"), "\xa0x\xc2");
    EXPECT_EQ(trim_unicode_whitespace(" \xc2\xa0"), "");
}

TEST(ParseHgvs, ReportsTheTrimmedInputOnFailure) {
    for (std::string_view text : {"", " ", "\u3000\t\n", "c.4375C>T", "g.123A>G", "r.76a>c", "NM_1:o.1del",
                                  "NM_1:G.1del", "NM_004006.2 :c.4375C>T"}) {
        auto result = parse_hgvs(text);
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().code, "invalid.syntax") << text;
        EXPECT_EQ(result.error().input, trim_unicode_whitespace(text));
        EXPECT_EQ(result.error().parser_version, "0.7.0");
    }
    auto padded = parse_hgvs("\u00a0 NM_1:c.qter \u3000");
    ASSERT_FALSE(padded);
    EXPECT_EQ(padded.error().input, "NM_1:c.qter");
}

TEST(ParseHgvs, BadBytesAndHugeInputsAreErrorsNotCrashes) {
    // The explicit lengths matter: the third text has a zero byte at index 10 and would otherwise
    // end after ">".
    const std::string bad[] = {
        std::string("NM_1:c.1\xff\xfe", 10),
        std::string("\x80\x80", 2),
        std::string("NM_1:c.1A>\0T", 12),
        std::string(10 * 1024 * 1024, 'A'),
        "NM_1:c." + std::string(10 * 1024 * 1024, '('),
    };
    for (const auto& text : bad) {
        auto result = parse_hgvs(text);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, ParseHgvsErrorKind::InvalidSyntax);
        // None of these texts starts or ends with white space, so every byte must come back.
        EXPECT_EQ(result.error().input.size(), text.size());
    }
}

}  // namespace
}  // namespace brindle
