#include "brindle/model/reference.hpp"

#include <charconv>
#include <utility>

namespace brindle {

Accession::Accession(std::string text) : raw(std::move(text)), version(derive_version(raw)) {}

std::optional<std::uint32_t> Accession::derive_version(std::string_view raw) noexcept {
    const auto dot = raw.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view tail = raw.substr(dot + 1);
    if (tail.starts_with('+')) tail.remove_prefix(1);
    if (tail.empty()) return std::nullopt;
    for (char c : tail)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
    if (error != std::errc{}) return std::nullopt;
    return value;
}

}  // namespace brindle
