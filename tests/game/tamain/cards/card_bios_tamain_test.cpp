// tamain's card service start-up and shut-down on the run time's low RAM
// as bios_init leaves it: the kernel block copied, the two patches placed
// where the BIOS tables lead, the restore words written at the stop, and
// the executable's image words (synthetic: counting patterns) as they are
// copied.
#include "card_bios_tamain_test.routines.h"
#include "runtime/bios.h"
#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <string>
#include <vector>

namespace {

using namespace tmcard;

// The first three lie end to end: 28 words from kBlock reach kJump, and 5 more reach kPatch.
constexpr uint32_t kBlock = 0x80082720, kJump = 0x80082790, kPatch = 0x800827a4, kRestore = 0x80082980;

// Reads the status register as the last guest call left it: either bit clear, the interrupt mask's
// 0x400 or the previous enable's 0x4, counts as inside.
bool in_critical_section() { return (g_cpu.sr & 0x404) != 0x404; }

// Plants a different top digit in each source area and the word's index in the low bits, so a
// copied word shows both where it came from and its place. The driver word starts at 1, and tests
// that need another value set it themselves.
class CardBiosTamainTest : public TamainCardTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    TamainCardTest::SetUp();
    for (uint32_t i = 0; i < 28; ++i) sw(kBlock + 4 * i, 0xB0000000 + i);
    for (uint32_t i = 0; i < 5; ++i) sw(kJump + 4 * i, 0xC0000000 + i);
    for (uint32_t i = 0; i < 5; ++i) sw(kPatch + 4 * i, 0xD0000000 + i);
    for (uint32_t i = 0; i < 3; ++i) sw(kRestore + 4 * i, 0xE0000000 + i);
    sw(kDriverWord, 1);
  }
};

TEST_F(CardBiosTamainTest, TheStartCopiesTheBlockAndPatchesWhereTheBiosTablesLead) {
  // The pair loads k0 with 0x3000 (lui 0, then ori 0x3000), the address the first patch is placed
  // from.
  ASSERT_EQ(guest_words(0x1070, 2), (std::vector<uint32_t>{0x3C1A0000, 0x375A3000}));  // bios_init's
  ASSERT_TRUE(g_bios.clear_pad);
  guest_call(tamain_800825b0, {0});
  EXPECT_EQ(guest_words(0xDF80, 28), counting_words(0xB0000000, 28));
  // The words on either side of the copy, which ends at 0xDF80 + 4 * 28 = 0xDFF0, must stay 0.
  EXPECT_EQ(lw(0xDF7C), 0u);
  EXPECT_EQ(lw(0xDFF0), 0u);
  EXPECT_EQ(guest_words(0x3028, 5), counting_words(0xC0000000, 5));  // 0x3000 + 0x28
  // The five words end at 0x303C, which is left alone and whose address is stored at 0xDFFC.
  EXPECT_EQ(lw(0x303C), 0u);
  EXPECT_EQ(lw(0xDFFC), 0x303Cu);
  EXPECT_EQ(guest_words(0x29C8, 5), counting_words(0xD0000000, 5));  // B(5Bh)'s 0x2000 + 0x9C8
  EXPECT_FALSE(g_bios.clear_pad);                         // B(5Bh) with 0
  EXPECT_FALSE(in_critical_section());                    // left once, after both patches
}

// The argument 7 reaches the driver start while the word is 1 and becomes 0 once it is 0. The
// getter returns the word itself, 0x1234 rather than a plain 1.
TEST_F(CardBiosTamainTest, ASwitchWordOfZeroPassesZeroToTheDriverStart) {
  StandIn driver(TA_SLOT(tamain_80082710), 1);
  guest_call(tamain_800825b0, {7});
  sw(kDriverWord, 0);
  guest_call(tamain_800825b0, {7});
  ASSERT_EQ(driver.calls().size(), 2u);
  EXPECT_EQ(driver.calls()[0][0], 7u);
  EXPECT_EQ(driver.calls()[1][0], 0u);
  EXPECT_EQ(guest_call(tamain_8008b33c).v0, 0u);
  sw(kDriverWord, 0x1234);
  EXPECT_EQ(guest_call(tamain_8008b33c).v0, 0x1234u);
}

