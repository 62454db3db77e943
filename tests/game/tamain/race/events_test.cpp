// A career event: its stages with stand-in sessions and screens scripted
// per stage, results 4 and 7 at each stage, a two-race event's money, best
// place and day counter worked out by hand; the race records through a
// synthetic case table, the opponents' record sets, the session set-up, the
// prizes and the money cap, the start order's rebase and the slot moves.
#include "events_test.routines.h"
#include "game/common/cars/car_params.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/cars/opponent_pick.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/after_race.h"
#include "game/tamain/race/event_record.h"
#include "tests/game/tamain/race/runner_kit.h"

using runner_kit::Names;
using runner_kit::Texts;
using runner_kit::Trace;

namespace {

constexpr uint32_t kEvent = 2;
constexpr uint32_t kRecord = kEventRecords + kEventRecordBytes * kEvent;
constexpr uint32_t kCourseList = 0x80135000, kPrizes = 0x80135100, kRaceValues = 0x80135200;
constexpr uint32_t kRecordCases = 0x8008bad8, kOpponentCases = 0x8008ba80;
constexpr uint32_t kMoneyBase = 0x800c4c74;
// Entry 0 pays the qualifying winner, entries 1 to 6 the race places 0 to 5, and entry 7 the bonus
// for winning the event. Race place 1 therefore reads entry 2, which is 600. The eight amounts all
// differ, so a prize taken from a wrong entry shows up in the money.
constexpr int32_t kPrizeOf[8] = {500, 1000, 600, 400, 300, 200, 100, 9999};

class EventTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    runner_kit::plant_names({"C0", "C1", "C2"}, {"", "", ""}, {"Car"});
    set_courses({"C1", "C2"});
    sw(kRecord + kErCourses, kCourseList);
    for (uint32_t i = 0; i < 8; ++i) sw(kPrizes + 4 * i, uint32_t(kPrizeOf[i]));
    sw(kRecord + kErPrizes, kPrizes);
    sw(kRecord + kErRaceValues, kRaceValues);
    sw(kRecord + kErOpponents, 0);
    sw(kRecord + kErPrizeCars, 0);
    sh(kRecord + kErLaps, 3);
    sw(kRecordCases + 4 * kEvent, 0x80022790);  // 16,512 on, 84 a race
    sw(kOpponentCases + 4 * kEvent, 0x80022718);  // set 11
    sb(kTamainRaceClass, kEvent);
    sw(kCareerMoneyCell, 1000);
    sw(kCareerDayCell, 10);
    for (NativeFn* slot : {&TA_SLOT(tamain_8008b840), &TA_SLOT(tamain_8002f960), &TA_SLOT(tamain_800275c0)})
      quiet_.push_back(std::make_unique<StandIn>(*slot));
  }
  void set_courses(const std::vector<std::string>& names) { texts_.table(kCourseList, names); }

  // The event's stand-ins: its sessions named by stage.
  void stand_in_event() {
    t_.on(TA_SLOT(tamain_800229a0), "opponents");
    t_.on(TA_SLOT(tamain_8001e988), "entries");
    t_.on(TA_SLOT(tamain_80027ab0), "dirt");
    t_.on(TA_SLOT(tamain_80033fc0), "result screen");
    t_.on(TA_SLOT(tamain_80034f24), "prize screen");
    t_.on(TA_SLOT(tamain_80037f48), "after screen");
    t_.on(TA_SLOT(tamain_8001fbac), "entry table");
    // One routine runs all the sessions, so the stage has to be read from guest memory at the
    // moment of the call. Practice and pit share a race type and differ only in kPitArgument. A
    // set kReplay overrides whatever the type says, because a replay runs with the type of the
    // race before it.
    t_.on(TA_SLOT(tamain_8002bb9c), "session", [this](CPU* cpu) {
      const uint32_t type = lbu(kTamainRaceSubKind), pit = lbu(kPitArgument);
      std::string stage = type == kRaceQualifying ? "qualifying"
                          : type == kRaceProper   ? "race"
                          : pit != 0              ? "pit"
                                                  : "practice";
      if (lw(kReplay) != 0) stage = "replay";
      // The trace has already entered this call under the name "session"; replacing the last name
      // lets a test compare the whole order of calls, stage by stage, in a single list.
      t_.names.back() = stage;
      stages_.push_back({stage, lbu(kPlayerStartSlots), lbu(kTamainRaceNumber), lbu(kModeCarCount),
                         lhu(kRaceLaps), lbu(kPitSwitch), lw(kPauseList)});
      // Results are used up in order, one a session. Once the queue is empty a session returns 1,
      // the value that carries the event on to its next stage, so a case lists only the results up
      // to the one it is about.
      if (!results_.empty()) {
        cpu->v0() = results_.front();
        results_.pop_front();
      } else {
        cpu->v0() = 1;
      }
      // Runs as the session ends, so what the hook writes, such as the player's place, is seen by
      // the event code that follows this session and not by the snapshot just taken.
      if (on_session_) on_session_(stage);
    });
  }
  void run() { guest_call(tamain_80027b10); }

  // The guest cells as they stood when the session was entered. They must be copied then, since
  // the set-up of the next stage writes the same cells again.
  struct Stage {
    std::string name;
    uint32_t start_slot, race, cars, laps, practice, pause_list;
  };
  Texts texts_{0x80136000};
  Trace t_;
  std::vector<std::unique_ptr<StandIn>> quiet_;
  std::deque<uint32_t> results_;
  std::vector<Stage> stages_;
  std::function<void(const std::string&)> on_session_;
};

