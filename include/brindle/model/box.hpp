#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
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

// A value kept in place behind Box's interface (* and -> reach it, == compares it), for a member
// that is boxed only where its type is large: see BoxedIfLarger.
template <class T>
class InPlace {
public:
    InPlace()
        requires std::default_initializable<T>
    = default;
    InPlace(const T& value) : value_(value) {}
    InPlace(T&& value) : value_(std::move(value)) {}

    const T& operator*() const noexcept { return value_; }
    T& operator*() noexcept { return value_; }
    const T* operator->() const noexcept { return &value_; }
    T* operator->() noexcept { return &value_; }

    bool operator==(const InPlace&) const = default;

private:
    T value_;
};

// Box<T> where T takes more than `most_bytes`, else T kept in place: a box's heap block costs
// more than a few bytes more in the value that holds it.
template <class T, std::size_t most_bytes>
using BoxedIfLarger = std::conditional_t<(sizeof(T) > most_bytes), Box<T>, InPlace<T>>;

}  // namespace brindle
