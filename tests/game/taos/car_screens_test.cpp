// taos's car screens on a MenuWork, lists and choices the tests write. The
// list inputs, the two-way choice, the screen push, the sounds, the music and
// the picture uploads stand in; the showroom's loader runs for real on its
// cells (no files, so no reads). The two-player phase table is synthetic: a
// plausible order with the re-entry step at phase 20.
#include "car_screens_test.routines.h"
#include "game/taos/arcade_choices.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/showroom.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMenuWork = 0x80078640;
constexpr uint32_t kPad1 = kMenuWork + kMenuPad1, kPad2 = kMenuWork + kMenuPad2;
constexpr uint32_t kBack = 0xFFFFFFFE, kNothing = 0xFFFFFFFF, kMoved = 0xFFFFFFFD;
constexpr uint32_t kUp = 0x0010, kDown = 0x0040, kTriangle = 0x1000;
constexpr uint32_t kReentryPhase = 20;

class CarScreensTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_original_game = 0;
    sw(kCurrentMenuWork, kMenuWork);
    sb(kMenuWork + kMenuInputLive, 1);
    sw(kCarArchiveDir, 0x8009682c);
    sw(kFreeSlot0Cell, 0x80100000);
    sw(kFreeSlot1Cell, 0x80120000);
    for (uint32_t p = 0; p < 26; ++p) {
      uint32_t step = p == 0 ? 0x8001b620 : p == 1 ? 0x8001b694 : p == 2 ? 0x8001b894 : p == 24 ? 0x8001b90c
                      : p == 25 ? 0x8001b984 : p == kReentryPhase ? 0x8001b9c0 : 0x8001b9e0;
      sw(kPhaseTable + 4 * p, step);
    }
    for (uint32_t m = 0; m < 10; ++m) sb(kMakerCarCounts + m, 4);
    sb(kColourCounts + 4 * 3, 4);  // maker 3's car 0 has four colours
    sb(kCarList + kSelCount, 4);
    sb(kChoiceMaker, 3);
    sb(kTaosEntryMode, 6);
  }
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  static void press(uint32_t rec, uint32_t bits) { sh(rec + 4, bits); }
  uint32_t frame(NativeFn handler) {
    uint32_t r = guest_call(handler).v0;
    press(kPad1, 0);
    press(kPad2, 0);
    return r;
  }
  std::vector<uint32_t> sounds(size_t from = 0) const {
    std::vector<uint32_t> v;
    for (size_t i = from; i < sound_.calls().size(); ++i) v.push_back(sound_.calls()[i][0]);
    return v;
  }

  StandIn sound_{TA_SLOT(taos_8001409c)};
  StandIn cycle_{TA_SLOT(taos_80012718)};
  StandIn sel_input_{TA_SLOT(taos_80023da4), kNothing};
  StandIn sel_reset_{TA_SLOT(taos_80023d50), [](CPU* cpu) { sb(cpu->a0() + kSelCursor, 0); }};
  StandIn choice_{TA_SLOT(taos_8001f258), kNothing};
  StandIn choice_reset_{TA_SLOT(taos_8001f228), [](CPU* cpu) {
                          sb(cpu->a0() + kChoiceSide, 0);
                          sb(cpu->a0() + kChoiceCounter, 12);
                        }};
  StandIn push_{TA_SLOT(taos_80013c00)};
  StandIn colours_{TA_SLOT(taos_800125cc), 4};
  StandIn list_{TA_SLOT(taos_80022af0), kNothing};
  StandIn menu_reset_{TA_SLOT(taos_80022a18)};
  StandIn bonus_{TA_SLOT(taos_80023c60), 4};
  StandIn arcade_stop_{TA_SLOT(taos_80019a8c)};
  StandIn seq_start_{TA_SLOT(taos_80012654)};
  StandIn seq_stop_{TA_SLOT(taos_800125ec)};
  StandIn picture_{TA_SLOT(taos_8002bb54)};
  StandIn upload_{TA_SLOT(taos_8002b9e0)};
  StandIn abort_{TA_SLOT(taos_8002c970)};
  // The maker loads start, and their reads never finish.
  StandIn open_{TA_SLOT(taos_8002c2e0)};
  StandIn sector_{TA_SLOT(taos_80043458)};
  StandIn read_{TA_SLOT(taos_8002c454)};
  StandIn idle_{TA_SLOT(taos_8002c484), 0};
};

