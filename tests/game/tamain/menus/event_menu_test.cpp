// The event menu screen and the race entry list on synthetic memory with
// taos's menu cells poisoned: the angle step, the header lines, the input's
// ten actions through a synthetic action table, the drawing with the
// option's value and the car view; the entry list's rows by grid place and
// its car view. The callees are stand-ins that record their arguments and
// return addresses; the menu, action codes, texts, game data counts and
// entries are synthetic.
#include "event_menu_test.routines.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "runtime/services.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;

constexpr uint32_t kW = 0x801f300c;
constexpr uint32_t kOption = 0x800cb794;
constexpr uint32_t kMenu = 0x80120000, kCodes = 0x80120100;
constexpr uint32_t kActionTable = 0x8008cc54;
constexpr uint32_t kLeaving = 0x800921b4, kCardScreen = 0x800922b4;
constexpr uint32_t kOt = 0x80124000;
constexpr uint32_t kGameData = 0x800c0c20;
constexpr uint32_t kCarName = 0x80121000, kLongName = 0x80121100, kCourseName = 0x80121107;

// The ten actions: back, forward, toggle, leave, card save, entry list,
// records, ranking, card load, nothing.
constexpr uint32_t kActions[10] = {0x80036400, 0x8003641c, 0x8003643c, 0x80036464, 0x8003649c,
                                   0x800364cc, 0x800364e4, 0x80036528, 0x80036548, 0x80036598};

class EventMenuTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    sw(ts::kCell, ts::kMW);
    sb(ts::kMW + kMenuInputLive, 1);
    sw(kW + 0x04, kMenu);
    sw(kW + 0x08, kCodes);
    // A synthetic action table: code c names action (c + 3) mod 10, so the
    // routine must read it.
    for (uint32_t c = 0; c < 10; ++c) sw(kActionTable + 4 * c, kActions[(c + 3) % 10]);
    // Item n carries code n.
    for (uint32_t n = 0; n < 12; ++n) sb(kCodes + n, n);
    sh(kGameData + 12, 4);  // four courses
    sh(kGameData + 14, 6);  // six cars
  }
  // The item whose code names action k of kActions.
  static uint32_t item_of(uint32_t k) { return (k + 7) % 10; }

  uint32_t chosen_ = 0xFFFFFFFF;
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  StandIn save_{TA_SLOT(tamain_8004086c)};
  StandIn load_{TA_SLOT(tamain_80040560)};
  StandIn list_{TA_SLOT(tamain_8003b91c), [this](CPU* cpu) { cpu->v0() = chosen_; }};

  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> v;
    for (const auto& c : effect_.calls()) v.push_back(c[0]);
    return v;
  }
  std::vector<uint32_t> pushes() const {
    std::vector<uint32_t> v;
    for (const auto& c : push_.calls()) v.push_back(c[0]);
    return v;
  }
};

// ---------------------------------------------------------------------------
// The angle step.

TEST_F(EventMenuTest, TheAngleStepsTenAndWrapsAtAFullTurn) {
  struct Case {
    uint32_t from, to;
  };
  // 4090 + 10 = 4100 -> 4; 4085 + 10 = 4095 stays.
  const Case cases[] = {{4090, 4}, {4085, 4095}, {4086, 0}, {0x0e00, 0x0e0a}, {0, 10}};
  for (const Case& c : cases) {
    sh(kW + 2, c.from);
    EXPECT_EQ(guest_call(tamain_80036164).v0, c.from - 4086) << c.from;
    EXPECT_EQ(lhu(kW + 2), c.to) << c.from;
  }
}

// ---------------------------------------------------------------------------
// The input.

