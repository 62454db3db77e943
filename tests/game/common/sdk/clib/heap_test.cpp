/*
 * Checks the guest's heap: set-up, allocation, splitting, best fit and merging on release. Blocks
 * lie back to back, each behind a 16-byte header holding the previous link, the next link, the
 * size without header, and a used flag in bit 0. The tests drive the guest routines and then walk
 * the headers with chain, comparing the whole layout rather than just the returned pointers. A
 * heap must be initialised before alloc or release is called.
 */
#include "tests/game/common/lib_kit.h"
#include "heap_test.routines.h"

#include <vector>


namespace {

constexpr uint32_t kHeapStart = 0x800b1af0, kHeapSize = 0x800b1aec;
constexpr uint32_t kStackTop = 0x8008f218, kStackSize = 0x800b1b90;
constexpr uint32_t kStartFlag = 0x800b1b94, kStartByte = 0x800c0c20;
constexpr uint32_t kImageEnd = 0x801fb760;
constexpr uint32_t kArena = 0x80150000;

struct Block {
  uint32_t at, size;
  bool used;
  bool operator==(const Block& o) const { return at == o.at && size == o.size && used == o.used; }
};

std::ostream& operator<<(std::ostream& os, const Block& b) {
  return os << std::hex << "{" << b.at << ", " << std::dec << b.size << (b.used ? ", used}" : ", free}");
}

// The chain from the heap start, checking the links as it goes.
std::vector<Block> chain() {
  std::vector<Block> v;
  uint32_t prev = 0;
  for (uint32_t h = lw(kHeapStart); h != 0; h = lw(h + 4)) {
    EXPECT_EQ(lw(h), prev) << "previous link of " << std::hex << h;
    uint32_t size = lw(h + 8);
    if (lw(h + 4) != 0) {
      // Neighbours must touch: the next header starts right after this block's 16-byte header and
      // its data.
      EXPECT_EQ(lw(h + 4), h + 16 + size) << "gap after " << std::hex << h;
    }
    v.push_back({h, size, (lw(h + 12) & 1) != 0});
    prev = h;
    // Stops the walk if damaged links form a loop.
    if (v.size() > 64) break;
  }
  return v;
}

class HeapTest : public LibTest {
 protected:
  void init(uint32_t size) { guest_call(tamain_8007c108, {kArena, size}); }
  uint32_t alloc(uint32_t n) { return guest_call(tamain_8007c268, {n}).v0; }
  void release(uint32_t p) { guest_call(tamain_8007cf18, {p}); }
  // free blocks of the given sizes, each followed by an allocated 16-byte block
  void lay_out(const std::vector<uint32_t>& sizes) {
    uint32_t total = 0;
    // Each entry takes 16 + s for its block and 32 for the 16-byte separator with its header.
    // Sizes must be multiples of 16, or rounding up would overrun this total.
    for (uint32_t s : sizes) total += 16 + s + 32;
    init(total);
    std::vector<uint32_t> frees;
    for (uint32_t s : sizes) {
      frees.push_back(alloc(s));
      // The used separator keeps neighbouring free blocks from merging when they are released
      // below.
      alloc(16);
    }
    for (uint32_t p : frees) release(p);
  }
};

TEST_F(HeapTest, SetUpFromTheStackMakesOneFreeBlock) {
  sw(kStackTop, 0x801FFF00);
  sw(kStackSize, 0x1000);
  EXPECT_EQ(guest_call(tamain_8007bbbc).v0, 1u);
  // The heap runs from the image end to the lowest stack address, 0x801FFF00 - 0x1000 =
  // 0x801FEF00.
  uint32_t size = 0x801FEF00 - kImageEnd;
  EXPECT_EQ(lw(kHeapStart), kImageEnd);
  EXPECT_EQ(lw(kHeapSize), size);
  EXPECT_EQ(chain(), (std::vector<Block>{{kImageEnd, size - 16, false}}));
  EXPECT_EQ(lw(kStartFlag), 1u);
  EXPECT_EQ(lbu(kStartByte), 0u);
}

TEST_F(HeapTest, StackBelowTheImageEndGivesAnEmptyHeap) {
  sw(kStackTop, 0x801FC000);
  sw(kStackSize, 0x1000);
  guest_call(tamain_8007c188);
  EXPECT_EQ(lw(kHeapSize), 0u);
  // The stack would end at 0x801FB000, below the image end, so the size is held at 0. A header is
  // still written, and its empty block can satisfy only a request for 0 bytes.
  EXPECT_EQ(chain(), (std::vector<Block>{{kImageEnd, 0, false}}));
  EXPECT_EQ(alloc(1), 0u);
  EXPECT_NE(alloc(0), 0u);
}

TEST_F(HeapTest, InitialiserClearsTheArea) {
  for (uint32_t i = 0; i < 256; ++i) sb(kArena + i, 0xEE);
  EXPECT_EQ(guest_call(tamain_8007c108, {kArena, 128}).v0, kArena);
  // The first 16 bytes are skipped because they now hold the block header.
  for (uint32_t i = 16; i < 128; ++i) EXPECT_EQ(lbu(kArena + i), 0u) << i;
  EXPECT_EQ(lbu(kArena + 128), 0xEEu);
  EXPECT_EQ(chain(), (std::vector<Block>{{kArena, 112, false}}));
}

TEST_F(HeapTest, StartMarksAlone) {
  sb(kStartByte, 9);
  EXPECT_EQ(guest_call(tamain_8007d258).v0, 1u);
  EXPECT_EQ(lbu(kStartByte), 0u);
  EXPECT_EQ(lw(kStartFlag), 1u);
}

TEST_F(HeapTest, SizesRoundUpToSixteen) {
  for (auto [ask, got] : {std::pair{1u, 16u}, {16u, 16u}, {17u, 32u}}) {
    init(1024);
    uint32_t p = alloc(ask);
    EXPECT_EQ(p, kArena + 16);
    EXPECT_EQ(lw(kArena + 8), got) << ask;
  }
  init(1024);
  EXPECT_EQ(alloc(0), kArena + 16);
  EXPECT_EQ(lw(kArena + 8), 0u);
}

TEST_F(HeapTest, SplitOnlyWhenTheRestHoldsABlock) {
  init(64);  // one free block of 48
  // Taking 16 of 48 leaves 32, enough for a header and 16 bytes, so the block splits. Taking 32
  // leaves 16, room for a header alone, so the caller gets all 48.
  uint32_t p = alloc(16);
  EXPECT_EQ(p, kArena + 16);
  EXPECT_EQ(chain(), (std::vector<Block>{{kArena, 16, true}, {kArena + 32, 16, false}}));
  init(64);
  alloc(32);
  EXPECT_EQ(chain(), (std::vector<Block>{{kArena, 48, true}}));
}

TEST_F(HeapTest, BestFitTakesTheSmallestNearestBlock) {
  lay_out({64, 32, 32});
  std::vector<Block> before = chain();
  // 20 rounds up to 32, which fits the blocks at index 2 and 4 exactly; the one nearer the heap
  // start wins over the other and over the larger block at index 0.
  uint32_t p = alloc(20);
  ASSERT_EQ(before.size(), 6u);
  EXPECT_EQ(p, before[2].at + 16);
  EXPECT_TRUE(chain()[2].used);
  EXPECT_EQ(chain()[2].size, 32u);
}

TEST_F(HeapTest, ReleaseMergesFreeNeighbours) {
  init(4096);
  uint32_t a = alloc(32), b = alloc(32), c = alloc(32);
  release(b);
  EXPECT_EQ(chain(), (std::vector<Block>{{a - 16, 32, true},
                                         {b - 16, 32, false},
                                         {c - 16, 32, true},
                                         {c + 32, 4096 - 4 * 16 - 96, false}}));
  release(a);
  // Merging also gains the header between the two blocks: 32 + 16 + 32 = 80.
  EXPECT_EQ(chain(), (std::vector<Block>{{a - 16, 80, false},
                                         {c - 16, 32, true},
                                         {c + 32, 4096 - 4 * 16 - 96, false}}));
  release(c);
  EXPECT_EQ(chain(), (std::vector<Block>{{kArena, 4096 - 16, false}}));
}

TEST_F(HeapTest, NoFitChangesNothing) {
  init(256);
  alloc(100);
  std::vector<Block> before = chain();
  EXPECT_EQ(alloc(200), 0u);
  EXPECT_EQ(chain(), before);
  // With no first block at all, allocation returns 0.
  sw(kHeapStart, 0);
  EXPECT_EQ(alloc(1), 0u);
}

}  // namespace
