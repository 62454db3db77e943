// The career mode: the kinds' bodies through the game's jump tables (the
// tables planted with the bodies' addresses, as the disc's would hold them),
// the licence test's loop and bookkeeping, the time trials' course records,
// the machine tests' rankings and the car's dirt. Stand-ins answer for the
// screens and the race session; the tables are synthetic.
#include "career_runner_test.routines.h"
#include "game/common/cards/recording.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/after_race.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "tests/game/tamain/race/runner_kit.h"

using runner_kit::Names;
using runner_kit::Texts;
using runner_kit::Trace;

namespace {

// The second table starts 24 bytes after the first, directly behind its six four-byte entries, so
// a kind past 6 would read a machine test's body as its own.
constexpr uint32_t kKindBodies = 0x8008be64, kMachineBodies = 0x8008be7c;
constexpr uint32_t kBodies[6] = {0x800281c8, 0x8002831c, 0x800281b8, 0x80027e40, 0x80027f6c, 0x80028444};
// Indexed by sub-kind 0 to 10, with bodies shared: 0 and 1 use one, 2 has its own, 3, 8 and 9
// share the event hand-off, and 4 to 7 and 10 share the body that runs nothing.
constexpr uint32_t kMachineBodyOf[11] = {0x80027f9c, 0x80027f9c, 0x800280ac, 0x800281a0, 0x80028548, 0x80028548,
                                         0x80028548, 0x80028548, 0x800281a0, 0x800281a0, 0x80028548};
constexpr uint32_t kGhost = kTamainRecording2;
constexpr uint32_t kRaceCarCell = kTamainHandover + kHandoverRaceCar;
constexpr uint32_t kPlayerCar = 0x1234;
// The full-word form of no value in a screen's arguments; the judge's packed result says the same
// of a place with a byte of 0xFF.
constexpr uint32_t kNone = 0xFFFFFFFF;

class CareerRunnerTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    plant_bit_length_table();
    for (uint32_t k = 0; k < 6; ++k) sw(kKindBodies + 4 * k, kBodies[k]);
    for (uint32_t s = 0; s < 11; ++s) sw(kMachineBodies + 4 * s, kMachineBodyOf[s]);
    // The position in the first list is the course number the tests expect: C0 to C3 are 0 to 3,
    // TEST A is 4, TEST B is 5 and 2PC3 is 6.
    runner_kit::plant_names({"C0", "C1", "C2", "C3", "TEST A", "TEST B", "2PC3"}, {"", "", "", "", "", "", ""},
                            {"Car"});
    // Three course lists, in order for the time trial, the 60 frames trial and the two-player
    // race. They disagree at index 1 (C1, C2, C3), so reading the wrong list gives a wrong course
    // number.
    texts_.table(0x8008f828, {"C0", "C1", "C2", "C3"});
    texts_.table(0x8008f880, {"C3", "C2"});
    texts_.table(0x8008f89c, {"C1", "C3"});
    // The prefix put before a course's name to find its two-player variant: "2P" and "C3" give
    // "2PC3", course 6.
    put_str(0x8008bcd4, "2P");
    put_str(0x8008bd18, "TEST A");
    put_str(0x8008bd24, "TEST B");
    sh(kPlayerEntryCar, kPlayerCar);
    sb(kTamainRaceMode, kModeCareer);
    // Starts at 2 so that the 60 frames trial's change to 1 can be seen.
    sw(kFrameStep, 2);
  }
  // Runs the career entry point for one kind. The sub-kind and class are read from guest memory,
  // so a test must set them before calling this.
  void career(uint32_t kind) {
    sb(kRaceKind, kind);
    guest_call(tamain_80027de0);
  }
  // The stand-ins of a race kind's body.
  void stand_in_bodies() {
    for (auto [slot, name] :
         {std::pair{&TA_SLOT(tamain_80031d94), "sound bank"}, {&TA_SLOT(tamain_8001efac), "clear picks"},
          {&TA_SLOT(tamain_8001e988), "entries"}, {&TA_SLOT(tamain_8002f960), "title"},
          {&TA_SLOT(tamain_80024d18), "course"}, {&TA_SLOT(tamain_800221b8), "models"},
          {&TA_SLOT(tamain_80022438), "palettes"}, {&TA_SLOT(tamain_80037ec8), "pre-run"},
          {&TA_SLOT(tamain_80022110), "rebuild"}, {&TA_SLOT(tamain_80023840), "records to beat"},
          {&TA_SLOT(tamain_80023890), "records"}, {&TA_SLOT(tamain_80026418), "two-player result"},
          {&TA_SLOT(tamain_8008b840), "print"}, {&TA_SLOT(tamain_800239b0), "machine title"},
          {&TA_SLOT(tamain_80023a34), "time to beat"}, {&TA_SLOT(tamain_80023a78), "ranking"},
          {&TA_SLOT(tamain_80027ab0), "dirt"}, {&TA_SLOT(tamain_80027b10), "event"},
          {&TA_SLOT(tamain_80037e88), "screen 1"}, {&TA_SLOT(tamain_80037d48), "screen 6"},
          {&TA_SLOT(tamain_80037f08), "screen 2"}, {&TA_SLOT(tamain_80037fe0), "screen 5/0"},
          {&TA_SLOT(tamain_8003800c), "screen 5/1"}, {&TA_SLOT(tamain_80038038), "screen 5/2"}})
      t_.on(*slot, name);
    t_.on(TA_SLOT(tamain_8002bb9c), "session", [this](CPU*) {
      // A replay goes through the same routine as a live race and differs only by this flag, so
      // its trace entry is renamed to tell the two apart.
      if (lw(kReplay) != 0) t_.names.back() = "replay";
      EXPECT_EQ(lbu(kRaceEnded), lw(kReplay) != 0 ? 0xEEu : 0u);
      courses_.push_back(lbu(kRaceCourse));
      sb(kRaceEnded, 0xEE);
    });
  }
  Texts texts_{0x80136000};
  Trace t_;
  std::vector<uint32_t> courses_;
};

