// The award tolerance on the game's own award step: a synthetic licence
// test with preset ranking times of 60,000 and 62,000 ms and a limit of
// 65,000 ms, judged at planted times in each preservation mode, and every
// word back at its value after the step.
#include "licence_tolerance_test.routines.h"
#include "enhance/ta_licence.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race/licence.h"
#include "runtime/services.h"
#include "tests/game/tamain/course/ai_kit.h"

using namespace ai_test;

namespace {

constexpr uint32_t kClass = 2, kTest = 7;  // the table's last block
constexpr uint32_t kRecords = 0x80113000;
constexpr uint32_t kLimitWord = kRecords + kLicenceTestBytes * kTest + kLtrLimit;
constexpr uint32_t kBlock = kLicenceRankings + kRankingClassBytes * kClass + kRankingTestBytes * kTest;
constexpr uint32_t kFirstWord = kBlock + kReTime, kSecondWord = kBlock + kRankingEntryBytes + kReTime;

class LicenceToleranceTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    level_ = g_original_game;
    sb(kRaceKind, 4);
    sb(kLicenceClass, kClass);
    sb(kLicenceTest, kTest);
    sw(kLicenceTests + 4 * kClass, kRecords);
    sw(kRecords + kLicenceTestBytes * kTest + kLtrKind, kLicCheckpoint);
    sw(kLimitWord, 65000);
    entry(0, "T.A.", 60000);
    entry(1, "T.A.", 62000);
    sw(kStepRate, 60);
    // A checkpoint test whose car is past its checkpoint: decided when judged.
    sh(kLicenceTarget + kLtgKind, kLicCheckpoint);
    sb(kCar + kObjCheckpoint, 1);
  }
  void TearDown() override {
    g_original_game = level_;
    AiTest::TearDown();
  }
  static void entry(uint32_t n, const char* name, uint32_t ms) {
    const uint32_t e = kBlock + kRankingEntryBytes * n;
    for (uint32_t i = 0; i < 12; ++i) sb(e + i, 0);
    for (uint32_t i = 0; name[i]; ++i) sb(e + i, uint8_t(name[i]));
    sw(e + kReTime, ms);
  }
  // The award byte of a drive of time t, -1 for a fail.
  static int judged(uint32_t t) {
    sb(kLicenceOutcome, 0);
    sh(kLicenceTarget + kLtgState, kLicRunning);
    sw(kLicenceTarget + kLtgTime, t);
    guest_call(tamain_80029f08);
    return int8_t(lbu(kLicenceOutcome)) == -1 ? -1 : int(lbu(kLicenceAward));
  }
  static void words_unmoved(uint32_t first, uint32_t second) {
    EXPECT_EQ(lw(kLimitWord), 65000u);
    EXPECT_EQ(lw(kSecondWord), second);
    EXPECT_EQ(lw(kFirstWord), first);
  }
  int32_t level_ = 0;
  Recorder states_{TA_SLOT(tamain_80054de8), kRecSetter, 2};
  StandIn total_{TA_SLOT(tamain_8002d884)};
};

TEST_F(LicenceToleranceTest, TheStepAcceptsTimesUpTo300MsOverEachTarget) {
  // Enhanced: 60,300, 62,300 and 65,300. Preservation and Preservation+:
  // the game's own targets.
  const struct {
    uint32_t t;
    int enhanced, preserved;
  } rows[] = {{60000, 3, 3}, {60250, 3, 2}, {60300, 3, 2}, {60350, 2, 2}, {62300, 2, 1},
              {62301, 1, 1}, {65000, 1, 1}, {65300, 1, -1}, {65301, -1, -1}};
  for (int level : {0, 1, 2}) {
    g_original_game = level;
    for (const auto& r : rows) {
      EXPECT_EQ(judged(r.t), level == 0 ? r.enhanced : r.preserved) << "level " << level << ", " << r.t << " ms";
      words_unmoved(60000, 62000);
    }
  }
}

TEST_F(LicenceToleranceTest, APlayersTimeKeepsItsValue) {
  entry(0, "KAI", 59000);
  EXPECT_EQ(judged(59100), 2);  // over the player's time, within the second's 62,300
  EXPECT_EQ(judged(59000), 3);
  words_unmoved(59000, 62000);
  entry(1, "T.A.", 0);  // an empty second place: the middle award up to the limit's 65,300
  EXPECT_EQ(judged(65300), 2);
  EXPECT_EQ(judged(65301), -1);
  EXPECT_EQ(judged(59001), 2);
  words_unmoved(59000, 0);
}

TEST_F(LicenceToleranceTest, OutsideATestOrOnABadRecordNothingMoves) {
  sb(kLicenceClass, 3);  // no such class: the step reads class 3's (empty) word
  uint32_t l, s, f;
  EXPECT_FALSE(licence_slots(l, s, f));
  licence_slack(1);
  sb(kLicenceClass, kClass);
  words_unmoved(60000, 62000);
  sw(kLicenceTests + 4 * kClass, 0x00113000);  // records outside KSEG0 RAM
  EXPECT_FALSE(licence_slots(l, s, f));
  sw(kLicenceTests + 4 * kClass, kRecords);
  sb(kRaceKind, 1);
  EXPECT_FALSE(licence_slots(l, s, f));
  EXPECT_EQ(judged(60250), 0);  // a race: the step does not judge
  words_unmoved(60000, 62000);
}

TEST_F(LicenceToleranceTest, TheSlotsAreTheWordsOfTheRunningTest) {
  uint32_t l, s, f;
  ASSERT_TRUE(licence_slots(l, s, f));
  EXPECT_EQ(l, kLimitWord);
  EXPECT_EQ(s, kSecondWord);
  EXPECT_EQ(f, kFirstWord);
  entry(1, "T.B.", 62000);
  ASSERT_TRUE(licence_slots(l, s, f));
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(f, kFirstWord);
}

}  // namespace
