// taos's whole start-up from its entry at 0x80010000 to the switch to the
// race executable, on a synthetic disc (an ISO 9660 image of the game data
// file, the movie and music files, a sound archive, the title's picture
// archive and the race executable) and a synthetic data image (the kits'
// library cells, file names, keys and the title's tables), with a parked
// record in sound RAM and the run time's pad. Nothing of taos is stood in:
// the CD engine's BCD conversion finds the system module's table
// (synthetic) where the kit plants it in taos's image.
//
// The title's items are laid out as the game's are: four 224 x 40 pictures
// in 24-bit colour, each 336 VRAM units wide, two by two.
#pragma once

#include "tests/game/taos/taos_kit.h"

#include <cstdint>
#include <vector>

namespace taos_title_run {

constexpr uint32_t kTitleItem = 0x8004dacc;  // the title's cursor, the mode loop's choice
constexpr uint32_t kItemRects = 0x8004daa8;  // 4 x (x, y, width, height)
constexpr uint32_t kItemX = 144, kItemY = 320, kItemUnits = 336, kItemHeight = 40;

constexpr uint32_t kRaceText = 0x80010000, kRaceEntry = 0x80010040, kRaceGp = 0x80090000;
constexpr uint32_t kRaceStack = 0x801FFF00;
constexpr uint32_t kParkedAt = 8192;  // the record's place in sound RAM

}  // namespace taos_title_run

class TaosTitleRun : public TaosMainTest {
 protected:
  bool watches_other_cells() const override { return false; }  // the entry's clear reaches them
  void SetUp() override;
  void TearDown() override;

  // A valid hand-over record in sound RAM where the hand-over write leaves it.
  void park(uint32_t first_run);
  // taos from its entry, through its table, with interrupts on and the first
  // vertical blank a frame ahead; true when it reached the switch.
  bool run_to_switch();

  std::vector<uint8_t> race_exe_;
  uint32_t movie_first_ = 0, music_first_ = 0;
};
