// The arcade time trials' course records on planted tables (synthetic
// times and car numbers): the record values loaded for the HUD, the
// player's time ranked among a course's eight best with the lap record,
// the best-run keeper and the records' screen, the two-player winner's
// hand-off, and course numbers from a bad card that rank nothing. The
// screens are the game's openers; the screen runner they call stands in
// and records what it is handed.
#include "tests/game/common/lib_kit.h"

#include "course_records_test.routines.h"
#include "game/common/engine/handover.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kTable1 = 0x800cafac, kTable2 = 0x800cb54c;
constexpr uint32_t kCourse = 0x800b63ed;
constexpr uint32_t kPlayerTime = 0x800cb910;
constexpr uint32_t kLapNew = 0x800bdd30, kRaceNew = 0x800bdd31;
constexpr uint32_t kLapTable = 0x800bdba0;
constexpr uint32_t kHandover = 0x800c4c30, kHandoverBytes = 46016;
constexpr uint32_t kPlayerCar = 0x1234, kSecondCar = 0x0567;

uint32_t entry(uint32_t table, uint32_t course) { return table + 180 * course; }
uint32_t best(uint32_t e, uint32_t i) { return e + 20 + 20 * i; }

// A best-time entry: car, its +2, time, then twelve bytes of its own.
struct Best {
  uint16_t car, extra;
  uint32_t time;
  uint8_t rest[12];
};
Best make_best(uint32_t k, uint32_t time) {
  Best b{uint16_t(0x100 + k), uint16_t(0x200 + k), time, {}};
  for (int j = 0; j < 12; ++j) b.rest[j] = uint8_t(0x30 + 16 * k + uint32_t(j));
  return b;
}
void put_best(uint32_t at, const Best& b) {
  sh(at, b.car);
  sh(at + 2, b.extra);
  sw(at + 4, b.time);
  put_bytes(at + 8, b.rest, 12);
}
std::vector<uint8_t> best_bytes(const Best& b) {
  std::vector<uint8_t> v(20);
  v[0] = uint8_t(b.car), v[1] = uint8_t(b.car >> 8), v[2] = uint8_t(b.extra), v[3] = uint8_t(b.extra >> 8);
  for (int j = 0; j < 4; ++j) v[size_t(4 + j)] = uint8_t(b.time >> (8 * j));
  for (int j = 0; j < 12; ++j) v[size_t(8 + j)] = b.rest[j];
  return v;
}

class CourseRecordsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    sh(kRaceEntries, kPlayerCar);
    sh(kRaceEntries + 76, kSecondCar);
    sh(kRaceLaps, 3);
    sb(kLapNew, 0);
    sb(kRaceNew, 0);
  }
  // A course's list: times[k] for k < n, empty after.
  void plant_list(uint32_t e, std::vector<uint32_t> times) {
    for (uint32_t k = 0; k < 8; ++k) put_best(best(e, k), make_best(k, k < times.size() ? times[k] : 0));
  }
  StandIn keeper{TA_SLOT(tamain_80022090)};
  StandIn runner{TA_SLOT(tamain_80033a84)};
};

// The course's record values go into the HUD's best times, from the first
// or the second table.
TEST_F(CourseRecordsTest, RecordValuesLoadTheBestRaceAndLap) {
  for (uint32_t selector : {0u, 1u, 5u}) {
    const uint32_t table = selector == 0 ? kTable1 : kTable2;
    sb(kCourse, 2);
    sw(entry(table, 2) + 4, 61000 + selector);
    sw(entry(table, 2) + 24, 190000 + selector);
    guest_call(tamain_80026088, {selector});
    EXPECT_EQ(lw(kBestLapTime), 61000 + selector);
    EXPECT_EQ(lw(kBestRaceTime), 190000 + selector);
  }
}

// Where a time goes: the first empty or slower entry; equal goes after.
TEST_F(CourseRecordsTest, RankingPlacesTheTimeBeforeTheFirstSlowerOrEmpty) {
  const struct {
    std::vector<uint32_t> times;
    uint32_t t;
    int place;
  } cases[] = {
      {{}, 180000, 0},
      {{170000, 175000}, 180000, 2},
      {{170000, 175000, 180000, 185000}, 180000, 3},
      {{100, 200, 300, 400, 500, 600, 700, 800}, 799, 7},
      {{100, 200, 300, 400, 500, 600, 700, 800}, 800, -1},
      {{100, 200, 300, 400, 500, 600, 700, 800}, 0xFFFFFFFF, -1},
      {{100, 200, 300, 400, 500, 600, 700, 800}, 50, 0},
      {{0x80000000u, 0x90000000u}, 0x85000000u, 1},  // unsigned
  };
  sb(kCourse, 1);
  for (const auto& c : cases) {
    const uint32_t e = entry(kTable1, 1);
    plant_list(e, c.times);
    sw(kPlayerTime, c.t);
    const size_t before = runner.calls().size();
    EXPECT_EQ(guest_call(tamain_80026108, {0}).v0, 0u);
    ASSERT_EQ(runner.calls().size(), before + 1);
    EXPECT_EQ(int32_t(runner.calls().back()[1]), c.place) << c.t;
  }
}

