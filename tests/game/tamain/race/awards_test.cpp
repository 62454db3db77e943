// The opponents before a series and the awards after it: the event's end
// (bonus, prize car drawn from its list, best place, the follow-on file) and
// the arcade race's (win marks, records, result screen, the follow-on file),
// the picks' arguments. The event records, lists and marks are synthetic.
#include "awards_test.routines.h"
#include "game/common/cars/garage_car.h"
#include "game/tamain/race/event_record.h"
#include "tests/game/tamain/race/runner_kit.h"

using runner_kit::Texts;
using runner_kit::Trace;

namespace {

constexpr uint32_t kPrizes = 0x80135100, kPrizeCars = 0x80135200;
constexpr uint32_t kBonus = 9999;

class EventEndTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    // The last of the eight words is the bonus paid for the win. The others are 0 to 600, so
    // paying from a wrong index shows.
    for (uint32_t i = 0; i < 8; ++i) sw(kPrizes + 4 * i, i == 7 ? kBonus : 100 * i);
    t_.on(TA_SLOT(tamain_80034f24), "prize screen");
    t_.on(TA_SLOT(tamain_8006c294), "random");
    t_.on(TA_SLOT(tamain_8001ee20), "prize car");
    event(3);
    sw(kCareerMoneyCell, 1000);
    sw(kNextExeName, kCareerExeFile);
  }
  // Event e with the prize list and the prize cars' codes `cars` (none: no list).
  void event(uint32_t e, const std::vector<std::string>& cars = {}, bool list = true) {
    const uint32_t rec = kEventRecords + kEventRecordBytes * e;
    sw(rec + kErPrizes, kPrizes);
    if (list)
      texts_.table(kPrizeCars, cars);
    // A null pointer means no list at all, which is a different case from a list that holds no
    // entries.
    sw(rec + kErPrizeCars, list ? kPrizeCars : 0);
    // The event's end takes its record number from this cell, so event() must come before end().
    sb(kTamainRaceClass, e);
  }
  // The event ended at `place`, by points (or the single race's place).
  void end(uint32_t place, bool single_race = false) {
    sb(kQualified, single_race ? 1 : 0);
    sb(single_race ? kPlayer1Saved : kStandingPlace, place);
    // The cell that should not be read gets 4. Reading it by mistake would make a win look like a
    // fifth place.
    sb(single_race ? kStandingPlace : kPlayer1Saved, 4);
    guest_call(tamain_80022da4);
  }
  Texts texts_{0x80136000};
  Trace t_;
};

TEST_F(EventEndTest, AOneEntryPrizeListAlwaysYieldsItsCar) {
  event(3, {"PRIZE"});
  const uint32_t code = lw(kPrizeCars);
  // Any number modulo 1 is 0, so even the largest draw must stay on the only entry.
  for (uint32_t r : {0u, 7u, 0xFFFFFFFFu}) {
    t_.script("random", {r});
    end(0);
    const auto& c = t_["prize car"].calls().back();
    EXPECT_EQ(c[0], code) << r;
    EXPECT_EQ(c.ra, 0x80022ea8u);  // the prize award's call, which the HD prize screen's hook knows
  }
}

TEST_F(EventEndTest, ThePrizeCarIsDrawnUnsignedModuloTheList) {
  event(3, {"A", "B", "C"});
  struct Case {
    uint32_t random, index;
  };
  // With three cars, 7 gives 1 and 5 gives 2. As unsigned numbers 0xFFFFFFFF gives 0 and
  // 0x80000000 gives 2; a signed remainder would be -1 and -2, before the start of the list.
  for (const Case& c : {Case{7, 1}, Case{5, 2}, Case{0xFFFFFFFF, 0}, Case{0x80000000, 2}}) {
    t_.script("random", {c.random});
    end(0);
    EXPECT_EQ(t_["prize car"].calls().back()[0], lw(kPrizeCars + 4 * c.index)) << c.random;
  }
}

TEST_F(EventEndTest, TheWinPaysTheBonusAndShowsTheFlags) {
  event(3, {"A"});
  t_.script("prize car", {1});
  end(0);
  const auto& s = t_["prize screen"].calls().back();
  EXPECT_EQ(s[0], 1u);
  EXPECT_EQ(s[1], 0u);
  EXPECT_EQ(s[2], kBonus);
  // This argument is the total after the bonus: 1,000 + 9,999 = 10,999.
  EXPECT_EQ(s[3], 1000 + kBonus);
  EXPECT_EQ(s[4], 3u);  // won, car added
  EXPECT_EQ(lw(kCareerMoneyCell), 1000 + kBonus);
  t_.script("prize car", {0});  // the garage is full
  end(0);
  EXPECT_EQ(t_["prize screen"].calls().back()[4], 1u);
}

