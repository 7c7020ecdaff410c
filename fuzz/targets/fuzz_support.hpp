#pragma once

// What every fuzz target shares: the input as text, and a check that stops the run with a
// message naming the broken property, so a finding says what went wrong and not only where.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void require(bool holds, const char* property, std::string_view input) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\ninput (%zu bytes): %.*s\n", property, input.size(),
                 static_cast<int>(input.size()), input.data());
    std::abort();
}

}  // namespace fuzz