// T equal to entry 3's time of a full list: it goes to 4, 4..6 move down a
// place whole, the old 7 is lost; 0..3 keep every byte.
TEST_F(CourseRecordsTest, RankingShiftsTheSlowerEntriesDownAndDropsTheLast) {
  const std::vector<uint32_t> times = {100000, 110000, 120000, 130000, 140000, 150000, 160000, 170000};
  const uint32_t e = entry(kTable2, 2);
  sb(kCourse, 2);
  plant_list(e, times);
  sw(kPlayerTime, 130000);
  guest_call(tamain_80026108, {1});
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(get_bytes(best(e, k), 20), best_bytes(make_best(k, times[k]))) << k;
  for (uint32_t k = 5; k < 8; ++k)
    EXPECT_EQ(get_bytes(best(e, k), 20), best_bytes(make_best(k - 1, times[k - 1]))) << k;
  // Entry 4: the displaced entry's bytes but for the car (+0, +8) and the time.
  Best want = make_best(4, 130000);
  want.car = kPlayerCar;
  want.rest[0] = uint8_t(kPlayerCar), want.rest[1] = uint8_t(kPlayerCar >> 8);
  EXPECT_EQ(get_bytes(best(e, 4), 20), best_bytes(want));
}

// Into entry 7: only its +0, +4 and +8 change; nothing moves.
TEST_F(CourseRecordsTest, RankingIntoTheLastEntryChangesOnlyItsCarAndTime) {
  const std::vector<uint32_t> times = {100, 200, 300, 400, 500, 600, 700, 800};
  const uint32_t e = entry(kTable1, 7);
  sb(kCourse, 7);
  plant_list(e, times);
  const std::vector<uint8_t> before = get_bytes(e, 180);
  sw(kPlayerTime, 750);
  guest_call(tamain_80026108, {0});
  std::vector<uint8_t> want = before;
  const uint32_t at = 20 + 20 * 7;
  want[at] = uint8_t(kPlayerCar), want[at + 1] = uint8_t(kPlayerCar >> 8);
  want[at + 4] = 750 & 0xFF, want[at + 5] = 750 >> 8, want[at + 6] = 0, want[at + 7] = 0;
  want[at + 8] = uint8_t(kPlayerCar), want[at + 9] = uint8_t(kPlayerCar >> 8);
  EXPECT_EQ(get_bytes(e, 180), want);
}

// The flags: 2 for an improved race time, 1 for a lap, whose record is
// stored with the player's car also when the time is not ranked.
TEST_F(CourseRecordsTest, RankingStoresTheLapRecordAndPassesTheFlags) {
  const struct {
    uint32_t race, lap, flags;
  } cases[] = {{0, 0, 0}, {1, 0, 2}, {0, 1, 1}, {1, 1, 3}, {0x80, 0xFF, 3}};
  const uint32_t e = entry(kTable1, 0);
  sb(kCourse, 0);
  for (const auto& c : cases) {
    plant_list(e, {100, 200, 300, 400, 500, 600, 700, 800});  // full and faster
    sh(e, 0x0999);
    sw(e + 4, 65000);
    sh(e + 8, 0x0888);
    sb(kRaceNew, c.race);
    sb(kLapNew, c.lap);
    sw(kBestLapTime, 59999);
    sw(kPlayerTime, 900);
    guest_call(tamain_80026108, {0});
    EXPECT_EQ(runner.calls().back()[0], c.flags) << c.race << c.lap;
    EXPECT_EQ(int32_t(runner.calls().back()[1]), -1);
    EXPECT_EQ(lw(e + 4), c.lap != 0 ? 59999u : 65000u);
    EXPECT_EQ(lhu(e), c.lap != 0 ? kPlayerCar : 0x0999u);
    EXPECT_EQ(lhu(e + 8), c.lap != 0 ? kPlayerCar : 0x0888u);
  }
}

