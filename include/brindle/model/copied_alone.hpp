#pragma once

namespace brindle {

// A T that is copied on its own, not as part of a block of bytes: the values that hold one are
// not trivially copyable, so they are copied member by member. A protein coordinate is built
// field by field (its one-byte code, then its number at the next byte), and the parser moves
// it a few times on its way into the tree soon after. Copied as a block, each move read the
// bytes of several narrow stores still pending in one wide load, which the processor cannot
// serve from its store buffer and waits on: the dense protein forms took twice as long, an
// everyday protein description a quarter longer. Copied member by member, each load meets the
// store it needs.
template <class T>
class CopiedAlone : public T {
public:
    using T::T;
    constexpr CopiedAlone() = default;
    CopiedAlone(const T& value) noexcept : T(value) {}
    CopiedAlone(const CopiedAlone& other) noexcept : T(other) {}
    CopiedAlone& operator=(const CopiedAlone& other) noexcept {
        T::operator=(other);
        return *this;
    }
};

}  // namespace brindle
