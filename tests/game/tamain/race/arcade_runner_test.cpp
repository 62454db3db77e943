// The arcade mode: each race kind's set-up and its loops with stand-in
// screens scripted to leave (-1), replay (0) or race again (other), the
// best-run check's cases, the course-name look-ups and the title texts.
// The game data's names and the executable's tables are synthetic.
#include "arcade_runner_test.routines.h"
#include "game/common/cards/recording.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race/after_race.h"
#include "game/tamain/race/event_record.h"
#include "runtime/services.h"
#include "tests/game/tamain/race/runner_kit.h"

using runner_kit::Names;
using runner_kit::Texts;
using runner_kit::Trace;

namespace {

constexpr uint32_t kCourseFilePrefix = 0x8008bcd8, kTwoPlayerPrefix = 0x8008bcd4;
constexpr uint32_t kSlotNames = 0x80091a88, kSlotNames60 = 0x80091aac;
constexpr uint32_t kLapTable = 0x8008f7f0;
constexpr uint32_t kArcadeLapOption = kTamainHandover + kHandoverOption27499;
constexpr uint32_t kGhost = kTamainRecording2;

// Courses: 0 ALPHA, 1 BETA, their course-file variants 2 and 4, BETA's
// two-player variant 3.
const std::vector<std::string> kCourses = {"ALPHA", "BETA", "PFXABCDALPHA", "2PBETA", "PFXABCDBETA"};

class ArcadeRunnerTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    // The place in kCourses is the course number. A variant is found by putting a prefix before a
    // course's code and searching these names, so course 0 becomes PFXABCDALPHA, number 2.
    runner_kit::plant_names(kCourses, {"Alpha", "Beta", "Alpha+", "Beta 2P", "Beta+"}, {"Car Zero"});
    put_str(kCourseFilePrefix, "PFXABCD");
    put_str(kTwoPlayerPrefix, "2P");
    // ALPHA is at 1 in this list and at 2 in the 60-frames list, so a slot taken from the wrong
    // one shows.
    texts_.table(kSlotNames, {"GAMMA", "ALPHA", "BETA"});
    texts_.table(kSlotNames60, {"DELTA", "EPS", "ALPHA"});
    sb(kTamainRaceMode, kModeArcade);
    sw(kFrameStep, 2);
    sw(kReplay, 0);
    t_.on(TA_SLOT(tamain_80031d94), "sound bank");
    t_.on(TA_SLOT(tamain_8001efac), "clear picks");
    t_.on(TA_SLOT(tamain_8001e988), "entries");
    t_.on(TA_SLOT(tamain_8002f960), "title");
    t_.on(TA_SLOT(tamain_80024d18), "course");
    t_.on(TA_SLOT(tamain_800221b8), "models");
    t_.on(TA_SLOT(tamain_80022438), "palettes");
    t_.on(TA_SLOT(tamain_80037e48), "pre-race");
    t_.on(TA_SLOT(tamain_80022110), "rebuild");
    t_.on(TA_SLOT(tamain_80026088), "records to beat");
    t_.on(TA_SLOT(tamain_80026108), "rank time");
    t_.on(TA_SLOT(tamain_80025b38), "opponents");
    t_.on(TA_SLOT(tamain_80025c2c), "race end");
    t_.on(TA_SLOT(tamain_80026418), "two-player result");
    for (auto [slot, name] : {std::pair{&TA_SLOT(tamain_80037e08), "screen 1"},
                              std::pair{&TA_SLOT(tamain_80037dc8), "screen 0"},
                              std::pair{&TA_SLOT(tamain_80037f08), "screen 2"},
                              std::pair{&TA_SLOT(tamain_80037d88), "screen 6"}})
      t_.on(*slot, name);
    t_.on(TA_SLOT(tamain_8002bb9c), "session", [this](CPU* cpu) {
      // The trace has already added "session" when this hook runs, so a session entered with the
      // replay flag set is renamed in place.
      if (lw(kReplay) != 0) t_.names.back() = "replay";
      // The values follow the order of AtSession's fields. The two finish cells are joined with
      // OR, so a 0 proves that both were clear.
      at_session_.push_back({lbu(kRaceCourse), lbu(kCourseSlot), lhu(kRaceLaps), lbu(kModeCarCount),
                             lbu(kPlayerStartSlots), lw(kBestRaceTime), lw(kBestLapTime), lbu(kRaceKind),
                             lw(kFinishPlayer1) | lw(kFinishPlayer2)});
      (void)cpu;
    });
  }

  // The chosen course goes in through the race class cell. The runner fills the course byte
  // itself, with the variant's number where it takes one.
  void arcade(uint32_t kind, uint32_t course) {
    sb(kRaceKind, kind);
    sb(kTamainRaceClass, course);
    guest_call(tamain_80027610);
  }

  // What the race cells held at each session.
  struct AtSession {
    uint32_t course, slot, laps, cars, start_slot, race_time, lap_time, kind, finishes;
  };
  Texts texts_{0x80136000};
  Trace t_;
  std::vector<AtSession> at_session_;
};

