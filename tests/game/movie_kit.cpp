/*
 * Plants the register cells and message texts of taos's motion decoder, and packs halfwords into
 * words for its parameters.
 */
#include "tests/game/movie_kit.h"

void MovieTest::SetUp() {
  TaosLibTest::SetUp();
  plant_mdec_cells();
}

void MovieTest::plant_mdec_cells() {
  const uint32_t cells[][2] = {
      {0x80073dac, kRegDma0},     {0x80073db0, kRegDma0 + 4},    {0x80073db4, kRegDma0 + 8},
      {0x80073db8, kRegDma1},     {0x80073dbc, kRegDma1 + 4},    {0x80073dc0, kRegDma1 + 8},
      {0x80073ddc, kRegMdecCommand}, {0x80073de0, kRegMdecControl}, {0x80073de4, kRegDmaControl},
  };
  for (const auto& c : cells) sw(c[0], c[1]);
  put_str(0x8004d35c, "bad mode %d");
  put_str(0x8004d378, "in-wait");
  put_str(0x8004d388, "out-wait");
  put_str(0x8004d398, "timeout %s");
}

// {1, 2, 3} with round 1 gains one 0xFE00 and gives 0x00020001, 0xFE000003. Empty input stays
// empty, and round must not be 0.
std::vector<uint32_t> pack_halfwords(const std::vector<uint16_t>& h, size_t round) {
  std::vector<uint16_t> all = h;
  while (all.size() % (2 * round)) all.push_back(0xFE00);
  std::vector<uint32_t> w(all.size() / 2);
  for (size_t i = 0; i < w.size(); ++i) w[i] = all[2 * i] | uint32_t(all[2 * i + 1]) << 16;
  return w;
}