TEST_F(EventMenuTest, EachActionPlaysItsSoundSetsItsResultAndPushesItsScreen) {
  struct Case {
    uint32_t action;
    std::vector<uint32_t> sounds;
    int32_t result;  // 99: untouched
    std::vector<uint32_t> pushes;
    uint32_t returned;
    bool view_off;
  };
  const Case cases[] = {
      {0, {4}, -1, {kLeaving}, 3, false},
      {1, {4}, 1, {kLeaving}, 3, false},
      {2, {5}, 99, {}, 0, false},
      {3, {4}, 0, {kLeaving}, 3, false},
      {4, {4}, 99, {kCardScreen}, 3, true},
      {5, {4}, 99, {0x80091c2c}, 3, true},
      {6, {4}, 99, {0x80091d34}, 3, false},  // kind 3: the best times
      {7, {4}, 99, {0x80091e18}, 3, false},
      {8, {4}, 99, {kCardScreen}, 3, true},
      {9, {}, 99, {}, 0, false},
  };
  sb(kW, 1);     // leaving allowed
  sb(kW + 0x0f, 3);
  sb(0x800cb824, 2);  // the mode, course and race kind the load request takes
  sb(0x800b63ec, 7);
  sb(0x800cb825, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const size_t s0 = effect_.calls().size(), p0 = push_.calls().size();
    sb(kW + 1, 0x55);
    sb(kW + 0x0c, 0);
    chosen_ = item_of(c.action);
    EXPECT_EQ(guest_call(tamain_80036318).v0, c.returned);
    const std::vector<uint32_t> all = sounds();
    std::vector<uint32_t> s(all.begin() + long(s0), all.end());
    const std::vector<uint32_t> all_p = pushes();
    std::vector<uint32_t> p(all_p.begin() + long(p0), all_p.end());
    EXPECT_EQ(s, c.sounds);
    EXPECT_EQ(p, c.pushes);
    EXPECT_EQ(lbu(kW + 1), c.result == 99 ? 0x55u : uint32_t(uint8_t(c.result)));
    EXPECT_EQ(lbu(kW + 0x0c), c.view_off ? 0u : 1u);  // live input shows the car, some actions hide it
  }
  // The card requests: the music routine and the card screens' background,
  // the load with the mode, the course and the race kind.
  ASSERT_EQ(save_.calls().size(), 1u);
  EXPECT_EQ(save_.calls()[0][0], 0x8003a2ccu);
  EXPECT_EQ(save_.calls()[0][1], 0x800362acu);
  ASSERT_EQ(load_.calls().size(), 1u);
  const StandIn::Call& l = load_.calls()[0];
  EXPECT_EQ(l[0], 0x8003a2ccu);
  EXPECT_EQ(l[1], 0x800362acu);
  EXPECT_EQ(l[2], 2u);
  EXPECT_EQ(l[3], 7u);
  EXPECT_EQ(l[4], 1u);
  // The list input had the menu and the first pad.
  EXPECT_EQ(list_.calls().back()[0], kMenu);
  EXPECT_EQ(list_.calls().back()[1], ts::kMW + kMenuPad1);
  EXPECT_EQ(list_.calls().back().ra, 0x80036370u);
  EXPECT_EQ(keep_.calls().size(), 10u);
}

TEST_F(EventMenuTest, TheRecordsItemOpensTheCourseBestsInKinds7And9ElseTheBestTimes) {
  chosen_ = item_of(6);
  for (int32_t kind : {0, 3, 6, 7, 8, 9, -1}) {
    sb(kW + 0x0f, uint32_t(kind));
    EXPECT_EQ(guest_call(tamain_80036318).v0, 3u);
    EXPECT_EQ(pushes().back(), kind == 7 || kind == 9 ? 0x80091d50u : 0x80091d34u) << kind;
  }
}

TEST_F(EventMenuTest, BackLeavesWithMinusOneButIsRefusedInKind6) {
  chosen_ = 0xFFFFFFFE;
  sb(kW + 0x0f, 6);
  sb(kW + 1, 0x55);
  EXPECT_EQ(guest_call(tamain_80036318).v0, 0u);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{6});
  EXPECT_TRUE(push_.calls().empty());
  EXPECT_EQ(lbu(kW + 1), 0x55u);
  sb(kW + 0x0f, 5);
  EXPECT_EQ(guest_call(tamain_80036318).v0, 3u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6, 2}));
  EXPECT_EQ(pushes(), std::vector<uint32_t>{kLeaving});
  EXPECT_EQ(lbu(kW + 1), 0xFFu);
}

TEST_F(EventMenuTest, TheLeaveItemIsRefusedWithoutPermission) {
  chosen_ = item_of(3);
  sb(kW, 0);
  sb(kW + 1, 0x55);
  EXPECT_EQ(guest_call(tamain_80036318).v0, 0u);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{6});
  EXPECT_TRUE(push_.calls().empty());
  EXPECT_EQ(lbu(kW + 1), 0x55u);
}

