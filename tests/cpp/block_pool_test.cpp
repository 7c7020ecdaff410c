/*
 * Tests the pool of memory blocks that each thread keeps for itself, through allocate, release and
 * the count kept_by_this_thread. Tests whose outcome depends on blocks being kept first ask
 * pool_keeps_blocks, then skip or expect zero where the build keeps none. What the pool holds
 * outlives a single test, so counts on the main thread are compared with one read at the start of
 * the test instead of with zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <thread>
#include <vector>

#include "brindle/model/block_pool.hpp"
#include "brindle/model/compact_vector.hpp"

namespace brindle {
namespace {

// A build under AddressSanitizer keeps no block: every one goes straight back.
bool pool_keeps_blocks() {
    void* block = block_pool::allocate(8);
    // Read while the block is out, so a release that keeps it adds exactly one, whether allocate
    // took a kept block or made a new one.
    const std::size_t before = block_pool::kept_by_this_thread();
    block_pool::release(block, 8);
    const bool keeps = block_pool::kept_by_this_thread() == before + 1;
    block_pool::release(block_pool::allocate(8), 8);
    return keeps;
}

// The blocks are all held at once, so no address repeats among them. The caller owns them and
// gives them back with release_all.
std::vector<void*> allocate_many(std::size_t count, std::size_t bytes) {
    std::vector<void*> blocks(count);
    for (void*& block : blocks) block = block_pool::allocate(bytes);
    return blocks;
}

void release_all(const std::vector<void*>& blocks, std::size_t bytes) {
    for (void* block : blocks) block_pool::release(block, bytes);
}

TEST(BlockPool, HandsOutTheBlocksFreedOfTheSameSizeKeepingAtMostALimit) {
    if (!pool_keeps_blocks()) GTEST_SKIP() << "blocks are not kept in this build";
    const std::size_t before = block_pool::kept_by_this_thread();
    // Ten more than the limit, so the release has to turn some away. The sum checked below needs a
    // start with no block of this size kept: with three kept, allocating would take them out first
    // and the count would end three lower.
    const auto freed = allocate_many(block_pool::kept_per_size + 10, 40);
    release_all(freed, 40);
    EXPECT_EQ(block_pool::kept_by_this_thread(), before + block_pool::kept_per_size);

    // 25 to 40 bytes share one size: each block handed out is one of those just freed.
    const std::set<void*> freed_set(freed.begin(), freed.end());
    // Asks for exactly as many as were kept; one more could come from outside the freed set.
    const auto again = allocate_many(block_pool::kept_per_size, 25);
    EXPECT_TRUE(std::all_of(again.begin(), again.end(), [&](void* block) { return freed_set.contains(block); }));
    for (void* block : again) std::fill_n(static_cast<unsigned char*>(block), 40, 0xAB);  // each has 40 bytes
    // Allocated as 25 bytes and released as 33: both fall in the same size, which is all that has
    // to agree between the two calls.
    release_all(again, 33);
    const auto larger = allocate_many(3, 41);  // the next size: none of those
    EXPECT_TRUE(std::none_of(larger.begin(), larger.end(), [&](void* block) { return freed_set.contains(block); }));
    release_all(larger, 41);
}

TEST(BlockPool, KeepsNoBlockLargerThanItsLargestSize) {
    const std::size_t before = block_pool::kept_by_this_thread();
    // One byte past the limit. No skip is needed, since the count stays the same in a build that
    // keeps nothing too.
    release_all(allocate_many(5, block_pool::largest_kept + 1), block_pool::largest_kept + 1);
    EXPECT_EQ(block_pool::kept_by_this_thread(), before);
}

TEST(BlockPool, KeepsTheBlockOfAShortList) {
    if (!pool_keeps_blocks()) GTEST_SKIP() << "blocks are not kept in this build";
    const long* storage = nullptr;
    {
        // The inner scope ends this list before the next is built, so its block is back in the
        // pool by then. The saved pointer is only compared afterwards, not read through.
        const CompactVector<long> list(ListBuilder<long>{1, 2, 3});
        storage = list.begin();
    }
    const CompactVector<long> again(ListBuilder<long>{4, 5, 6});
    EXPECT_EQ(again.begin(), storage);  // a block of the same size, handed out again
    EXPECT_EQ(again, (CompactVector<long>{4, 5, 6}));
}

TEST(BlockPool, AThreadKeepsTheBlocksItFreesWhoeverMadeThem) {
    const bool keeps = pool_keeps_blocks();
    const std::size_t before = block_pool::kept_by_this_thread();
    const auto made_here = allocate_many(20, 100);
    std::size_t kept_there = 0;
    // A new thread starts with nothing kept, so kept_there is the full count and not a difference.
    // The join comes before it is read here, which orders the two threads' accesses.
    std::thread([&] {
        release_all(made_here, 100);
        kept_there = block_pool::kept_by_this_thread();
        release_all(allocate_many(30, 24), 24);  // made and freed there, given back as the thread ends
    }).join();
    EXPECT_EQ(kept_there, keeps ? 20u : 0u);
    // The twenty blocks were made on this thread but count for the one that freed them, and the
    // end of that thread hands none over to this one.
    EXPECT_EQ(block_pool::kept_by_this_thread(), before);
}

}  // namespace
}  // namespace brindle
