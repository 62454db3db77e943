// The prize car: appended to the garage with its default record, a colour
// drawn from a fresh seed and its catalogue value; a full garage refuses it
// without reloading; a missing code is printed and record 0 taken; a
// negative count (from the career save) refuses it. The field, block and
// garage are synthetic; the car data load is stood in (the block is put in
// its area beforehand).
#include "prize_car_test.routines.h"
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

}  // namespace
