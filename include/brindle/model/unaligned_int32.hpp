#pragma once

#include <cstdint>
#include <cstring>

namespace brindle {

// A number kept as plain bytes, so it needs no alignment and the values that hold one pack
// without padding. It converts to and from its number type, so it is read, compared and
// printed as the number; a reference to it never points at a misaligned number.
//
// It is copied as its number, not as part of a block of bytes (so the values that hold one are
// not trivially copyable). Those values are built field by field, and a copy made soon after
// (the parser moves each value a few times on its way into the tree) would read the bytes of
// several pending narrow stores in one wide load, which the processor cannot serve from its
// store buffer and stalls on. Copied field by field, each load meets the store it needs: the
// dense protein forms parse in half the time.
template <class Number>
class Unaligned {
public:
    constexpr Unaligned() noexcept = default;
    Unaligned(Number value) noexcept { std::memcpy(bytes_, &value, sizeof value); }
    Unaligned(const Unaligned& other) noexcept { std::memcpy(bytes_, other.bytes_, sizeof bytes_); }
    Unaligned& operator=(const Unaligned& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        return *this;
    }

    operator Number() const noexcept {
        Number value = 0;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }

private:
    unsigned char bytes_[sizeof(Number)]{};
};

using UnalignedInt32 = Unaligned<std::int32_t>;
using UnalignedUInt64 = Unaligned<std::uint64_t>;

}  // namespace brindle