TEST_F(EventMenuTest, NothingChosenOrACodeOutsideTheTableDoesNothing) {
  for (uint32_t code : {10u, 0x7Fu, 0xFFu}) {
    sb(kCodes + 11, code);
    chosen_ = 11;
    EXPECT_EQ(guest_call(tamain_80036318).v0, 0u) << code;
  }
  chosen_ = 0xFFFFFFFF;
  EXPECT_EQ(guest_call(tamain_80036318).v0, 0u);
  EXPECT_TRUE(effect_.calls().empty());
  EXPECT_TRUE(push_.calls().empty());
  EXPECT_EQ(lbu(kOption), 0u);
}

TEST_F(EventMenuTest, AnUnknownTableWordGoesOnThroughTheJump) {
  StandIn elsewhere(0x80036700, 77);
  sw(kActionTable + 4 * 2, 0x80036700);
  chosen_ = 2;
  EXPECT_EQ(guest_call(tamain_80036318).v0, 77u);  // guest_call checks sp and ra came back
  EXPECT_EQ(elsewhere.calls().size(), 1u);
}

TEST_F(EventMenuTest, TwoTogglesRestoreTheOptionByte) {
  chosen_ = item_of(2);
  for (uint32_t start : {0u, 1u}) {
    sb(kOption, start);
    guest_call(tamain_80036318);
    EXPECT_EQ(lbu(kOption), start ^ 1);
    guest_call(tamain_80036318);
    EXPECT_EQ(lbu(kOption), start);
  }
}

TEST_F(EventMenuTest, WithoutInputTheCarTurnsButNothingElseHappens) {
  sb(ts::kMW + kMenuInputLive, 0);
  sh(kW + 2, 100);
  chosen_ = item_of(0);
  EXPECT_EQ(guest_call(tamain_80036318).v0, 0u);
  EXPECT_EQ(lhu(kW + 2), 110u);
  EXPECT_EQ(lbu(kW + 0x0c), 0u);
  EXPECT_EQ(keep_.calls().size(), 1u);
  EXPECT_TRUE(list_.calls().empty());
}

// ---------------------------------------------------------------------------
// The drawing.

class EventMenuDrawTest : public EventMenuTest {
 protected:
  void SetUp() override {
    EventMenuTest::SetUp();
    put_str(kCarName, "KESTREL");
    put_str(kLongName, "COURSE:OVAL");
    sh(0x800b63f4, 2);
    sb(0x800b63ec, 1);
  }
  // The rows the generic menu reports: item n at (20 + n, 90 + 20 i).
  std::vector<uint32_t> rows_ = {0, 1, 2, 3};
  uint32_t height_ = 61;
  StandIn height_in_{TA_SLOT(tamain_8003b8f0), [this](CPU* cpu) { cpu->v0() = height_; }};
  StandIn gen_menu_{TA_SLOT(tamain_8003b9f8), [this](CPU* cpu) {
                      const uint32_t layout = arg<7>(cpu);
                      for (uint32_t i = 0; i < rows_.size(); ++i) {
                        sb(layout + kRowsIndex + i, rows_[i]);
                        sh(layout + kRowsX + 2 * i, 20 + rows_[i]);
                        sh(layout + kRowsY + 2 * i, 90 + 20 * i);
                      }
                      sb(layout + kRowsIndex + uint32_t(rows_.size()), kRowsEnd);
                    }};
  StandIn width_{TA_SLOT(tamain_8003a8bc), 40};
  std::vector<std::string> texts_;
  StandIn big_text_{TA_SLOT(tamain_8003a874), [this](CPU* cpu) { texts_.push_back(get_str(cpu->a3())); }};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn spacing_{TA_SLOT(tamain_8006c840)};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { cpu->v0() = cpu->a0() << 16 | cpu->a1(); }};
  StandIn car_name_{TA_SLOT(tamain_8006c1ac), kCarName};
  StandIn long_name_{TA_SLOT(tamain_8006ea9c), kLongName};
  StandIn prefix_{TA_SLOT(tamain_80035264), [](CPU* cpu) { cpu->v0() = cpu->a0() + 7; }};
  StandIn view_{TA_SLOT(tamain_8003c254)};

  std::vector<StandIn::Call> big_texts(uint32_t ra) const {
    std::vector<StandIn::Call> v;
    for (const auto& c : big_text_.calls())
      if (c.ra == ra) v.push_back(c);
    return v;
  }
};