TEST_F(CareerRunnerTest, KindsOutsideOneToSixRunNothing) {
  stand_in_bodies();
  // The values just below and just above the range, and the largest a byte can hold. The sound
  // bank is loaded before the kind is looked at, so it still appears once for each call.
  for (uint32_t kind : {0u, 7u, 255u}) career(kind);
  EXPECT_EQ(t_.names, (Names{"sound bank", "sound bank", "sound bank"}));
  EXPECT_EQ(lbu(kPitArgument), 2u);
}

TEST_F(CareerRunnerTest, TimeTrialRacesTheIndexedCourseUntilTheScreenLeaves) {
  stand_in_bodies();
  sb(kTamainRaceSubKind, 2);
  // Result 1 is recorded, 0 belongs to the replay, and 4 goes to the screen without touching the
  // records.
  t_.script("session", {1, 0, 4});
  // The screen's answers steer the loop: 0 shows the replay and returns to the screen, 8 rebuilds
  // and races again, and kScreenLeave ends it. The replay is not followed by a second records
  // step.
  t_.script("screen 1", {0, 8, kScreenLeave});
  career(1);
  EXPECT_EQ(t_.names,
            (Names{"sound bank", "clear picks", "entries", "title", "course", "models", "palettes", "pre-run",
                   "rebuild", "records to beat", "session", "records", "screen 1", "replay", "screen 1",
                   "rebuild", "records to beat", "session", "screen 1"}));
  EXPECT_EQ(lbu(kCourseSlot), 2u);
  EXPECT_EQ(courses_[0], 2u);
  EXPECT_EQ(lhu(kRaceLaps), 2u);
  EXPECT_EQ(lbu(kModeCarCount), 1u);
  EXPECT_EQ(lw(kPauseList), 0x8008f800u);
  EXPECT_EQ(t_["entries"].calls()[0][1], 2u);
  // The third argument is the race kind: 1 here, 5 for the machine tests and 4 in the licence
  // set-up.
  EXPECT_EQ(t_["entries"].calls()[0][2], 1u);
  EXPECT_EQ(t_["rebuild"].calls()[0][0], 2u);
  // Selects the course record table: 0 for this trial, 1 for the 60 frames one.
  EXPECT_EQ(t_["records"].calls()[0][0], 0u);
}