TEST_F(ArcadeRunnerTest, TimeTrialRacesTheVariantReplaysAndRacesAgainUntilTheScreenLeaves) {
  t_.script("session", {1, 0, 4, 1});  // the second answers the replay
  // Traced with the session script: race (1) and ranking, screen 0 gives the replay, screen 7 a
  // race that ends with 4 and is not ranked, screen 3 a last ranked race, then the screen leaves.
  // That makes four sessions, the replay included.
  t_.script("screen 1", {0, 7, 3, kScreenLeave});
  arcade(1, 0);
  const Names set_up = {"sound bank", "clear picks", "entries", "title", "course", "models", "palettes",
                        "pre-race"};
  const Names race = {"rebuild", "records to beat", "session", "rank time"};
  const Names quit = {"rebuild", "records to beat", "session"};  // result 4: no ranking
  EXPECT_EQ(t_.names, runner_kit::join({set_up, race, {"screen 1", "replay", "screen 1"}, quit,
                                        {"screen 1"}, race, {"screen 1"}}));
  // The variant PFXABCDALPHA, its slot ALPHA's in the slot names.
  ASSERT_EQ(at_session_.size(), 4u);
  EXPECT_EQ(at_session_[0].course, 2u);
  EXPECT_EQ(at_session_[0].slot, 1u);
  EXPECT_EQ(at_session_[0].laps, 2u);
  EXPECT_EQ(at_session_[0].cars, 1u);
  EXPECT_EQ(at_session_[0].start_slot, 0u);
  // The race session's runs are live (the replay flag cleared) but for the replay.
  EXPECT_EQ(lw(kPauseList), 0x8008f7ecu);
  EXPECT_EQ(lw(kLoadedCourse), 0xFFFFFFFFu);
  const auto& e = t_["entries"].calls();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0][0], kLoadArea);
  EXPECT_EQ(e[0][1], 1u);
  // This argument varies with the race kind: 1 here and for kind 6, 2 for two players, 0 against
  // opponents.
  EXPECT_EQ(e[0][2], 1u);
  EXPECT_EQ(e[0][3], 3u);
  // The loaders must get the variant's number, not the chosen course 0.
  EXPECT_EQ(t_["course"].calls()[0][0], 2u);
  EXPECT_EQ(t_["palettes"].calls()[0][0], 2u);
  EXPECT_EQ(t_["rebuild"].calls()[0][0], 1u);
  // Here and in the ranking, 0 stands for the ordinary trial; the 60-frames trial passes 1.
  EXPECT_EQ(t_["records to beat"].calls()[0][0], 0u);
  EXPECT_EQ(t_["rank time"].calls()[0][0], 0u);
  EXPECT_EQ(t_["screen 1"].calls()[0][0], 1u);
  EXPECT_EQ(t_["title"].calls()[0][0], 0u);
  EXPECT_EQ(t_["sound bank"].calls()[0][0], 0u);
}

TEST_F(ArcadeRunnerTest, TimeTrialLeavesFromThePreRaceScreen) {
  // Leaving here must end the mode after the whole set-up but before any session.
  t_.script("pre-race", {kScreenLeave});
  arcade(1, 0);
  EXPECT_EQ(t_.count("session"), 0);
  EXPECT_EQ(t_.names.back(), "pre-race");
}

