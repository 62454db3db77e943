// The BIOS heap: first fit, splitting, merging, the stack cap, the extension
// block, and the calls that reach it.
#include "tests/runtime/bios_fixture.h"

#include <vector>

namespace {

using BiosHeap = BiosTest;

std::vector<HeapBlock> blocks() {
  size_t n = 0;
  const HeapBlock* b = heap_blocks(&n);
  return std::vector<HeapBlock>(b, b + n);
}

void expect_blocks(std::initializer_list<HeapBlock> want) {
  std::vector<HeapBlock> got = blocks();
  ASSERT_EQ(got.size(), want.size());
  size_t i = 0;
  for (const HeapBlock& w : want) {
    EXPECT_EQ(got[i].addr, w.addr) << "block " << i;
    EXPECT_EQ(got[i].size, w.size) << "block " << i;
    EXPECT_EQ(got[i].used, w.used) << "block " << i;
    ++i;
  }
}

// A heap outside the cached segment: one block, no cap, no extension.
constexpr uint32_t kUncached = 0x00100000;

TEST_F(BiosHeap, InitAlignsAndAddsTheExtension) {
  heap_init(0x80100001, 0x1003);
  expect_blocks({{0x80100004, 0x1000, false}, {0x80C00000, 0x400000, false}});
  heap_init(0x80100000, 0x200000);  // ends above the stack floor
  expect_blocks({{0x80100000, 0xF0000, false}, {0x80C00000, 0x400000, false}});
  heap_init(kUncached, 0x200000);
  expect_blocks({{kUncached, 0x200000, false}});
}

TEST_F(BiosHeap, StartAtOrAboveTheStackFloorGivesNoMainRegion) {
  heap_init(0x801F0000, 0x10000);
  expect_blocks({{0x80C00000, 0x400000, false}});
  heap_init(0x801F8000, 0x1000);
  expect_blocks({{0x80C00000, 0x400000, false}});
  // a size that wraps the address space is no region either
  heap_init(kUncached, 0xFFFFFFF0);
  expect_blocks({});
}

TEST_F(BiosHeap, SplitThreshold) {
  struct {
    uint32_t free_size, request;
    uint32_t first_size;  // the block handed out
    size_t count;         // blocks in the list afterwards
  } cases[] = {
      {20 + 12, 16, 20 + 12, 1},  // need(16) = 20; 12 left: handed out whole
      {20 + 16, 16, 20, 2},       // 16 left: split
      {64, 0, 4, 2},              // the header only
      {16, 0, 16, 1},
      {32, 13, 32, 1},  // need(13) = 16 + 4, 12 left
      {36, 13, 20, 2},
  };
  for (const auto& c : cases) {
    heap_init(kUncached, c.free_size);
    uint32_t p = heap_alloc(c.request);
    EXPECT_EQ(p, kUncached + 4) << c.free_size << " " << c.request;
    EXPECT_EQ(heap_block_size(p), c.first_size - 4);
    EXPECT_EQ(blocks().size(), c.count);
  }
}

TEST_F(BiosHeap, FirstFitThenTheExtension) {
  heap_init(0x801E0000, 0x100000);  // capped to 64 KB
  uint32_t a = heap_alloc(0x8000 - 4);
  uint32_t b = heap_alloc(0x8000 - 8);
  uint32_t c = heap_alloc(100);
  EXPECT_EQ(a, 0x801E0004u);
  EXPECT_EQ(b, 0x801E8004u);
  EXPECT_EQ(c, 0x80C00004u);  // spilled into the extension block
}

TEST_F(BiosHeap, FreeMergesWithNeighboursButNotAcrossRegions) {
  heap_init(0x80100000, 0x100);
  uint32_t a = heap_alloc(28), b = heap_alloc(28), c = heap_alloc(28);
  expect_blocks({{0x80100000, 32, true},
                 {0x80100020, 32, true},
                 {0x80100040, 32, true},
                 {0x80100060, 0xA0, false},
                 {0x80C00000, 0x400000, false}});
  heap_free(a);
  heap_free(c);  // merges with the free rest after it
  expect_blocks({{0x80100000, 32, false},
                 {0x80100020, 32, true},
                 {0x80100040, 0xC0, false},
                 {0x80C00000, 0x400000, false}});
  heap_free(b);  // merges both ways; never with the extension block
  expect_blocks({{0x80100000, 0x100, false}, {0x80C00000, 0x400000, false}});
  heap_free(b);  // twice: nothing
  heap_free(0x12345678);
  heap_free(0);
  expect_blocks({{0x80100000, 0x100, false}, {0x80C00000, 0x400000, false}});
  EXPECT_EQ(heap_find(b), -1);
}

TEST_F(BiosHeap, ExhaustionIsLoggedAndChangesNothing) {
  heap_init(kUncached, 0x40);
  uint32_t a = heap_alloc(0x20);
  EXPECT_EQ(heap_alloc(0x40), 0u);
  EXPECT_EQ(heap_alloc(0x40), 0u);
  EXPECT_EQ(last_log_line(), "malloc(64) failed: used=36 free_largest=28 blocks=2");
  EXPECT_EQ(heap_block_size(a), 0x20u);
  // a request whose rounding passes 32 bits never wraps into a small block
  EXPECT_EQ(heap_alloc(0xFFFFFFFE), 0u);
}

TEST_F(BiosHeap, ShrinkAndGrow) {
  heap_init(kUncached, 0x100);
  uint32_t p = heap_alloc(0x40);
  for (uint32_t i = 0; i < 0x40; ++i) sb(p + i, i);
  EXPECT_EQ(heap_realloc(p, 0x38), p);  // 8 spare bytes: no change
  EXPECT_EQ(heap_block_size(p), 0x40u);
  EXPECT_EQ(heap_realloc(p, 0x20), p);  // split, merged with the free rest
  EXPECT_EQ(heap_block_size(p), 0x20u);
  expect_blocks({{kUncached, 0x24, true}, {kUncached + 0x24, 0xDC, false}});
  uint32_t q = heap_alloc(0x10);  // right behind p, so growing must move
  uint32_t r = heap_realloc(p, 0x60);
  EXPECT_NE(r, p);
  EXPECT_NE(r, 0u);
  for (uint32_t i = 0; i < 0x20; ++i) EXPECT_EQ(lbu(r + i), i);
  EXPECT_EQ(heap_find(p), -1);
  EXPECT_GE(heap_find(q), 0);
  EXPECT_EQ(heap_realloc(0, 8) != 0, true);
  EXPECT_EQ(heap_realloc(q, 0), 0u);
  EXPECT_EQ(heap_find(q), -1);
}

TEST_F(BiosHeap, FailedGrowKeepsTheOldBlock) {
  heap_init(kUncached, 0x80);
  uint32_t p = heap_alloc(0x20);
  sw(p, 0xFEEDF00D);
  EXPECT_EQ(heap_realloc(p, 0x1000), 0u);
  EXPECT_EQ(heap_block_size(p), 0x20u);  // still the caller's
  EXPECT_EQ(lw(p), 0xFEEDF00Du);
}

TEST_F(BiosHeap, BiosCallsReachTheHeap) {
  bios(0xA0, 0x39, {kUncached, 0x1000});
  uint32_t p = bios(0xA0, 0x33, {16});
  EXPECT_EQ(p, kUncached + 4);
  std::memset(g_ram + kUncached, 0xEE, 0x100);
  uint32_t z = bios(0xA0, 0x37, {3, 8});
  EXPECT_EQ(z, kUncached + 4 + 20);
  for (uint32_t i = 0; i < 24; ++i) EXPECT_EQ(lbu(z + i), 0u) << i;
  EXPECT_EQ(lbu(z + 24), 0xEEu);
  // the product overflows 32 bits: no block at all
  EXPECT_EQ(bios(0xA0, 0x37, {0x10000, 0x10001}), 0u);
  EXPECT_EQ(bios(0xA0, 0x38, {p, 8}), p);
  bios(0xA0, 0x34, {p});
  EXPECT_EQ(heap_find(p), -1);
}

}  // namespace
