#pragma once

// Sixteen bytes of a text at a time, for the scans that look for a few bytes in it (SSE2).

#ifdef __SSE2__
#include <emmintrin.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace brindle {

inline constexpr std::size_t byte_block_size = 16;

// The sixteen bytes of `text` from `at` (at most its size) on. Those past its end are read from
// a copy padded with zeros, which match none of the bytes a scan looks for.
inline __m128i byte_block_at(std::string_view text, std::size_t at) noexcept {
    if (at + byte_block_size <= text.size()) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    char padded[byte_block_size] = {};
    std::memcpy(padded, text.data() + at, text.size() - at);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded));
}

}  // namespace brindle

#endif