TEST_F(EventEndTest, NoListOrAnEmptyOneGivesNoCar) {
  // The draw takes a remainder by the list's length, so an empty list has to be turned away before
  // it. The win is still shown, with flag 1 alone.
  for (bool list : {false, true}) {
    event(3, {}, list);
    end(0);
    EXPECT_TRUE(t_["prize car"].calls().empty());
    EXPECT_EQ(t_["prize screen"].calls().back()[4], 1u);
  }
}

TEST_F(EventEndTest, TheBonusIsWhatTheCapLeaves) {
  event(3, {"A"});
  t_.script("prize car", {1});
  sw(kCareerMoneyCell, 2000000000);
  end(0);
  EXPECT_TRUE(t_["prize screen"].calls().empty());  // a bonus of 0, even with the car added
  EXPECT_EQ(lw(kCareerMoneyCell), 2000000000u);
  EXPECT_EQ(t_["prize car"].calls().size(), 1u);
  // One below the cap of 2,000,000,000, so only 1 of the 9,999 is paid, and the screen shows the
  // amount really paid.
  sw(kCareerMoneyCell, 1999999999);
  end(0);
  EXPECT_EQ(t_["prize screen"].calls().back()[2], 1u);
  EXPECT_EQ(lw(kCareerMoneyCell), 2000000000u);
}

TEST_F(EventEndTest, ALowerPlacePaysNothingButKeepsTheBestPlace) {
  event(3, {"A"});
  struct Case {
    uint32_t stored, place, want;
    bool single_race;
  };
  // The stored byte is the place plus one, with 0 for no result yet. Place 2 over 0 stores 3,
  // place 1 over 3 improves it to 2, and place 4 over 2 would be 5, so the 2 stays.
  const Case cases[] = {{0, 2, 3, false}, {3, 1, 2, false}, {2, 4, 2, false}, {2, 2, 2, false},
                        {1, 0, 1, false}, {0, 5, 6, true},  {6, 1, 2, true}};
  for (const Case& c : cases) {
    sb(kEventBestPlaces + 3, c.stored);
    end(c.place, c.single_race);
    EXPECT_EQ(lbu(kEventBestPlaces + 3), c.want) << c.stored << " " << c.place;
  }
  // Only the win (place 0) paid and drew.
  EXPECT_EQ(t_["prize screen"].calls().size(), 1u);
  EXPECT_EQ(t_["prize car"].calls().size(), 1u);
  EXPECT_EQ(lw(kCareerMoneyCell), 1000 + kBonus);
}

TEST_F(EventEndTest, EventThreeWonAfterTheFirstThreeNamesTheFollowOn) {
  struct Case {
    std::vector<uint8_t> best;
    uint32_t event, place;
    bool follow_on;
  };
  // All three earlier events must hold exactly 1, a win: a 2 is a second place and a 0 no result.
  // The last three cases have those wins but end another event or lose event 3.
  const Case cases[] = {
      {{1, 1, 1}, 3, 0, true},  {{1, 1, 2}, 3, 0, false}, {{1, 0, 1}, 3, 0, false},
      {{1, 1, 1}, 4, 0, false}, {{1, 1, 1}, 3, 1, false}, {{1, 1, 1}, 2, 0, false},
  };
  for (const Case& c : cases) {
    // Put back each time, or the file named by the first case would still be there for the next.
    sw(kNextExeName, kCareerExeFile);
    put_bytes(kEventBestPlaces, c.best.data(), 3);
    event(c.event);
    end(c.place);
    EXPECT_EQ(lw(kNextExeName), c.follow_on ? kEventWinFile : kCareerExeFile) << c.event << " " << c.place;
  }
}

TEST_F(EventEndTest, AnEventPastTheTablesKeepsNoBestPlace) {
  event(22);
  // The 32 bytes take in index 22, so a write past the table's end would be seen.
  const std::vector<uint8_t> before = get_bytes(kEventBestPlaces, 32);
  end(0);
  EXPECT_EQ(get_bytes(kEventBestPlaces, 32), before);
  EXPECT_NE(last_log_line().find("no best place"), std::string::npos);
}