TEST_F(CareerRunnerTest, SixtyFramesTrialTurnsIntoKindOneAndDropsTheStoredRun) {
  stand_in_bodies();
  sb(kTamainRaceSubKind, 1);  // C2
  // The stored recording has the very course this trial races, C2 or number 2, and is still
  // dropped; a car count of 0 marks it empty.
  sh(kGhost + kRecordingModeKind, 0x0102);
  sh(kGhost + kRecordingCourse, 2);
  sb(kGhost + kRecordingLaps, 2);
  sb(kGhost + kRecordingCarCount, 1);
  t_.script("screen 6", {kScreenLeave});
  career(6);
  EXPECT_EQ(lbu(kRaceKind), 1u);
  EXPECT_EQ(lw(kFrameStep), 1u);
  EXPECT_EQ(lbu(kGhost + kRecordingCarCount), 0u);
  // Unlike kind 1, this body goes from the title straight to the records to beat, with no course,
  // models, palettes, pre-run or rebuild step.
  EXPECT_EQ(t_.names, (Names{"sound bank", "clear picks", "entries", "title", "records to beat", "session",
                             "records", "screen 6"}));
  EXPECT_EQ(courses_[0], 2u);
  EXPECT_EQ(t_["records to beat"].calls()[0][0], 1u);
  EXPECT_EQ(t_["records"].calls()[0][0], 1u);
}

TEST_F(CareerRunnerTest, TwoPlayersRaceTheVariantOverTheOptionsLaps) {
  stand_in_bodies();
  // Three different counts, so the 4 laps expected below can only come from option value 1.
  const uint8_t laps[3] = {2, 4, 6};
  put_bytes(0x8008f7f0, laps, 3);
  sb(kTamainHandover + kHandoverOption27510, 1);
  sb(kTamainRaceClass, 1);  // C3, whose variant is 2PC3
  t_.script("session", {4});
  t_.script("screen 2", {kScreenLeave});
  career(2);
  EXPECT_EQ(courses_[0], 6u);
  EXPECT_EQ(lhu(kRaceLaps), 4u);
  EXPECT_EQ(lbu(kModeCarCount), 2u);
  EXPECT_EQ(lbu(kSecondPlayerRace), 1u);
  EXPECT_EQ(t_.count("two-player result"), 0);  // result 4
  EXPECT_EQ(t_["print"].calls()[0][0], 0x8008be50u);
  EXPECT_EQ(t_["print"].calls()[0][1], 1u);
}

TEST_F(CareerRunnerTest, MachineTestsGoThroughTheSubKindsTable) {
  stand_in_bodies();
  // The car raced is taken from this cell: 77 must turn up in the hand-over's race car cell.
  sh(kPlayerModels, 77);
  struct Case {
    uint32_t sub;
    Names calls;
    uint32_t course, test;
  };
  const Names kTrial0 = {"clear picks", "entries", "machine title", "time to beat", "session", "dirt",
                         "ranking", "screen 5/0"};
  const Names kTrial1 = {"clear picks", "entries", "machine title", "time to beat", "session", "dirt",
                         "ranking", "screen 5/1"};
  const Names kSpeed = {"clear picks", "entries", "machine title", "time to beat", "session", "dirt",
                        "ranking", "screen 5/2"};
  // Sub-kinds 0 and 1 share TEST A (course 4) and differ in the test number and the closing
  // screen; sub-kind 2 runs on TEST B (course 5).
  const Case cases[] = {{0, kTrial0, 4, 0}, {1, kTrial1, 4, 1}, {2, kSpeed, 5, 2}};
  for (auto s : {"screen 5/0", "screen 5/1", "screen 5/2"}) t_.script(s, {kScreenLeave});
  for (const Case& c : cases) {
    t_.names.clear();
    courses_.clear();
    sb(kTamainRaceSubKind, c.sub);
    career(5);
    EXPECT_EQ(t_.names, runner_kit::join({{"sound bank"}, c.calls})) << c.sub;
    EXPECT_EQ(courses_[0], c.course);
    EXPECT_EQ(t_["ranking"].calls().back()[0], c.test);
    EXPECT_EQ(t_["machine title"].calls().back()[0], c.test);
    EXPECT_EQ(t_["entries"].calls().back()[2], 5u);
    EXPECT_EQ(lhu(kRaceLaps), 1u);
    EXPECT_EQ(lhu(kRaceCarCell), 77u);
    EXPECT_EQ(lw(kPauseList), 0x8008f7fcu);
  }
  // The event hand-off: kind 3, event 12 + sub-kind; no test; sub-kinds past 10.
  for (uint32_t sub : {3u, 9u, 4u, 11u}) {
    t_.names.clear();
    sb(kTamainRaceSubKind, sub);
    // Reset each time, since a hand-off leaves its event number here and the next sub-kind must be
    // seen to leave the class alone.
    sb(kTamainRaceClass, 0);
    career(5);
    const bool hand_off = sub == 3 || sub == 9;
    EXPECT_EQ(t_.names, (hand_off ? Names{"sound bank", "event"} : Names{"sound bank"})) << sub;
    EXPECT_EQ(lbu(kRaceKind), hand_off ? 3u : 5u);
    EXPECT_EQ(lbu(kTamainRaceClass), hand_off ? sub + 12 : 0u);
  }
}

