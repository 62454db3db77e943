/*
 * Gives each drawing test a fresh heap, page context and layout, then reads back the packets that
 * the drawing linked into the test's entry. SetUp stores the end mark in that entry, so a test
 * that draws nothing gets an empty list.
 */
#include "tests/game/tamenu/page_draw_kit.h"

#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "page_draw_kit.routines.h"

void PageDrawTest::SetUp() {
  TamenuLibTest::SetUp();
  guest_call(tamenu_8004522c, {kDrawHeap, kDrawHeapBytes});
  for (uint32_t i = 0; i < kPageContextBytes; i += 4) sw(kPageContext + i, 0);
  // The layout settings the screen-system set-up stores.
  const uint16_t area[4] = {10, 630, 42, 470};
  for (uint32_t i = 0; i < 4; ++i) sh(kLayoutTextArea + 2 * i, area[i]);
  sh(kPageContext + kPcLeft, 10);
  sh(kPageContext + kPcRight, 630);
  sh(kPageContext + kPcTop, 42);
  sh(kPageContext + kPcBottom, 470);
  sh(kPageContext + kPcAdvance, 16);
  sh(kPageContext + kPcCharHeight, 16);
  sh(kPageContext + kPcLineGap, 3);
  sw(kDrawEntry, kEndOfList);
  sw(kTamenuPrimBuffer + 4, kDrawPrims);
  sh(kPageId, 1);
}

std::vector<Packet> PageDrawTest::packets(uint32_t entry) {
  std::vector<Packet> out;
  uint32_t link = lw(entry) & 0x00ffffff;
  // A tag holds the word count in its top byte and the next link below: 0x05131018 means five
  // words, then the packet at 0x80131018. The guard ends a looped list.
  for (int guard = 0; link != kEndOfList && guard < 100000; ++guard) {
    uint32_t at = 0x80000000 | link, tag = lw(at);
    Packet p{at, {}};
    for (uint32_t i = 0; i < (tag >> 24); ++i) p.words.push_back(lw(at + 4 + 4 * i));
    out.push_back(p);
    link = tag & 0x00ffffff;
  }
  return out;
}

uint32_t PageDrawTest::prims_used() { return lw(kTamenuPrimBuffer + 4) - kDrawPrims; }
