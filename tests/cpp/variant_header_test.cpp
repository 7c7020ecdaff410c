/*
 * Checks how the reference in front of a variant description is read, from two sides. Accession is
 * built directly from text to see which version number it derives, while the parser rules run on
 * longer texts to see where the accession stops and what is left over. Expected rule results are
 * dump strings, so a change in the dump format breaks those rows too.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/variant_header.hpp"
#include "test_support.hpp"

namespace brindle {
namespace {

using test_support::run_rule;

TEST(AccessionVersion, IsDerivedFromTheTextAfterTheLastDot) {
    // The version must fit 32 bits: 4294967295 is kept and 4294967296 gives none. Leading zeros
    // don't count towards that limit, and one plus sign is accepted before the digits. A text
    // without a usable version still makes an Accession, with raw unchanged.
    struct {
        std::string_view raw;
        std::optional<std::uint32_t> version;
    } const cases[] = {
        {"NM_004006.2", 2u},   {"NC_000001.11", 11u}, {"NM_004006.02", 2u},       {"A.B.3", 3u},
        {"LRG_199.1.5", 5u},   {"NM_004006", {}},     {"NM_004006.", {}},         {"X.4294967295", 4294967295u},
        {"X.4294967296", {}},  {"X.1a", {}},          {"X.+7", 7u},               {"X.+", {}},
        {"X.-", {}},           {"X.-1", {}},          {"X.99999999999999999999", {}},
        {".5", 5u},            {"+5", {}},            {"X.1+2", {}},              {"X.++5", {}},
        {"X.999999999", 999999999u}, {"X.0000000001", 1u}, {"X.00000000004294967295", 4294967295u},
    };
    for (const auto& c : cases) {
        Accession accession{std::string(c.raw)};
        EXPECT_EQ(accession.raw, c.raw);
        EXPECT_EQ(accession.version, c.version) << c.raw;
    }
}

TEST(ReferenceSpecRule, ReadsAnAccessionAndOneOptionalParenthesisedAccession) {
    using parser::reference_spec;
    // A parenthesised part that is empty or unclosed doesn't fail the rule; the rest then starts
    // again at its "(".
    const test_support::Case cases[] = {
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

// The accession run is read in blocks of sixteen bytes: it must end at the first byte outside
// letters, digits, "_" and ".", wherever that byte falls in a block, and take in every member.
TEST(ReferenceSpecRule, AccessionEndsAtTheFirstOtherByteAtAnyLength) {
    // Eleven members against blocks of sixteen shift each member's place from one block to the
    // next.
    const std::string members = "AZaz09_.Mm5";
    // Several stops are the ASCII neighbours of accepted ranges, such as "@" before "A" and "{"
    // after "z", which catches bounds that are off by one. The bytes from 0x80 up are negative
    // where char is signed.
    const char stops[] = {':', '(', '-', '+', '@', '[', '`', '{', '/', ' ', '\x80', '\xff', '\0'};
    for (std::size_t length = 1; length <= 40; ++length) {
        std::string accession;
        for (std::size_t i = 0; i < length; ++i) accession += members[i % members.size()];
        for (const char stop : stops) {
            const std::string text = accession + stop + "c.1A>G";
            const auto read = parser::reference_text(text);
            ASSERT_TRUE(read.has_value()) << text;
            EXPECT_EQ(read->value.primary, accession) << text;
        }
        // With no stop byte, the run must end with the text itself.
        EXPECT_EQ(parser::reference_text(accession)->value.primary, accession);
    }
}

}  // namespace
}  // namespace brindle
