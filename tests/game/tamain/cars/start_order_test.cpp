// The race start tables and the race order by hand: the time lists and the
// car-contact tables as the reset leaves them, the order reset, the order
// update's insertion sort with the real race comparison (ties, a car passing
// several, stops at a level, leading or finished car, the lap flag) and the
// further initialisation's per-car fields. Cars and tables are synthetic.
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "start_order_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/cars/start_kit.h"

#include <string>
#include <vector>

namespace {

using namespace start_test;
using Order = std::vector<int>;

constexpr uint32_t kLineTable = 0x80111000;

Order order() {
  Order o;
  for (uint32_t p = 0; p < 6; ++p) o.push_back(int8_t(lbu(kRaceOrder + p)));
  return o;
}
void set_order(const Order& o) {
  for (uint32_t p = 0; p < 6; ++p) sb(kRaceOrder + p, p < o.size() ? uint32_t(o[p]) : 0xFF);
}
uint32_t place_of(uint32_t car) { return lbu(car_object(car) + kObjRacePosition); }

class StartOrder : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    for (uint32_t i = 0; i < 6; ++i) fill_record(i, 0);
  }
  // car i: laps, course distance, lap flag, finished
  static void car(uint32_t i, int laps, int progress, bool lap_flag = false, bool finished = false) {
    sh(car_object(i) + kObjLapCount, uint32_t(laps));
    sw(car_object(i) + kObjCourseProgress, uint32_t(progress));
    sb(car_object(i) + kObjStatusFlags, lap_flag ? kStatusLapAhead : 0);
    sb(car_object(i) + kObjFinished, finished ? 1 : 0);
  }
  static Order update(int count) {
    guest_call(tamain_80065348, {kCars, uint32_t(count)});
    return order();
  }
};