// The ghost stays only when it was run in this mode and kind, on this course
// (the variant), over these laps, and not at one vertical blank a frame.
TEST_F(ArcadeRunnerTest, TimeTrialKeepsTheGhostOnlyForTheSameRun) {
  struct Case {
    const char* what;
    // In mode_kind the low byte is the mode and the high byte the kind, so 0x0201 differs from
    // 0x0101 in kind alone.
    uint32_t mode_kind, course, laps, period, kept;
  };
  const Case cases[] = {
      {"the same run", 0x0101, 2, 2, 2, 1},  {"another kind", 0x0201, 2, 2, 2, 0},
      {"another mode", 0x0102, 2, 2, 2, 0},  {"another course", 0x0101, 0, 2, 2, 0},
      {"other laps", 0x0101, 2, 3, 2, 0},    {"frame period 1", 0x0101, 2, 2, 1, 0},
  };
  // One scripted answer serves all six runs. As no session is reached, only the runner's own check
  // can touch the ghost.
  t_.script("pre-race", {kScreenLeave});
  for (const Case& c : cases) {
    sh(kGhost + kRecordingModeKind, c.mode_kind);
    sh(kGhost + kRecordingCourse, c.course);
    sb(kGhost + kRecordingLaps, c.laps);
    // Set again for each case, because a dropped ghost is marked by a car count of 0 and would
    // stay dropped.
    sb(kGhost + kRecordingCarCount, 1);
    sw(kFrameStep, c.period);
    arcade(1, 0);
    EXPECT_EQ(lbu(kGhost + kRecordingCarCount), c.kept) << c.what;
  }
}

TEST_F(ArcadeRunnerTest, SixtyFramesTrialBecomesKindOneOnTheCourseAsChosenAndDropsTheGhost) {
  // Mode, kind, course and laps all match the coming run, so the ghost has to go in spite of them.
  sh(kGhost + kRecordingModeKind, 0x0101);
  sh(kGhost + kRecordingCourse, 0);
  sb(kGhost + kRecordingLaps, 2);
  sb(kGhost + kRecordingCarCount, 1);
  t_.script("session", {1, 4});
  t_.script("screen 6", {5, kScreenLeave});
  arcade(6, 0);
  // Since the kind is now 1 as in the ordinary trial, the frame step and the arguments of 1
  // checked below are what still tell the two apart.
  EXPECT_EQ(lbu(kRaceKind), 1u);
  EXPECT_EQ(lw(kFrameStep), 1u);
  EXPECT_EQ(lbu(kGhost + kRecordingCarCount), 0u);
  EXPECT_EQ(t_.names, (Names{"sound bank", "clear picks", "entries", "title", "records to beat", "session",
                             "rank time", "screen 6", "records to beat", "session", "screen 6"}));
  ASSERT_EQ(at_session_.size(), 2u);
  EXPECT_EQ(at_session_[0].course, 0u);  // not replaced by a variant
  EXPECT_EQ(at_session_[0].slot, 2u);    // ALPHA in the 60-frames list
  EXPECT_EQ(at_session_[0].laps, 2u);
  EXPECT_EQ(at_session_[0].cars, 1u);
  EXPECT_EQ(t_["records to beat"].calls()[0][0], 1u);
  EXPECT_EQ(t_["rank time"].calls()[0][0], 1u);
  EXPECT_EQ(t_["entries"].calls()[0][2], 1u);
}

TEST_F(ArcadeRunnerTest, TwoPlayersRaceTheTwoPlayerVariantOverTheTablesLaps) {
  // The option byte is the index into this table: option 2 gives 7 laps.
  const uint8_t laps[4] = {3, 5, 7, 9};
  put_bytes(kLapTable, laps, sizeof laps);
  sb(kArcadeLapOption, 2);
  // Nonzero on purpose, so the 0 seen at the first session can only come from the runner clearing
  // both cells.
  sw(kFinishPlayer1, 11);
  sw(kFinishPlayer2, 22);
  // The first race shows the two-player result, the second answer goes to the replay, and the
  // third race ends with 4, which skips the result.
  t_.script("session", {1, 0, 4});
  t_.script("screen 2", {0, 1, kScreenLeave});
  arcade(2, 1);
  EXPECT_EQ(t_.names, (Names{"sound bank", "clear picks", "entries", "title", "session", "two-player result",
                             "screen 2", "replay", "screen 2", "session", "screen 2"}));
  ASSERT_EQ(at_session_.size(), 3u);
  EXPECT_EQ(at_session_[0].course, 3u);  // 2PBETA
  EXPECT_EQ(at_session_[0].laps, 7u);
  EXPECT_EQ(at_session_[0].cars, 2u);
  EXPECT_EQ(at_session_[0].finishes, 0u);  // both cleared before the race
  EXPECT_EQ(t_["entries"].calls()[0][2], 2u);
}

