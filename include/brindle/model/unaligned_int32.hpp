#pragma once

#include <cstdint>
#include <cstring>

namespace brindle {

// A std::int32_t kept as four plain bytes, so it needs no alignment and the values that hold one
// pack without padding. It converts to and from std::int32_t, so it is read, compared and
// printed as the number; a reference to it never points at a misaligned int.
class UnalignedInt32 {
public:
    constexpr UnalignedInt32() noexcept = default;
    UnalignedInt32(std::int32_t value) noexcept { std::memcpy(bytes_, &value, sizeof value); }

    operator std::int32_t() const noexcept {
        std::int32_t value = 0;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }

private:
    unsigned char bytes_[sizeof(std::int32_t)]{};
};

}  // namespace brindle