TEST_F(EventTest, ResultsFourAndSevenAtEachStage) {
  set_courses({"C1"});
  // The place that the qualifying leaves behind. Places count from 0, so a completed qualifying
  // puts the player in start slot 2, which the slot 5 of a skipped qualifying can be told from.
  sb(kPlayer1Saved, 2);
  const Names start = {"opponents", "entries"};
  const Names practice = {"practice", "dirt"};
  const Names qualifying = {"qualifying", "dirt"};
  const Names qualified = {"result screen", "prize screen"};
  const Names pit = {"pit", "dirt"};
  const Names race_to_end = {"race", "result screen", "prize screen", "after screen", "dirt"};
  struct Case {
    const char* what;
    std::deque<uint32_t> results;
    Names calls;
    uint32_t pit_slot;
  };
  // Result 4 ends the event at whichever stage returns it. Result 7 in practice or qualifying goes
  // straight to the pit with the last start slot, 5, and without the qualifying's result and prize
  // screens; in the pit or the race it ends the event as 4 does. A race ended by either shows no
  // result, prize or after-race screen, but "dirt" still runs. A pit_slot of 0 marks a case that
  // reaches no pit, where the slot check below finds nothing to compare.
  const Case cases[] = {
      {"practice 4", {4}, runner_kit::join({start, practice}), 0},
      {"practice 7", {7}, runner_kit::join({start, practice, pit, race_to_end}), 5},
      {"qualifying 4", {1, 4}, runner_kit::join({start, practice, qualifying}), 0},
      {"qualifying 7", {1, 7}, runner_kit::join({start, practice, qualifying, pit, race_to_end}), 5},
      {"pit 4", {1, 1, 4}, runner_kit::join({start, practice, qualifying, qualified, pit}), 2},
      {"pit 7", {1, 1, 7}, runner_kit::join({start, practice, qualifying, qualified, pit}), 2},
      {"race 4", {1, 1, 1, 4}, runner_kit::join({start, practice, qualifying, qualified, pit, {"race", "dirt"}}), 2},
      {"race 7", {1, 1, 1, 7}, runner_kit::join({start, practice, qualifying, qualified, pit, {"race", "dirt"}}), 2},
  };
  stand_in_event();
  t_.script("after screen", {kScreenLeave});
  for (const Case& c : cases) {
    t_.names.clear();
    stages_.clear();
    // For "practice 7" the queue holds a single 7, so the pit and the race that follow both get
    // the default 1 and the event runs to its end.
    results_ = c.results;
    run();
    EXPECT_EQ(t_.names, c.calls) << c.what;
    for (const Stage& s : stages_) {
      if (s.name == "pit") {
        EXPECT_EQ(s.start_slot, c.pit_slot) << c.what;
      }
    }
  }
}