TEST_F(EventMenuDrawTest, KindsBelowThreeDrawTheCarLineFromThreeOnAlsoTheCourseLine) {
  for (int32_t kind : {0, 1, 2, 3, 4, 9}) {
    sb(kW + 0x0f, uint32_t(kind));
    const size_t before = big_text_.calls().size();
    guest_call(tamain_800365b4, {kOt, 10, 20, 240, 200});
    const std::vector<StandIn::Call> car = big_texts(0x80036238), course = big_texts(0x8003628c);
    ASSERT_FALSE(car.empty());
    EXPECT_EQ(car.back()[1], uint32_t(10 + 160 - 20));  // centred: w = 40
    EXPECT_EQ(car.back()[2], uint32_t(20 + 48));
    EXPECT_EQ(car.back()[3], kCarName);
    if (kind >= 3) {
      ASSERT_FALSE(course.empty()) << kind;
      EXPECT_EQ(course.back()[2], uint32_t(20 + 57));
      EXPECT_EQ(course.back()[3], kCourseName);
      EXPECT_EQ(big_text_.calls().size() - before, 2u);
    } else {
      EXPECT_EQ(big_text_.calls().size() - before, 1u) << kind;
    }
  }
  EXPECT_EQ(long_name_.calls().back()[0], 1u);
  EXPECT_EQ(car_name_.calls().back()[0], 2u);
}

TEST_F(EventMenuDrawTest, TheMenuIsCentredOnY128AndToggleRowsShowTheOption) {
  // Codes: item 0 and 2 toggle, 1 and 3 do not.
  sb(kCodes + 0, 4);
  sb(kCodes + 1, 1);
  sb(kCodes + 2, 4);
  sb(kCodes + 3, 0);
  put_str(0x800bc330, "ON");
  put_str(0x800bc335, "OFF");
  for (uint32_t option : {1u, 0u, 2u}) {
    sb(kOption, option);
    texts_.clear();
    const size_t before = big_texts(0x8003670c).size();
    guest_call(tamain_800365b4, {kOt, 10, 20, 240, 200});
    const StandIn::Call& m = gen_menu_.calls().back();
    EXPECT_EQ(m[0], kOt + 4);
    EXPECT_EQ(m[1], kMenu);
    EXPECT_EQ(m[2], 42u);
    EXPECT_EQ(m[3], uint32_t(20 + 128 - 30));  // h = 61: 61 >> 1 = 30
    EXPECT_EQ(m[4], 240u);
    EXPECT_EQ(m[5], 200u);
    EXPECT_EQ(m[6], 1u);
    EXPECT_EQ(m.ra, 0x80036658u);
    const std::vector<StandIn::Call> values = big_texts(0x8003670c);
    ASSERT_EQ(values.size() - before, 2u);
    // Rows 0 and 2 at (20 + n + 40 + 16, 90 + 20 i); "ON" only for a byte of 1.
    const uint32_t want = option == 1 ? 0x800bc330 : 0x800bc335;
    EXPECT_EQ(values[before][1], 20u + 0 + 56);
    EXPECT_EQ(values[before][2], 90u);
    EXPECT_EQ(values[before + 1][1], 20u + 2 + 56);
    EXPECT_EQ(values[before + 1][2], 130u);
    for (size_t k = before; k < values.size(); ++k) {
      EXPECT_EQ(values[k][3], want);
      EXPECT_EQ(values[k][4], 1u);
    }
  }
  // The value's column from the width of its text in size 2.
  bool measured = false;
  for (const auto& c : width_.calls()) measured |= c[0] == 2 && c[1] == 0x800bd80d && c[2] == 1;
  EXPECT_TRUE(measured);
  // The value in palette colour 6 at half the brightness.
  bool coloured = false;
  for (const auto& c : palette_.calls()) coloured |= c[0] == 6 && c[1] == 100;
  EXPECT_TRUE(coloured);
}

TEST_F(EventMenuDrawTest, AMenuWithoutToggleRowsDrawsNoValue) {
  for (uint32_t n = 0; n < 4; ++n) sb(kCodes + n, 1);
  guest_call(tamain_800365b4, {kOt, 0, 0, 0, 255});
  EXPECT_TRUE(big_texts(0x8003670c).empty());
}

