// The garage list and the event car pick (garage_list_kit.h's synthetic
// catalogue, garage and pages): the sort orders, the list's auto-repeat, the
// pad filter on the garage page, on an event page and over a dealer's car
// page with the test-drive offer, the walk back's presses, and the hook that
// gives the game's list pick the HD cursor's car.
#include "game/hooks/career.h"
#include "tests/game/frontend/garage_list_kit.h"

namespace {

using namespace garage_list_kit;
using namespace ta_garage;

// --- Sorting.

TEST_F(GarageListTest, EachSortModeOrdersTheGarageAsItsRuleSays) {
  // Slot i holds catalogue car i; slot 2 in use; recent: car 5, then car 0.
  garage_of({0, 1, 2, 3, 4, 5, 6, 7}, 2);
  g_recent = {5, 0};
  g_recent_loaded = true;
  const std::vector<int> expected[kSortModes] = {
      {2, 5, 0, 7, 6, 4, 3, 1},  // the car in use, the recent ones, then the later slot first
      {7, 6, 5, 4, 3, 2, 1, 0},  // the later slot first
      {6, 5, 3, 1, 2, 4, 7, 0},  // "" Aston Chevrolet Honda Mitsubishi TVR Toyota (MR2 before SUPRA)
      {6, 1, 2, 7, 0, 5, 4, 3},  // Japan by maker, the UK, the USA
      {3, 4, 5, 2, 0, 6, 7, 1},  // 345 340 335, 280 Mitsubishi/Toyota, 200 ""/Toyota, 170
      {6, 1, 3, 4, 0, 5, 7, 2},  // FF, FR, MR, 4WD; each by power
      {4, 1, 6, 7, 2, 3, 0, 5},  // 1060 1100 1200 ""/Toyota 1350 1470 1500 1750
  };
  for (int mode = 0; mode < kSortModes; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(slots(sorted(mode, nullptr)), expected[mode]);
  }
}

TEST_F(GarageListTest, TheCarInUseComesFirstThoughNotRecentAndOneRawSharesARank) {
  // Slots 1 and 3 hold the same model in the same colour: one raw word, one rank.
  garage_of({2, 0x3001, 4, 0x3001}, 0);
  g_recent = {0x3001, 4};
  g_recent_loaded = true;
  EXPECT_EQ(slots(sorted(0, nullptr)), (std::vector<int>{0, 3, 1, 2}));
  // Without a car in use the recent order alone, the shared rank by the later slot.
  sh(kCurrentCell, 0xffff);
  EXPECT_EQ(slots(sorted(0, nullptr)), (std::vector<int>{3, 1, 2, 0}));
}

TEST_F(GarageListTest, ALinkKeepsOnlyTheCarsItLetsEnter) {
  garage_of({0, 1, 2, 6, kUnnamed});  // the unnamed car is not listed at all
  const std::string ff = "CHAMP_SFF";
  EXPECT_EQ(slots(sorted(1, &ff)), (std::vector<int>{3, 1}));
  EXPECT_EQ(slots(sorted(1, nullptr)), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(GarageListTest, BadCountsAndSlotsGiveNoCarsAndNoCrash) {
  for (uint32_t count : {0u, 101u, 300u, 0xffffu}) {
    SCOPED_TRACE(count);
    put_garage({0, 1, 2}, count);
    next();
    EXPECT_TRUE(garage().empty());
    EXPECT_EQ(ta_garage_car_index(), -1);
    garage_page();
    EXPECT_FALSE(pad(kDown).took);
    EXPECT_EQ(g_glist_pick, -1);
  }
  // Car numbers past the catalogue and cars in use outside the garage.
  garage_of({0xfff, 0x8ff, 177, 3});
  for (uint32_t current : {0xffffu, 200u, 4u}) {
    sh(kCurrentCell, current);
    next();
    EXPECT_EQ(slots(sorted(0, nullptr)), (std::vector<int>{3}));
  }
}

TEST_F(GarageListTest, TheGarageIsReadOnceAFrame) {
  garage_of({0, 1});
  EXPECT_EQ(garage().size(), 2u);
  garage_of({0, 1, 2});
  EXPECT_EQ(garage().size(), 2u);
  next();
  EXPECT_EQ(garage().size(), 3u);
}

TEST_F(GarageListTest, TheShownGarageCarIsTheWordBelowTheCount) {
  garage_of({0, 1, 2});
  const struct {
    uint32_t word;
    int index;
  } cases[] = {{0, 0}, {2, 2}, {3, -1}, {0xffff, -1}};
  for (const auto& k : cases) {
    sh(kSpecGarageNode + kCarNodeCar, k.word);
    EXPECT_EQ(ta_garage_car_index(), k.index) << k.word;
  }
}

// --- The garage list.

TEST_F(GarageListTest, OneCarMovesNowhereAndPlaysNoSound) {
  garage_of({1});
  garage_page();
  for (uint16_t b : {kUp, kDown}) {
    const Poll p = press(b);
    EXPECT_FALSE(p.took);
    EXPECT_EQ(g_glist.cur, 0);
    EXPECT_FALSE(sounded());
    EXPECT_EQ(g_glist_pick, 0);
  }
}

TEST_F(GarageListTest, DownHeldStepsAtOnceThenAfter20FramesEvery4) {
  std::vector<uint32_t> cars(30, 1);
  garage_of(cars);
  garage_page();
  g_sort = 1;  // the later slot first: row r is slot 29 - r
  const uint64_t start = frame;
  std::vector<uint64_t> steps;
  for (uint64_t f = start; f <= start + 32; ++f) {
    at(f);
    const int before = g_glist.cur;
    const Poll p = pad(kDown);
    EXPECT_FALSE(p.took);
    // Up and down released for the game; the rest of the bytes as they were.
    EXPECT_EQ(p.lo, uint8_t(~kDown) | 0x50);
    EXPECT_EQ(p.hi, 0xff);
    if (g_glist.cur != before) {
      steps.push_back(f - start);
      EXPECT_TRUE(sounded());
    }
    EXPECT_EQ(g_glist_pick, 29 - g_glist.cur);
    EXPECT_EQ(g_glist_seen, f);
  }
  EXPECT_EQ(steps, (std::vector<uint64_t>{0, 20, 24, 28, 32}));
  // A second poll in one frame takes no second step; up wins over down.
  const int here = g_glist.cur;
  pad(kDown);
  EXPECT_EQ(g_glist.cur, here);
  next();
  pad(kUp | kDown);
  EXPECT_EQ(g_glist.cur, here - 1);
}

TEST_F(GarageListTest, ASortChangeKeepsTheCarUnderTheCursor) {
  garage_of({0, 1, 2, 3, 4, 5, 6, 7}, 2);
  garage_page();
  g_sort = 1;
  g_glist.cur = 2;  // slot 5
  pad(0);
  ASSERT_EQ(g_glist_pick, 5);
  next();
  const Poll p = pad(kR1);  // to MANUFACTURER: 6 5 3 1 2 4 7 0
  EXPECT_FALSE(p.took);
  EXPECT_EQ(p.hi, uint8_t(~kR1 >> 8) | 0x0c);  // the game sees no shoulder buttons
  EXPECT_EQ(g_sort, 2);
  EXPECT_EQ(g_glist.cur, 1);
  EXPECT_EQ(g_glist_pick, 5);
  next();
  pad(0);
  next();
  pad(kL1 | kR1);  // L1 wins on the garage list
  EXPECT_EQ(g_sort, 1);
  EXPECT_EQ(g_glist.cur, 2);
  // From mode 0 left to WEIGHT.
  g_sort = 0;
  next();
  pad(0);
  next();
  pad(kL1);
  EXPECT_EQ(g_sort, 6);
}

TEST_F(GarageListTest, OffTheListLinkOrOffTheGaragePageTheBytesPass) {
  garage_of({0, 1, 2});
  garage_page(false);
  Poll p = pad(kDown);
  EXPECT_FALSE(p.took);
  EXPECT_EQ(p.lo, uint8_t(~kDown));
  EXPECT_EQ(g_glist_pick, -1);
  next();
  ta_page_test::plant_page("HOME.HTM", {"LIST_GARAGE"}, 0);
  p = pad(kUp);
  EXPECT_EQ(p.lo, uint8_t(~kUp));
  EXPECT_EQ(g_glist.cur, 0);
}

// --- The list pick's hook.

struct HookRun {
  uint32_t a0 = 0;
  int calls = 0;
};
HookRun g_hook_run;
void pick_body(CPU* cpu) {
  g_hook_run.a0 = cpu->a0();
  ++g_hook_run.calls;
}

TEST_F(GarageListTest, TheHookGivesTheGameTheHdCarOnTheGaragePageOnly) {
  garage_of({0, 1, 2, 3});
  const struct {
    uint32_t page_id;
    int pick;
    uint64_t seen_ago;
    uint32_t a0;
  } cases[] = {
      {110, 3, 0, 3},   {110, 3, 2, 3},     // handled this frame or two frames ago
      {110, 3, 3, 1},                        // three frames ago: the game's own
      {111, 3, 0, 1},   {49, 3, 0, 1},       // another page
      {110, 4, 0, 1},   {110, -1, 0, 1},     // no slot of the garage
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.page_id << " " << k.pick << " " << k.seen_ago);
    sh(kPageId, k.page_id);
    g_glist_pick = k.pick;
    g_glist_seen = frame - k.seen_ago;
    g_hook_run = {};
    g_cpu.a0() = 1;
    hook_ta_list_pick(&g_cpu, pick_body);
    EXPECT_EQ(g_hook_run.calls, 1);
    EXPECT_EQ(g_hook_run.a0, k.a0);
  }
  // Never seen (all ones) on the first frames of a run.
  at(0);
  sh(kPageId, 110);
  g_glist_pick = 2;
  g_glist_seen = ~uint64_t(0);
  g_cpu.a0() = 1;
  hook_ta_list_pick(&g_cpu, pick_body);
  EXPECT_EQ(g_hook_run.a0, 1u);
}

// --- The event car pick.

TEST_F(GarageListTest, CrossOnTheEntryGoesToTheGameOrOpensThePick) {
  // Slot 0 a front-drive CIVIC, slot 1 a rear-drive SUPRA, slot 2 the EVO.
  garage_of({1, 0, 2}, 0);
  ff_event(0);
  Poll p = pad(kCross);
  EXPECT_FALSE(p.took);
  EXPECT_EQ(p.hi, uint8_t(~kCross >> 8));
  EXPECT_FALSE(g_pick.open);
  next();
  pad(0);
  // The SUPRA in use may not enter: cross opens the pick and is swallowed.
  sh(kCurrentCell, 1);
  next();
  p = pad(kCross);
  EXPECT_TRUE(p.took);
  EXPECT_EQ(p.lo, 0xff);
  EXPECT_EQ(p.hi, 0xff);
  EXPECT_TRUE(g_pick.open);
  EXPECT_EQ(g_pick.link, "CHAMP_SFF");
  EXPECT_EQ(g_pick.page, "TAF-SPECIAL-FF");
  EXPECT_TRUE(g_swallow);
  // Held on, still swallowed; released, the latch clears.
  next();
  EXPECT_TRUE(pad(kCross).took);
  next();
  EXPECT_TRUE(pad(0).took);  // the open pick takes the poll
  EXPECT_FALSE(g_swallow);
}

TEST_F(GarageListTest, CrossOffTheEntryOrWithoutACarDoesNotOpenThePickButSquareDoes) {
  garage_of({0}, 0);  // a SUPRA: refused by the FF event
  ff_event(1);        // the cursor on RACE INFO
  EXPECT_FALSE(pad(kCross).took);
  next();
  pad(0);
  next();
  ff_event(0);
  sh(kCurrentCell, 0xffff);  // no car in use
  EXPECT_FALSE(pad(kCross).took);
  EXPECT_FALSE(g_pick.open);
  next();
  EXPECT_TRUE(pad(kSquare).took);
  EXPECT_TRUE(g_pick.open);
}

TEST_F(GarageListTest, InThePickTheCursorSortsAndCrossChoosesTheCar) {
  // FF cars: slots 1 (CIVIC, 170 hp) and 3 (MYSTERY, 200 hp); slot 0 in use.
  garage_of({0, 1, 2, 6}, 0);
  ff_event(0);
  press(kSquare);
  ASSERT_TRUE(g_pick.open);
  g_sort = 1;  // slots 3, 1
  pad(kDown);
  EXPECT_EQ(g_pick.list.cur, 1);
  EXPECT_TRUE(sounded());
  next();
  pad(0);
  next();
  pad(kDown);  // the last row: no move, no sound
  EXPECT_EQ(g_pick.list.cur, 1);
  EXPECT_FALSE(sounded());
  next();
  pad(0);
  next();
  pad(kL1 | kR1);  // both: the mode stays
  EXPECT_EQ(g_sort, 1);
  next();
  pad(0);
  next();
  pad(kR1);  // MANUFACTURER: MYSTERY ("") then CIVIC; the row stays
  EXPECT_EQ(g_sort, 2);
  EXPECT_EQ(g_pick.list.cur, 1);
  next();
  pad(0);
  next();
  const Poll p = pad(kCross);
  EXPECT_TRUE(p.took);
  EXPECT_EQ(p.hi, 0xff);
  EXPECT_FALSE(g_pick.open);
  EXPECT_EQ(int16_t(lhu(kCurrentCell)), 1);  // the CIVIC
  ASSERT_FALSE(g_recent.empty());
  EXPECT_EQ(g_recent.front(), 1);
  EXPECT_TRUE(g_swallow);
}

TEST_F(GarageListTest, TriangleOrCircleClosesThePickAndSwallows) {
  garage_of({1}, 0);
  ff_event(0);
  for (uint16_t b : {kTriangle, kCircle}) {
    press(kSquare);
    ASSERT_TRUE(g_pick.open);
    const Poll p = pad(b);
    EXPECT_TRUE(p.took);
    EXPECT_FALSE(g_pick.open);
    EXPECT_TRUE(g_swallow);
    EXPECT_EQ(int16_t(lhu(kCurrentCell)), 0);
    next();
    pad(0);
    next();
  }
}

TEST_F(GarageListTest, CrossInAnEmptyPickIsConsumedAndChangesNothing) {
  garage_of({0, 2}, 1);  // no FF car at all
  ff_event(0);
  press(kSquare);
  ASSERT_TRUE(g_pick.open);
  const Poll p = pad(kCross);
  EXPECT_TRUE(p.took);
  EXPECT_EQ(p.hi, 0xff);
  EXPECT_TRUE(g_pick.open);
  EXPECT_FALSE(g_swallow);
  EXPECT_EQ(int16_t(lhu(kCurrentCell)), 1);
  EXPECT_TRUE(g_recent.empty());
}

TEST_F(GarageListTest, LeavingTheEventPageClosesThePickAndPassesThatPoll) {
  garage_of({1}, 0);
  ff_event(0);
  press(kSquare);
  ASSERT_TRUE(g_pick.open);
  garage_page();
  const Poll p = pad(kCross);
  EXPECT_FALSE(p.took);
  EXPECT_EQ(p.hi, uint8_t(~kCross >> 8));
  EXPECT_FALSE(g_pick.open);
  // The same page name with another entry link is another event.
  next();
  pad(0);
  next();
  ff_event(0);
  press(kSquare);
  ASSERT_TRUE(g_pick.open);
  ta_page_test::plant_page("TAF-SPECIAL-FF.HTM", {"CHAMP_S4", "RACE_INFO"}, 0);
  EXPECT_FALSE(pad(0).took);
  EXPECT_FALSE(g_pick.open);
}

TEST_F(GarageListTest, AwayFromTamenuOrTheCareerScreenThePickAndOfferClose) {
  garage_of({1}, 0);
  ff_event(0);
  press(kSquare);
  ASSERT_TRUE(g_pick.open);
  g_td.state = 1;
  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_select();
  EXPECT_FALSE(pad(kCross).took);
  EXPECT_FALSE(g_pick.open);
  EXPECT_EQ(g_td.state, 0);
  // Back in tamenu, on a page the HD screens leave to the game.
  make_resident(tamenu_sig);
  next();
  press(kSquare);
  ASSERT_TRUE(g_pick.open);
  g_td.state = 1;
  sw(kPageId, 2);
  ta_page_test::plant_page("OTHER.HTM", {"A.HTM"}, 0);
  next();
  EXPECT_FALSE(pad(kCross).took);
  EXPECT_FALSE(g_pick.open);
  EXPECT_EQ(g_td.state, 0);
}

// --- The test-drive offer and the walk back.

// A dealer's page: five links and the rail's five.
const std::vector<std::string> kDealerLinks = {"A.HTM", "B.HTM", "C.HTM", "D.HTM", "E.HTM",
                                               "EXIT",  "MAP",   "RACE",  "HOME",  "SPARE"};

class OfferTest : public GarageListTest {
 protected:
  void SetUp() override {
    GarageListTest::SetUp();
    garage_of({1, 2}, 0);
    sh(kNewCarCell, 0x2004);  // the GRIFFITH, colour 2
    ta_page_test::plant_page("TVR-NEW-INFO.HTM", kDealerLinks, 0);
    ASSERT_EQ(ta_dealer_info_entry(), 0x2004);
  }
};

TEST_F(OfferTest, SquareOpensTheOfferOnTheFirstCourse) {
  g_td.course = 1;
  const Poll p = pad(kSquare);
  EXPECT_TRUE(p.took);
  EXPECT_EQ(p.hi, 0xff);
  EXPECT_EQ(g_td.state, 1);
  EXPECT_EQ(g_td.course, 0);
  EXPECT_TRUE(g_swallow);
  EXPECT_FALSE(g_pick.open);
}

TEST_F(OfferTest, DirectionsChooseTheCourseUpAndDownFirst) {
  g_td.state = 1;
  const struct {
    uint16_t b;
    int course;
  } cases[] = {{kRight, 1}, {kLeft, 0}, {kDown, 1}, {kUp, 0}, {kDown | kLeft, 1}, {kUp | kRight, 0},
               {kUp | kDown, 0}, {kLeft | kRight, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.b);
    g_td.course = 1 - k.course;
    const Poll p = press(k.b);
    EXPECT_TRUE(p.took);
    EXPECT_EQ(p.lo, 0xff);
    EXPECT_EQ(g_td.course, k.course);
    EXPECT_EQ(g_td.state, 1);
  }
}

TEST_F(OfferTest, TriangleOrCircleCancelsAndCrossRequestsTheStart) {
  for (uint16_t b : {kTriangle, kCircle}) {
    g_td.state = 1;
    const Poll p = press(b);
    EXPECT_TRUE(p.took);
    EXPECT_EQ(g_td.state, 0);
  }
  g_td.state = 1;
  g_td.course = 1;
  const Poll p = pad(kCross);
  EXPECT_TRUE(p.took);
  EXPECT_EQ(g_td.state, 2);
  EXPECT_EQ(g_td.car, 0x2004);
  EXPECT_EQ(g_td.course, 1);
  EXPECT_TRUE(g_swallow);
}

TEST_F(OfferTest, CrossWithAHundredCarsStaysInTheOffer) {
  put_garage(std::vector<uint32_t>(100, 1), 100);
  g_td.state = 1;
  EXPECT_TRUE(pad(kCross).took);
  EXPECT_EQ(g_td.state, 1);
  EXPECT_FALSE(g_swallow);
  // 99 cars: the test car fits.
  put_garage(std::vector<uint32_t>(99, 1), 99);
  next();
  pad(0);
  next();
  pad(kCross);
  EXPECT_EQ(g_td.state, 2);
}

TEST_F(OfferTest, OffTheCarPageTheOfferClosesAndTheInputPasses) {
  g_td.state = 1;
  next();
  ta_page_test::plant_page("TVR-NEW.HTM", kDealerLinks, 0);
  const Poll p = pad(kCross);
  EXPECT_FALSE(p.took);
  EXPECT_EQ(p.hi, uint8_t(~kCross >> 8));
  EXPECT_EQ(g_td.state, 0);
}

TEST_F(OfferTest, WhileTheDriveStartsRunsOrWalksBackThePadIsTheDrives) {
  for (int state : {2, 3}) {
    g_td.state = state;
    for (uint16_t b : {uint16_t(0), kCross, kSquare}) {
      const Poll p = pad(b);
      EXPECT_TRUE(p.took);
      EXPECT_EQ(p.lo, 0xff);
      EXPECT_EQ(p.hi, 0xff);
    }
  }
  // Walking back: cross held for the player below press_until only.
  g_td = TestDrive{};
  g_td.state = 4;
  g_td.press_until = frame + 4;
  const uint64_t f0 = frame;
  for (uint64_t f = f0; f < f0 + 7; ++f) {
    at(f);
    const Poll p = pad(kTriangle);
    EXPECT_TRUE(p.took);
    EXPECT_EQ(p.lo, 0xff);
    EXPECT_EQ(p.hi, f < f0 + 4 ? 0xbf : 0xff) << f - f0;
  }
  // Another executable drives: the race's input passes untouched.
  g_td.state = 3;
  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_select();
  const Poll p = pad(kCross);
  EXPECT_FALSE(p.took);
  EXPECT_EQ(p.hi, uint8_t(~kCross >> 8));
  EXPECT_EQ(g_td.state, 3);
}

}  // namespace
