#include "brindle/model/reference.hpp"

#include <cstddef>
#include <limits>

namespace brindle {

Accession::Accession(std::string_view text) : raw(text), version(derive_version(text)) {}

std::optional<std::uint32_t> Accession::derive_version(std::string_view raw) noexcept {
    // The digits after the last "." (and an optional "+"), found from the end: every accession
    // is read through here, and the version is its last few characters.
    std::size_t start = raw.size();
    while (start > 0 && raw[start - 1] >= '0' && raw[start - 1] <= '9') --start;
    if (start == raw.size()) return std::nullopt;
    std::size_t before = start;
    if (before > 0 && raw[before - 1] == '+') --before;
    if (before == 0 || raw[before - 1] != '.') return std::nullopt;
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t value = 0;
    for (char c : raw.substr(start)) {
        const auto digit = static_cast<std::uint32_t>(c - '0');
        if (value > (largest - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace brindle
