// taos's memory-card layer: the event flags, their reading and the card
// slot selection, on taos's cells.
#include "card_taos_test.routines.h"
#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

namespace {

// Runs taos's card routines one by one on guest memory and checks the cells and results they
// leave. The event handlers gather bits in the halfword at kFlags; one routine takes that set and
// clears it, another ranks a set into a result code. Bits 0 to 3 form the first group and bits 4
// to 7 the second, with the same four meanings in each. Selecting a card stores the channel that
// the sector starters later pass on, so the selection has to come first.
constexpr uint32_t kFlags = 0x80073760, kChannel = 0x800737c8, kState = 0x800737ca, kLoaded = 0x800737ce;
constexpr uint32_t kEvents = 0x80073764, kDescriptors = 0x8007aab0, kFile = 0x80076408;

using CardTaosTest = LibTest;

TEST_F(CardTaosTest, EachEventHandlerSetsItsOwnBit) {
  const NativeFn handlers[8] = {taos_8003a798, taos_8003a7b8, taos_8003a7d8, taos_8003a7f8,
                                taos_8003a818, taos_8003a838, taos_8003a858, taos_8003a878};
  uint32_t want = 0;
  for (uint32_t k = 0; k < 8; ++k) {
    // The expected set grows, so a handler that overwrote the cell would fail from the second one
    // on: after k = 2 the cell must hold 0x07.
    want |= 1u << k;
    EXPECT_EQ(guest_call(handlers[k]).v0, want) << k;
    EXPECT_EQ(lhu(kFlags), want) << k;
  }
}

TEST_F(CardTaosTest, SelectionStoresTheChannelAndForgetsTheLoadedCard) {
  // The channel holds card / 4 in its high nibble and card % 4 in its low one: card 7 gives 1 and
  // 3, so 0x13.
  const struct { uint32_t card, channel; } cases[] = {{0, 0x00}, {3, 0x03}, {4, 0x10}, {7, 0x13}};
  for (const auto& c : cases) {
    sh(kLoaded, 1);
    EXPECT_EQ(guest_call(taos_8003ae88, {c.card}).v0, c.channel) << c.card;
    EXPECT_EQ(lhu(kChannel), c.channel) << c.card;
    EXPECT_EQ(lhu(kLoaded), 0u) << c.card;
    EXPECT_EQ(guest_call(taos_8003bd0c, {c.card}).v0, c.channel) << c.card;
  }
}

TEST_F(CardTaosTest, FlagSetsClassifyErrorFirstAndCompletionLast) {
  // 0x21: a completion of the first group and an error of the second
  const struct { uint32_t flags, result; } cases[] = {
      {0x21, 2}, {0x11, 1}, {0, 0}, {0x44, 3}, {0x81, 4}, {0x4A, 2}, {0x10, 1}, {0x08, 4}};
  // Both groups rank together: 0x4A has bits 1, 3 and 6, and bit 1 wins with 2; in 0x81 the
  // completion in bit 0 yields to bit 7, which gives 4.
  for (const auto& c : cases) EXPECT_EQ(guest_call(taos_8003bddc, {c.flags}).v0, c.result) << c.flags;
}

TEST_F(CardTaosTest, TakingTheFlagsClearsThemAndWaitsAsTheModeAsks) {
  sh(kFlags, 0x35);
  EXPECT_EQ(guest_call(taos_8003bd20, {0}).v0, 0x35u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(guest_call(taos_8003bd20, {0}).v0, 0u);
  sh(kFlags, 0x21);
  // Mode 3 gives back the second group alone, so 0x21 becomes 0x20, while mode 1 below gives back
  // both groups.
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
  // Four passes: the first takes 0x10, the next two find nothing, the third exit plants 0x02 and
  // the fourth pass takes it. Each exit sees 0 because the cell is cleared before the critical
  // section is left.
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(lhu(kFlags), 0u);
}

TEST_F(CardTaosTest, TheEightEventsOpenFromTheTableAndCloseInsideACriticalSection) {
  // a synthetic event table: class 0xF4000001 + k, spec 4 << k, handler per k
  for (uint32_t k = 0; k < 8; ++k) {
    sw(kEvents + 12 * k, 0xF4000001 + k);
    sw(kEvents + 12 * k + 4, 4u << k);
    sw(kEvents + 12 * k + 8, 0x8003a798 + 0x20 * k);
  }
  std::vector<std::string> log;
  StandIn enter(TA_SLOT(taos_8004aa58), [&](CPU*) { log.push_back("enter"); });
  StandIn leave(TA_SLOT(taos_8004aa68), [&](CPU*) { log.push_back("leave"); });
  uint32_t next = 0xF1000000;
  StandIn open(TA_SLOT(taos_8004adb8), [&](CPU* cpu) {
    EXPECT_EQ(cpu->a2(), 0x1000u);
    uint32_t k = cpu->a0() - 0xF4000001;
    EXPECT_EQ(cpu->a1(), 4u << k);
    EXPECT_EQ(cpu->a3(), 0x8003a798 + 0x20 * k);
    cpu->v0() = k == 5 ? 0xFFFFFFFF : next + k;  // event 5 cannot be opened
    log.push_back("open " + std::to_string(k));
  });
  StandIn enable(TA_SLOT(taos_8004adc8), [&](CPU* cpu) { log.push_back("enable " + std::to_string(cpu->a0() - next)); });
  guest_call(taos_8003a898);
  std::vector<std::string> want;
  for (uint32_t k = 0; k < 8; ++k) {
    want.insert(want.end(), {"enter", "open " + std::to_string(k)});
    // A failed open still stores its 0xFFFFFFFF and leaves its critical section; only the enable
    // is skipped, and events 6 and 7 follow as usual.
    if (k != 5) want.push_back("enable " + std::to_string(k));
    want.push_back("leave");
    EXPECT_EQ(lw(kDescriptors + 4 * k), k == 5 ? 0xFFFFFFFFu : next + k) << k;
  }
  EXPECT_EQ(log, want);

  log.clear();
  sh(kFlags, 0x42);
  StandIn close(TA_SLOT(taos_8004aa78), [&](CPU* cpu) { log.push_back("close " + std::to_string(cpu->a0())); });
  guest_call(taos_8003a9c8);
  // One critical section spans all eight closes, where opening takes one per event, and the
  // 0xFFFFFFFF of event 5 is passed to the close too.
  want = {"enter"};
  for (uint32_t k = 0; k < 8; ++k) want.push_back("close " + std::to_string(lw(kDescriptors + 4 * k)));
  want.push_back("leave");
  EXPECT_EQ(log, want);
  EXPECT_EQ(lw(kDescriptors), next);  // the descriptors and the flags stay
  EXPECT_EQ(lhu(kFlags), 0x42u);
}

TEST_F(CardTaosTest, SectorStartersSetTheStateAndPassTheSelectedChannel) {
  StandIn read(TA_SLOT(taos_8004098c), 1);
  StandIn write(TA_SLOT(taos_8004099c), 1);
  guest_call(taos_8003ae88, {5});  // channel 0x11
  sh(kFlags, 0x10);                // pending flags are not discarded
  EXPECT_EQ(guest_call(taos_8003b340, {37, 0x80100000}).v0, 1u);
  EXPECT_EQ(lhu(kState), 9u);
  ASSERT_EQ(read.calls().size(), 1u);
  EXPECT_EQ(read.calls()[0][0], 0x11u);
  EXPECT_EQ(read.calls()[0][1], 37u);
  EXPECT_EQ(read.calls()[0][2], 0x80100000u);
  EXPECT_EQ(guest_call(taos_8003b41c, {38, 0x80100080}).v0, 1u);
  EXPECT_EQ(lhu(kState), 10u);
  ASSERT_EQ(write.calls().size(), 1u);
  EXPECT_EQ(write.calls()[0][1], 38u);
  EXPECT_EQ(write.calls()[0][2], 0x80100080u);
  EXPECT_EQ(lhu(kFlags), 0x10u);
}

TEST_F(CardTaosTest, FileCloseClosesTheOpenDescriptor) {
  StandIn close(TA_SLOT(taos_8004aa98), 0xFFFFFFFF);
  sw(kFile, 3);
  EXPECT_EQ(guest_call(taos_8003af44).v0, 0u);
  ASSERT_EQ(close.calls().size(), 1u);
  EXPECT_EQ(close.calls()[0][0], 3u);
}

}  // namespace
