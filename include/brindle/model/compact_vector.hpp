#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "brindle/model/block_pool.hpp"

namespace brindle {

template <class T>
class CompactVector;

namespace compact_vector_detail {

// The storage of a list of several items: one block from the block pool, its size and room
// first, then the items. A list reads its items straight from the block it was built in.
template <class T>
struct Block {
    static_assert(alignof(T) <= 16, "items follow a 16-byte header");
    static constexpr std::size_t header_bytes = 16;

    std::size_t size;
    std::size_t capacity;

    static std::size_t bytes_for(std::size_t capacity) {
        if (capacity > (static_cast<std::size_t>(-1) - header_bytes) / sizeof(T)) throw std::bad_array_new_length();
        return header_bytes + capacity * sizeof(T);
    }
    static Block* make(std::size_t capacity) {
        return ::new (block_pool::allocate(bytes_for(capacity))) Block{0, capacity};
    }
    // Destroys the items and gives the block back; a null block is nothing to free. Out of line,
    // and so kept out of the rules that build lists.
    static void free(Block* block) noexcept {
        if (block != nullptr) free_items_of(block);
    }
    [[gnu::noinline]] static void free_items_of(Block* block) noexcept {
        std::destroy_n(block->items(), block->size);
        block_pool::release(block, header_bytes + block->capacity * sizeof(T));
    }
    T* items() noexcept { return std::launder(reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(this) + header_bytes)); }
    const T* items() const noexcept {
        return std::launder(reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(this) + header_bytes));
    }
};

}  // namespace compact_vector_detail

// The items of a CompactVector, built one after another where the list will keep them (as with
// a vector: reserve, then emplace_back), then handed to the list whole, with no item moved.
// Grows as a vector does where it runs out of room; reserve the expected size to avoid that.
template <class T>
class ListBuilder {
public:
    using value_type = T;