// Two races: pole and second place, then a third place in the qualifying
// and a win, the event won on points.
TEST_F(EventTest, ATwoRaceEventsMoneyBestPlaceAndDays) {
  stand_in_event();
  t_.script("after screen", {5});
  // The hook takes one entry a session, so the eight entries cover two races of four stages. Entry
  // 1, place 0, is the pole; entry 3, place 1, second in the race; entry 5, place 3, earns nothing
  // in the qualifying; entry 7, place 0, is the win.
  const std::vector<uint32_t> places = {0, 0, 0, 1, 3, 3, 3, 0};  // at each session: practice, qualifying, pit, race
  size_t session = 0;
  on_session_ = [&](const std::string& stage) {
    sb(kPlayer1Saved, places[session++]);
    // The standing is set by hand because no race is really run here. Place 0 is what brings the
    // bonus in prize entry 7 once the last race is over.
    if (stage == "race") sb(kStandingPlace, 0);
  };
  StandIn random(TA_SLOT(tamain_8006c294));
  run();
  // 1,000 + 500 pole + 600 second + 1,000 first + 9,999 bonus.
  EXPECT_EQ(lw(kCareerMoneyCell), 13099u);
  // The winning place is 0 in kStandingPlace but is expected as 1 in the table of best places.
  EXPECT_EQ(lbu(kEventBestPlaces + kEvent), 1u);
  // One a pass of the race loop: two races and the pass that finds no third.
  EXPECT_EQ(lw(kCareerDayCell), 13u);
  EXPECT_EQ(t_.count("after screen"), 2);
  // Argument 1 tells the after-race screen whether the event goes on: 1 after the first race of
  // two, 0 after the last.
  EXPECT_EQ(t_["after screen"].calls()[0][1], 1u);  // a race follows
  EXPECT_EQ(t_["after screen"].calls()[1][1], 0u);
  ASSERT_EQ(stages_.size(), 8u);
  const char* want[8] = {"practice", "qualifying", "pit", "race", "practice", "qualifying", "pit", "race"};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(stages_[i].name, want[i]);
    // Four sessions a race: sessions 0 to 3 belong to race 0 and sessions 4 to 7 to race 1.
    EXPECT_EQ(stages_[i].race, i / 4);
  }
  EXPECT_EQ(stages_[2].start_slot, 0u);  // pole
  EXPECT_EQ(stages_[6].start_slot, 3u);
  // The stages' cars, laps, practice flag and pause lists.
  const uint32_t cars[4] = {1, 1, 1, 6}, laps[4] = {0, 1, 0, 3}, practice[4] = {1, 0, 1, 0};
  const uint32_t lists[4] = {0x8008f808, 0x8008f810, 0x8008f814, kPauseDefaultList};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(stages_[i].cars, cars[i]) << i;
    EXPECT_EQ(stages_[i].laps, laps[i]) << i;
    EXPECT_EQ(stages_[i].practice, practice[i]) << i;
    EXPECT_EQ(stages_[i].pause_list, lists[i]) << i;
  }
  EXPECT_EQ(t_.count("entry table"), 2);
  // The prize screens: pole, second, nothing for third in the qualifying, first, the bonus.
  const auto& p = t_["prize screen"].calls();
  // Five screens for four paid stages: a prize of 0 still shows its screen, and the bonus has a
  // screen of its own after the last race's. Argument 2 is the prize and argument 3 the money
  // after it, so the last screen must already show the full 13,099.
  ASSERT_EQ(p.size(), 5u);
  const uint32_t prize[5] = {500, 600, 0, 1000, 9999};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(p[i][2], prize[i]) << i;
  EXPECT_EQ(p[4][3], 13099u);
}

