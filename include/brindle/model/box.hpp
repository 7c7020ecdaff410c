#pragma once

#include <concepts>
#include <utility>

#include "brindle/model/block_pool.hpp"
#include "brindle/model/unaligned_pointer.hpp"

namespace brindle {

// An owned value kept on the heap, so that a rare large alternative costs its variant only a
// pointer. It behaves as the value it holds: copying copies the value, == compares values, and
// * and -> reach it. A box that was moved from holds nothing; it may be assigned to, copied,
// compared or destroyed, and is equal only to another such box.
// Its pointer needs no alignment (UnalignedPointer), so the structs and variants that hold a box
// pack around it without padding; its value's block comes from the block pool.
template <class T>
class Box {
public:
    Box()
        requires std::default_initializable<T>
        : pointer_(new Held{{}, T()}) {}
    Box(const T& value) : pointer_(new Held{{}, value}) {}
    Box(T&& value) : pointer_(new Held{{}, std::move(value)}) {}

    Box(const Box& other) : pointer_(other.get() ? new Held{{}, *other.get()} : nullptr) {}
    Box(Box&& other) noexcept = default;

    Box& operator=(const Box& other) {
        if (this != &other) Box(other).swap(*this);
        return *this;
    }
    Box& operator=(Box&& other) noexcept = default;

    ~Box() = default;

    const T& operator*() const noexcept { return *get(); }
    T& operator*() noexcept { return *get(); }
    const T* operator->() const noexcept { return get(); }
    T* operator->() noexcept { return get(); }

    void swap(Box& other) noexcept { pointer_.swap(other.pointer_); }

    friend bool operator==(const Box& a, const Box& b) {
        if (a.get() == nullptr || b.get() == nullptr) return a.get() == b.get();
        return *a.get() == *b.get();
    }

private:
    struct Held : FromBlockPool {
        T value;
    };

    T* get() const noexcept {
        Held* held = pointer_.get();
        return held ? &held->value : nullptr;
    }

    UnalignedPointer<Held> pointer_;
};

}  // namespace brindle