// The licence test's loop: judged attempts, the replay showing nothing
// earned, results 4 and 6 judged as nothing, another test back to the set-up.
TEST_F(CareerRunnerTest, LicenceAttemptsAreJudgedShownAndRepeated) {
  t_.on(TA_SLOT(tamain_80031d94), "sound bank");
  t_.on(TA_SLOT(tamain_800225c0), "licence cars");
  t_.on(TA_SLOT(tamain_8001efac), "clear picks");
  t_.on(TA_SLOT(tamain_8002a538), "set-up");
  t_.on(TA_SLOT(tamain_8002a5fc), "judge");
  t_.on(TA_SLOT(tamain_8001ee20), "prize car");
  t_.on(TA_SLOT(tamain_80039aa4), "screen");
  t_.on(TA_SLOT(tamain_8002bb9c), "session", [this](CPU*) {
    if (lw(kReplay) != 0) t_.names.back() = "replay";
  });
  // One result for each session, replay included: 1 is judged, 0 is the replay, 4 and 6 go
  // unjudged to the screen, and the last 1 is judged after the second set-up.
  t_.script("session", {1, 0, 4, 6, 1});
  // The packed results are place, flags and award from the top byte down. The first is place 2,
  // flags 2, award 3; the second has no place, flag 1 and award 2. Only the first leads to a prize
  // car.
  t_.script("judge", {0x02020003, 0xFF010002});
  t_.script("prize car", {1});
  // The screen's answers: 0 shows the replay, 1 tries the same test again, 2 goes back to the
  // set-up and 3 leaves.
  t_.script("screen", {0, 1, 1, 2, 3});
  // The prize cars are a list of pointers by licence class; class 2's entry must arrive as the
  // prize routine's argument.
  sw(0x8008f81c + 4 * 2, 0x80135020);
  sb(kLicenceClass, 2);
  sw(kCareerDayCell, 40);
  career(4);
  EXPECT_EQ(t_.names, (Names{"sound bank", "licence cars", "clear picks", "set-up", "session", "judge",
                             "prize car", "screen", "replay", "screen", "session", "screen", "session",
                             "screen", "set-up", "session", "judge", "screen"}));
  EXPECT_EQ(t_["sound bank"].calls()[0][0], 1u);
  EXPECT_EQ(t_["prize car"].calls()[0][0], 0x80135020u);
  const auto& s = t_["screen"].calls();
  ASSERT_EQ(s.size(), 5u);
  // Award, place and flags for each showing. The prize car adds 4 to the first one's flags. The
  // middle three follow the replay and results 4 and 6, and the last turns the place byte 0xFF
  // into a full word.
  const uint32_t want[5][3] = {{3, 2, 2 | 4}, {kNone, kNone, 0}, {kNone, kNone, 0}, {kNone, kNone, 0}, {2, kNone, 1}};
  for (int i = 0; i < 5; ++i)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(s[i][a], want[i][a]) << "screen " << i << " argument " << a;
  EXPECT_EQ(lw(kCareerDayCell), 44u);  // one a live attempt
}

class LicenceBookTest : public CareerRunnerTest {
 protected:
  static constexpr uint32_t kClass = 1, kTest = 7;
  uint32_t awards() const { return kLicenceAwards + 8 * kClass; }  // the kit's class offsets: 8 a class
  uint32_t places() const { return kLicenceRankings + kRankingClassBytes * kClass + kRankingTestBytes * kTest; }
  // Sets up one finished attempt and returns the packed judgement. The awards and the ranking stay
  // in guest memory between calls, so successive calls in a test build on each other.
  uint32_t judge(uint32_t award, uint32_t time, uint32_t outcome = 1) {
    sb(kLicenceClass, kClass);
    sb(kLicenceTest, kTest);
    sb(kLicenceOutcome, outcome);
    sb(kLicenceAward, award);
    sw(kLicenceTarget + kLtgTime, time);
    return guest_call(tamain_8002a5fc).v0;
  }
  // Test 7 is the one being judged, so its award is set apart from the other seven, which decide
  // whether this attempt completes the class.
  void set_awards(uint8_t first_seven, uint8_t last) {
    for (uint32_t i = 0; i < 7; ++i) sb(awards() + i, first_seven);
    sb(awards() + 7, last);
  }
};