    ListBuilder() noexcept = default;
    ListBuilder(std::initializer_list<T> values) {
        reserve(values.size());
        for (const T& value : values) emplace_back(value);
    }
    ListBuilder(ListBuilder&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ListBuilder& operator=(ListBuilder&& other) noexcept {
        if (this != &other) {
            Block::free(block_);
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    ListBuilder(const ListBuilder&) = delete;
    ListBuilder& operator=(const ListBuilder&) = delete;
    ~ListBuilder() { Block::free(block_); }

    std::size_t size() const noexcept { return block_ ? block_->size : 0; }
    std::size_t capacity() const noexcept { return block_ ? block_->capacity : 0; }
    bool empty() const noexcept { return size() == 0; }
    std::span<const T> items() const noexcept {
        if (!block_) return {};
        return {block_->items(), block_->size};
    }

    void reserve(std::size_t capacity) {
        if (capacity > this->capacity()) move_to(capacity);
    }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (block_ == nullptr || block_->size == block_->capacity) grow();
        T* item = ::new (static_cast<void*>(block_->items() + block_->size)) T(std::forward<Args>(args)...);
        ++block_->size;
        return *item;
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    void push_back(const T& value) { emplace_back(value); }
    // The last item, which the builder still owns (it may be moved from); the list must not be empty.
    T& back() noexcept { return block_->items()[block_->size - 1]; }

private:
    using Block = compact_vector_detail::Block<T>;
    friend class CompactVector<T>;

    // Moves the items into a block with room for `capacity`. Out of line, as grow() is: inlined,
    // it keeps the rules that build lists from inlining their items' rules.
    [[gnu::noinline]] void move_to(std::size_t capacity) {
        static_assert(std::is_nothrow_move_constructible_v<T>, "items are moved as the list grows");
        Block* larger = Block::make(capacity);
        if (block_) {
            std::uninitialized_move_n(block_->items(), block_->size, larger->items());
            larger->size = block_->size;
            Block::free(block_);
        }
        block_ = larger;
    }
    [[gnu::noinline]] void grow() { move_to(capacity() == 0 ? 1 : 2 * capacity()); }
    Block* take() noexcept { return std::exchange(block_, nullptr); }

    Block* block_ = nullptr;
};

// An immutable list kept in 8 bytes that need no alignment, so that a value holding lists (an
// edit kind beside its location, an allele variant in a long chain of alternatives) packs
// without padding. The items sit behind one tagged pointer:
// - an empty list (made empty, or moved from) allocates nothing;
// - a list made of one item (`of_one`) keeps just that item on the heap: an allele of one
//   outcome, the most common, costs the one allocation its outcome needs;
// - a list of one constant item (`of_constant`) refers to a Constant that lives as long as the
//   program, and allocates nothing: the item can never change, so a list that refers to it
//   reads exactly as one that owns a copy;
// - a list of up to seven items of one byte each (residue codes) sits in the 8 bytes
//   themselves, beside its tag and size, and allocates nothing;
// - any other list keeps the one block of the ListBuilder it was built with, its items never
//   moved (one made from a std::vector moves them into a block of its own).
// It reads as a contiguous range (range-for, size, [], ==, items() as a span).
template <class T>
class CompactVector {
public:
    using value_type = T;
    using const_iterator = const T*;

    CompactVector() noexcept = default;
    CompactVector(ListBuilder<T>&& built) noexcept {  // NOLINT(google-explicit-constructor)
        if (built.size() <= inline_capacity) set_inline(built.items());  // the builder frees its block
        else set(built.take(), 0);
    }
    CompactVector(std::vector<T> values)  // NOLINT(google-explicit-constructor)
        : CompactVector(built_from_range(std::make_move_iterator(values.begin()), values.size())) {}
    CompactVector(std::initializer_list<T> values) : CompactVector(built_from_range(values.begin(), values.size())) {}
    static CompactVector of_one(T&& value) {
        return of_one_built([&value]() -> T&& { return std::move(value); });
    }
    // A list of the one item `make()` returns, built right where the list keeps it.
    template <class Make>
    static CompactVector of_one_built(const Make& make) {
        CompactVector list;
        if constexpr (inline_capacity > 0) {
            const T value = make();
            list.set_inline({&value, 1});
        } else {
            list.set(new One{{}, make()}, one_tag);
        }
        return list;
    }
    // A copy of `values`, with no allocation where they fit in the list itself.
    static CompactVector copy_of(std::span<const T> values) {
        if (values.size() <= inline_capacity) return kept_inline(values);
        return CompactVector(built_from_range(values.begin(), values.size()));
    }
    // The same for at most inline_capacity values, which the list always keeps in itself.
    static CompactVector kept_inline(std::span<const T> values) noexcept {
        CompactVector list;
        list.set_inline(values);
        return list;
    }
    // Up to this many items are kept in the list itself: seven of one byte, else none.
    static constexpr std::size_t inline_capacity =
        sizeof(T) == 1 && std::is_trivially_copyable_v<T> ? sizeof(std::uintptr_t) - 1 : 0;

    // An item kept for the life of the program: make it once and never destroy it (a function's
    // static pointer to a `new` Constant), so that it outlives every list that refers to it.
    struct alignas(alignof(T) < 4 ? 4 : alignof(T)) Constant {
        T value;
    };
    static CompactVector of_constant(const Constant& constant) noexcept {
        CompactVector list;
        list.set(&constant, constant_tag);
        return list;
    }

    CompactVector(const CompactVector& other) {
        if (const One* one = other.one()) set(new One{{}, one->value}, one_tag);
        else if (const Block* many = other.many()) set(built_from_range(many->items(), many->size).take(), 0);
        else std::memcpy(bytes_, other.bytes_, sizeof bytes_);  // empty, a constant, or items kept inline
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
        // Inline only the test: most lists in a tree own nothing (empty, a constant, inline).
        const std::uintptr_t w = word();
        if ((w & tags) == one_tag || ((w & tags) == 0 && w != 0)) free_owned();
    }

    std::span<const T> items() const noexcept {
        if (const One* one = this->one()) return {&one->value, 1};
        if (const Constant* constant = this->constant()) return {&constant->value, 1};
        if (const Block* many = this->many()) return {many->items(), many->size};
        if constexpr (inline_capacity > 0)
            if ((word() & tags) == inline_tag)
                return {std::launder(reinterpret_cast<const T*>(bytes_ + first_inline_item)),
                        static_cast<std::size_t>(bytes_[tag_byte] >> 2)};
        return {};
    }
    const_iterator begin() const noexcept { return items().data(); }
    const_iterator end() const noexcept { return begin() + size(); }
    std::size_t size() const noexcept { return items().size(); }
    bool empty() const noexcept { return word() == 0; }
    const T& operator[](std::size_t i) const noexcept { return items()[i]; }
    const T& front() const noexcept { return items().front(); }
    const T& back() const noexcept { return items().back(); }
    // The items the storage has room for: the list's own size, except where the builder it was
    // made with had more room.
    std::size_t capacity() const noexcept {
        const Block* many = this->many();
        return many ? many->capacity : size();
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
    // Aligned to four at least, as Constant is, so that the two low bits of each address are
    // free for the tag. The blocks of one item and of a vector come from the block pool.
    struct alignas(alignof(T) < 4 ? 4 : alignof(T)) One : FromBlockPool {
        T value;
    };
    using Block = compact_vector_detail::Block<T>;

    // A builder holding `count` items made from `first` onwards (copied, or moved by a move
    // iterator). Items of one byte are copied at once: residue codes, read into a list of
    // dozens.
    template <class Iterator>
    static ListBuilder<T> built_from_range(Iterator first, std::size_t count) {
        ListBuilder<T> built;
        built.reserve(count);
        if constexpr (std::contiguous_iterator<Iterator> && sizeof(T) == 1 && std::is_trivially_copyable_v<T>) {
            if (count != 0) {
                std::uninitialized_copy_n(std::to_address(first), count, built.block_->items());
                built.block_->size = count;
            }
        } else {
            for (std::size_t i = 0; i < count; ++i, ++first) built.emplace_back(*first);
        }
        return built;
    }
    static constexpr std::uintptr_t one_tag = 1, constant_tag = 2, inline_tag = 3, tags = 3;
    // Items kept inline: the byte that holds the word's low bits has the tag and, above it, the
    // size; the other seven bytes hold the items.
    static constexpr std::size_t tag_byte = std::endian::native == std::endian::little ? 0 : sizeof(std::uintptr_t) - 1;
    static constexpr std::size_t first_inline_item = tag_byte == 0 ? 1 : 0;

    std::uintptr_t word() const noexcept {
        std::uintptr_t word = 0;
        std::memcpy(&word, bytes_, sizeof word);
        return word;
    }
    void set(const void* pointer, std::uintptr_t tag) noexcept {
        const std::uintptr_t word = reinterpret_cast<std::uintptr_t>(pointer) | tag;
        std::memcpy(bytes_, &word, sizeof word);
    }
    void clear() noexcept { set(nullptr, 0); }
    [[gnu::noinline]] void free_owned() noexcept {
        if (One* one = this->one()) delete one;
        else Block::free(tagged<Block>(0));
    }
    // Keeps `values`, at most inline_capacity of them, in the list itself; none leaves it empty.
    // The word is made in a register, item by item (a copy of a length known only here would be
    // a call), and stored once: stored byte by byte, it was read back soon after in one load,
    // which waits for the stores of the bytes.
    void set_inline(std::span<const T> values) noexcept {
        std::uintptr_t word = 0;
        if constexpr (inline_capacity > 0) {
            const auto at_byte = [](std::size_t byte, std::uintptr_t value) {
                return value << (8 * (std::endian::native == std::endian::little ? byte : sizeof word - 1 - byte));
            };
            for (std::size_t i = 0; i < inline_capacity && i < values.size(); ++i) {
                unsigned char item = 0;
                std::memcpy(&item, &values[i], 1);
                word |= at_byte(first_inline_item + i, item);
            }
            if (!values.empty()) word |= at_byte(tag_byte, values.size() << 2 | inline_tag);
        }
        std::memcpy(bytes_, &word, sizeof word);
    }
    template <class Kept>
    Kept* tagged(std::uintptr_t tag) const noexcept {
        const std::uintptr_t w = word();
        return (w & tags) == tag ? reinterpret_cast<Kept*>(w & ~tags) : nullptr;
    }
    One* one() const noexcept { return tagged<One>(one_tag); }
    const Constant* constant() const noexcept { return tagged<const Constant>(constant_tag); }
    Block* many() const noexcept { return tagged<Block>(0); }

    unsigned char bytes_[sizeof(std::uintptr_t)] = {};
};

}  // namespace brindle
