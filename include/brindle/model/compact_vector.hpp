#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "brindle/model/unaligned_pointer.hpp"

namespace brindle {

// An immutable std::vector kept behind one pointer (an UnalignedPointer): 8 bytes and no
// alignment, so an edit kind that holds a list packs beside its location without padding. It
// reads as the vector it holds (range-for, size, [], ==, and it converts to a const
// std::vector&). The cost is one small allocation beside the vector's own; an empty one (made
// empty, or moved from) allocates nothing.
template <class T>
class CompactVector {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    CompactVector() noexcept = default;
    CompactVector(std::vector<T> values)
        : pointer_(values.empty() ? nullptr : new std::vector<T>(std::move(values))) {}

    CompactVector(const CompactVector& other)
        : pointer_(other.get() ? new std::vector<T>(*other.get()) : nullptr) {}
    CompactVector(CompactVector&& other) noexcept = default;
    CompactVector& operator=(const CompactVector& other) {
        if (this != &other) CompactVector(other).swap(*this);
        return *this;
    }
    CompactVector& operator=(CompactVector&& other) noexcept = default;
    ~CompactVector() = default;

    const std::vector<T>& vector() const noexcept { return get() ? *get() : none(); }
    operator const std::vector<T>&() const noexcept { return vector(); }

    const_iterator begin() const noexcept { return vector().begin(); }
    const_iterator end() const noexcept { return vector().end(); }
    std::size_t size() const noexcept { return vector().size(); }
    bool empty() const noexcept { return vector().empty(); }
    const T& operator[](std::size_t i) const noexcept { return vector()[i]; }
    const T& front() const noexcept { return vector().front(); }
    const T& back() const noexcept { return vector().back(); }

    void swap(CompactVector& other) noexcept { pointer_.swap(other.pointer_); }

    friend bool operator==(const CompactVector& a, const CompactVector& b) { return a.vector() == b.vector(); }

private:
    static const std::vector<T>& none() noexcept {
        static const std::vector<T> empty;
        return empty;
    }
    std::vector<T>* get() const noexcept { return pointer_.get(); }

    UnalignedPointer<std::vector<T>> pointer_;
};

}  // namespace brindle
