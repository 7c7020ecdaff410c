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

// The free blocks of one thread, a list per size. Plain data, so that it is never used before
// it is made or after it is destroyed: the lists are emptied at thread exit by a Drain, made
// when the thread first keeps a block.
struct Kept {
    std::array<FreeBlock*, sizes> first{};
    std::array<std::size_t, sizes> count{};
    bool draining_set = false;
    bool closed = false;  // the thread is ending: keep nothing more
};
thread_local constinit Kept kept;

struct Drain {
    Drain() noexcept { kept.draining_set = true; }
    ~Drain() {
        for (std::size_t size = 0; size < sizes; ++size) {
            while (FreeBlock* block = kept.first[size]) {
                kept.first[size] = block->next;
                ::operator delete(block);
            }
            kept.count[size] = 0;
        }
        kept.closed = true;
    }
};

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
        --kept.count[size];
        return block;
    }
    return ::operator new(block_bytes(size));
}

void release(void* block, std::size_t bytes) noexcept {
    const std::size_t size = size_index(bytes);
    if (BRINDLE_BLOCK_POOL_KEEPS && size < sizes && kept.count[size] < kept_per_size && !kept.closed) {
        if (!kept.draining_set) {
            thread_local Drain drain;
            (void)drain;
        }
        auto* free_block = new (block) FreeBlock{kept.first[size]};
        kept.first[size] = free_block;
        ++kept.count[size];
        return;
    }
    ::operator delete(block);
}

std::size_t kept_by_this_thread() noexcept {
    std::size_t total = 0;
    for (const std::size_t count : kept.count) total += count;
    return total;
}

}  // namespace brindle::block_pool