TEST_F(ArcadeRunnerTest, TwoPlayersKeepTheCourseThatHasNoVariant) {
  t_.script("screen 2", {kScreenLeave});
  // No 2PALPHA is planted. A failed look-up here keeps the chosen course, while in the time trial
  // it leaves 255 in the course byte.
  arcade(2, 0);
  ASSERT_EQ(at_session_.size(), 1u);
  EXPECT_EQ(at_session_[0].course, 0u);
}

TEST_F(ArcadeRunnerTest, RaceAgainstOpponentsEndsWhenTheRaceEndNamesTheFollowOn) {
  // Record 1 is the one for ALPHA's slot, though the course raced is the variant, number 2.
  const uint32_t record = kArcadeCourseRecords + kArcadeCourseRecordBytes * 1;
  sw(record + kAcrLapTime, 1111);
  sw(record + kAcrRaceTime, 2222);
  // These answer the first and third races only, since the second ends with 4 and never reaches
  // the race end. The final 1 stops the loop without showing the screen again.
  t_.script("race end", {0, 1});
  t_.script("session", {1, 4, 1});
  // The single answer is used for both calls; being neither 0 nor leave, it starts a new race each
  // time.
  t_.script("screen 0", {9});
  arcade(0, 0);
  EXPECT_EQ(t_.names, (Names{"sound bank", "opponents", "entries", "title", "session", "race end", "screen 0",
                             "session", "screen 0", "session", "race end"}));
  ASSERT_EQ(at_session_.size(), 3u);
  for (const AtSession& s : at_session_) {
    EXPECT_EQ(s.course, 2u);
    EXPECT_EQ(s.slot, 1u);
    EXPECT_EQ(s.laps, 2u);
    EXPECT_EQ(s.cars, 6u);
    EXPECT_EQ(s.start_slot, 5u);  // the opponents
    EXPECT_EQ(s.race_time, 2222u);
    EXPECT_EQ(s.lap_time, 1111u);
  }
  EXPECT_EQ(lbu(kTamainRaceSubKind), 1u);
  EXPECT_EQ(t_["entries"].calls()[0][2], 0u);
}

TEST_F(ArcadeRunnerTest, OtherKindsRunNothingButTheSoundBankAndTheCopies) {
  // Nine different values, so a copy that is short or shifted by a byte would fail.
  const uint8_t options[9] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9};
  put_bytes(kRecordingOptionsSource, options, sizeof options);
  arcade(3, 4);
  EXPECT_EQ(t_.names, (Names{"sound bank"}));
  EXPECT_EQ(get_bytes(kTamainRecording1 + kRecordingOptions, 9), std::vector<uint8_t>(options, options + 9));
  // The chosen course is stored as it is, with no variant look-up.
  EXPECT_EQ(lbu(kRaceCourse), 4u);
}

TEST_F(ArcadeRunnerTest, NameSearchFindsTheFirstEqualText) {
  const uint32_t table = 0x80135000, empty = 0x80135100;
  texts_.table(table, {"ONE", "TWO", "TWO", "THREE"});
  // A zero word ends a table, so this one has no entries and the search must stop at once.
  sw(empty, 0);
  struct Case {
    uint32_t table;
    const char* name;
    uint32_t want;
  };
  const Case cases[] = {{empty, "ONE", 0xFFFFFFFF}, {table, "ONE", 0},  {table, "TWO", 1},
                        {table, "THREE", 3},        {table, "FOUR", 0xFFFFFFFF}};
  // Reserves room for a name of up to 16 characters, which each case overwrites at the same
  // address.
  const uint32_t name = texts_.text("................");
  for (const Case& c : cases) {
    put_str(name, c.name);
    EXPECT_EQ(guest_call(tamain_800274bc, {c.table, name}).v0, c.want) << c.name;
  }
}

