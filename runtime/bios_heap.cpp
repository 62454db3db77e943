// The BIOS heap: first fit over a host-side block list. Each block starts
// with a 4-byte header that is reserved but never written, so the pointer
// handed out is addr + 4.
#include "runtime/bios.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <vector>

namespace {

constexpr uint32_t kSplitMin = 16;       // smaller remainders stay inside the block
constexpr uint32_t kStackFloor = 0x801F0000;  // the stack's 64 KB at the top of main RAM
constexpr uint32_t kExtBase = 0x80C00000;
constexpr uint32_t kExtSize = 0x00400000;

std::vector<HeapBlock> heap;
uint32_t heap_base = 0;
uint32_t dumps = 0;

bool in_cached_ram(uint32_t a) { return a >= 0x80000000u && a <= 0x80FFFFFFu; }

// Bytes of block a request of n needs, or 0 when it cannot be expressed in
// 32 bits (a request that large never fits).
uint32_t need(uint32_t n) {
  uint64_t b = ((uint64_t(n) + 3) & ~uint64_t{3}) + 4;
  return b > 0xFFFFFFFFu ? 0 : uint32_t(b);
}

}  // namespace

void heap_clear() {
  heap.clear();
  heap_base = 0;
}

const HeapBlock* heap_blocks(size_t* count) {
  *count = heap.size();
  return heap.data();
}

void heap_init(uint32_t start, uint32_t size) {
  uint32_t s = (start + 3) & ~3u;
  uint32_t e = (start + size) & ~3u;
  if (in_cached_ram(s) && e > kStackFloor) e = kStackFloor;
  heap_base = s;
  heap.clear();
  // A start at or above the stack floor, or a size that wraps, leaves no main
  // region rather than a block that wraps round the address space.
  if (e > s) heap.push_back({s, e - s, false});
  if (in_cached_ram(heap_base)) heap.push_back({kExtBase, kExtSize, false});
}

uint32_t heap_alloc(uint32_t n) {
  uint32_t want = need(n);
  if (want) {
    for (size_t i = 0; i < heap.size(); ++i) {
      HeapBlock& b = heap[i];
      if (b.used || b.size < want) continue;
      if (b.size - want >= kSplitMin) {
        HeapBlock rest{b.addr + want, b.size - want, false};
        b.size = want;
        heap.insert(heap.begin() + ptrdiff_t(i) + 1, rest);
      }
      heap[i].used = true;
      return heap[i].addr + 4;
    }
  }
  uint32_t used = 0, largest = 0;
  for (const HeapBlock& b : heap) {
    if (b.used)
      used += b.size;
    else if (b.size > largest)
      largest = b.size;
  }
  rt_log(0, "malloc(%u) failed: used=%u free_largest=%u blocks=%u", n, used, largest,
         uint32_t(heap.size()));
  if (dumps++ == 0)
    for (const HeapBlock& b : heap)
      rt_log(0, "  block %08x size %u %s", b.addr, b.size, b.used ? "used" : "free");
  return 0;
}

int32_t heap_find(uint32_t p) {
  for (size_t i = 0; i < heap.size(); ++i)
    if (heap[i].used && heap[i].addr + 4 == p) return int32_t(i);
  return -1;
}

uint32_t heap_block_size(uint32_t p) {
  int32_t i = heap_find(p);
  return i < 0 ? 0 : heap[size_t(i)].size - 4;
}

void heap_free(uint32_t p) {
  if (p == 0) return;
  int32_t found = heap_find(p);
  if (found < 0) return;
  size_t i = size_t(found);
  heap[i].used = false;
  if (i + 1 < heap.size() && !heap[i + 1].used && heap[i + 1].addr == heap[i].addr + heap[i].size) {
    heap[i].size += heap[i + 1].size;
    heap.erase(heap.begin() + ptrdiff_t(i) + 1);
  }
  if (i > 0 && !heap[i - 1].used && heap[i - 1].addr + heap[i - 1].size == heap[i].addr) {
    heap[i - 1].size += heap[i].size;
    heap.erase(heap.begin() + ptrdiff_t(i));
  }
}

uint32_t heap_realloc(uint32_t p, uint32_t n) {
  if (p == 0) return heap_alloc(n);
  if (n == 0) {
    heap_free(p);
    return 0;
  }
  uint32_t old = heap_block_size(p);
  if (old < n) {
    uint32_t q = heap_alloc(n);
    // A grow that finds no room keeps the caller's block: the caller still
    // owns it and its contents.
    if (q == 0 && old != 0) return 0;
    if (q && old)
      for (uint32_t k = 0; k < old; ++k) sb(q + k, lbu(p + k));
    heap_free(p);
    return q;
  }
  int32_t found = heap_find(p);
  if (found < 0) return p;
  size_t i = size_t(found);
  uint32_t want = need(n);
  if (heap[i].size - want < kSplitMin) return p;
  HeapBlock rest{heap[i].addr + want, heap[i].size - want, false};
  heap[i].size = want;
  heap.insert(heap.begin() + ptrdiff_t(i) + 1, rest);
  size_t r = i + 1;
  if (r + 1 < heap.size() && !heap[r + 1].used && heap[r + 1].addr == rest.addr + rest.size) {
    heap[r].size += heap[r + 1].size;
    heap.erase(heap.begin() + ptrdiff_t(r) + 1);
  }
  return p;
}
