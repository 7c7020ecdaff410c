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
// a copy padded with zeros, which match none of the bytes a scan looks for. Where the text has
// sixteen bytes, the copy is made of its last sixteen, read at once: a copy of the few bytes
// left was a call to memcpy, and most scans reach the end of the text.
inline __m128i byte_block_at(std::string_view text, std::size_t at) noexcept {
    constexpr std::size_t block = byte_block_size;
    if (at + block <= text.size()) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    alignas(block) char padded[2 * block] = {};
    if (text.size() >= block) {
        // The last sixteen bytes, then zeros: the bytes from `at` on begin `at + block - size` in.
        _mm_store_si128(reinterpret_cast<__m128i*>(padded),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + text.size() - block)));
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + (at + block - text.size())));
    }
    std::memcpy(padded, text.data() + at, text.size() - at);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(padded));
}

}  // namespace brindle

#endif