TEST_F(ArcadeRunnerTest, CourseNameLookUpsGiveTheVariantAndTheSlots) {
  for (int32_t mode : {0, 1, 2}) {  // the patches run the game's bodies alone for now
    g_original_game = mode;
    EXPECT_EQ(guest_call(tamain_800275c0, {0}).v0, 2u);
    EXPECT_EQ(guest_call(tamain_800275c0, {2}).v0, 0xFFFFFFFFu);  // no PFXABCDPFXABCDALPHA
    EXPECT_EQ(guest_call(tamain_8002753c, {2}).v0, 1u);           // prefix dropped
    EXPECT_EQ(guest_call(tamain_8002753c, {1}).v0, 2u);           // no prefix
    // Only the course-file prefix is dropped, so 2PBETA is searched whole and is not in the list.
    EXPECT_EQ(guest_call(tamain_8002753c, {3}).v0, 0xFFFFFFFFu);
    EXPECT_EQ(guest_call(tamain_80027590, {0}).v0, 2u);
    EXPECT_EQ(guest_call(tamain_80027590, {2}).v0, 0xFFFFFFFFu);  // the 60-frames list keeps the prefix
  }
  // The mode is a global that outlives the test. The checks in the loop are EXPECTs, so a failed
  // one still lets this reset run.
  g_original_game = 0;
}

// An arcade course with no slot leaves 255 in the slot byte.
TEST_F(ArcadeRunnerTest, ACourseWithNoSlotLeaves255) {
  t_.script("pre-race", {kScreenLeave});
  put_str(kCourseFilePrefix, "PFXABCE");  // now no course has a variant: -1, then course 255
  arcade(1, 1);
  // A look-up's -1 is cut to one byte when stored, so it reads back as 255.
  EXPECT_EQ(lbu(kRaceCourse), 255u);
  EXPECT_EQ(lbu(kCourseSlot), 255u);
}

TEST_F(ArcadeRunnerTest, TitleTextsDropTheLongNamesPrefixes) {
  t_.names.clear();
  Trace print;
  print.on(TA_SLOT(tamain_8007bf4c), "print");
  constexpr uint32_t kTitleLine = 0x80137000, kCourseLine = 0x80137100, kCarLine = 0x80137200;
  sw(0x80091268, kTitleLine);
  sw(0x80091270, kCourseLine);
  sw(0x800912b0, kCarLine);
  // The routine's argument is an index into this table of texts, so the 3 passed below selects
  // this word.
  sw(0x800912d4 + 4 * 3, 0x80135550);
  // With its closing zero this text fills the 8 bytes up to the next one, and "ABC" the 4 bytes up
  // to the format at 0x8008c814. A longer prefix would run over its neighbour.
  put_str(0x8008c808, "PRE1234");
  put_str(0x8008c810, "ABC");
  // The last two names begin like a prefix but break off before its end, so they must stay whole.
  runner_kit::plant_names(kCourses, {"PRE1234Grand Alpha", "ABCRiver", "Plain", "PRE12Short", "ABPlain"},
                          {"Car Zero", "Car One"});
  sw(kCars + kCarNumber, 1);
  struct Case {
    uint32_t course;
    const char* line;
  };
  const Case cases[] = {{0, "Grand Alpha"}, {1, "River"}, {2, "Plain"}, {3, "PRE12Short"}, {4, "ABPlain"}};
  for (const Case& c : cases) {
    sb(kRaceCourse, c.course);
    guest_call(tamain_8002f960, {3});
    EXPECT_EQ(get_str(kCourseLine), c.line);
    EXPECT_EQ(get_str(kCarLine), "Car One");
    const auto& p = print["print"].calls().back();
    EXPECT_EQ(p[0], kTitleLine);
    EXPECT_EQ(p[1], 0x8008c814u);
    EXPECT_EQ(p[2], 0x80135550u);
    EXPECT_EQ(p[3], 0x800bda95u);
  }
}

}  // namespace
