#include "brindle/model/reference.hpp"

#include <cstddef>
#include <limits>

namespace brindle {

std::optional<std::uint32_t> Accession::derive_version(std::string_view raw) noexcept {
    // The digits after the last "." (and an optional "+"), found from the end: every accession
    // is read through here, and the version is its last few characters.
    const char* const first = raw.data();
    const char* const end = first + raw.size();
    const char* start = end;
    while (start != first && static_cast<unsigned char>(start[-1] - '0') <= 9) --start;
    if (start == end) return std::nullopt;
    const char* before = start;
    if (before != first && before[-1] == '+') --before;
    if (before == first || before[-1] != '.') return std::nullopt;
    std::uint64_t value = 0;
    // Nine digits never pass 32 bits, so the common short version needs no check per digit.
    constexpr std::ptrdiff_t unchecked_digits = 9;
    if (end - start <= unchecked_digits) {
        for (const char* p = start; p != end; ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        return static_cast<std::uint32_t>(value);
    }
    constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    for (const char* p = start; p != end; ++p) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > largest) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace brindle
