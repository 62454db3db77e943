// The race's timing bookkeeping on synthetic cars, cells and texts: laps
// and finishes, the checkpoint splits with race kind 5's run end, the gap
// text and the best times. The finish hand-over, the race's end step and
// the total-time setter stand in; the time text, sprintf, strcpy and the
// overlapping move are the game's own, on planted (synthetic) time formats.
#include "tests/game/common/lib_kit.h"

#include "race_timing_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "tests/game/common/format_tables.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTimeNone = 0x8008e16c, kTimeShort = 0x8008e178, kTimeLong = 0x8008e188;
constexpr uint32_t kGapNone = 0x8008c0a8;

uint32_t car(uint32_t i) { return kCars + kCarSize * i; }

// The time text as the planted formats give it: " m'ss\"mmm".
std::string shown(uint32_t ms) {
  char b[32];
  std::snprintf(b, sizeof b, "%2u'%02u\"%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
  return b;
}

class RaceTimingTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    cells();
  }
  // The cells of a three-lap race at 60 frames a second before its first lap.
  void cells() {
    plant_format_tables();
    put_str(kTimeNone, "--'--\"---");
    put_str(kTimeShort, "%2d'%02d\"%03d");
    put_str(kTimeLong, "%d:%02d'%02d\"%d");
    put_str(kGapNone, "SAME");
    sh(kRaceLaps, 3);
    sw(kStepRate, 60);
    sb(kLapTimeCount, 0);
    for (uint32_t k = 0; k < 100; ++k) sw(kLapTimes + 4 * k, 0xFFFFFFFF);
    sw(kBestRaceTime, 0);
    sw(kBestLapTime, 0);
    sb(kRaceBestNew, 0);
    sb(kLapBestNew, 0);
    for (uint32_t i = 0; i < 6; ++i) {
      sh(car(i) + kCarPlayerSlot, 0);
      sw(car(i) + kCarFinishTime, 0xFFFFFFFF);
    }
    sh(car(0) + kCarPlayerSlot, kSlotPlayer1);
    sh(car(1) + kCarPlayerSlot, kSlotPlayer2);
    sw(kFinishPlayer1, 0x5A5A5A5A);
    sw(kFinishPlayer2, 0x5A5A5A5A);
    sh(kPopupTimer, 0);
    sh(kSplitTimer, 0);
    sh(kPopupValue, 0x7777);
    put_str(kPopupText, "none");
  }
  // What the bookkeeping called, in order.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& c : handover_.calls()) out.push_back("handover " + std::to_string(c[0]));
    for (size_t i = 0; i < end_.calls().size(); ++i) out.push_back("end");
    for (const auto& c : total_.calls()) out.push_back("total " + std::to_string(c[0]));
    return out;
  }
  StandIn handover_{TA_SLOT(tamain_80054fac)};
  StandIn end_{TA_SLOT(tamain_8002b488)};
  StandIn total_{TA_SLOT(tamain_8002d884)};
};

// A lap of a race still running: the pop-up with its time for three
// seconds, the lap in the table and as the best lap.
TEST_F(RaceTimingTest, APlayersLapShowsItsPopUpAndFillsTheTable) {
  sb(kLapTimeCount, 1);
  guest_call(tamain_8002de80, {0, 2, 150000, 61234});
  EXPECT_EQ(get_str(kPopupText), shown(61234));
  EXPECT_EQ(lhu(kPopupValue), 0u);
  EXPECT_EQ(lh(kPopupTimer), 180u);  // 3 x 60
  EXPECT_EQ(lw(kLapTimes + 4), 61234u);
  EXPECT_EQ(lbu(kLapTimeCount), 2u);
  EXPECT_EQ(lw(kBestLapTime), 61234u);
  EXPECT_EQ(get_str(kLapBestText), shown(61234));
  EXPECT_EQ(lbu(kLapBestNew), 1u);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(lw(car(0) + kCarFinishTime), 0xFFFFFFFFu);
  // At 30 frames a second three seconds are 90 frames.
  sw(kStepRate, 30);
  guest_call(tamain_8002de80, {1, 1, 70000, 60000});
  EXPECT_EQ(lh(kPopupTimer), 90u);
  EXPECT_EQ(lw(kLapTimes + 8), 60000u);  // both players' laps in the one table
  EXPECT_EQ(lbu(kLapTimeCount), 3u);
}