TEST_F(EventTest, ARaceReplayedFromTheAfterRaceScreen) {
  set_courses({"C1"});
  stand_in_event();
  // Answer 0 asks for the replay, after which the screen comes up a second time and gets the
  // answer to leave. The replay brings no second result or prize screen, so nothing is paid twice.
  t_.script("after screen", {0, kScreenLeave});
  run();
  EXPECT_EQ(t_.names, (Names{"opponents", "entries", "practice", "dirt", "qualifying", "dirt", "result screen",
                             "prize screen", "pit", "dirt", "race", "result screen", "prize screen",
                             "after screen", "replay", "after screen", "dirt"}));
  // From day 10 the one pass of the race loop adds one day; neither the replay nor the second
  // after-race screen adds another.
  EXPECT_EQ(lw(kCareerDayCell), 11u);
}

TEST_F(EventTest, TheRaceRecordsAddressByTheGamesTable) {
  const uint32_t cases[18] = {0x80022790, 0x800227b0, 0x800227d0, 0x800227f0, 0x80022810, 0x80022830,
                              0x80022850, 0x80022870, 0x80022890, 0x800228b0, 0x800228d0, 0x800228fc,
                              0x8002291c, 0x8002293c, 0x8002295c, 0x8002297c, 0x80022984, 0x8002298c};
  const uint32_t offset[18] = {16512, 16764, 17016, 17352, 17856, 18276, 19200, 18696, 18948,
                               19452, 18864, 20124, 20376, 20796, 21216, 21636, 21720, 21804};
  // Race 2 makes the added distance visible: a record that depends on the race lies 2 x 84 = 168
  // bytes past its case's offset.
  sb(kTamainRaceNumber, 2);
  for (uint32_t i = 0; i < 18; ++i) {
    // The events run from 5 to 21 and then wrap to 0, so each case address sits at an entry
    // unrelated to its place in the list. The result must follow the address in the table and not
    // the event number.
    const uint32_t event = (i + 5) % 22;
    sw(kRecordCases + 4 * event, cases[i]);
    sb(kTamainRaceClass, event);
    uint32_t want = kMoneyBase + offset[i];
    // Case 10 steps by event in place of race: i = 10 gives event 15, so 18,864 + 84 x 15 =
    // 20,124. The last three cases, 15 to 17, are fixed addresses that ignore both numbers.
    if (i == 10)
      want += 84 * event;
    else if (i < 15)
      want += 84 * 2;
    EXPECT_EQ(guest_call(tamain_8002275c).v0, want) << std::hex << cases[i];
  }
  // The table covers events 0 to 21. Event 22 is the first past it and 255 the largest a byte
  // holds; both must give a null address.
  for (uint32_t event : {22u, 255u}) {
    sb(kTamainRaceClass, event);
    EXPECT_EQ(guest_call(tamain_8002275c).v0, 0u);
  }
  EXPECT_EQ(0x800c4c74u + 16512, 0x800c8cf4u);  // right after the 22 best places
}

TEST_F(EventTest, PastTheEventsNoRecordIsReadOrWritten) {
  Trace screens;
  std::vector<uint8_t> record_seen;
  // The record's bytes are copied while the screen's call is still running, so the check does not
  // depend on what becomes of the buffer afterwards.
  screens.on(TA_SLOT(tamain_80033fc0), "result screen",
             [&](CPU* cpu) { record_seen = get_bytes(arg<4>(cpu), kEventRaceRecordBytes); });
  sb(kTamainRaceClass, 22);
  sw(kBestRaceTime, 5);
  sw(kBestLapTime, 6);
  guest_call(tamain_80022bcc, {1});
  EXPECT_EQ(lw(kBestRaceTime), 0u);
  EXPECT_EQ(lw(kBestLapTime), 0u);
  // Both new-best flags are set to give the routine something to store. With no record to hold it,
  // the whole handover block must stay as it was, and the screen gets flags 0 and a record of
  // zeros instead of a null pointer.
  sb(kRaceBestNew, 1);
  sb(kLapBestNew, 1);
  sw(kBestRaceTime, 0x1111);
  sw(kBestLapTime, 0x2222);
  const std::vector<uint8_t> before = get_bytes(kTamainHandover, kHandoverSize);
  guest_call(tamain_80022c1c, {1});
  EXPECT_EQ(get_bytes(kTamainHandover, kHandoverSize), before);
  EXPECT_EQ(record_seen, std::vector<uint8_t>(kEventRaceRecordBytes, 0));
  EXPECT_EQ(screens["result screen"].calls()[0][0], 0u);
  EXPECT_NE(last_log_line().find("no race records"), std::string::npos);
}