// The best-run keeper gets the time; the first table's screen is kind 1,
// the second's kind 6, each with the flags, place, entry, list, lap table,
// laps and time.
TEST_F(CourseRecordsTest, RankingHandsTheRunOnAndOpensTheTablesScreen) {
  const struct {
    uint32_t selector, table, kind, colour;
  } cases[] = {{0, kTable1, 1, 13}, {1, kTable2, 6, 24}, {7, kTable2, 6, 24}};
  sb(kCourse, 1);
  sh(kRaceLaps, uint32_t(-2));  // sign-extended to the screen
  for (const auto& c : cases) {
    const uint32_t e = entry(c.table, 1);
    plant_list(e, {});
    sb(kRaceNew, 1);
    sw(kPlayerTime, 123456);
    const size_t kept = keeper.calls().size();
    guest_call(tamain_80026108, {c.selector});
    ASSERT_EQ(keeper.calls().size(), kept + 1);
    EXPECT_EQ(keeper.calls().back()[0], 123456u);
    const auto& s = runner.calls().back();
    EXPECT_EQ((std::vector<uint32_t>{s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]}),
              (std::vector<uint32_t>{2, 0, e, e + 20, kLapTable, 0xFFFFFFFE, 123456, c.kind, c.colour}))
        << c.selector;
  }
}

// A course outside its table (8 courses, then 3: the second ends at the
// progress table) from a bad card: logged, the hand-over record untouched,
// the keeper still run, no screen.
TEST_F(CourseRecordsTest, RankingOfACourseOutsideItsTableWritesNothing) {
  const struct {
    uint32_t selector, course, count;
  } cases[] = {{1, 3, 3}, {1, 7, 3}, {0, 8, 8}, {0, 0xFF, 8}};
  for (uint32_t i = 0; i < kHandoverBytes; i += 4) sw(kHandover + i, 0x9E370001u * (i + 1));
  for (const auto& c : cases) {
    sb(kCourse, c.course);
    sw(kPlayerTime, 1);  // faster than anything
    sb(kLapNew, 1);
    sb(kRaceNew, 1);
    const std::vector<uint8_t> before = get_bytes(kHandover, kHandoverBytes);
    const size_t screens = runner.calls().size(), kept = keeper.calls().size();
    EXPECT_EQ(guest_call(tamain_80026108, {c.selector}).v0, 0u);
    EXPECT_TRUE(get_bytes(kHandover, kHandoverBytes) == before) << c.course;
    EXPECT_EQ(runner.calls().size(), screens) << c.course;
    EXPECT_EQ(keeper.calls().size(), kept + 1);
    EXPECT_EQ(last_log_line(), "course records: course " + std::to_string(c.course) + " outside table " +
                                   std::to_string(c.count));
  }
  // The last course of each table is still ranked.
  for (uint32_t selector : {0u, 1u}) {
    sb(kCourse, selector == 0 ? 7 : 2);
    const size_t screens = runner.calls().size();
    guest_call(tamain_80026108, {selector});
    EXPECT_EQ(runner.calls().size(), screens + 1);
  }
}

TEST_F(CourseRecordsTest, FinishTimesAreClearedBeforeATwoPlayerRace) {
  sw(kFinishPlayer1, 5);
  sw(kFinishPlayer2, 6);
  guest_call(tamain_80026400);
  EXPECT_EQ(lw(kFinishPlayer1), 0u);
  EXPECT_EQ(lw(kFinishPlayer2), 0u);
}

// The winner by finish time, the first player on a tie or when neither
// finished; the result screen gets the winner, its record (+4 the time, +8
// the car) and the time.
TEST_F(CourseRecordsTest, TwoPlayerHandOffPicksTheWinnerByFinishTime) {
  struct Seen {
    uint32_t time, car;
  } seen{};
  runner.act = [&seen](CPU* cpu) { seen = {lw(cpu->a2() + 4), lhu(cpu->a2() + 8)}; };
  const struct {
    uint32_t a, b, winner, time;
  } cases[] = {{0, 95000, 1, 95000}, {95000, 95000, 0, 95000}, {0, 0, 0, 0},
               {95000, 0, 0, 95000}, {95000, 94999, 1, 94999}, {94999, 95000, 0, 94999},
               {0x80000000u, 5, 1, 5}};
  for (const auto& c : cases) {
    sw(kFinishPlayer1, c.a);
    sw(kFinishPlayer2, c.b);
    EXPECT_EQ(guest_call(tamain_80026418).v0, 0u);
    const auto& s = runner.calls().back();
    EXPECT_EQ(s[0], c.winner) << c.a << " " << c.b;
    EXPECT_EQ(s[2], s[3]);
    EXPECT_EQ(s[6], c.time);
    EXPECT_EQ(s[7], 2u);  // the two-car screen's kind
    EXPECT_EQ(seen.time, c.time);
    EXPECT_EQ(seen.car, c.winner == 1 ? kSecondCar : kPlayerCar);
  }
}

}  // namespace
