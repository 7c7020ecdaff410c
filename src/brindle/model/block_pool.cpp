#include "brindle/model/block_pool.hpp"

#include <array>
#include <new>

// Under AddressSanitizer every block goes straight back to the allocator, so that a block used
// after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define BRINDLE_BLOCK_POOL_KEEPS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLE_BLOCK_POOL_KEEPS 0
#endif
#endif
#ifndef BRINDLE_BLOCK_POOL_KEEPS
#define BRINDLE_BLOCK_POOL_KEEPS 1
#endif

namespace brindle::block_pool {
namespace {

constexpr std::size_t sizes = (largest_kept - smallest_kept) / size_step + 1;

struct FreeBlock {
    FreeBlock* next;
};

// The free blocks of one thread, a list per size, and how many more of each size it may keep.
// Plain data, so that it is never used before it is made or after it is destroyed. There is no
// room until the thread has set up the Drain that empties the lists at its exit (the first
// block it keeps does that), and none again once that has run: a block given back where there
// is no room is freed, and only that case looks further.
struct Kept {
    std::array<FreeBlock*, sizes> first{};
    std::array<std::size_t, sizes> room{};
    bool draining_set = false;
    bool closed = false;  // the thread is ending: keep nothing more
};
thread_local constinit Kept kept;

struct Drain {
    Drain() noexcept {
        kept.draining_set = true;
        kept.room.fill(kept_per_size);
    }
    ~Drain() {
        for (std::size_t size = 0; size < sizes; ++size) {
            while (FreeBlock* block = kept.first[size]) {
                kept.first[size] = block->next;
                ::operator delete(block);
            }
        }
        kept.room.fill(0);
        kept.closed = true;
    }
};

// Whether a block of the list `size` may be kept where there is no room: only the thread's
// first block, which sets up its Drain (a full list, or an ending thread, keeps nothing).
[[gnu::noinline]] bool make_room(std::size_t size) noexcept {
    if (kept.draining_set || kept.closed) return false;
    thread_local Drain drain;
    (void)drain;
    return kept.room[size] != 0;
}

// The list for blocks of `bytes`; `sizes` or more where none is.
std::size_t size_index(std::size_t bytes) noexcept {
    return bytes <= smallest_kept ? 0 : (bytes - smallest_kept + size_step - 1) / size_step;
}
// The bytes of each block on the list `size`.
std::size_t block_bytes(std::size_t size) noexcept { return smallest_kept + size * size_step; }

}  // namespace

void* allocate(std::size_t bytes) {
    const std::size_t size = size_index(bytes);
    if (size >= sizes) return ::operator new(bytes);
    if (FreeBlock* block = kept.first[size]) {
        kept.first[size] = block->next;
        ++kept.room[size];
        return block;
    }
    return ::operator new(block_bytes(size));
}

void release(void* block, std::size_t bytes) noexcept {
    const std::size_t size = size_index(bytes);
    if (BRINDLE_BLOCK_POOL_KEEPS && size < sizes && (kept.room[size] != 0 || make_room(size))) {
        kept.first[size] = new (block) FreeBlock{kept.first[size]};
        --kept.room[size];
        return;
    }
    ::operator delete(block);
}

std::size_t kept_by_this_thread() noexcept {
    std::size_t total = 0;
    for (const FreeBlock* list : kept.first)
        for (const FreeBlock* block = list; block != nullptr; block = block->next) ++total;
    return total;
}

}  // namespace brindle::block_pool