// A win mark is one byte for each course slot and class, with bit 0, 1 or 2 set by a win at that
// difficulty. SetUp leaves this fixture's own mark as the one gap in an otherwise complete set at
// difficulty 1, so a single win can fill it.
class ArcadeEndTest : public TamainTest {
 protected:
  static constexpr uint32_t kSlot = 2, kClass = 1;
  void SetUp() override {
    TamainTest::SetUp();
    t_.on(TA_SLOT(tamain_80033cb4), "result screen");
    sb(kCourseSlot, kSlot);
    sb(kArcadeClass, kClass);
    sh(kPlayerEntryCar, 0x77);
    sh(kRaceLaps, 2);
    sw(kRecordedTime, 4567);
    sw(kNextExeName, kArcadeExeFile);
    // Every course and class won at difficulty 1 but this one.
    for (uint32_t c = 0; c < 8; ++c)
      for (uint32_t k = 0; k < 3; ++k) sb(kWinMarks + 4 * c + k, 2);
    sb(mark(), 0);
  }
  // Each course takes four bytes, of which the three classes use the first three: slot 2 and class
  // 1 give offset 9.
  uint32_t mark() const { return kWinMarks + 4 * kSlot + kClass; }
  uint32_t record() const { return kArcadeCourseRecords + kArcadeCourseRecordBytes * kSlot; }
  // The returned value is 1 only when the win names the follow-on file, which is how the runner
  // knows to stop racing.
  uint32_t end(uint32_t place, uint32_t difficulty) {
    sb(kPlayer1Saved, place);
    sb(kTamainRaceNumber, difficulty);
    return guest_call(tamain_80025c2c).v0;
  }
  Trace t_;
};

TEST_F(ArcadeEndTest, TheWinThatCompletesEveryCourseNamesTheFollowOn) {
  EXPECT_EQ(end(0, 0), 0u);  // difficulty 0: the difficulty-1 test stays unmet
  EXPECT_EQ(lbu(mark()), 1u);
  EXPECT_EQ(t_["result screen"].calls().back()[7], 0u);
  // The mark goes from 1 to 1 | 2 = 3. Now every mark has bit 1, so this win completes the set.
  EXPECT_EQ(end(0, 1), 1u);
  EXPECT_EQ(lbu(mark()), 3u);
  EXPECT_EQ(lw(kNextExeName), kArcadeWinFile);
  EXPECT_EQ(t_["result screen"].calls().back()[7], 1u);  // opened
  // Reset so that a repeated win naming the file again would be noticed.
  sw(kNextExeName, kArcadeExeFile);
  EXPECT_EQ(end(0, 1), 0u);  // won there already: nothing changes
  EXPECT_EQ(t_["result screen"].calls().back()[7], 0u);
  EXPECT_EQ(lw(kNextExeName), kArcadeExeFile);
}

TEST_F(ArcadeEndTest, AWinAtLevelTwoEverywhereOpensButNamesNothing) {
  for (uint32_t c = 0; c < 8; ++c)
    for (uint32_t k = 0; k < 3; ++k) sb(kWinMarks + 4 * c + k, 6);
  // The other marks are 6, bits 1 and 2. This one holds bit 1 already, so a win at difficulty 2
  // completes that level alone.
  sb(mark(), 2);
  EXPECT_EQ(end(0, 2), 0u);
  EXPECT_EQ(t_["result screen"].calls().back()[7], 1u);  // the level-2 test changed
  EXPECT_EQ(lw(kNextExeName), kArcadeExeFile);
}

TEST_F(ArcadeEndTest, RecordsAndTheResultScreen) {
  struct Case {
    uint32_t place, race_new, lap_new, flags;
  };
  // In the flags a new race record counts 2 and a new lap record 1, whatever the place: third or
  // fourth can still set a record.
  const Case cases[] = {{1, 0, 0, 0}, {1, 1, 0, 2}, {3, 0, 1, 1}, {0, 1, 1, 3}};
  for (const Case& c : cases) {
    // Cleared for each case, so that a time or car left by the last one is not taken for a new
    // record.
    for (uint32_t i = 0; i < 40; i += 4) sw(record() + i, 0);
    sb(kRaceBestNew, c.race_new);
    sb(kLapBestNew, c.lap_new);
    sw(kBestRaceTime, 3000);
    sw(kBestLapTime, 1400);
    const uint32_t before = lbu(mark());
    EXPECT_EQ(end(c.place, 0), 0u);
    EXPECT_EQ(lbu(mark()), c.place == 0 ? (before | 1) : before);  // lost: no mark
    EXPECT_EQ(lw(record() + kAcrRaceTime), c.race_new ? 3000u : 0u);
    // The car is stored only together with its time, so an unbeaten record keeps its old car.
    EXPECT_EQ(lhu(record() + kAcrRaceCar), c.race_new ? 0x77u : 0u);
    EXPECT_EQ(lw(record() + kAcrLapTime), c.lap_new ? 1400u : 0u);
    EXPECT_EQ(lhu(record() + kAcrLapCar), c.lap_new ? 0x77u : 0u);
    const auto& s = t_["result screen"].calls().back();
    const uint32_t want[8] = {c.flags, c.place, record(), record() + 20, kLapTimes, 2, 4567, 0};
    for (int a = 0; a < 8; ++a) EXPECT_EQ(s[a], want[a]) << a;
  }
  // The records to beat of the same slot.
  sw(record() + kAcrRaceTime, 8888);
  sw(record() + kAcrLapTime, 4444);
  guest_call(tamain_80025be8);
  EXPECT_EQ(lw(kBestRaceTime), 8888u);
  EXPECT_EQ(lw(kBestLapTime), 4444u);
}

