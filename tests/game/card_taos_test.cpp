// taos's memory-card layer: the event flags, their reading and the card
// slot selection, on taos's cells.
#include "game/routines.h"
#include "tests/game/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kFlags = 0x80073760, kChannel = 0x800737c8, kLoaded = 0x800737ce;

using CardTaosTest = LibTest;

TEST_F(CardTaosTest, EachEventHandlerSetsItsOwnBit) {
  const NativeFn handlers[8] = {taos_8003a798, taos_8003a7b8, taos_8003a7d8, taos_8003a7f8,
                                taos_8003a818, taos_8003a838, taos_8003a858, taos_8003a878};
  uint32_t want = 0;
  for (uint32_t k = 0; k < 8; ++k) {
    want |= 1u << k;
    EXPECT_EQ(guest_call(handlers[k]).v0, want) << k;
    EXPECT_EQ(lhu(kFlags), want) << k;
  }
}

TEST_F(CardTaosTest, SelectionStoresTheChannelAndForgetsTheLoadedCard) {
  const struct { uint32_t card, channel; } cases[] = {{0, 0x00}, {3, 0x03}, {4, 0x10}, {7, 0x13}};
  for (const auto& c : cases) {
    sh(kLoaded, 1);
    guest_call(taos_8003ae88, {c.card});
    EXPECT_EQ(lhu(kChannel), c.channel) << c.card;
    EXPECT_EQ(lhu(kLoaded), 0u) << c.card;
    EXPECT_EQ(guest_call(taos_8003bd0c, {c.card}).v0, c.channel) << c.card;
  }
}

TEST_F(CardTaosTest, FlagSetsClassifyErrorFirstAndCompletionLast) {
  // 0x21: a completion of the first group and an error of the second
  const struct { uint32_t flags, result; } cases[] = {
      {0x21, 2}, {0x11, 1}, {0, 0}, {0x44, 3}, {0x81, 4}, {0x4A, 2}, {0x10, 1}, {0x08, 4}};
  for (const auto& c : cases) EXPECT_EQ(guest_call(taos_8003bddc, {c.flags}).v0, c.result) << c.flags;
}

TEST_F(CardTaosTest, TakingTheFlagsClearsThemAndWaitsAsTheModeAsks) {
  sh(kFlags, 0x35);
  EXPECT_EQ(guest_call(taos_8003bd20, {0}).v0, 0x35u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(guest_call(taos_8003bd20, {0}).v0, 0u);
  sh(kFlags, 0x21);
  EXPECT_EQ(guest_call(taos_8003bd20, {3}).v0, 0x20u);
  sh(kFlags, 0x21);
  EXPECT_EQ(guest_call(taos_8003bd20, {1}).v0, 0x21u);
  // mode 2 with only 0x10: the bit is cleared and lost, the wait goes on
  // until a first-group bit comes (the critical-section exit lets it in)
  sh(kFlags, 0x10);
  int exits = 0;
  std::vector<uint32_t> seen;
  StandIn leave(TA_SLOT(taos_8004aa68), [&](CPU*) {
    seen.push_back(lhu(kFlags));
    if (++exits == 3) sh(kFlags, 0x02);
  });
  EXPECT_EQ(guest_call(taos_8003bd20, {2}).v0, 0x02u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(lhu(kFlags), 0u);
}

}  // namespace
