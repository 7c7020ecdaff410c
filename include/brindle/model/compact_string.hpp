#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace brindle {

// An immutable string of 14 bytes that keeps up to 13 characters in itself, so the short
// sequences and residue codes of a description cost no allocation and are cheap to move. It
// reads as a std::string_view. Longer texts live on the heap. It needs no alignment (the heap
// pointer is copied in and out of the bytes), so the values that hold one pack without padding.
class CompactString {
public:
    CompactString() noexcept { set_inline_size(0); }
    CompactString(std::string_view text) { assign(text); }
    CompactString(const char* text) : CompactString(std::string_view(text)) {}
    CompactString(const std::string& text) : CompactString(std::string_view(text)) {}

    CompactString(const CompactString& other) { assign(other.view()); }
    CompactString(CompactString&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.set_inline_size(0);
    }
    CompactString& operator=(const CompactString& other) {
        if (this != &other) CompactString(other).swap(*this);
        return *this;
    }
    CompactString& operator=(CompactString&& other) noexcept {
        CompactString(std::move(other)).swap(*this);
        return *this;
    }
    ~CompactString() {
        if (on_heap()) delete[] heap_block();
    }

    const char* data() const noexcept { return on_heap() ? heap_block() + sizeof(std::size_t) : bytes_; }
    std::size_t size() const noexcept { return on_heap() ? heap_size() : static_cast<std::size_t>(tag()); }
    bool empty() const noexcept { return size() == 0; }
    std::string_view view() const noexcept { return {data(), size()}; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }

    void swap(CompactString& other) noexcept {
        char held[sizeof bytes_];
        std::memcpy(held, bytes_, sizeof bytes_);
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memcpy(other.bytes_, held, sizeof bytes_);
    }

    friend bool operator==(const CompactString& a, const CompactString& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const CompactString& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactString& a, const char* b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactString& a, const std::string& b) noexcept { return a.view() == b; }

    friend std::ostream& operator<<(std::ostream& out, const CompactString& text) { return out << text.view(); }

private:
    // Up to 13 characters sit in bytes_[0..13) and the last byte holds their count. A longer
    // text keeps in bytes_[0..8) the pointer to a heap block that holds its size and then its
    // characters, and the last byte is on_heap_tag.
    static constexpr std::size_t inline_capacity = 13;
    static constexpr unsigned char on_heap_tag = 0x80;

    unsigned char tag() const noexcept { return static_cast<unsigned char>(bytes_[inline_capacity]); }
    bool on_heap() const noexcept { return tag() == on_heap_tag; }
    void set_inline_size(std::size_t size) noexcept { bytes_[inline_capacity] = static_cast<char>(size); }

    char* heap_block() const noexcept {
        char* block = nullptr;
        std::memcpy(&block, bytes_, sizeof block);
        return block;
    }
    std::size_t heap_size() const noexcept {
        std::size_t size = 0;
        std::memcpy(&size, heap_block(), sizeof size);
        return size;
    }

    // Two fixed-size copies that overlap in the middle: a short text is copied without a call.
    static void copy_short(char* to, const char* from, std::size_t n) noexcept {
        if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n >= 2) {
            std::memcpy(to, from, 2);
            std::memcpy(to + n - 2, from + n - 2, 2);
        } else if (n == 1) {
            to[0] = from[0];
        }
    }

    // The short case inline, the allocation in a function of its own: most texts are short.
    void assign(std::string_view text) {
        if (text.size() <= inline_capacity) {
            copy_short(bytes_, text.data(), text.size());
            set_inline_size(text.size());
            return;
        }
        assign_long(text);
    }

    [[gnu::noinline]] void assign_long(std::string_view text) {
        const std::size_t size = text.size();
        char* block = new char[sizeof size + size];
        std::memcpy(block, &size, sizeof size);
        std::memcpy(block + sizeof size, text.data(), size);
        std::memcpy(bytes_, &block, sizeof block);
        bytes_[inline_capacity] = static_cast<char>(on_heap_tag);
    }

    char bytes_[14];  // only the bytes below the count (or the pointer) are ever read
};

}  // namespace brindle