TEST_F(EventTest, RecordsOfTheRaceAndTheResultScreen) {
  Trace screens;
  screens.on(TA_SLOT(tamain_80033fc0), "result screen");
  sb(kTamainRaceNumber, 1);
  const uint32_t r = kMoneyBase + 16512 + 84;
  sw(r + kErrQualifying + kReTime, 700);
  sw(r + kErrRace + kReTime, 2100);
  sw(r + kErrLap + kReTime, 650);
  // The argument picks which total becomes the time to beat, 700 for the qualifying and 2,100 for
  // the race. The best lap, 650, is shared by both.
  guest_call(tamain_80022bcc, {0});
  EXPECT_EQ(lw(kBestRaceTime), 700u);
  EXPECT_EQ(lw(kBestLapTime), 650u);
  guest_call(tamain_80022bcc, {1});
  EXPECT_EQ(lw(kBestRaceTime), 2100u);
  sh(kPlayerEntryCar, 0x42);
  sb(kPlayer1Saved, 0xFF);  // -1, signed
  sh(kRaceLaps, 3);
  sw(kRecordedTime, 4321);
  struct Case {
    uint32_t t, race_new, lap_new, flags, total;
  };
  // The flags put the total in bit 1 and the lap in bit 0: a new total alone gives 2, both give 3,
  // a new lap alone gives 1. The last column is the part of the record that the total belongs in.
  const Case cases[] = {{0, 1, 0, 2, kErrQualifying}, {1, 1, 1, 3, kErrRace}, {1, 0, 1, 1, kErrRace}};
  for (const Case& c : cases) {
    // The record is cleared for each case, so a part whose flag is not set must still read 0
    // afterwards and cannot pass on what the case before left there.
    for (uint32_t i = 0; i < 84; ++i) sb(r + i, 0);
    sb(kRaceBestNew, c.race_new);
    sb(kLapBestNew, c.lap_new);
    sw(kBestRaceTime, 1500);
    sw(kBestLapTime, 500);
    guest_call(tamain_80022c1c, {c.t});
    EXPECT_EQ(lw(r + c.total + kReTime), c.race_new ? 1500u : 0u);
    EXPECT_EQ(lhu(r + c.total + kReCar), c.race_new ? 0x42u : 0u);
    EXPECT_EQ(lw(r + kErrLap + kReTime), c.lap_new ? 500u : 0u);
    const auto& s = screens["result screen"].calls().back();
    const uint32_t want[9] = {c.flags, 0xFFFFFFFF, 0, c.t, r, kLapTimes, 3, 4321, 0};
    for (int a = 0; a < 9; ++a) EXPECT_EQ(s[a], want[a]) << a;
  }
}

TEST_F(EventTest, PrizesAndTheMoneyCap) {
  Trace screens;
  screens.on(TA_SLOT(tamain_80034f24), "prize screen");
  struct Case {
    uint32_t t, place;
    int32_t money, prize, after;
  };
  // In the qualifying only place 0 is paid. In the race, place 5 reads entry 6, which is 100. The
  // cap of 2,000,000,000 may be reached but not passed: 1,999,999,999 + 1,000 is cut back to it.
  const Case cases[] = {
      {0, 0, 1000, 500, 1500},  {0, 1, 1000, 0, 1000},   {0, 5, 1000, 0, 1000},
      {1, 0, 1000, 1000, 2000}, {1, 1, 1000, 600, 1600}, {1, 5, 1000, 100, 1100},
      {1, 0, 1999999999, 1000, 2000000000},  // capped
      {1, 0, 1999999000, 1000, 2000000000},  // exactly the cap
      {1, 0, 1999998000, 1000, 1999999000},
  };
  for (const Case& c : cases) {
    sw(kCareerMoneyCell, uint32_t(c.money));
    sb(kPlayer1Saved, c.place);
    guest_call(tamain_80022d04, {c.t});
    EXPECT_EQ(int32_t(lw(kCareerMoneyCell)), c.after) << c.t << " " << c.place;
    const auto& s = screens["prize screen"].calls().back();
    EXPECT_EQ(s[0], c.t);
    EXPECT_EQ(s[1], c.place);
    EXPECT_EQ(int32_t(s[2]), c.prize);
    EXPECT_EQ(int32_t(s[3]), c.after);
    EXPECT_EQ(s[4], 0u);
  }
  // A prize that would carry the sum past the 32-bit range is capped, not wrapped.
  sw(kPrizes + 4, 2000000000);
  sw(kCareerMoneyCell, 1500000000);
  sb(kPlayer1Saved, 0);
  guest_call(tamain_80022d04, {1});
  EXPECT_EQ(lw(kCareerMoneyCell), 2000000000u);
}

