// taos's card BIOS start-up and stop: the kernel block and patches as the
// library writes them into the run time's low RAM.
#include "card_bios_taos_test.routines.h"
#include "runtime/bios.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kBlock = 0x800409bc, kJump = 0x80040a2c, kPatch = 0x80040a40, kStopWords = 0x80040c1c;

class CardBiosTaosTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    // synthetic image words: block word i = 0xB0000000 + i, and so on
    for (uint32_t i = 0; i < 28; ++i) sw(kBlock + 4 * i, 0xB0000000 + i);
    for (uint32_t i = 0; i < 5; ++i) sw(kJump + 4 * i, 0xC0000000 + i);
    for (uint32_t i = 0; i < 5; ++i) sw(kPatch + 4 * i, 0xD0000000 + i);
    for (uint32_t i = 0; i < 3; ++i) sw(kStopWords + 4 * i, 0xE0000000 + i);
    sw(0x8007576c, 1);
    // the run time's low RAM as its BIOS leaves it: the C and B vector
    // tables' entries and the handler's two address words (0x3000)
    sw(0x0000068c, 0x1000);
    sw(0x000009e0, 0x2000);
    sw(0x00001070, 0x3C1A0000);
    sw(0x00001074, 0x375A3000);
  }
};

TEST_F(CardBiosTaosTest, TheStartUpCopiesTheBlockAndPatchesTheHandlerAndTheCardRoutine) {
  ASSERT_EQ(lw(0x0000068c), 0x1000u);  // the run time's handler, whose address words give 0x3000
  StandIn driver(TA_SLOT(taos_800409ac), 1);
  guest_call(taos_8004084c, {7});
  EXPECT_EQ(guest_words(0x0000DF80, 28), counting_words(0xB0000000, 28));
  EXPECT_EQ(lw(0x0000DFF0), 0u);
  EXPECT_EQ(guest_words(0x00003028, 5), counting_words(0xC0000000, 5));  // 0x3000 + 40
  EXPECT_EQ(lw(0x0000DFFC), 0x303Cu);
  EXPECT_EQ(guest_words(0x000029C8, 5), counting_words(0xD0000000, 5));  // 0x2000 + 2504
  ASSERT_EQ(driver.calls().size(), 1u);
  EXPECT_EQ(driver.calls()[0][0], 7u);
  sw(0x8007576c, 0);
  guest_call(taos_8004084c, {7});
  EXPECT_EQ(driver.calls()[1][0], 0u);
}

TEST_F(CardBiosTaosTest, OnlyTheStopWordsLeaveTheCriticalSection) {
  bool inside = false;  // a critical section is a state, not a count
  StandIn enter(TA_SLOT(taos_8004aa58), [&](CPU*) { inside = true; });
  StandIn leave(TA_SLOT(taos_8004aa68), [&](CPU*) { inside = false; });
  guest_call(taos_80040a54);
  EXPECT_TRUE(inside);
  inside = false;
  guest_call(taos_80040ae8);
  EXPECT_TRUE(inside);
  guest_call(taos_8004084c, {0});
  EXPECT_FALSE(inside);  // the start-up leaves the section its patches entered
  guest_call(taos_80040bac);
  EXPECT_FALSE(inside);
  EXPECT_EQ(guest_words(0x00001070, 3), counting_words(0xE0000000, 3));
}

TEST_F(CardBiosTaosTest, EachStartPatchesTheSamePlaceAfterAStopAndAnExecutableSwitch) {
  guest_call(taos_8004084c, {0});
  guest_call(taos_800408b8);
  EXPECT_EQ(guest_words(0x00003028, 5), counting_words(0xC0000000, 5));
  guest_call(taos_800408f0);
  EXPECT_EQ(guest_words(0x00001070, 3), counting_words(0xE0000000, 3));  // the disc's words
  bios_on_exec();
  EXPECT_EQ(guest_words(0x00001070, 3), (std::vector<uint32_t>{0x3C1A0000, 0x375A3000, 0}));
  sw(0x00003028, 0);
  guest_call(taos_8004084c, {0});
  EXPECT_EQ(guest_words(0x00003028, 5), counting_words(0xC0000000, 5));
  EXPECT_EQ(lw(0x0000DFFC), 0x303Cu);
}

}  // namespace
