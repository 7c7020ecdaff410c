#pragma once

#include <cstdint>
#include <cstring>

namespace brindle {

// A number kept as plain bytes, so it needs no alignment and the values that hold one pack
// without padding. It converts to and from its number type, so it is read, compared and
// printed as the number; a reference to it never points at a misaligned number.
template <class Number>
class Unaligned {
public:
    constexpr Unaligned() noexcept = default;
    Unaligned(Number value) noexcept { std::memcpy(bytes_, &value, sizeof value); }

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