TEST_F(EventTest, OpponentRecordSetsByTheGamesTable) {
  const uint32_t want[10] = {9, 10, 11, 6, 4, 8, 5, 12, 7, 3};
  for (uint32_t k = 0; k < 10; ++k) {
    const uint32_t event = 21 - k;
    // The case addresses lie 8 bytes apart, so k = 2 gives 0x80022718, the set 11 that the fixture
    // plants. The events count down from 21 to keep the result tied to the address.
    sw(kOpponentCases + 4 * event, 0x80022708 + 8 * k);
    sb(kTamainRaceClass, event);
    EXPECT_EQ(guest_call(tamain_800226d8).v0, want[k]) << k;
  }
  sb(kTamainRaceClass, 22);
  // An event past the table gets the same set as the last case, 3.
  EXPECT_EQ(guest_call(tamain_800226d8).v0, 3u);
}

TEST_F(EventTest, SessionSetUpByRaceType) {
  Trace file;
  file.on(TA_SLOT(tamain_800275c0), "course file");
  struct Case {
    uint32_t type, cars, laps, practice;
  };
  const Case cases[] = {{0, 1, 1, 0}, {1, 6, 3, 0}, {2, 1, 0, 1}, {3, 9, 9, 0}};
  for (const Case& c : cases) {
    sb(kTamainRaceNumber, 1);
    // The 9s are marks: type 3 must leave the car count and the laps at 9, while types 0 to 2
    // replace them.
    sb(kModeCarCount, 9);
    sh(kRaceLaps, 9);
    sh(kCarLoadMark, 1);
    EXPECT_EQ(guest_call(tamain_80022a74, {c.type}).v0, 0u);
    EXPECT_EQ(lbu(kRaceCourse), 2u);  // C2
    EXPECT_EQ(lbu(kTamainRaceSubKind), c.type);
    EXPECT_EQ(lbu(kModeCarCount), c.cars);
    EXPECT_EQ(lhu(kRaceLaps), c.laps);
    EXPECT_EQ(lbu(kPitSwitch), c.practice);
    // Only the race clears the load mark; the other types leave the 1 planted above.
    EXPECT_EQ(lhu(kCarLoadMark), c.type == 1 ? 0u : 1u);
    EXPECT_EQ(lbu(kQualified), 0u);
    EXPECT_EQ(file["course file"].calls().back()[0], 2u);
  }
  // A name the game data lacks races course 0; one race sets the flag; past the list: 1.
  set_courses({"NOWHERE"});
  sb(kTamainRaceNumber, 0);
  EXPECT_EQ(guest_call(tamain_80022a74, {0}).v0, 0u);
  EXPECT_EQ(lbu(kRaceCourse), 0u);
  EXPECT_EQ(lbu(kQualified), 1u);
  sb(kTamainRaceNumber, 1);
  // The 7 shows that a race number past the list returns before the course is touched.
  sb(kRaceCourse, 7);
  EXPECT_EQ(guest_call(tamain_80022a74, {1}).v0, 1u);
  EXPECT_EQ(lbu(kRaceCourse), 7u);
  // The unused list routines.
  sw(kRaceValues + 4, 0xCAFE);
  sb(kTamainRaceNumber, 1);
  EXPECT_EQ(guest_call(tamain_800229f4).v0, 0xCAFEu);
  set_courses({"C1", "C2"});
  sb(kTamainRaceNumber, 0);
  // Answers whether another race follows: 1 at race 0 of two, 0 at race 1.
  EXPECT_EQ(guest_call(tamain_80022a34).v0, 1u);
  sb(kTamainRaceNumber, 1);
  EXPECT_EQ(guest_call(tamain_80022a34).v0, 0u);
}