// The section is left between the two patches, so the second has to enter one of its own to pass.
TEST_F(CardBiosTamainTest, ThePatchesLeaveTheCriticalSectionToTheirCaller) {
  guest_call(tamain_800827b8);
  EXPECT_TRUE(in_critical_section());
  guest_call(tamain_8008af80);
  guest_call(tamain_8008284c);
  EXPECT_TRUE(in_critical_section());
  guest_call(tamain_8008af80);
  EXPECT_FALSE(in_critical_section());
}

// Enter and leave are stood in, so the status register doesn't change here and the log alone shows
// the order.
TEST_F(CardBiosTamainTest, TheSecondStepStartsTheDriverThenSetsTheSwitchInsideASection) {
  std::vector<std::string> log;
  StandIn enter(TA_SLOT(tamain_8008af70), [&](CPU*) { log.push_back("enter"); });
  StandIn leave(TA_SLOT(tamain_8008af80), [&](CPU*) { log.push_back("leave"); });
  StandIn second(TA_SLOT(tamain_800828f0), [&](CPU*) { log.push_back("4B"); });
  StandIn vblank(TA_SLOT(tamain_8008b320), [&](CPU* cpu) { log.push_back("5B " + std::to_string(cpu->a0())); });
  guest_call(tamain_8008261c);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "4B", "5B 0", "leave"}));
  EXPECT_EQ(guest_call(tamain_80082680).v0, 0u);  // the file system's start
}

TEST_F(CardBiosTamainTest, TheStopWritesTheRestoreWordsAndTheNextStartFollowsThem) {
  guest_call(tamain_800825b0, {0});
  guest_call(tamain_8008261c);
  StandIn stop(TA_SLOT(tamain_80082900), 1);
  guest_call(tamain_80082654);
  EXPECT_EQ(stop.calls().size(), 1u);
  EXPECT_EQ(guest_words(0x1070, 3), counting_words(0xE0000000, 3));
  EXPECT_FALSE(in_critical_section());
  // restore words that name 0x3100: the next start patches there
  sw(kRestore, 0x3C1A0000);
  sw(kRestore + 4, 0x375A3100);
  sw(kRestore + 8, 0);
  // This second stop is what carries the new words to 0x1070, where the start reads them. The low
  // half of 0x375A3100 gives 0x3100, so the patch lands at 0x3128 and ends at 0x313C.
  guest_call(tamain_80082654);
  guest_call(tamain_800825b0, {0});
  EXPECT_EQ(guest_words(0x3128, 5), counting_words(0xC0000000, 5));
  EXPECT_EQ(lw(0xDFFC), 0x313Cu);
}

// The first address called is kRestore itself, the second 16 bytes on, past the three restore
// words. t1 is cleared beforehand so that 0x50 can only come from the call.
TEST_F(CardBiosTamainTest, TheRestoreDataStandsBeforeTheNewCardAcknowledgement) {
  g_cpu.t(1) = 0;
  EXPECT_EQ(guest_call(tamain_80082980, {0}).v0, 1u);
  EXPECT_EQ(g_cpu.r[R_T1], 0x50u);
  EXPECT_EQ(guest_call(tamain_80082990, {0}).v0, 1u);
}

// The address called is kJump. Its target, 0xDFAC seen through the uncached segment, lies 0x2C
// bytes into the block copied to 0xDF80. The exit happens in the death test's child process, so
// the other tests still run.
TEST_F(CardBiosTamainTest, TheExceptionPatchTakenAsCodeJumpsWhereNoTranslationIs) {
  EXPECT_EXIT(guest_call(tamain_80082790), ::testing::ExitedWithCode(1), "unknown code address a000dfac");
}

}  // namespace
