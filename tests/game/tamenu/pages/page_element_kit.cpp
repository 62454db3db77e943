/*
 * Builds the known state that each page element test starts from: a fresh guest heap, a cleared
 * page context pointing at an empty element list, and a primitive buffer with nothing in it. The
 * base set-up runs first because the steps after it write guest memory and call guest code. Tests
 * then run guest routines and read the results back through the heap counts and the list walk.
 */
#include "tests/game/tamenu/pages/page_element_kit.h"

#include "game/common/sdk/clib/clib.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_script.h"
#include "page_element_kit.routines.h"

namespace {

constexpr uint32_t kPageNameAt = 0x80110f00;
const char* const kClassNames[6] = {"FULL", "WIDE", "TALL", "TINY", "SCRN", "MOVE"};

}  // namespace

void PageElementTest::SetUp() {
  TamenuLibTest::SetUp();
  pages::clear_no_room();
  guest_call(tamenu_8004522c, {kElHeap, kElHeapBytes});
  for (uint32_t i = 0; i < kPageContextBytes; i += 4) sw(kPageContext + i, 0);
  sw(kPageContext + kPcElements, kElList);
  sw(kElList, 0);
  sw(kElList + 4, 0);
  sh(kPageContext + kPcLeft, 10);
  sh(kPageContext + kPcRight, 630);
  sh(kPageContext + kPcAdvance, 16);
  sh(kPageContext + kPcCharHeight, 16);
  sh(kPageContext + kPcLineGap, 3);
  // Left, right, top, bottom; the first two match the context's 10 and 630.
  const uint16_t area[4] = {10, 630, 42, 470};
  for (uint32_t i = 0; i < 4; ++i) sh(kLayoutTextArea + 2 * i, area[i]);
  for (uint32_t i = 0; i < 6; ++i) put_str(0x80055644 + 8 * i, kClassNames[i]);
  put_str(kPageNameAt, "garage_top");
  sw(kPageNames + kDirCount, 1);
  sw(kPageNames + kDirNames, kPageNameAt);
  sw(kPageIndex, 0);
  sw(0x800a84c4, kElPrims);
  sw(kElEntry, 0x00FFFFFF);
}

std::pair<int, int> PageElementTest::heap_blocks() const { return tamenu_heap_counts(); }

void PageElementTest::small_heap(uint32_t bytes) { guest_call(tamenu_8004522c, {kElHeap, bytes}); }

std::vector<uint32_t> PageElementTest::elements(uint32_t list) const {
  std::vector<uint32_t> out;
  // The cap of 1000 ends the walk even when a damaged list loops.
  for (uint32_t n = lw(list + kListFirst); n != 0 && out.size() < 1000; n = lw(n + kNodeNext))
    out.push_back(lw(n + kNodeElement));
  return out;
}

uint32_t PageElementTest::name(int slot, const std::string& s) {
  uint32_t at = kElNames + 64 * uint32_t(slot);
  put_str(at, s);
  return at;
}
