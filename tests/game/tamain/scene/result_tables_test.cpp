// The results screen and its two tables on planted car lists (synthetic
// times, names, points and texts): what the screen calls by the row timer,
// and each row's colour, place, name and time, gap or points as the text
// routines are asked to draw them. The text routines stand in; the C
// library's sprintf and the time text are the game's own.
#include "tests/game/common/lib_kit.h"

#include "result_tables_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "tests/game/tamain/scene/hud_spans.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/tamain/scene/call_log.h"

#include <string>
#include <vector>

namespace {

using call_log::Lines;
using call_log::num;

constexpr uint32_t kHud = 0x80120010;
constexpr uint32_t kNames = 0x80151000;
const std::string H = num(kHud);

uint32_t car(uint32_t i) { return kCars + kCarSize * i; }

class ResultTablesTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    plant_format_tables();
    saved_ = g_original_game;
    g_original_game = 1;
    ta_hud_reset();
    put_str(0x8008e16c, "--'--\"---");
    put_str(0x8008e178, "%2d'%02d\"%03d");
    put_str(0x8008ba3c, "+%d.%03d");
    put_str(0x800bda2f, "DNF");
    put_str(0x8008ba48, "%d (+%d)");
    put_str(0x8008ba54, "%d PTS");
    for (uint32_t k = 0; k < 8; ++k) put_str(kNames + 16 * k, "CAR" + std::to_string(k));
  }
  void TearDown() override {
    g_original_game = saved_;
    LibTest::TearDown();
  }
  // Stand-ins of the text routines; the width of a text is 7 a character.
  void texts() {
    log.add(TA_SLOT(tamain_8006c770), "size", 1);
    log.add(TA_SLOT(tamain_8006c664), "pitch", 1);
    log.add(TA_SLOT(tamain_8006c854), "colour", 1);
    log.add(TA_SLOT(tamain_8006c700), "fixed", 4, 8);
    log.add(TA_SLOT(tamain_8006c9f0), "text", 4, 8);
    log.add(TA_SLOT(tamain_8006c8e0), "width", 2, 2,
            [](CPU* cpu) { cpu->v0() = 7 * uint32_t(get_str(cpu->a1()).size()); });
    log.add(TA_SLOT(tamain_8006c1ac), "name", 1, 0, [](CPU* cpu) { cpu->v0() = kNames + 16 * cpu->a0(); });
  }
  // A finish list of the cars with these times (car i, name i), linked in
  // this order; the player's car is the one with slot 1.
  void finish_list(const std::vector<uint32_t>& times, uint32_t player = 0) {
    for (uint32_t i = 0; i < times.size(); ++i) {
      sw(car(i) + kCarFinishTime, times[i]);
      sh(car(i) + kCarPlayerSlot, i == player ? kSlotPlayer1 : (i == 1 ? kSlotPlayer2 : 0));
      sw(car(i) + kCarNumber, i);
      sw(car(i) + kCarOrderNext, i + 1 < times.size() ? car(i + 1) : 0);
    }
    sw(kOrderHead, times.empty() ? 0 : car(0));
  }
  call_log::Log log;
  int saved_ = 0;
};

// The row timer's eighths are the rows; the choice once six are due and
// asked for; the backdrop last.
TEST_F(ResultTablesTest, ResultsScreenDrawsTheTableBannerChoiceAndBackdrop) {
  log.add(TA_SLOT(tamain_800214c8), "finish_order", 3);
  log.add(TA_SLOT(tamain_800216a4), "points", 4);
  log.add(TA_SLOT(tamain_80030898), "bars", 3);
  log.add(TA_SLOT(tamain_80030a04), "choice", 3, 6);
  log.add(TA_SLOT(tamain_80030aac), "backdrop", 1);
  put_str(0x800bda1d, "REPLAY");
  put_str(0x800bd9b9, "EXIT");
  const std::string bars = "bars " + H + ",15,112", back = "backdrop " + H, choice = "choice " + H + ",REPLAY,EXIT";
  const struct {
    int timer;
    uint32_t table, offer;
    Lines want;
  } cases[] = {
      {7, 0, 1, {"finish_order " + H + ",64,0", bars, back}},
      {8, 0, 1, {"finish_order " + H + ",64,1", bars, back}},
      {47, 0, 1, {"finish_order " + H + ",64,5", bars, back}},
      {48, 0, 1, {"finish_order " + H + ",64,6", bars, choice, back}},
      {48, 0, 0, {"finish_order " + H + ",64,6", bars, back}},
      {48, 1, 0, {"points " + H + ",64,6,0", bars, back}},
      {100, 2, 1, {"points " + H + ",64,12,1", bars, choice, back}},
      {-16, 0, 1, {"finish_order " + H + ",64,-2", bars, back}},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    sh(kRaceStateTimer, uint32_t(c.timer));
    guest_call(tamain_80023250, {kHud, c.table, c.offer});
    EXPECT_EQ(log.lines, c.want) << c.timer << " " << c.table << " " << c.offer;
  }
}