TEST_F(StartOrder, NoCarsAndOneCar) {
  sb(car_object(0) + kObjRacePosition, 9);
  guest_call(tamain_800652c8, {kCars, 0});
  EXPECT_EQ(order(), (Order{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(update(0), (Order{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(place_of(0), 9u);
  guest_call(tamain_800652c8, {kCars, 1});
  EXPECT_EQ(update(1), (Order{0, -1, -1, -1, -1, -1}));
  EXPECT_EQ(place_of(0), 1u);
}

TEST_F(StartOrder, TheResetOrdersByIndex) {
  set_order({5, 4, 3, 2, 1, 0});
  guest_call(tamain_800652c8, {kCars, 4});
  EXPECT_EQ(order(), (Order{0, 1, 2, 3, -1, -1}));
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(place_of(i), i + 1) << i;
}

TEST_F(StartOrder, CarsLevelKeepTheirOrder) {
  car(0, 1, 500), car(1, 1, 500), car(2, 1, 500);
  set_order({2, 0, 1});
  EXPECT_EQ(update(3), (Order{2, 0, 1, -1, -1, -1}));
  EXPECT_EQ(place_of(2), 1u);
  EXPECT_EQ(place_of(0), 2u);
  EXPECT_EQ(place_of(1), 3u);
}

TEST_F(StartOrder, ACarPassesSeveralAndStopsAtTheFirstNotBehindIt) {
  const struct {
    int progress3;
    Order after;
  } rows[] = {
      {300, {0, 1, 3, 2, -1, -1}},   // level with car 1
      {350, {0, 3, 1, 2, -1, -1}},   // behind car 0
      {9000, {3, 0, 1, 2, -1, -1}},  // ahead of all
      {100, {0, 1, 2, 3, -1, -1}},   // behind car 2: stays
  };
  for (const auto& r : rows) {
    car(0, 2, 400), car(1, 2, 300), car(2, 2, 200), car(3, 2, r.progress3);
    set_order({0, 1, 2, 3});
    EXPECT_EQ(update(4), r.after) << r.progress3;
    for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(place_of(uint32_t(r.after[p])), p + 1) << r.progress3;
  }
}

TEST_F(StartOrder, NoCarPassesAFinishedCar) {
  car(0, 1, 0, false, true), car(1, 2, 300), car(2, 2, 200), car(3, 5, 9000);
  set_order({0, 1, 2, 3});
  EXPECT_EQ(update(4), (Order{0, 3, 1, 2, -1, -1}));
  // a finished car further down keeps its entry too
  car(0, 3, 100), car(1, 1, 0, false, true), car(2, 3, 500), car(3, 3, 400);
  set_order({0, 1, 2, 3});
  EXPECT_EQ(update(4), (Order{0, 1, 2, 3, -1, -1}));
  EXPECT_EQ(place_of(1), 2u);
}

TEST_F(StartOrder, TheLapFlagCountsOneLapLess) {
  // car 1 shows 3 laps with the flag: 2, level with car 0, and behind it on distance
  car(0, 2, 800), car(1, 3, 700, true);
  set_order({1, 0});
  EXPECT_EQ(update(2), (Order{0, 1, -1, -1, -1, -1}));
  car(0, 2, 800), car(1, 3, 700, false);
  set_order({0, 1});
  EXPECT_EQ(update(2), (Order{1, 0, -1, -1, -1, -1}));
}

TEST_F(StartOrder, TheTimeListsAreEmptied) {
  sw(kRaceClock, 777);
  for (uint32_t k = 0; k < 0x1E0; k += 4) sw(kOrderTimes + k, 0x55555555);  // through the companions
  guest_call(tamain_80057428);
  EXPECT_EQ(lw(kRaceClock), 0u);
  for (uint32_t j = 0; j < 8; ++j) {
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(lw(kOrderTimes + 24 * j + 4 * k), 1079999997u) << j;
    EXPECT_EQ(lw(kOrderGroup + 4 * j), 0xFFFFFFFFu) << j;
    EXPECT_EQ(lw(kSplitCrossings + 4 * j), 0u) << j;
    EXPECT_EQ(lw(kOrderTaken + 4 * j), 0u) << j;
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(lw(kOrderCars + 24 * j + 4 * k), 0x55555555u) << j;
  }
}

TEST_F(StartOrder, TheContactTablesAreReset) {
  const uint32_t from = 0x800bf570, to = 0x800bfe70;
  for (uint32_t at = from - 16; at < to + 16; ++at) sb(at, 0x77);
  guest_call(tamain_80061fd4);
  EXPECT_EQ(lw(kContactBank), 1u);
  for (uint32_t at = 0x800bf5c0; at < 0x800bfe30; ++at) ASSERT_EQ(lbu(at), 0u) << std::hex << at;
  for (uint32_t k = 0; k < 30; ++k) {
    EXPECT_EQ(lhu(kPairHitTime + 2 * k), 4096u) << k;
    EXPECT_EQ(lbu(kPairHitCorner + k), 0xFFu) << k;
    EXPECT_EQ(lbu(kPairHitSide + k), 0xFFu) << k;
  }
  // nothing past the tables: the gaps between them and the race order
  for (uint32_t at : {0x800bf574u, 0x800bf59eu, 0x800bf59fu, 0x800bf5beu, 0x800bfe6cu, 0x800bfe70u, from - 1})
    EXPECT_EQ(lbu(at), 0x77u) << std::hex << at;
}

TEST_F(StartOrder, TheFurtherInitialisationCallsItsResetsThenOrders) {
  sh(kCarCount, 3);
  SlotLog s;
  s.add(TA_SLOT(tamain_80057428), "times");
  s.add(TA_SLOT(tamain_80061fd4), "contact");
  s.add(TA_SLOT(tamain_800652c8), "reset");
  s.add(TA_SLOT(tamain_80065348), "update");
  sw(kLineTableCell, kLineTable);
  guest_call(tamain_80051cf8);
  EXPECT_EQ(s.log, (std::vector<std::string>{"times", "contact", "reset", "update"}));
  EXPECT_EQ(s.first("reset")[0], kCars);
  EXPECT_EQ(s.first("reset")[1], 3u);
  EXPECT_EQ(s.first("update")[0], kCars);
  EXPECT_EQ(s.first("update")[1], 3u);
}

TEST_F(StartOrder, EachCarGetsItsIndexSlotAndPlaceFactor) {
  sh(kCarCount, 4);
  sw(kLineTableCell, kLineTable);
  for (uint32_t p = 1; p <= 6; ++p) sh(kPositionFactors + 4 * p, 4000 + 10 * p);
  for (uint32_t i = 0; i < 6; ++i) fill_record(i);
  // the order puts car 2 first (the most laps), then 0, 1, 3 level behind it
  for (uint32_t i = 0; i < 4; ++i) car(i, i == 2 ? 3 : 1, 100);
  sh(car_object(0) + kObjCornerFactor, 4096);
  for (uint32_t i = 1; i < 4; ++i) sh(car_object(i) + kObjCornerFactor, 0xFFFF);
  for (bool pit_lane : {true, false}) {
    sw(kLineTable + kLtLines + 4 * 4, pit_lane ? 0x80112000 : 0);
    guest_call(tamain_80051cf8);
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(lbu(car_object(i) + kObjPairRow), i) << i;
      EXPECT_EQ(lbu(car_object(i) + kObjLineSlot), pit_lane ? i + 3 : 0) << i;
    }
    EXPECT_EQ(order(), (Order{2, 0, 1, 3, -1, -1}));
  }
  EXPECT_EQ(lhu(car_object(0) + kObjCornerFactor), 4096u);  // its own factor kept
  EXPECT_EQ(lhu(car_object(2) + kObjCornerFactor), 4010u);  // place 1's
  EXPECT_EQ(lhu(car_object(1) + kObjCornerFactor), 4030u);  // place 3's
  EXPECT_EQ(lhu(car_object(3) + kObjCornerFactor), 4040u);
  EXPECT_EQ(lbu(car_object(4) + kObjPairRow), kMark);  // beyond the count
  EXPECT_EQ(lw(kRaceClock), 0u);
  EXPECT_EQ(lw(kContactBank), 1u);
}

}  // namespace