TEST_F(EventMenuDrawTest, TheCarShowsWhileItsFlagIsOne) {
  sh(kW + 2, 0xF000);  // read signed: -4096
  sb(kW + 0x0c, 0);
  guest_call(tamain_800365b4, {kOt, 10, 20, 240, 200});
  EXPECT_TRUE(view_.calls().empty());
  sb(kW + 0x0c, 1);
  guest_call(tamain_800365b4, {kOt, 10, 20, 240, 200});
  ASSERT_EQ(view_.calls().size(), 1u);
  const StandIn::Call& v = view_.calls()[0];
  EXPECT_EQ(v[0], kOt + 8);
  EXPECT_EQ(v[1], 206u);
  EXPECT_EQ(v[2], 156u);
  EXPECT_EQ(v[3], 0xFFFFF000u);
  EXPECT_EQ(v[4], 520u);
  EXPECT_EQ(v[5], 0u);
  EXPECT_EQ(v[6], 3u);
  EXPECT_EQ(v[7], 2u);
}

TEST_F(EventMenuDrawTest, ACourseTheGameDataDoesNotListDrawsNoCourseLineAndSaysSo) {
  const int saved = g_original_game;
  g_original_game = 1;
  sb(kW + 0x0f, 4);
  sb(0x800b63ec, 0xFF);
  guest_call(tamain_800361a0, {kOt, 0, 0, 255, 1});
  g_original_game = saved;
  EXPECT_TRUE(big_texts(0x8003628c).empty());
  EXPECT_TRUE(long_name_.calls().empty());  // the name list is not walked
  EXPECT_EQ(big_texts(0x80036238).size(), 1u);
  EXPECT_NE(last_log_line().find("no course 255"), std::string::npos) << last_log_line();
}

TEST_F(EventMenuDrawTest, ACarTheGameDataDoesNotListDrawsNoCarLine) {
  sh(0x800b63f4, 0xFFFF);
  guest_call(tamain_800361a0, {kOt, 0, 0, 255, 0});
  EXPECT_TRUE(big_texts(0x80036238).empty());
  EXPECT_TRUE(car_name_.calls().empty());
  EXPECT_NE(last_log_line().find("no car -1"), std::string::npos) << last_log_line();
}

// ---------------------------------------------------------------------------
// The race entry list.

constexpr uint32_t kEntries = 0x800b66a0, kEntryMenu = 0x80091c1c;

class EntryListTest : public EventMenuDrawTest {
 protected:
  void SetUp() override {
    EventMenuDrawTest::SetUp();
    // Grid places: entry 0 on 2, 1 and 2 both on 0, 3 on 5, 4 on 1, 5 on 9.
    const uint8_t grid[6] = {2, 0, 0, 5, 1, 9};
    for (uint32_t e = 0; e < 6; ++e) {
      sh(kEntries + 76 * e, 10 + e);  // car numbers 10 ...
      sb(kEntries + 76 * e + 3, grid[e]);
    }
    sh(kGameData + 14, 20);
    rows_ = {0, 1, 2, 3, 4, 5};
  }
  StandIn names_{TA_SLOT(tamain_8006c1ac), [](CPU* cpu) {
                   const uint32_t at = 0x80122000 + 16 * cpu->a0();
                   put_str(at, "CAR" + std::to_string(cpu->a0()));
                   cpu->v0() = at;
                 }};
  StandIn pulse_{TA_SLOT(tamain_800355d0), 90};
  StandIn reset_{TA_SLOT(tamain_8003b844)};
};

