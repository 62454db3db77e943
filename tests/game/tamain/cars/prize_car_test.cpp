// The prize car: appended to the garage with its default record, a colour
// drawn from a fresh seed and its catalogue value; a full garage refuses it
// without reloading; a missing code is printed and record 0 taken; a
// negative count (from the career save) refuses it. The field, block and
// garage are synthetic; the car data load is stood in (the block is put in
// its area beforehand).
#include "frontend/ta_screens_state.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "prize_car_test.routines.h"
#include "runtime/services.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamain/cars/entry_kit.h"

#include <string>

namespace {

using entry_kit::kBlock;
using entry_kit::setup_record;

constexpr uint32_t kCount = 0x800c4c8a, kValues = 0x800c4c8c, kGarage = 0x800c4e1c;
constexpr uint32_t kLoadedCourse = 0x8008f76c, kCode = 0x80130000;

class TamainPrizeCarTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    // ALPHA comes in three colours, BRAVO in two.
    entry_kit::plant_cars({"ALPHA", "BRAVO", "CHARL"}, {"RBG", "YR", "RB"});
    // Section 0: record 0 is CHARL's (car 3, colour bits 0x2000 set), 1 ALPHA's (car 1).
    entry_kit::put_car_data({"ALPHA", "BRAVO", "CHARL"}, {{{{0x2003, 40}, {0x0001, 41}}}});
    sw(kLoadedCourse, 6);
  }
  // Adds the car `code` with the fresh seed `seed`; the load's calls.
  uint32_t add(const std::string& code, uint32_t seed, size_t* loads = nullptr) {
    put_str(kCode, code);
    StandIn fresh(TA_SLOT(tamain_8006c294), seed), load(TA_SLOT(tamain_8006c124), kBlock);
    const uint32_t v0 = guest_call(tamain_8001ee20_orig, {kCode}).v0;
    if (loads) *loads = load.calls().size();
    if (!load.calls().empty()) { EXPECT_EQ(load.calls()[0][0], kBlock); }
    return v0;
  }
};

// 99 cars: slot 99, count 100; colour (17 x 100 + 17) mod 3 = 1,717 mod 3 = 1.
TEST_F(TamainPrizeCarTest, TheCarTakesTheNextSlot) {
  sh(kCount, 99);
  size_t loads = 0;
  EXPECT_EQ(add("ALPHA", 100, &loads), 1u);
  EXPECT_EQ(loads, 1u);
  EXPECT_EQ(lhu(kCount), 100u);
  const uint32_t slot = kGarage + 96 * 99;
  EXPECT_EQ(lhu(slot), 0x1001u);
  EXPECT_EQ(lbu(slot + entry_kit::kMarker), 41u);
  EXPECT_EQ(get_bytes(slot + 2, 94), get_bytes(setup_record(0, 1) + 2, 94));
  EXPECT_EQ(lw(kValues + 4 * 99), 1000u);  // catalogue car 1's value word
  EXPECT_EQ(lw(kLoadedCourse), 0xFFFFFFFFu);
}

TEST_F(TamainPrizeCarTest, AFullGarageRefusesTheCarWithoutReloading) {
  sh(kCount, 100);
  const std::vector<uint8_t> after = get_bytes(kGarage + 96 * 99, 96 * 2);
  size_t loads = 9;
  EXPECT_EQ(add("ALPHA", 100, &loads), 0u);
  EXPECT_EQ(loads, 0u);
  EXPECT_EQ(lhu(kCount), 100u);
  EXPECT_EQ(lw(kLoadedCourse), 6u);
  EXPECT_EQ(get_bytes(kGarage + 96 * 99, 96 * 2), after);
}

// BRAVO has no record in section 0: the print gets the format and the
// code, and record 0 (CHARL's) is added with CHARL's value, its own colour
// bits 0x2000 OR-ed with the draw's: (17 x 12,344 + 17) mod 2 = 1.
TEST_F(TamainPrizeCarTest, AMissingCodeIsPrintedAndRecordZeroTaken) {
  sh(kCount, 4);
  StandIn print(TA_SLOT(tamain_8008b840));
  EXPECT_EQ(add("BRAVO", 12344), 1u);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], 0x8008b94cu);
  EXPECT_EQ(print.calls()[0][1], kCode);
  EXPECT_EQ(lhu(kGarage + 96 * 4), 0x3003u);
  EXPECT_EQ(lbu(kGarage + 96 * 4 + entry_kit::kMarker), 40u);
  EXPECT_EQ(lw(kValues + 16), 3000u);
  EXPECT_EQ(lhu(kCount), 5u);
}