// A course with no slot (the 255 of a name not found) writes no mark and no
// record.
TEST_F(ArcadeEndTest, ACourseWithNoSlotWritesNothing) {
  sb(kCourseSlot, 255);
  sb(kRaceBestNew, 1);
  sb(kLapBestNew, 1);
  sb(kTamainRaceNumber, 1);  // the difficulty, inside the record
  // end() writes the difficulty inside this block, so it is set before the copy is taken.
  // Otherwise the test's own write would count as a change.
  const std::vector<uint8_t> before = get_bytes(kTamainHandover, kHandoverSize);
  EXPECT_EQ(end(0, 1), 0u);
  EXPECT_EQ(get_bytes(kTamainHandover, kHandoverSize), before);
  EXPECT_NE(last_log_line().find("course slot 255"), std::string::npos);
  // Both bests were marked new, but with no record to hold them the screen is told of none.
  EXPECT_EQ(t_["result screen"].calls().back()[0], 0u);
}

TEST_F(ArcadeEndTest, ArcadeOpponentsComeFromTheCarsClass) {
  Texts texts{0x80136000};
  const uint32_t lists = 0x8008f7dc, words = 0x8008f7d0;
  const uint32_t list0 = 0x80135300, list1 = 0x80135340, list2 = 0x80135380;
  texts.table(list0, {"AAA", "AAB"});
  texts.table(list1, {"BBA", "BBB"});
  texts.table(list2, {"CCC"});
  sw(lists, list0);
  sw(lists + 4, list1);
  sw(lists + 8, list2);
  // The zero word ends the row of class lists, which is what stops the search for a code found in
  // none.
  sw(lists + 12, 0);
  for (uint32_t k = 0; k < 3; ++k) {
    sw(words + 4 * k, 0x80135400 + 0x40 * k);
    // Each value tells its class and course: class 1 with slot 2 is 1,002.
    for (uint32_t c = 0; c < 8; ++c) sw(0x80135400 + 0x40 * k + 4 * c, 1000 * k + c);
  }
  const uint32_t code = texts.text("BBB");
  t_.on(TA_SLOT(tamain_8001efac), "clear picks");
  t_.on(TA_SLOT(tamain_8006b648), "code", [&](CPU* cpu) { cpu->v0() = code; });
  t_.on(TA_SLOT(tamain_8001f5c8), "pick");
  sh(kTamainHandover + kHandoverRaceCar, 42);
  sb(kTamainHandover + kHandoverRaceOptions, 3);
  sb(kModeCarCount, 6);
  guest_call(tamain_80025b38);
  EXPECT_EQ(t_["code"].calls()[0][0], 42u);
  EXPECT_EQ(lbu(kArcadeClass), 1u);
  EXPECT_EQ(lw(kArcadeClassWord), 1000u + kSlot);
  const auto& p = t_["pick"].calls().back();
  EXPECT_EQ(p[0], list1);
  EXPECT_EQ(p[1], 6u);
  EXPECT_EQ(p[2], 42u);
  EXPECT_EQ(p[3], 3u);
  // A code in no class list counts as class 0.
  put_str(code, "ZZZ");
  guest_call(tamain_80025b38);
  EXPECT_EQ(lbu(kArcadeClass), 0u);
  // Class 0 and slot 2: 1,000 x 0 + 2.
  EXPECT_EQ(lw(kArcadeClassWord), uint32_t(kSlot));
  EXPECT_EQ(t_["pick"].calls().back()[0], list0);
  EXPECT_EQ(t_.count("clear picks"), 2);
}

TEST_F(ArcadeEndTest, EventOpponentsFromItsCandidates) {
  t_.on(TA_SLOT(tamain_8001f5c8), "pick");
  sb(kTamainRaceClass, 4);
  sw(kEventRecords + kEventRecordBytes * 4 + kErOpponents, 0x80135600);
  sh(kGarageCopies, 0x2005);  // colour 2, catalogue number 5
  guest_call(tamain_800229a0);
  const auto& p = t_["pick"].calls().back();
  EXPECT_EQ(p[0], 0x80135600u);
  EXPECT_EQ(p[1], 5u);
  EXPECT_EQ(p[2], 4u);
  EXPECT_EQ(p[3], 2u);
}

}  // namespace