// Row by row: colour, place in fixed pitch at 16, name at 32, then the
// leader's time, a gap, or the no-finish text ending at 304, 18 lines down.
TEST_F(ResultTablesTest, FinishOrderRowsShowTheLeadersTimeAndTheGaps) {
  texts();
  finish_list({185432, 186001, 0xFFFFFFFF, 185432 + 99999999, 185432 + 100000000, 185432 + 999}, 2);
  guest_call(tamain_800214c8, {kHud, 64, 6});
  const std::string grey = "colour " + num(0x808080), yellow = "colour " + num(0x808000);
  auto row = [&](int r, const std::string& colour, const std::string& time_line) {
    const std::string y = num(uint32_t(64 + 18 * r));
    Lines l = {colour, "fixed " + H + ",16," + y + "," + std::to_string(r + 1), "name " + num(uint32_t(r)),
               "text " + H + ",32," + y + ",CAR" + std::to_string(r)};
    l.push_back(time_line);
    return l;
  };
  Lines want = {"size 2", "pitch 10"};
  const Lines rows[6] = {
      row(0, grey, "fixed " + H + ",204,64, 3'05\"432"),
      row(1, grey, "fixed " + H + ",204,82,+0.569"),
      [&] {
        Lines l = row(2, yellow, "width 2,DNF");
        l.push_back("text " + H + "," + num(304 - 21) + ",100,DNF");
        return l;
      }(),
      row(3, grey, "fixed " + H + ",204,118,+99999.999"),
      row(4, grey, "fixed " + H + ",204,136,+99999.999"),
      row(5, grey, "fixed " + H + ",204,154,+0.999"),
  };
  for (const auto& r : rows) want.insert(want.end(), r.begin(), r.end());
  EXPECT_EQ(log.lines, want);
}

// A leader without a time shows the time text's placeholder.
TEST_F(ResultTablesTest, FinishOrderLeaderWithoutATimeShowsThePlaceholder) {
  texts();
  for (uint32_t leader : {0u, 0xFFFFFFFFu}) {
    log.lines.clear();
    finish_list({leader});
    guest_call(tamain_800214c8, {kHud, 64, 6});
    ASSERT_EQ(log.lines.size(), 7u);
    EXPECT_EQ(log.lines[6], "fixed " + H + ",204,64,--'--\"---") << leader;
  }
}

// No rows due: the size and pitch still set; an empty list draws nothing
// and leaves the colour alone; the list's end stops the rows.
TEST_F(ResultTablesTest, FinishOrderWithNoRowsOrNoCars) {
  texts();
  finish_list({1000, 2000});
  guest_call(tamain_800214c8, {kHud, 64, 0});
  EXPECT_EQ(log.lines, (Lines{"size 2", "pitch 10"}));
  log.lines.clear();
  finish_list({});
  guest_call(tamain_800214c8, {kHud, 64, 6});
  EXPECT_EQ(log.lines, (Lines{"size 2", "pitch 10"}));
  log.lines.clear();
  finish_list({1000, 2000});
  guest_call(tamain_800214c8, {kHud, 64, 6});
  EXPECT_EQ(log.lines.size(), 2u + 2 * 5);
}

// The points: the total and this race's points for the car's rank, or
// the total alone, right-aligned at 304; places drawn proportionally.
TEST_F(ResultTablesTest, PointsOrderShowsTotalsAndThisRacesPoints) {
  texts();
  const int8_t table[8] = {10, 6, 4, 3, 2, -1, 0, 0};
  put_bytes(0x8008f410, table, 8);
  const uint32_t ranks[3] = {5, 0, 2}, totals[3] = {30, 28, 7};
  for (uint32_t i = 0; i < 3; ++i) {
    sh(car(i) + kCarPlayerSlot, i == 0 ? kSlotPlayer1 : 0);
    sw(car(i) + kCarNumber, i);
    sh(car(i) + kCarPosition, ranks[i]);
    sh(car(i) + kCarPoints, totals[i]);
    sw(car(i) + kCarStandingNext, i < 2 ? car(i + 1) : 0);
    sw(car(i) + kCarOrderNext, 0);
  }
  sw(kStandingHead, car(0));
  for (uint32_t totals_only : {0u, 1u}) {
    log.lines.clear();
    guest_call(tamain_800216a4, {kHud, 64, 6, totals_only});
    Lines want = {"size 2"};
    const char* with[3] = {"30 (+-1)", "28 (+10)", "7 (+4)"};
    const char* alone[3] = {"30 PTS", "28 PTS", "7 PTS"};
    for (uint32_t r = 0; r < 3; ++r) {
      const std::string y = num(64 + 18 * r), text = totals_only ? alone[r] : with[r];
      want.push_back("colour " + num(r == 0 ? 0x808000 : 0x808080));
      want.push_back("text " + H + ",16," + y + "," + std::to_string(r + 1));
      want.push_back("name " + num(r));
      want.push_back("text " + H + ",32," + y + ",CAR" + std::to_string(r));
      want.push_back("width 2," + text);
      want.push_back("text " + H + "," + num(uint32_t(304 - 7 * int(text.size()))) + "," + y + "," + text);
    }
    EXPECT_EQ(log.lines, want) << totals_only;
  }
}

// The finish order's entry runs the hook but at Preservation.
TEST_F(ResultTablesTest, FinishOrderEntryRecordsTheElementButAtPreservation) {
  texts();
  finish_list({});
  for (int mode : {1, 0, 2}) {
    g_original_game = mode;
    log.lines.clear();
    HudSpanCheck spans;
    guest_call(tamain_800214c8, {kHud, 64, 6});
    EXPECT_EQ(log.lines, (Lines{"size 2", "pitch 10"}));
    spans.expect(mode != 1);
  }
}

}  // namespace
