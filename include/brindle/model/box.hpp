#pragma once

#include <concepts>
#include <utility>

namespace brindle {

// An owned value kept on the heap, so that a rare large alternative costs its variant only a
// pointer. It behaves as the value it holds: copying copies the value, == compares values, and
// * and -> reach it. A box that was moved from holds nothing; it may be assigned to, copied,
// compared or destroyed, and is equal only to another such box.
template <class T>
class Box {
public:
    Box()
        requires std::default_initializable<T>
        : value_(new T()) {}
    Box(const T& value) : value_(new T(value)) {}
    Box(T&& value) : value_(new T(std::move(value))) {}

    Box(const Box& other) : value_(other.value_ ? new T(*other.value_) : nullptr) {}
    Box(Box&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}

    Box& operator=(const Box& other) {
        if (this != &other) Box(other).swap(*this);
        return *this;
    }
    Box& operator=(Box&& other) noexcept {
        Box(std::move(other)).swap(*this);
        return *this;
    }

    ~Box() { delete value_; }

    const T& operator*() const noexcept { return *value_; }
    T& operator*() noexcept { return *value_; }
    const T* operator->() const noexcept { return value_; }
    T* operator->() noexcept { return value_; }

    void swap(Box& other) noexcept { std::swap(value_, other.value_); }

    friend bool operator==(const Box& a, const Box& b) {
        if (a.value_ == nullptr || b.value_ == nullptr) return a.value_ == b.value_;
        return *a.value_ == *b.value_;
    }

private:
    T* value_;
};

}  // namespace brindle