TEST_F(CarScreensTest, TheDefaultColourCountsFromEitherEnd) {
  struct Case {
    uint32_t count, car, slot, colour;
  } cases[] = {{4, 1, 0, 2}, {4, 4, 0, 0}, {4, 0, 0, 3}, {4, 1, 1, 1}, {4, 4, 1, 3}, {4, 3, 1, 3}, {0, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(guest_call(taos_80019720, {c.count, c.car, c.slot}).v0, c.colour)
        << c.count << " " << c.car << " " << c.slot;
  // The clamp nobody calls: raised to the low bound, then below the high one.
  EXPECT_EQ(guest_call(taos_8001c8ec, {uint32_t(-5), 0, 10}).v0, 0u);
  EXPECT_EQ(guest_call(taos_8001c8ec, {10, 0, 10}).v0, 9u);
  EXPECT_EQ(guest_call(taos_8001c8ec, {4, 0, 10}).v0, 4u);
}

TEST_F(CarScreensTest, UpAndDownStepTheColourWithWrapAndCancelOut) {
  guest_call(taos_8001aa38);
  EXPECT_EQ(lbu(kShowPhase), 1u);
  EXPECT_EQ(lbu(kShowColour), 3u);  // count 4, car 0: the last colour
  EXPECT_EQ(lhu(kShowAngle), 3584u);
  struct Case {
    uint32_t from, bits, to;
  } cases[] = {{0, kUp, 3}, {3, kDown, 0}, {2, kUp, 1}, {1, kDown, 2}, {0, kUp | kDown, 0}, {2, kUp | kDown, 2}};
  for (const Case& c : cases) {
    sb(kShowColour, c.from);
    size_t mark = sound_.calls().size();
    press(kPad1, c.bits);
    EXPECT_EQ(frame(taos_8001a304), 0u);
    EXPECT_EQ(lbu(kShowColour), c.to) << c.from << " " << c.bits;
    EXPECT_EQ(sounds(mark), c.from == c.to ? std::vector<uint32_t>{} : std::vector<uint32_t>{0});
  }
}

TEST_F(CarScreensTest, TheCarScreenWalksItsPhasesToTheCourseScreenAndBack) {
  guest_call(taos_8001aa38);
  // Another car under the cursor: its picture, colours and a fresh angle.
  sel_input_.result = kMoved;
  sb(kCarList + kSelCursor, 2);
  sh(kShowAngle, 100);
  frame(taos_8001a304);
  EXPECT_EQ(lbu(kShowPicToggle), 1u);
  EXPECT_EQ(lw(kCarItems + 12 * 2 + 4), kPictureSprites + 16);
  EXPECT_EQ(lbu(kShowCarShown), 2u);
  EXPECT_EQ(lbu(kShowColour), 1u);  // 4 - 1 - 2
  EXPECT_EQ(lhu(kShowAngle), 3584u);

  sel_input_.result = 2;
  sb(kShowColour, 3);
  frame(taos_8001a304);
  EXPECT_EQ(lbu(kShowPhase), 2u);
  EXPECT_EQ(lbu(kChoiceCar), 2u);
  EXPECT_EQ(lbu(kChoiceCar + 1), 2u);
  EXPECT_EQ(lbu(kChoiceColour), 3u);
  choice_.result = 1;
  frame(taos_8001a304);
  EXPECT_EQ(lbu(kShowPhase), 24u);
  EXPECT_EQ(lbu(kChoiceStyle), 1u);
  EXPECT_EQ(lbu(kChoiceStyle + 1), 1u);
  choice_.result = 0;
  EXPECT_EQ(frame(taos_8001a304), 3u);
  EXPECT_EQ(lbu(kChoiceGearbox), 0u);
  ASSERT_EQ(push_.calls().size(), 1u);
  EXPECT_EQ(push_.calls()[0][0], kCourseScreen);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5, 4}));
  EXPECT_EQ(lbu(kShowMakerData), 1u);  // the maker's cars asked for again

  // Back from the course screen: the transmission choice again.
  guest_call(taos_8001ab48);
  EXPECT_EQ(lbu(kShowPhase), 24u);
  EXPECT_EQ(lbu(kShowCarShown), 2u);

  size_t mark = sound_.calls().size();
  choice_.result = kBack;
  sb(kStyleChoice + kChoiceCounter, 0);
  EXPECT_EQ(frame(taos_8001a304), 0u);
  EXPECT_EQ(lbu(kShowPhase), 2u);
  EXPECT_EQ(lbu(kStyleChoice + kChoiceCounter), 12u);
  EXPECT_EQ(frame(taos_8001a304), 0u);
  EXPECT_EQ(lbu(kShowPhase), 1u);
  sel_input_.result = kBack;
  EXPECT_EQ(frame(taos_8001a304), 1u);
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{3, 3, 2}));
  EXPECT_EQ(lbu(kShowMakerData), 0u);  // slot 0 released

  // No input while the screen slides.
  sb(kMenuWork + kMenuInputLive, 0);
  size_t inputs = sel_input_.calls().size();
  EXPECT_EQ(frame(taos_8001a304), 0u);
  EXPECT_EQ(sel_input_.calls().size(), inputs);
}