TEST_F(EntryListTest, RowsShowTheFirstEntryOnTheirGridPlaceAndADigitAlways) {
  sb(kEntryMenu + kGenCursor, 4);
  guest_call(tamain_80036844, {kOt, 10, 20, 240, 200});
  std::vector<std::string> digits, names;
  for (size_t k = 0; k < big_text_.calls().size(); ++k) {
    if (big_text_.calls()[k].ra == 0x80036990) digits.push_back(texts_[k]);
    if (big_text_.calls()[k].ra == 0x800369d8) names.push_back(texts_[k]);
  }
  EXPECT_EQ(digits, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  // Place 0: entry 1 (the first of 1 and 2); 1: entry 4; 2: entry 0; 3 and
  // 4: none; 5: entry 3.
  EXPECT_EQ(names, (std::vector<std::string>{"CAR11", "CAR14", "CAR10", "CAR13"}));
  const StandIn::Call& m = gen_menu_.calls().back();
  EXPECT_EQ(m[0], kOt + 4);
  EXPECT_EQ(m[1], kEntryMenu);
  EXPECT_EQ(m[2], 42u);
  EXPECT_EQ(m[3], 92u);
  EXPECT_EQ(m.ra, 0x800368ccu);
  // A digit centred on x + 32 (w = 40), a name at x + 48, on the row's y.
  for (const auto& c : big_texts(0x80036990)) EXPECT_EQ(c[1], 10u + 32 - 20);
  const std::vector<StandIn::Call> n = big_texts(0x800369d8);
  EXPECT_EQ(n[0][1], 58u);
  EXPECT_EQ(n[0][2], 90u);
  EXPECT_EQ(n[3][2], 90u + 20 * 5);
}

TEST_F(EntryListTest, TheCarViewFollowsTheCursorRowOnlyInFramesWithLiveInput) {
  // Frame: input, then drawing, as the screen run orders them.
  auto frame = [&](bool live) {
    sb(ts::kMW + kMenuInputLive, live ? 1 : 0);
    guest_call(tamain_80036798);
    guest_call(tamain_80036844, {kOt, 10, 20, 240, 200});
  };
  sh(kW + 2, 50);
  sb(kEntryMenu + kGenCursor, 1);  // place 1: entry 4
  frame(true);
  ASSERT_EQ(view_.calls().size(), 1u);
  EXPECT_EQ(view_.calls()[0][0], kOt + 8);
  EXPECT_EQ(view_.calls()[0][1], 206u);
  EXPECT_EQ(view_.calls()[0][2], 156u);
  EXPECT_EQ(view_.calls()[0][3], 60u);  // the angle after the input's step
  EXPECT_EQ(view_.calls()[0][4], 520u);
  EXPECT_EQ(view_.calls()[0][5], 4u);
  EXPECT_EQ(view_.calls()[0][6], 3u);
  EXPECT_EQ(view_.calls()[0][7], 2u);
  frame(false);  // no input: no car, the angle still turns
  EXPECT_EQ(view_.calls().size(), 1u);
  EXPECT_EQ(lhu(kW + 2), 70u);
  sb(kEntryMenu + kGenCursor, 3);  // a place without an entry
  frame(true);
  EXPECT_EQ(view_.calls().size(), 1u);
  sb(kEntryMenu + kGenCursor, 5);
  frame(true);
  ASSERT_EQ(view_.calls().size(), 2u);
  EXPECT_EQ(view_.calls()[1][5], 3u);
  // A choice or back ends the input with its sound: no car that frame.
  for (uint32_t r : {0xFFFFFFFEu, 2u}) {
    chosen_ = r;
    sb(ts::kMW + kMenuInputLive, 1);
    EXPECT_EQ(guest_call(tamain_80036798).v0, 1u);
    EXPECT_EQ(sounds().back(), r == 2 ? 4u : 2u);
    guest_call(tamain_80036844, {kOt, 10, 20, 240, 200});
    EXPECT_EQ(view_.calls().size(), 2u);
  }
  EXPECT_EQ(list_.calls().back()[0], kEntryMenu);
  EXPECT_EQ(list_.calls().back().ra, 0x800367ecu);
}

TEST_F(EntryListTest, TheCursorRowPulsesAndTheSetUpResetsTheMenu) {
  sb(kEntryMenu + kGenCursor, 0);
  guest_call(tamain_80036844, {kOt, 0, 0, 0, 200});
  // Row 0 (entry 1) named in the pulse's grey, in all three channels.
  bool pulsed_grey = false;
  for (const auto& c : colour_.calls()) pulsed_grey |= c[0] == 90u * 0x010101;
  EXPECT_TRUE(pulsed_grey);
  EXPECT_EQ(pulse_.calls().size(), 2u);  // the digit's colour and the name's grey
  EXPECT_EQ(guest_call(tamain_80036a84).v0, 0u);
  EXPECT_EQ(reset_.calls().back()[0], kEntryMenu);
}

}  // namespace