TEST_F(LicenceBookTest, AnAttemptNotJudgedEarnsNothing) {
  set_awards(1, 0);
  // Outcome 0 overrides the award of 3: the result has no place, no flags and award 0.
  EXPECT_EQ(judge(3, 5000, 0), 0xFF000000u);
  EXPECT_EQ(lbu(awards() + 7), 0u);
  EXPECT_EQ(lw(places() + kReTime), 0u);
}

TEST_F(LicenceBookTest, TheLicenceIsCompleteOnceAndEveryBestAwardOnce) {
  set_awards(1, 0);
  EXPECT_EQ(judge(2, 5000), 0x00010002u);  // place 0, newly complete, award 2
  EXPECT_EQ(lbu(awards() + 7), 2u);
  EXPECT_EQ(judge(3, 6000), 0x01000003u);  // already complete: no flag; second place
  EXPECT_EQ(lbu(awards() + 7), 3u);
  // The result still reports this attempt's own award, 1, and its third place; only the stored
  // award holds to the best so far.
  EXPECT_EQ(judge(1, 9000), 0x02000001u);  // a lower award keeps the stored one
  EXPECT_EQ(lbu(awards() + 7), 3u);
  // With seven tests at 3 and the last at 2, a single award of 3 brings the whole class to 3,
  // which is flag 2. The mask leaves out the place, which depends on the earlier times.
  set_awards(3, 2);
  EXPECT_EQ(judge(3, 9500) & 0x00FF0000u, 0x00020000u);  // every test newly at 3
  EXPECT_EQ(judge(3, 9600) & 0x00FF0000u, 0u);           // not again
}

TEST_F(LicenceBookTest, ATimeEqualToAPlaceGoesBelowIt) {
  const uint32_t times[8] = {100, 200, 200, 300, 400, 500, 600, 700};
  for (uint32_t i = 0; i < 8; ++i) {
    // Fills each entry with its own tag before the time is written over it, so the checks can tell
    // which entry's bytes ended up where.
    for (uint32_t b = 0; b < kRankingEntryBytes; ++b) sb(places() + kRankingEntryBytes * i + b, 0x10 + i);
    sw(places() + kRankingEntryBytes * i + kReTime, times[i]);
  }
  set_awards(3, 3);
  // 200 passes 100 and both equal times and lands at index 3. The entries from 300 on move down
  // one and 700 drops off the end.
  EXPECT_EQ(judge(1, 200) >> 24, 3u);
  const uint32_t want[8] = {100, 200, 200, 200, 300, 400, 500, 600};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(lw(places() + kRankingEntryBytes * i + kReTime), want[i]) << i;
  // The moved places whole; the new place keeps the bytes it had.
  EXPECT_EQ(lbu(places() + kRankingEntryBytes * 4), 0x13u);
  EXPECT_EQ(lbu(places() + kRankingEntryBytes * 7), 0x16u);
  EXPECT_EQ(lbu(places() + kRankingEntryBytes * 3), 0x13u);
  // Slower than every place: no place, nothing moved.
  const std::vector<uint8_t> before = get_bytes(places(), kRankingTestBytes);
  // The last place now holds 600, so 601 just misses it; the place byte is 0xFF.
  EXPECT_EQ(judge(1, 601) >> 24, 0xFFu);
  EXPECT_EQ(get_bytes(places(), kRankingTestBytes), before);
}

TEST_F(LicenceBookTest, AClassOrTestPastTheTablesWritesNothing) {
  // Classes run 0 to 2 and tests 0 to 7; each pair breaks one limit by one and keeps the other
  // index valid.
  for (auto [cls, test] : {std::pair{3u, 0u}, std::pair{0u, 8u}}) {
    const std::vector<uint8_t> awards_before = get_bytes(kLicenceAwards, 64);
    // The copy reaches 64 bytes past the third class, so a write made with class 3 would show as
    // well.
    const std::vector<uint8_t> ranks_before = get_bytes(kLicenceRankings, 3 * kRankingClassBytes + 64);
    sb(kLicenceClass, cls);
    sb(kLicenceTest, test);
    sb(kLicenceOutcome, 1);
    sb(kLicenceAward, 3);
    sw(kLicenceTarget + kLtgTime, 1);
    // The award of 3 is still reported, without a place or flags, though nothing is stored.
    EXPECT_EQ(guest_call(tamain_8002a5fc).v0, 0xFF000003u);
    EXPECT_NE(last_log_line().find("licence: class"), std::string::npos) << last_log_line();
    EXPECT_EQ(get_bytes(kLicenceAwards, 64), awards_before);
    EXPECT_EQ(get_bytes(kLicenceRankings, 3 * kRankingClassBytes + 64), ranks_before);
  }
}