class TwoPlayerTest : public CarScreensTest {
 protected:
  void SetUp() override {
    CarScreensTest::SetUp();
    // The inputs answer per record: player 1's lists and choices are the
    // first records, player 2's the second.
    list_.act = [this](CPU* cpu) { cpu->r[2] = cpu->a0() == kMakers1 ? r1_ : r2_; };
    sel_input_.act = [this](CPU* cpu) { cpu->r[2] = cpu->a0() == kCarList1 ? r1_ : r2_; };
    choice_.act = [this](CPU* cpu) {
      cpu->r[2] = cpu->a0() == kStyleChoice || cpu->a0() == kGearboxChoice ? r1_ : r2_;
    };
    guest_call(taos_8001c208);
  }
  uint32_t both(uint32_t r1, uint32_t r2) {
    r1_ = r1, r2_ = r2;
    uint32_t r = frame(taos_8001ba28);
    r1_ = r2_ = kNothing;
    return r;
  }
  uint32_t r1_ = kNothing, r2_ = kNothing;
};

TEST_F(TwoPlayerTest, BothPlayersChooseAndTheCourseScreenIsPushedAtPhaseThree) {
  EXPECT_EQ(lbu(kMakers1), 10u);  // 6 + 4 bonus makers
  EXPECT_EQ(lbu(kMakers2), 10u);
  EXPECT_EQ(lbu(kShowPhase), 0u);
  EXPECT_EQ(lbu(kShowPhase + 1), 0u);
  EXPECT_EQ(seq_start_.calls()[0][0], 1u);

  EXPECT_EQ(both(3, 7), 0u);  // makers
  EXPECT_EQ(lbu(kChoiceMaker), 3u);
  EXPECT_EQ(lbu(kChoiceMaker + 1), 7u);
  EXPECT_EQ(lbu(kShowPhase), 1u);
  EXPECT_EQ(lbu(kShowPicToggle + 1), 2u);  // player 2's pictures from slot 2
  EXPECT_EQ(lbu(kShowMakerData + 1), 1u);
  EXPECT_EQ(both(1, 2), 0u);  // cars
  EXPECT_EQ(lbu(kChoiceCar), 1u);
  EXPECT_EQ(lbu(kChoiceCar + 1), 2u);
  EXPECT_EQ(both(0, 1), 0u);  // driving styles
  EXPECT_EQ(lbu(kShowPhase), 24u);
  EXPECT_EQ(lbu(kChoiceStyle + 1), 1u);
  // Player 1 ready first: he returns 1 every frame while player 2 chooses.
  EXPECT_EQ(both(1, kNothing), 0u);
  EXPECT_EQ(lbu(kShowPhase), 25u);
  EXPECT_EQ(both(kNothing, kNothing), 0u);
  EXPECT_EQ(lbu(kShowPhase), 25u);
  EXPECT_TRUE(push_.calls().empty());
  EXPECT_EQ(both(kNothing, 0), 3u);
  EXPECT_EQ(push_.calls()[0][0], kCourseScreen);
  EXPECT_EQ(lbu(kChoiceGearbox), 1u);
  EXPECT_EQ(lbu(kChoiceGearbox + 1), 0u);
  EXPECT_EQ(lbu(kShowPhase), 3u);
  EXPECT_EQ(lbu(kShowPhase + 1), 3u);

  // After the course screen the phases climb, one a frame, to the re-entry
  // step, which reopens the transmission choice.
  guest_call(taos_8001c2cc);
  for (uint32_t p = 3; p < kReentryPhase; ++p) both(kNothing, kNothing);
  EXPECT_EQ(lbu(kShowPhase), kReentryPhase);
  both(kNothing, kNothing);
  EXPECT_EQ(lbu(kShowPhase), 24u);
  EXPECT_EQ(lbu(kShowPhase + 1), 24u);
}

