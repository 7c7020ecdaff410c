#pragma once

// Lexical rules shared by the whole grammar.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "brindle/model/location.hpp"
#include "brindle/model/reference.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// Function objects rather than functions, so the scanning loops inline the test.
inline constexpr auto is_ascii_letter = [](char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
inline constexpr auto is_ascii_digit = [](char c) noexcept { return c >= '0' && c <= '9'; };

// "g", "c", "r" or "p" (only the letter; the "." after it is not read).
Result<CoordinateSystem> coordinate_system(std::string_view in);

// The longest run of ASCII letters, at least one, as a slice of the input.
// A rule object rather than a function, so the rules built from it inline the scan.
inline constexpr auto letters = take_while1(is_ascii_letter, "a letter");

// The longest run of ASCII letters, at least one, copied, case kept.
Result<std::string> nucleotide_literal(std::string_view in);

// The longest run of ASCII digits, at least one.
inline constexpr auto digits = take_while1(is_ascii_digit, "a digit");

// Unsigned decimal digits (leading zeros allowed, no sign) as an integer of type Int. A value
// that does not fit fails as a whole, leaving the digits unconsumed.
template <class Int>
[[gnu::always_inline]] inline Result<Int> parse_decimal(std::string_view in) {
    // One pass over the digits: from_chars after finding the run costs several times as much
    // for the few digits of a position. A narrower Int is gathered in 64 bits, which up to 19
    // digits cannot wrap, and compared with its largest value once; a longer run (leading
    // zeros) is gathered again from its first nonzero digit.
    std::size_t n = 0;
    bool fits = true;
    Int value = 0;
    if constexpr (sizeof(Int) < sizeof(std::uint64_t)) {
        constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
        constexpr std::size_t unwrapped_digits = 19;
        std::uint64_t wide = 0;
        for (; n < in.size(); ++n) {
            const auto digit = static_cast<std::uint64_t>(static_cast<unsigned char>(in[n])) - '0';
            if (digit > 9) break;
            wide = wide * 10 + digit;
        }
        if (n > unwrapped_digits) {
            std::size_t first = 0;
            while (first < n && in[first] == '0') ++first;
            wide = 0;
            if (n - first > unwrapped_digits) wide = largest + 1;
            else
                for (std::size_t i = first; i < n; ++i) wide = wide * 10 + static_cast<std::uint64_t>(in[i] - '0');
        }
        fits = wide <= largest;
        value = static_cast<Int>(wide);
    } else {
        for (; n < in.size() && is_ascii_digit(in[n]); ++n) {
            const auto digit = static_cast<Int>(in[n] - '0');
            fits = fits && !__builtin_mul_overflow(value, Int{10}, &value) &&
                   !__builtin_add_overflow(value, digit, &value);
        }
    }
    if (n == 0) {
        note_failure(in, "a digit");
        return failure;
    }
    if (!fits) return failure;
    return success(value, in.substr(n));
}

// Digits as a signed 32-bit value (0 to 2147483647).
// Inlined everywhere: a position is read on almost every description, and the call and the
// returned Result through memory cost about as much as the digits.
[[gnu::always_inline]] inline Result<std::int32_t> parse_i32(std::string_view in) {
    return parse_decimal<std::int32_t>(in);
}

// Digits as an unsigned 64-bit value.
inline Result<std::uint64_t> parse_quantity(std::string_view in) { return parse_decimal<std::uint64_t>(in); }

// inner "_" inner, yielding both values in order.
template <class Inner>
constexpr auto range_with(Inner inner) {
    return map(seq(inner, tag("_"), inner), [](auto&& first, std::string_view, auto&& second) {
        return std::pair(std::move(first), std::move(second));
    });
}

// inner "_" inner as an interval, else inner alone as an interval without end. The first
// inner is read once: where no "_" and second inner follow, the range would fail and inner
// alone be read again with the same result and rest.
template <class Inner>
constexpr auto range_or_one(Inner inner) {
    return map(seq(inner, opt(preceded(tag("_"), inner))), into<Interval<value_of<Inner>>>);
}

}  // namespace brindle::parser
