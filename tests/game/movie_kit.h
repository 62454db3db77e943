// Fixture for taos's motion-decoder library and movie code: taos resident
// with its interrupt cells (tests/game/taos_kit.h), the motion-decoder
// register cells naming the console's registers, and synthetic texts.
#pragma once

#include "tests/game/taos_kit.h"

#include <cstdint>
#include <vector>

// Console registers.
constexpr uint32_t kRegDma0 = 0x1F801080, kRegDma1 = 0x1F801090, kRegDmaControl = 0x1F8010F0;
constexpr uint32_t kRegMdecCommand = 0x1F801820, kRegMdecControl = 0x1F801824;

class MovieTest : public TaosLibTest {
 protected:
  void SetUp() override;
  // Plants the motion-decoder cells and texts.
  void plant_mdec_cells();
};

// A decode command's parameter halfwords packed two to a word, low first,
// padded with 0xFE00 to a whole number of `round` words.
std::vector<uint32_t> pack_halfwords(const std::vector<uint16_t>& h, size_t round = 1);
