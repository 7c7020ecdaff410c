/*
 * Checks which characters trim_unicode_whitespace strips from the ends of a text and which it must
 * leave alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_support.hpp"

namespace brindle {
namespace {

TEST(Trimming, RemovesExactlyTheUnicodeWhiteSpaceSet) {
    const std::string trimmed[] = {
        "\t", "\n", "\v", "\f", "\r", " ", "\u0085", "\u00a0", "\u1680", "\u2000", "\u2005", "\u200a",
        "\u2028", "\u2029", "\u202f", "\u205f", "\u3000",
    };
    for (const auto& ws : trimmed) {
        // Doubling the leading character shows that trimming repeats, and the inner space must
        // survive.
        EXPECT_EQ(trim_unicode_whitespace(ws + ws + "x y" + ws), "x y") << dump(std::string_view(ws));
    }
    const std::string kept[] = {"\u200b", "\ufeff", "\x1c", "\x1d", "\x1e", "\x1f"};
    for (const auto& other : kept) {
        EXPECT_EQ(trim_unicode_whitespace(other + "x" + other), other + "x" + other) << dump(std::string_view(other));
    }
    // Invalid UTF-8 at either end is not white space and is kept.
    EXPECT_EQ(trim_unicode_whitespace("\xa0x\xc2"), "\xa0x\xc2");
    // Together these two bytes encode U+00A0, so a text of nothing but white space becomes empty.
    EXPECT_EQ(trim_unicode_whitespace(" \xc2\xa0"), "");
}

}  // namespace
}  // namespace brindle
