#pragma once

#include <cstddef>

namespace brindle {

// The small heap blocks of the model (a list's one item, a list's vector, a box's value) come
// from here. A thread keeps the blocks it frees, up to a few dozen of each size, and hands them
// out again: parsing a long allele makes and frees one block per outcome, and the general
// allocator costs several times as much per block as taking one from a list. The blocks are
// those of ::operator new, so a block may be freed by any thread; what a thread keeps is given
// back when it ends.
namespace block_pool {

// The sizes kept for reuse: 24, 40, 56, ... up to 248 bytes, the room in the general
// allocator's blocks of 32, 48, 64, ... bytes (a block keeps 8 bytes of its own), so that a
// request rounded up to its size takes no more memory than it would anyway. Up to 248, a list
// of four protein outcomes or five edits (a block of three outcomes takes 160 bytes); a thread
// keeps at most 127 KB.
inline constexpr std::size_t smallest_kept = 24;
inline constexpr std::size_t size_step = 16;
inline constexpr std::size_t largest_kept = 248;
// How many free blocks of one size a thread keeps at most.
inline constexpr std::size_t kept_per_size = 64;

// A block of at least `bytes` (nonzero), aligned as ::operator new aligns; std::bad_alloc where
// none can be had.
void* allocate(std::size_t bytes);
// Gives back a block that allocate(bytes) returned, with the same `bytes`.
void release(void* block, std::size_t bytes) noexcept;
// The free blocks the calling thread keeps, for tests.
std::size_t kept_by_this_thread() noexcept;

}  // namespace block_pool

// A base for the model's heap blocks: `new` and `delete` of the derived type use block_pool.
// The derived type must not be deleted through a pointer to another type.
struct FromBlockPool {
    static void* operator new(std::size_t bytes) { return block_pool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { block_pool::release(block, bytes); }
};

}  // namespace brindle
