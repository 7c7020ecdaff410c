#pragma once

#include <concepts>
#include <cstring>
#include <utility>

namespace brindle {

// An owned value kept on the heap, so that a rare large alternative costs its variant only a
// pointer. It behaves as the value it holds: copying copies the value, == compares values, and
// * and -> reach it. A box that was moved from holds nothing; it may be assigned to, copied,
// compared or destroyed, and is equal only to another such box.
//
// The pointer is kept as plain bytes, so a box needs no alignment: the structs and variants that
// hold one pack around it without padding.
template <class T>
class Box {
public:
    Box()
        requires std::default_initializable<T>
    {
        set(new T());
    }
    Box(const T& value) { set(new T(value)); }
    Box(T&& value) { set(new T(std::move(value))); }

    Box(const Box& other) { set(other.get() ? new T(*other.get()) : nullptr); }
    Box(Box&& other) noexcept {
        std::memcpy(pointer_, other.pointer_, sizeof pointer_);
        other.set(nullptr);
    }

    Box& operator=(const Box& other) {
        if (this != &other) Box(other).swap(*this);
        return *this;
    }
    Box& operator=(Box&& other) noexcept {
        Box(std::move(other)).swap(*this);
        return *this;
    }

    ~Box() { delete get(); }

    const T& operator*() const noexcept { return *get(); }
    T& operator*() noexcept { return *get(); }
    const T* operator->() const noexcept { return get(); }
    T* operator->() noexcept { return get(); }

    void swap(Box& other) noexcept {
        unsigned char held[sizeof pointer_];
        std::memcpy(held, pointer_, sizeof pointer_);
        std::memcpy(pointer_, other.pointer_, sizeof pointer_);
        std::memcpy(other.pointer_, held, sizeof pointer_);
    }

    friend bool operator==(const Box& a, const Box& b) {
        if (a.get() == nullptr || b.get() == nullptr) return a.get() == b.get();
        return *a.get() == *b.get();
    }

private:
    T* get() const noexcept {
        T* value = nullptr;
        std::memcpy(&value, pointer_, sizeof value);
        return value;
    }
    void set(T* value) noexcept { std::memcpy(pointer_, &value, sizeof value); }

    unsigned char pointer_[sizeof(T*)];
};

}  // namespace brindle
