#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace brindle {

// An immutable list kept in 8 bytes that need no alignment, so that a value holding lists (an
// edit kind beside its location, an allele variant in a long chain of alternatives) packs
// without padding. The items sit behind one tagged pointer:
// - an empty list (made empty, or moved from) allocates nothing;
// - a list made of one item (`of_one`) keeps just that item on the heap: an allele of one
//   outcome, the most common, costs the one allocation its outcome needs;
// - any other list keeps the std::vector it was made from, whose items are never moved.
// It reads as a contiguous range (range-for, size, [], ==, items() as a span).
template <class T>
class CompactVector {
public:
    using value_type = T;
    using const_iterator = const T*;

    CompactVector() noexcept = default;
    CompactVector(std::vector<T> values) {  // NOLINT(google-explicit-constructor)
        if (!values.empty()) set(new std::vector<T>(std::move(values)), false);
    }
    static CompactVector of_one(T&& value) {
        CompactVector list;
        list.set(new One{std::move(value)}, true);
        return list;
    }

    CompactVector(const CompactVector& other) {
        if (const One* one = other.one()) set(new One(*one), true);
        else if (const std::vector<T>* many = other.many()) set(new std::vector<T>(*many), false);
    }
    CompactVector(CompactVector&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.clear();
    }
    CompactVector& operator=(const CompactVector& other) {
        if (this != &other) CompactVector(other).swap(*this);
        return *this;
    }
    CompactVector& operator=(CompactVector&& other) noexcept {
        CompactVector(std::move(other)).swap(*this);
        return *this;
    }
    ~CompactVector() {
        if (One* one = this->one()) delete one;
        else delete many();
    }

    std::span<const T> items() const noexcept {
        if (const One* one = this->one()) return {&one->value, 1};
        if (const std::vector<T>* many = this->many()) return {many->data(), many->size()};
        return {};
    }
    const_iterator begin() const noexcept { return items().data(); }
    const_iterator end() const noexcept { return begin() + size(); }
    std::size_t size() const noexcept { return items().size(); }
    bool empty() const noexcept { return word() == 0; }
    const T& operator[](std::size_t i) const noexcept { return items()[i]; }
    const T& front() const noexcept { return items().front(); }
    const T& back() const noexcept { return items().back(); }
    // The items the storage has room for: the list's own size, except where the vector it was
    // made from had more room.
    std::size_t capacity() const noexcept {
        const std::vector<T>* many = this->many();
        return many ? many->capacity() : size();
    }

    void swap(CompactVector& other) noexcept {
        unsigned char held[sizeof bytes_];
        std::memcpy(held, bytes_, sizeof bytes_);
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memcpy(other.bytes_, held, sizeof bytes_);
    }

    friend bool operator==(const CompactVector& a, const CompactVector& b) {
        const std::span<const T> x = a.items(), y = b.items();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!(x[i] == y[i])) return false;
        return true;
    }

private:
    // Aligned to two at least, so that the low bit of its address is free for the tag.
    struct alignas(alignof(T) < 2 ? 2 : alignof(T)) One {
        T value;
    };
    static constexpr std::uintptr_t one_tag = 1;

    std::uintptr_t word() const noexcept {
        std::uintptr_t word = 0;
        std::memcpy(&word, bytes_, sizeof word);
        return word;
    }
    void set(const void* pointer, bool is_one) noexcept {
        const std::uintptr_t word = reinterpret_cast<std::uintptr_t>(pointer) | (is_one ? one_tag : 0);
        std::memcpy(bytes_, &word, sizeof word);
    }
    void clear() noexcept { set(nullptr, false); }
    One* one() const noexcept {
        const std::uintptr_t w = word();
        return (w & one_tag) ? reinterpret_cast<One*>(w & ~one_tag) : nullptr;
    }
    std::vector<T>* many() const noexcept {
        const std::uintptr_t w = word();
        return (w & one_tag) ? nullptr : reinterpret_cast<std::vector<T>*>(w);
    }

    unsigned char bytes_[sizeof(std::uintptr_t)] = {};
};

}  // namespace brindle