TEST_F(CareerRunnerTest, LicenceSetUpTakesTheTestsRecord) {
  t_.on(TA_SLOT(tamain_8001e988), "entries");
  t_.on(TA_SLOT(tamain_8002a4c8), "licence title");
  // The record names its car by an address, which this lookup turns into an index; 0x55 must reach
  // the race car cell.
  t_.on(TA_SLOT(tamain_8006b808), "car index", [](CPU* cpu) { cpu->v0() = 0x55; });
  const uint32_t records = 0x80135400;
  // One pointer for each class, to that class's run of test records; class 2, test 3 is the fourth
  // record of the third run.
  sw(kLicenceTests + 4 * 2, records);
  const uint32_t rec = records + kLicenceTestBytes * 3;
  sw(rec + kLtrCourse, texts_.text("C3"));
  sw(rec + kLtrCar, 0x80135500);
  for (uint32_t kind : {4u, 1u}) {
    sw(rec + kLtrKind, kind);
    sb(kLicenceClass, 2);
    sb(kLicenceTest, 3);
    // Filled with a nonzero pattern so that the zero word expected afterwards proves the set-up
    // clears all four options.
    for (uint32_t i = 0; i < 4; ++i) sb(kTamainHandover + kHandoverRaceOptions + i, 0xAA);
    guest_call(tamain_8002a538);
    EXPECT_EQ(lbu(kRaceCourse), 3u);
    EXPECT_EQ(lhu(kRaceCarCell), 0x55u);
    EXPECT_EQ(t_["car index"].calls().back()[0], 0x80135500u);
    EXPECT_EQ(lw(kTamainHandover + kHandoverRaceOptions), 0u);
    EXPECT_EQ(lbu(kModeCarCount), 1u);
    // The record's kind decides the laps: 4 gives five laps and 1 gives a single one.
    EXPECT_EQ(lhu(kRaceLaps), kind == 4 ? 5u : 1u);
    EXPECT_EQ(t_["entries"].calls().back()[1], 1u);
    EXPECT_EQ(t_["entries"].calls().back()[2], 4u);
  }
  EXPECT_EQ(t_.count("licence title"), 2);
}