TEST_F(TamainPrizeCarTest, ANegativeCountRefusesTheCar) {
  sh(kCount, 0xFFFF);
  size_t loads = 9;
  EXPECT_EQ(add("ALPHA", 100, &loads), 0u);
  EXPECT_EQ(loads, 0u);
  EXPECT_EQ(lhu(kCount), 0xFFFFu);
  EXPECT_EQ(last_log_line(), "prize car: the garage counts -1 cars; the car is not added");
}

// ---------------------------------------------------------------------------
// The event's award adding the prize car through the real stub: the HD
// prize screen's hook keeps the code the award added, and only that.

constexpr uint32_t kPrizes = 0x80135100, kPrizeCars = 0x80135200, kPrizeCode = 0x80135300;

class PrizeCarAwardTest : public TamainPrizeCarTest {
 protected:
  void SetUp() override {
    TamainPrizeCarTest::SetUp();
    saved_level_ = g_original_game;
    g_original_game = 0;
    ta_screens_reset();
    sh(kCount, 4);
    // Event 3 won on points, its bonus 500 and a prize list of one car, ALPHA.
    const uint32_t e = 3, rec = kEventRecords + kEventRecordBytes * e;
    for (uint32_t i = 0; i < 8; ++i) sw(kPrizes + 4 * i, i == 7 ? 500 : 0);
    sw(rec + kErPrizes, kPrizes);
    put_str(kPrizeCode, "ALPHA");
    sw(kPrizeCars, kPrizeCode);
    sw(kPrizeCars + 4, 0);
    sw(rec + kErPrizeCars, kPrizeCars);
    sb(kTamainRaceClass, e);
    sw(kCareerMoneyCell, 1000);
    sw(kNextExeName, kCareerExeFile);
    sb(kQualified, 0);
    sb(kStandingPlace, 0);
    sb(kPlayer1Saved, 4);
  }
  void TearDown() override {
    g_original_game = saved_level_;
    ta_screens_reset();
    TamainPrizeCarTest::TearDown();
  }
  // The event's end, the prize screen stood in.
  void award() {
    StandIn fresh(TA_SLOT(tamain_8006c294), 100), load(TA_SLOT(tamain_8006c124), kBlock);
    StandIn screen(TA_SLOT(tamain_80034f24));
    guest_call(tamain_80022da4);
  }
  int32_t saved_level_ = 0;
};

// In each mode, the award through the stub and with the body alone: the car
// added, guest memory the same; the code kept with the hooks on only.
TEST_F(PrizeCarAwardTest, TheAwardsCarIsKeptAndMemoryIsAsTheBodyLeavesIt) {
  for (int32_t level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    if (level != 0) {
      TearDown();
      SetUp();
    }
    g_original_game = level;
    {
      StandIn body(TA_SLOT(tamain_8001ee20), [](CPU* cpu) { tamain_8001ee20_orig(cpu); });
      award();
    }
    EXPECT_EQ(lhu(kCount), 5u);
    EXPECT_EQ(g_prize_car, "");
    const std::vector<uint8_t> alone = main_ram();
    TearDown();
    SetUp();
    g_original_game = level;
    award();
    EXPECT_EQ(lhu(kCount), 5u);
    EXPECT_EQ(ram_differences(alone), 0u);
    EXPECT_EQ(g_prize_car, level == 0 ? "ALPHA" : "");
  }
}

// A full garage refuses the car (v0 0), and a call from anywhere but the
// award adds one unseen: the code noted before stays.
TEST_F(PrizeCarAwardTest, ARefusedCarOrAnotherCallerKeepsTheCodeBefore) {
  g_prize_car = "KEEP";
  sh(kCount, 100);
  award();
  EXPECT_EQ(lhu(kCount), 100u);
  EXPECT_EQ(g_prize_car, "KEEP");
  sh(kCount, 4);
  put_str(kCode, "ALPHA");
  StandIn fresh(TA_SLOT(tamain_8006c294), 100), load(TA_SLOT(tamain_8006c124), kBlock);
  EXPECT_EQ(guest_call(tamain_8001ee20, {kCode}).v0, 1u);
  EXPECT_EQ(lhu(kCount), 5u);
  EXPECT_EQ(g_prize_car, "KEEP");
}

}  // namespace
