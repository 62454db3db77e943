// Fixture for the page drawing: tamenu resident, the page context reset to
// the layout settings' text area and metrics, an ordering-table entry and a
// prim buffer of the tests' own, a heap, and a reader of the packets linked
// into the entry in the order the GPU runs them.
#pragma once

#include "tests/game/tamenu/tamenu_kit.h"

#include <cstdint>
#include <vector>

constexpr uint32_t kDrawEntry = 0x80130000;  // the ordering-table entry the tests draw into
constexpr uint32_t kEndOfList = 0x00ffffff;
constexpr uint32_t kDrawPrims = 0x80131000, kDrawPrimsBytes = 0xf000;
constexpr uint32_t kDrawHeap = 0x80160000, kDrawHeapBytes = 0x40000;

// One packet: its words after the tag, and where it lies.
struct Packet {
  uint32_t at;
  std::vector<uint32_t> words;
  uint32_t command() const { return words.empty() ? 0 : words[0] >> 24; }
};

class PageDrawTest : public TamenuLibTest {
 protected:
  void SetUp() override;
  // The packets of the entry `entry`, first run first.
  static std::vector<Packet> packets(uint32_t entry = kDrawEntry);
  // The prim buffer's write pointer.
  static uint32_t prims_used();
};