// The last lap: hand-over of the car object, its finish time, the player's
// finish cell, the end step, the total time and the best race time; no
// pop-up, but the lap still into the table and offered as the best lap.
TEST_F(RaceTimingTest, APlayersLastLapHandsOverAndEndsTheRace) {
  sb(kLapTimeCount, 2);
  sw(kBestLapTime, 50000);
  for (uint32_t i : {0u, 1u}) {
    guest_call(tamain_8002de80, {i, 3, 190000 + i, 62000});
    EXPECT_EQ(lw(car(i) + kCarFinishTime), 190000u + i);
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{"handover " + std::to_string(car(0) + 40),
                                               "handover " + std::to_string(car(1) + 40), "end", "end",
                                               "total 190000", "total 190001"}));
  EXPECT_EQ(lw(kFinishPlayer1), 190000u);
  EXPECT_EQ(lw(kFinishPlayer2), 190001u);
  EXPECT_EQ(lw(kBestRaceTime), 190000u);  // the second is no better
  EXPECT_EQ(get_str(kRaceBestText), shown(190000));
  EXPECT_EQ(lbu(kRaceBestNew), 1u);
  EXPECT_EQ(lh(kPopupTimer), 0u);
  EXPECT_EQ(get_str(kPopupText), "none");
  EXPECT_EQ(lw(kLapTimes + 8), 62000u);
  EXPECT_EQ(lw(kLapTimes + 12), 62000u);
  EXPECT_EQ(lbu(kLapTimeCount), 4u);
  EXPECT_EQ(lw(kBestLapTime), 50000u);
  EXPECT_EQ(lbu(kLapBestNew), 0u);
}

// A computer car (or the stored car, slot 3) gets the hand-over and its
// finish time, nothing more; a lap past the race's laps nothing at all.
TEST_F(RaceTimingTest, OtherCarsStopAfterTheirFinishAndLateLapsAreIgnored) {
  sh(car(2) + kCarPlayerSlot, kSlotStored);
  guest_call(tamain_8002de80, {2, 3, 180000, 59000});
  guest_call(tamain_8002de80, {3, 3, 181000, 59000});
  guest_call(tamain_8002de80, {3, 1, 100000, 59000});
  EXPECT_EQ(calls(), (std::vector<std::string>{"handover " + std::to_string(car(2) + 40),
                                               "handover " + std::to_string(car(3) + 40)}));
  EXPECT_EQ(lw(car(2) + kCarFinishTime), 180000u);
  EXPECT_EQ(lw(car(3) + kCarFinishTime), 181000u);
  EXPECT_EQ(lbu(kLapTimeCount), 0u);
  EXPECT_EQ(lh(kPopupTimer), 0u);
  EXPECT_EQ(lw(kBestLapTime), 0u);

  guest_call(tamain_8002de80, {0, 4, 250000, 60000});
  EXPECT_EQ(calls().size(), 2u);
  EXPECT_EQ(lbu(kLapTimeCount), 0u);
  EXPECT_EQ(lw(car(0) + kCarFinishTime), 0xFFFFFFFFu);
}

// Without a limit a car finishes at its hundredth lap; a full table takes
// no more laps and keeps its count.
TEST_F(RaceTimingTest, NoLimitMeansAHundredLapsAndTheTableSaturates) {
  sh(kRaceLaps, 0);
  sb(kLapTimeCount, 99);
  guest_call(tamain_8002de80, {0, 99, 6000000, 60000});
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(lw(kLapTimes + 4 * 99), 60000u);
  EXPECT_EQ(lbu(kLapTimeCount), 100u);
  guest_call(tamain_8002de80, {0, 100, 6060000, 60001});
  EXPECT_EQ(calls().size(), 3u);  // hand-over, end, total
  EXPECT_EQ(lbu(kLapTimeCount), 100u);
  EXPECT_EQ(lw(kLapTimes + 4 * 99), 60000u);
  EXPECT_EQ(lbu(kLapBestNew), 1u);  // the lap past the table is still offered: 60000 stays the best
  EXPECT_EQ(lw(kBestLapTime), 60000u);
  guest_call(tamain_8002de80, {0, 101, 6120000, 60002});
  EXPECT_EQ(calls().size(), 3u);
}