TEST_F(EventTest, SessionWithItsReplay) {
  Trace t;
  std::vector<uint32_t> replay_flags;
  t.on(TA_SLOT(tamain_8002bb9c), "session", [&](CPU*) { replay_flags.push_back(lw(kReplay)); });
  // A first result of 2 asks for the replay. The replay's own result, 9, is dropped and the caller
  // gets the 2.
  t.script("session", {2, 9});
  sb(kRaceEnded, 1);
  // Left set on purpose: the first session must see kReplay as 0 whatever was there before.
  sw(kReplay, 1);
  EXPECT_EQ(guest_call(tamain_80027400).v0, 2u);
  EXPECT_EQ(replay_flags, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(lbu(kRaceEnded), 0u);
  replay_flags.clear();
  t.script("session", {1});
  EXPECT_EQ(guest_call(tamain_80027400).v0, 1u);
  EXPECT_EQ(replay_flags, (std::vector<uint32_t>{0}));
}

TEST_F(EventTest, StartOrderRebasedOnThePlayer) {
  struct Case {
    std::vector<uint8_t> order, want;
  };
  // Entry 0 is the player's slot p. It becomes 0, slots below p move up by one and slots above p
  // stay. In the last case p = 2, so 0 and 1 become 1 and 2, while 3, 5 and 4 are kept.
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},  // slot 0: unchanged
      {{5, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}},  // slot 5: every other one back
      {{2, 3, 0, 1, 5, 4}, {0, 3, 1, 2, 5, 4}},
  };
  for (const Case& c : cases) {
    put_bytes(kPositions, c.order.data(), 6);
    guest_call(tamain_80020884);
    EXPECT_EQ(get_bytes(kPositions, 6), c.want);
  }
}

TEST_F(EventTest, EntriesMoveToTheirStartSlots) {
  // Entry i moves to slot order[i]. The order holds a ring of three, 1 to 3, 3 to 2 and 2 to 1,
  // and a swap of 4 and 5, so a move that overwrote a slot before reading it would lose an entry.
  const uint8_t order[6] = {0, 3, 1, 2, 5, 4};
  put_bytes(kPositions, order, 6);
  for (uint32_t i = 0; i < 6; ++i) {
    for (uint32_t b = 0; b < kCarParamSize; ++b) sb(kCarParamBlocks + kCarParamSize * i + b, 0x10 + i);
    for (uint32_t b = 0; b < kRaceEntrySize; ++b) sb(kRaceEntries + kRaceEntrySize * i + b, 0x20 + i);
    sh(kEventPoints + 2 * i, 100 * i);
    sh(kOpponentPicks + 2 * i, 0x300 + i);
  }
  guest_call(tamain_800208f8);
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t s = order[i];
    EXPECT_EQ(get_bytes(kCarParamBlocks + kCarParamSize * s, kCarParamSize),
              std::vector<uint8_t>(kCarParamSize, 0x10 + i));
    EXPECT_EQ(get_bytes(kRaceEntries + kRaceEntrySize * s, kRaceEntrySize),
              std::vector<uint8_t>(kRaceEntrySize, 0x20 + i));
    EXPECT_EQ(lhu(kEventPoints + 2 * s), 100 * i);
  }
  // Pick entry k is car slot k + 1's.
  const uint32_t picks[6] = {0x301, 0x302, 0x300, 0x304, 0x303, 0x305};
  for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(lhu(kOpponentPicks + 2 * k), picks[k]) << k;
}

TEST_F(EventTest, EventStartClearsPointsAndOrdersTheEntries) {
  for (uint32_t i = 0; i < 6; ++i) {
    sh(kEventPoints + 2 * i, 50 + i);
    sb(kPositions + i, 5 - i);
  }
  guest_call(tamain_800206e8);
  EXPECT_EQ(get_bytes(kEventPoints, 12), std::vector<uint8_t>(12, 0));
  EXPECT_EQ(get_bytes(kPositions, 6), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