TEST_F(TwoPlayerTest, OneBackingOutAsTheOtherGetsReadyLeavesTheScreen) {
  both(3, 7);
  both(1, 2);
  both(0, 1);
  // Player 2 backs out to his maker list while player 1 waits at the
  // transmission choice.
  both(kNothing, kBack);
  EXPECT_EQ(lbu(kShowPhase + 1), 2u);
  both(kNothing, kBack);
  both(kNothing, kBack);
  EXPECT_EQ(lbu(kShowPhase + 1), 0u);
  EXPECT_EQ(lbu(kShowMakerData + 1), 0u);  // his slot released
  EXPECT_EQ(sounds(6), (std::vector<uint32_t>{3, 3, 3}));
  // Player 1 ready in the frame player 2 leaves his maker list.
  size_t mark = sound_.calls().size();
  EXPECT_EQ(both(1, kBack), 1u);
  EXPECT_EQ(lbu(kShowPhase), 25u);
  EXPECT_TRUE(push_.calls().empty());
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{5, 2}));
  EXPECT_EQ(seq_stop_.calls().size(), 1u);
  EXPECT_EQ(lbu(kShowMakerData), 0u);

  // Back from phase 25 reopens the transmission choice with its delay.
  sb(kShowPhase, 25);
  sb(kGearboxChoice + kChoiceCounter, 0);
  press(kPad1, kTriangle);
  EXPECT_EQ(both(kNothing, kNothing), 0u);
  EXPECT_EQ(lbu(kShowPhase), 24u);
  EXPECT_EQ(lbu(kGearboxChoice + kChoiceCounter), 12u);
}

TEST_F(TwoPlayerTest, ThePlayersStepReturnsOneWhileReady) {
  constexpr uint32_t kItems = kCarItems1;
  sb(kShowPhase, 25);
  auto step = [&]() {
    return guest_call(taos_8001b590, {0, kPad1, kMakers1, kCarList1, kItems, kTilesSlot0, kStyleChoice,
                                      kGearboxChoice})
        .v0;
  };
  EXPECT_EQ(step(), 1u);
  EXPECT_EQ(step(), 1u);
  press(kPad1, 0x8000);  // square
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(lbu(kShowPhase), 24u);
  // A phase above 25, taken unsigned, advances.
  sb(kShowPhase, 0xF0);
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(lbu(kShowPhase), 0xF1u);
}

}  // namespace