// A lower time replaces the best, with its text and flag; an equal or
// higher one does not; a best of 0 is none.
TEST_F(RaceTimingTest, BestTimesTakeOnlyALowerTime) {
  const struct {
    NativeFn fn;
    uint32_t best, text, flag;
  } bests[] = {{tamain_8002db54, kBestRaceTime, kRaceBestText, kRaceBestNew},
               {tamain_8002dc68, kBestLapTime, kLapBestText, kLapBestNew}};
  const struct {
    uint32_t stored, offered;
    bool taken;
  } cases[] = {{0, 70000, true}, {70000, 70000, false}, {70000, 69999, true},
               {70000, 70001, false}, {0xFFFFFFFF, 0x80000000, true}, {5, 0, true}};
  for (const auto& b : bests)
    for (const auto& c : cases) {
      sw(b.best, c.stored);
      sb(b.flag, 0);
      put_str(b.text, "old");
      guest_call(b.fn, {c.offered});
      EXPECT_EQ(lw(b.best), c.taken ? c.offered : c.stored) << c.stored << " " << c.offered;
      EXPECT_EQ(lbu(b.flag), c.taken ? 1u : 0u);
      if (c.taken && c.offered != 0 && c.offered < 35999999) {
        EXPECT_EQ(get_str(b.text), shown(c.offered));
      }
      if (!c.taken) {
        EXPECT_EQ(get_str(b.text), "old");
      }
    }
}

// Only car 0's splits are kept; race kind 5 shows or ends by variant.
TEST_F(RaceTimingTest, CheckpointsOfTheFirstCarKeepSplitsAndEndKind5Runs) {
  guest_call(tamain_8002dd64, {1, 2, 30000});
  EXPECT_EQ(lw(kCheckpointSplits + 8), 0u);  // zeroed by the reset
  EXPECT_EQ(lh(kPopupTimer), 0u);

  enum { kNothing, kShow, kEnd };
  const int table[5][3] = {
      // v = 0, 1, 2 at checkpoints 0..4
      {kNothing, kNothing, kNothing}, {kNothing, kNothing, kNothing}, {kShow, kShow, kShow},
      {kEnd, kShow, kShow},           {kEnd, kEnd, kShow},
  };
  for (uint32_t kind : {0u, 5u})
    for (uint32_t v = 0; v < 4; ++v)
      for (uint32_t cp = 0; cp < 5; ++cp) {
        cells();
        const size_t handed = handover_.calls().size();
        sb(kRaceKind, kind);
        sb(kRaceVariant, v);
        sh(kRaceState, 0);
        sh(kRaceStateTimer, 0);
        sb(kLapTimeCount, 1);
        const uint32_t t = 40000 + cp;
        guest_call(tamain_8002dd64, {0, cp, t});
        EXPECT_EQ(lw(kCheckpointSplits + 4 * cp), t);
        const int want = kind == 5 ? table[cp][v < 2 ? v : 2] : kNothing;
        const std::string at = std::to_string(kind) + "/" + std::to_string(v) + "/" + std::to_string(cp);
        EXPECT_EQ(get_str(kPopupText), want == kShow ? shown(t) : "none") << at;
        EXPECT_EQ(lh(kPopupTimer), want == kShow ? 180u : 0u) << at;
        EXPECT_EQ(lhu(kPopupValue), want == kShow ? 0u : 0x7777u) << at;
        EXPECT_EQ(lh(kRaceState), want == kEnd ? 6u : 0u) << at;
        EXPECT_EQ(lh(kRaceStateTimer), want == kEnd ? 180u : 0u) << at;
        EXPECT_EQ(lw(car(0) + kCarFinishTime), want == kEnd ? t : 0xFFFFFFFF) << at;
        EXPECT_EQ(lw(kLapTimes + 4), want == kEnd ? t : 0xFFFFFFFF) << at;
        EXPECT_EQ(lbu(kLapTimeCount), want == kEnd ? 2u : 1u) << at;
        EXPECT_EQ(lw(kBestRaceTime), want == kEnd ? t : 0u) << at;
        ASSERT_EQ(handover_.calls().size(), handed + (want == kEnd ? 1 : 0)) << at;
        if (want == kEnd) {
          EXPECT_EQ(handover_.calls().back()[0], 0x800b68a8u) << at;
        }
      }
}

