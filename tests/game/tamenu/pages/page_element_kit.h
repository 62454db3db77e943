// Fixture for the page's element makers, renderers and measures: tamenu
// resident with a heap of its own, the page context cleared with a text
// area, a character size and a page name to log, the six picture-class
// strings (synthetic: "FULL", "WIDE", "TALL", "TINY", "SCRN", "MOVE") and
// an element list record outside the heap.
#pragma once

#include "tests/game/tamenu/tamenu_kit.h"

#include <cstdint>
#include <utility>
#include <vector>

constexpr uint32_t kElHeap = 0x80120000, kElHeapBytes = 0x40000;
constexpr uint32_t kElList = 0x80110000;   // an ElementList
constexpr uint32_t kElNames = 0x80110100;  // names the tests pass
constexpr uint32_t kElScratch = 0x80111000;
constexpr uint32_t kElPrims = 0x80118000;  // the primitive buffer's write pointer starts here
constexpr uint32_t kElEntry = 0x80117ff0;  // an ordering-table entry

class PageElementTest : public TamenuLibTest {
 protected:
  void SetUp() override;
  // The heap's blocks: how many, and how many of them are free.
  std::pair<int, int> heap_blocks() const;
  // A heap of `bytes` bytes only, for the allocations that fail.
  void small_heap(uint32_t bytes);
  // The element addresses of a list's nodes, in order.
  std::vector<uint32_t> elements(uint32_t list) const;
  // Puts a name at kElNames + 64 * slot; its address.
  uint32_t name(int slot, const std::string& s);
};
