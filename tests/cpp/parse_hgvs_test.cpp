/*
 * Feeds parse_hgvs texts it must refuse and checks what the error carries: a fixed code, the
 * library version and the input without its outer Unicode whitespace. Broken UTF-8, an embedded
 * NUL and 10 MiB texts follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_support.hpp"

namespace brindle {
namespace {

TEST(ParseHgvs, ReportsTheTrimmedInputOnFailure) {
    for (std::string_view text : {"", " ", "\u3000\t\n", "c.4375C>T", "g.123A>G", "r.76a>c", "NM_1:o.1del",
                                  "NM_1:G.1del", "NM_004006.2 :c.4375C>T"}) {
        auto result = parse_hgvs(text);
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().code, "invalid.syntax") << text;
        EXPECT_EQ(result.error().input, trim_unicode_whitespace(text));
        EXPECT_EQ(result.error().parser_version, BRINDLE_VERSION_STRING);
    }
    auto padded = parse_hgvs("\u00a0 NM_1:c.qter \u3000");
    ASSERT_FALSE(padded);
    EXPECT_EQ(padded.error().input, "NM_1:c.qter");
}

TEST(ParseHgvs, BadBytesAndHugeInputsAreErrorsNotCrashes) {
    // The explicit lengths keep the NUL: 12 counts the 10 bytes of NM_1:c.1A> plus the NUL and T,
    // where a plain C string would end after those 10.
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
        EXPECT_EQ(result.error().input.size(), text.size());
    }
}

}  // namespace
}  // namespace brindle