// A checkpoint past the five splits is logged and stores nothing: the
// second player's finish time after the table stays, even for the indexes a
// checkpoint count of 200 in the data would give.
TEST_F(RaceTimingTest, CheckpointsPastTheFifthAreLoggedNotStored) {
  sb(kRaceKind, 0);
  guest_call(tamain_8002dd64, {0, 5, 12345});
  EXPECT_EQ(last_log_line(), "split time for checkpoint 5 ignored");
  EXPECT_EQ(lw(kFinishPlayer2), 0x5A5A5A5Au);
  std::vector<uint32_t> after = guest_words(kCheckpointSplits + 20, 64);
  for (uint32_t cp : {0u, 1u, 2u, 3u, 4u, 6u, 100u, 199u}) guest_call(tamain_8002dd64, {0, cp, 0xABC00000 + cp});
  EXPECT_EQ(guest_words(kCheckpointSplits + 20, 64), after);
  for (uint32_t cp = 0; cp < 5; ++cp) EXPECT_EQ(lw(kCheckpointSplits + 4 * cp), 0xABC00000 + cp);
}

// The gap as car 0 sees it, its leading blanks dropped after the sign.
TEST_F(RaceTimingTest, GapTextsSignTheGapFromTheFirstCarsSide) {
  sh(car(2) + kCarPlayerSlot, kSlotStored);
  const struct {
    uint32_t car;
    int32_t gap;
    std::string want;
  } cases[] = {
      {0, 1234, "+0'01\"234"},  {1, 1234, "-0'01\"234"},   {0, -1234, "-0'01\"234"},
      {1, -1234, "-0'01\"234"}, {2, 1234, "-0'01\"234"},   {0, 0, " SAME"},
      {1, 0, " SAME"},          {0, 754321, "+12'34\"321"},
  };
  for (const auto& c : cases) {
    sh(kSplitTimer, 0);
    put_str(kGapText, std::string(15, '#'));
    guest_call(tamain_8002e080, {c.car, uint32_t(c.gap)});
    EXPECT_EQ(get_str(kGapText), c.want) << c.car << " " << c.gap;
    EXPECT_EQ(lh(kSplitTimer), 180u);
  }
  // A computer car: nothing, the timer kept.
  put_str(kGapText, "+kept");
  sh(kSplitTimer, 17);
  guest_call(tamain_8002e080, {3, 1234});
  EXPECT_EQ(get_str(kGapText), "+kept");
  EXPECT_EQ(lh(kSplitTimer), 17u);
}

// Several leading blanks all go; a text without any stays where it is.
TEST_F(RaceTimingTest, GapTextDropsEveryLeadingBlank) {
  put_str(kTimeShort, "%4d'%02d\"%03d");
  guest_call(tamain_8002e080, {0, 1234});
  EXPECT_EQ(get_str(kGapText), "+0'01\"234");
  put_str(kTimeShort, "%d'%02d\"%03d");
  guest_call(tamain_8002e080, {0, 1234});
  EXPECT_EQ(get_str(kGapText), "+0'01\"234");
}

// The lap's running time at its count, the count kept; none in a replay or
// past the table.
TEST_F(RaceTimingTest, StoreLapTimeWritesTheEntryAtTheCount) {
  sb(kLapTimeCount, 3);
  sw(kReplay, 0);
  guest_call(tamain_8002d9c4, {45678});
  EXPECT_EQ(lw(kLapTimes + 12), 45678u);
  EXPECT_EQ(lbu(kLapTimeCount), 3u);
  sw(kReplay, 1);
  guest_call(tamain_8002d9c4, {1});
  EXPECT_EQ(lw(kLapTimes + 12), 45678u);
  sw(kReplay, 0);
  sb(kLapTimeCount, 100);
  sw(kLapTimes + 400, 0x11111111);
  guest_call(tamain_8002d9c4, {2});
  EXPECT_EQ(lw(kLapTimes + 400), 0x11111111u);

  sh(kPopupTimer, 99);
  guest_call(tamain_8002e1d0);
  EXPECT_EQ(lh(kPopupTimer), 0u);
}

}  // namespace
