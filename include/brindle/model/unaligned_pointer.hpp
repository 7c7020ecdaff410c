#pragma once

#include <cstring>
#include <utility>

namespace brindle {

// An owning pointer kept as plain bytes, so that it needs no alignment: the values that hold
// one (Box) pack beside their neighbours without padding. Moving from it
// leaves it null.
template <class T>
class UnalignedPointer {
public:
    UnalignedPointer() noexcept { set(nullptr); }
    explicit UnalignedPointer(T* owned) noexcept { set(owned); }
    UnalignedPointer(UnalignedPointer&& other) noexcept : UnalignedPointer(other.release()) {}
    UnalignedPointer& operator=(UnalignedPointer&& other) noexcept {
        UnalignedPointer(std::move(other)).swap(*this);
        return *this;
    }
    ~UnalignedPointer() { delete get(); }

    T* get() const noexcept {
        T* owned = nullptr;
        std::memcpy(&owned, bytes_, sizeof owned);
        return owned;
    }

    T* release() noexcept {
        T* owned = get();
        set(nullptr);
        return owned;
    }

    void swap(UnalignedPointer& other) noexcept {
        unsigned char held[sizeof bytes_];
        std::memcpy(held, bytes_, sizeof bytes_);
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memcpy(other.bytes_, held, sizeof bytes_);
    }

private:
    void set(T* owned) noexcept { std::memcpy(bytes_, &owned, sizeof owned); }

    unsigned char bytes_[sizeof(T*)];
};

}  // namespace brindle