// The machine tests' rankings: a time below every time not above it, a top
// speed below every speed not below it; the ranking screen by test.
TEST_F(CareerRunnerTest, MachineTestRunsGoBelowEqualPlaces) {
  t_.on(TA_SLOT(tamain_8003409c), "ranking 0");
  t_.on(TA_SLOT(tamain_80034118), "ranking 1");
  t_.on(TA_SLOT(tamain_80034194), "ranking 2");
  struct Case {
    uint32_t test;
    std::vector<uint32_t> values;
    uint32_t run, place;
    const char* screen;
  };
  // With 100, 200, 200, 300 a run of 200 goes to index 3, and the falling speeds behave likewise.
  // The table holds 20 places: behind 20 times of 100 a run of 150 gets none, behind 19 it takes
  // the last, index 19.
  const Case cases[] = {
      {0, {100, 200, 200, 300}, 200, 3, "ranking 0"},
      {1, {}, 900, 0, "ranking 1"},
      {2, {300, 200, 200, 100}, 200, 3, "ranking 2"},
      {2, {300}, 0, 0xFFFFFFFF, "ranking 2"},  // a speed of 0 never places
      {0, std::vector<uint32_t>(20, 100), 150, 0xFFFFFFFF, "ranking 0"},
      {1, std::vector<uint32_t>(19, 100), 150, 19, "ranking 1"},
  };
  for (const Case& c : cases) {
    const uint32_t table = kMachineRankings + kMachineRankingBytes * c.test;
    for (uint32_t i = 0; i < kMachineRankingBytes; ++i) sb(table + i, 0);
    for (uint32_t i = 0; i < c.values.size(); ++i) {
      for (uint32_t b = 0; b < kRankingEntryBytes; ++b) sb(table + kRankingEntryBytes * i + b, 0x40 + i);
      sw(table + kRankingEntryBytes * i + kReTime, c.values[i]);
    }
    const std::vector<uint8_t> before = get_bytes(table, kMachineRankingBytes);
    sw(c.test == 2 ? kPlayerTopSpeed : kCars + kCarFinishTime, c.run);
    // The cell this test should not read gets a decoy, so taking a speed for a time or the reverse
    // would put 12345 on the screen.
    sw(c.test == 2 ? kCars + kCarFinishTime : kPlayerTopSpeed, 12345);
    guest_call(tamain_80023a78, {c.test});
    const auto& s = t_[c.screen].calls().back();
    EXPECT_EQ(s[0], c.run);
    EXPECT_EQ(s[1], c.place);
    EXPECT_EQ(s[2], table);
    if (c.place == 0xFFFFFFFF) {
      EXPECT_EQ(get_bytes(table, kMachineRankingBytes), before);
      continue;
    }
    // Here the new place is wiped before the run's value and car go in, where the licence ranking
    // leaves the old bytes; a surviving 0x40 tag would show the difference.
    const uint32_t at = table + kRankingEntryBytes * c.place;
    EXPECT_EQ(lw(at + kReTime), c.run);
    EXPECT_EQ(lhu(at + kReCar), kPlayerCar);
    EXPECT_EQ(lbu(at), 0u);  // the place cleared
    // Every old entry from the new place on moves down one; the bound stops at the last place,
    // whose old entry is lost when the table is full.
    for (uint32_t i = c.place; i < c.values.size() && i + 1 < kMachineRankingPlaces; ++i)
      EXPECT_EQ(lw(table + kRankingEntryBytes * (i + 1) + kReTime), c.values[i]) << i;
    for (uint32_t i = 0; i < c.place; ++i) EXPECT_EQ(lw(table + kRankingEntryBytes * i + kReTime), c.values[i]);
  }
  EXPECT_EQ(guest_call(tamain_800239ec, {0}).v0, 0x800ca7dcu);
  EXPECT_EQ(guest_call(tamain_800239ec, {1}).v0, 0x800caa0cu);
  EXPECT_EQ(guest_call(tamain_800239ec, {2}).v0, 0x800cac3cu);
  // An index past the tests answers with the last table, the top speeds.
  EXPECT_EQ(guest_call(tamain_800239ec, {9}).v0, 0x800cac3cu);
}

TEST_F(CareerRunnerTest, MachineTestTimeToBeat) {
  // A marker value, so that each call can be seen to write the cell or leave it alone. With no
  // time stored the cell becomes the largest word, which any real time beats.
  sw(kBestRaceTime, 7);
  guest_call(tamain_80023a34, {0});
  EXPECT_EQ(lw(kBestRaceTime), 0xFFFFFFFFu);  // an empty ranking
  sw(kMachineRankings + kMachineRankingBytes + kReTime, 321);
  guest_call(tamain_80023a34, {1});
  EXPECT_EQ(lw(kBestRaceTime), 321u);
  // The top speed test has no time to beat, so the marker must survive.
  sw(kBestRaceTime, 7);
  guest_call(tamain_80023a34, {2});
  EXPECT_EQ(lw(kBestRaceTime), 7u);
}

TEST_F(CareerRunnerTest, CourseRecordsOfATimeTrial) {
  t_.on(TA_SLOT(tamain_80022090), "keep best");
  t_.on(TA_SLOT(tamain_80033e0c), "records screen");
  t_.on(TA_SLOT(tamain_80033ea8), "records screen 60");
  sw(kRecordedTime, 98765);
  sw(kBestRaceTime, 5000);
  sw(kBestLapTime, 2400);
  sh(kRaceLaps, 2);
  struct Case {
    uint32_t table, index, race_new, lap_new, flags;
    bool kept;
  };
  // The first table has 21 entries and the second 6, so indices 20 and 5 are the last valid ones.
  // Index 21 would fall on the second table's first entry and 6 on the machine rankings behind it.
  // Flag 2 is a new race best and 1 a new lap best.
  const Case cases[] = {{0, 3, 0, 0, 0, true},  {0, 3, 1, 0, 2, true},  {0, 20, 0, 1, 1, true},
                        {1, 5, 1, 1, 3, true},  {0, 21, 1, 1, 0, false}, {1, 6, 1, 1, 0, false}};
  for (const Case& c : cases) {
    const uint32_t base = c.table == 0 ? 0x800ca1f4 : 0x800ca68c;
    const uint32_t entry = base + 56 * c.index;
    // A refused index has no entry of its own, so the memory at that address is left as it is.
    if (c.kept)
      for (uint32_t i = 0; i < 56; i += 4) sw(entry + i, 0);
    sb(kCourseSlot, c.index);
    sb(kRaceBestNew, c.race_new);
    sb(kLapBestNew, c.lap_new);
    // The copy covers both tables and 112 bytes beyond, room for two more entries, so a refused
    // index must leave its neighbours untouched too.
    const std::vector<uint8_t> before = get_bytes(0x800ca1f4, 0x800ca7dc - 0x800ca1f4 + 112);
    guest_call(tamain_80023890, {c.table});
    if (c.kept) {
      // An entry is two 28-byte halves, the lap record first and the race record second. The time
      // is 12 bytes into each and the car 16, hence 12 and 16, then 40 and 44.
      EXPECT_EQ(lw(entry + 40), c.race_new ? 5000u : 0u);
      EXPECT_EQ(lhu(entry + 44), c.race_new ? kPlayerCar : 0u);
      EXPECT_EQ(lw(entry + 12), c.lap_new ? 2400u : 0u);
      EXPECT_EQ(lhu(entry + 16), c.lap_new ? kPlayerCar : 0u);
    } else {
      EXPECT_EQ(get_bytes(0x800ca1f4, before.size()), before) << c.index;
      EXPECT_NE(last_log_line().find("time trial: course index"), std::string::npos);
    }
    const auto& s = t_[c.table == 0 ? "records screen" : "records screen 60"].calls().back();
    // The screen is shown even for a refused index, with flags 0 and the address the index works
    // out to, and the recorded time is still passed on to be kept.
    EXPECT_EQ(s[0], c.flags);
    EXPECT_EQ(s[1], entry);
    EXPECT_EQ(s[2], entry + 28);
    EXPECT_EQ(s[3], kLapTimes);
    EXPECT_EQ(s[4], 2u);
    EXPECT_EQ(s[5], 98765u);
    EXPECT_EQ(t_["keep best"].calls().back()[0], 98765u);
  }
  // The records to beat of the same entries.
  sw(0x800ca68c + 56 * 5 + 40, 777);
  sw(0x800ca68c + 56 * 5 + 12, 333);
  sb(kCourseSlot, 5);
  guest_call(tamain_80023840, {1});
  EXPECT_EQ(lw(kBestRaceTime), 777u);
  EXPECT_EQ(lw(kBestLapTime), 333u);
}

TEST_F(CareerRunnerTest, DirtIsTheCounterScaledToAtMost4096) {
  struct Case {
    int32_t counter;
    int16_t dirt;
  };
  // The scale is counter * 4096 / 600000, so 300000 gives 2048. Results are cut towards zero,
  // which makes -1 come out as 0. The top is held at 4096, but a negative counter stays negative.
  // The product for 1000000000 does not fit in 32 bits.
  const Case cases[] = {{600000, 4096}, {300000, 2048},        {599999, 4095},  // 4,095.99 truncated
                        {1000000000, 4096}, {-600000, -4096}, {-1, 0},   {0, 0}};
  for (const Case& c : cases) {
    sw(kDirtCounter, uint32_t(c.counter));
    // A value no case expects, so the results of 0 must really be written.
    sh(kGarageDirt, 0x7777);
    guest_call(tamain_80027ab0);
    EXPECT_EQ(int16_t(lhu(kGarageDirt)), c.dirt) << c.counter;
  }
}

TEST_F(CareerRunnerTest, SmallRoutines) {
  sw(kCourseDataCell, 0x800d700c);
  EXPECT_EQ(guest_call(tamain_80023c5c).v0, 0x800d704cu);
  constexpr uint32_t kCourseLine = 0x80137100;
  // The cell holds a pointer to the course line's text, and the routines write through it.
  sw(0x80091270, kCourseLine);
  texts_.table(0x8008f754, {"0-400 m", "0-1000 m", "Top speed"});
  put_str(kCourseLine, "before");
  // Index 3 is just past the three names, and the line must keep its old text.
  guest_call(tamain_800239b0, {3});
  EXPECT_EQ(get_str(kCourseLine), "before");
  guest_call(tamain_800239b0, {1});
  EXPECT_EQ(get_str(kCourseLine), "0-1000 m");
  guest_call(tamain_8002fa3c, {texts_.text("Line")});
  EXPECT_EQ(get_str(kCourseLine), "Line");
}

}  // namespace
