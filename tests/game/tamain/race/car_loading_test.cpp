// The race's car loading: the car count with its ghost, the models loaded
// once, the palettes tinted through the game's own colour blend, the best
// run kept as the ghost and the flags that make the next race load again.
// Palettes, records and course tints are synthetic; the blend's expected
// colours are worked out from its rule, (c (4,096 - s) + t s) / 4,096 per
// component, the top bit from t once s reaches 2,048.
#include "game/common/cards/recording.h"
#include "game/tamain/race_cells.h"
#include "car_loading_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using A = std::array<uint32_t, 4>;

constexpr uint32_t kGhost = kTamainRecording2;
constexpr uint32_t kSrc = 0x80120000, kDst = 0x80120200, kTint = 0x80120400, kMasks = 0x80120410;

class TamainCarLoadingTest : public TamainTest {
 protected:
  // One tint of the palette at kSrc into kDst.
  void tint(uint8_t r, uint8_t g, uint8_t b, uint8_t percent) {
    const uint8_t t[4] = {r, g, b, percent};
    put_bytes(kTint, t, 4);
    for (uint32_t i = 0; i < 512; i += 4) sw(kDst + i, 0xDEADBEEF);
    guest_call(tamain_800222e0, {kDst, kSrc, kTint, kMasks});
  }
  static void colour(uint32_t p, uint32_t k, uint32_t c) { sh(kSrc + 32 * p + 2 * k, c); }
  static uint32_t out(uint32_t p, uint32_t k) { return lhu(kDst + 32 * p + 2 * k); }
};

// Palette 0: colours of every kind; palette 3 keeps colours 1 and 4 by its mask.
TEST_F(TamainCarLoadingTest, TintsBlendEveryUnmaskedColourByTheStrength) {
  for (uint32_t i = 0; i < 512; i += 2) sh(kSrc + i, 0x128A);  // (10, 20, 4)
  colour(0, 0, 0x0000);
  colour(0, 1, 0x8000);
  colour(0, 2, 0x8123);  // (3, 9, 0) with the top bit
  for (uint32_t p = 0; p < 16; ++p) sh(kMasks + 2 * p, p == 3 ? 0x0012 : 0);

  // The tint (240, 128, 16) is the colour (30, 16, 2) = 0x0A1E.
  const struct {
    uint8_t percent;
    uint32_t plain, top_bit_colour;  // 0x128A and 0x8123 after the blend
  } cases[] = {
      {0, 0x128A, 0x8123},    // strength 0: the colour itself, its top bit kept
      {50, 0x0E54, 0x0590},   // strength 2,048: (20, 18, 3) and (16, 12, 1), the top bit the tint's
      {100, 0x0A1E, 0x0A1E},  // strength 4,096: the tint
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.percent));
    tint(240, 128, 16, c.percent);
    EXPECT_EQ(out(0, 0), 0x0000u);  // no colour bits: copied
    EXPECT_EQ(out(0, 1), 0x8000u);
    EXPECT_EQ(out(0, 2), c.top_bit_colour);
    EXPECT_EQ(out(0, 3), c.plain);
    EXPECT_EQ(out(15, 15), c.plain);
    EXPECT_EQ(out(3, 1), 0x128Au);  // masked
    EXPECT_EQ(out(3, 4), 0x128Au);
    EXPECT_EQ(out(3, 2), c.plain);
    EXPECT_EQ(out(2, 1), c.plain);  // the mask is palette 3's alone
  }
}

TEST_F(TamainCarLoadingTest, AColourThatBlendsToZeroStaysOpaqueBlack) {
  for (uint32_t i = 0; i < 512; i += 2) sh(kSrc + i, 0x0001);  // red 1
  for (uint32_t p = 0; p < 16; ++p) sh(kMasks + 2 * p, 0);
  tint(0, 0, 0, 50);  // (1 x 2,048) / 4,096 = 0
  EXPECT_EQ(out(0, 0), 0x8000u);
  tint(7, 7, 7, 100);  // 7 >> 3 = 0: black at full strength
  EXPECT_EQ(out(9, 9), 0x8000u);
}

// ---------------------------------------------------------------------------
// The car count and the models.

class TamainModelLoadTest : public TamainCarLoadingTest {
 protected:
  Names load(uint32_t* result) {
    SlotLog s;
    s.add(TA_SLOT(tamain_8001fbac), "entries");
    s.add(TA_SLOT(tamain_8006e3b4), "course_record", 0x80121000);
    s.add(TA_SLOT(tamain_8006e3c8), "model_option");
    s.add(TA_SLOT(tamain_8006e830), "model_file");
    s.add(TA_SLOT(tamain_8006e400), "models", 0, [this](CPU* cpu) {
      for (uint32_t i = 0; i < 6; ++i) table_[i] = lw(cpu->a2() + 4 * i);
    });
    *result = guest_call(tamain_800221b8).v0;
    args_ = s.args;
    return s.log;
  }
  uint32_t table_[6] = {};
  std::vector<A> args_;
};

TEST_F(TamainModelLoadTest, ATimeTrialCountsTheGhostOnlyWithAValidBufferOutsideReplays) {
  const struct {
    uint8_t kind;
    uint32_t replay;
    uint8_t ghost_cars;
    int16_t count;
  } cases[] = {{1, 0, 1, 2}, {1, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {2, 0, 1, 1}, {6, 0, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.replay << " " << int(c.ghost_cars));
    sb(kModeCarCount, 1);
    sb(kRaceKind, c.kind);
    sw(kReplay, c.replay);
    sb(kGhost + kRecordingCarCount, c.ghost_cars);
    sh(kCarLoadMark, 1);
    sh(kLoadedSlots, 0);
    uint32_t result = 9;
    EXPECT_EQ(load(&result), Names{});  // loaded already
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(int16_t(lhu(kCarCount)), c.count);
    EXPECT_EQ(lhu(kLoadedSlots), 6u);
  }
}

TEST_F(TamainModelLoadTest, UnloadedCarsGetTheirEntriesAndOneModelBufferEach) {
  sb(kModeCarCount, 5);
  sb(kRaceKind, 0);
  sh(kCarLoadMark, 0);
  sh(kPalettesTinted, 1);
  sb(kRaceCourse, 3);
  sb(0x80121000, 0x80);  // the course record's first byte: bit 7 set
  uint32_t result = 0;
  EXPECT_EQ(load(&result),
            (Names{"entries", "course_record", "model_option", "model_file", "models"}));
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(lhu(kCarLoadMark), 1u);
  EXPECT_EQ(lhu(kPalettesTinted), 0u);
  EXPECT_EQ(args_[1][0], 3u);  // the course's record
  EXPECT_EQ(args_[2][0], 1u);  // its bit 7
  EXPECT_EQ(args_[3][0], 0x801bb73cu);
  EXPECT_EQ(args_[3][1], 0x5000u);
  EXPECT_EQ(args_[4][0], 0x800b66a0u);
  EXPECT_EQ(args_[4][1], 5u);
  EXPECT_EQ(args_[4][3], 0x801c073cu);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(table_[i], 0x8018500c + 0x6000 * i);
}

TEST_F(TamainModelLoadTest, ACountAboveTheSixRecordsIsTakenAsSixAndLogged) {
  sb(kModeCarCount, 9);
  sh(kCarLoadMark, 0);
  uint32_t result = 0;
  load(&result);
  EXPECT_EQ(lhu(kCarCount), 6u);
  EXPECT_EQ(args_[4][1], 6u);
  EXPECT_NE(last_log_line().find("9 cars"), std::string::npos) << last_log_line();
}

TEST_F(TamainModelLoadTest, TheModelOptionIsBitSevenOfTheCourseRecord) {
  for (uint8_t first : {0x7F, 0x80, 0xFF, 0x00}) {
    sb(kRaceCourse, 2);
    sb(0x80121000, first);
    SlotLog s;
    s.add(TA_SLOT(tamain_8006e3b4), "course_record", 0x80121000);
    s.add(TA_SLOT(tamain_8006e3c8), "model_option");
    guest_call(tamain_80022184);
    EXPECT_EQ(s.first("course_record")[0], 2u);
    EXPECT_EQ(s.first("model_option")[0], first >> 7u) << int(first);
  }
}

// Every car's four palette rows read back and uploaded three times below
// them, tinted by the course record's tints at +12, +8 and +4 in turn.
TEST_F(TamainCarLoadingTest, PalettesAreTintedOnceForEveryCar) {
  constexpr uint32_t kRecord = 0x80121000;
  sh(kCarCount, 2);
  sh(kPalettesTinted, 0);
  sh(kRaceEntries + 4, 3 | 480 << 6);         // car 0: x 48, y 480
  sh(kRaceEntries + 76 + 4, 0x3F | 500 << 6);  // car 1: x 1,008, y 500
  struct Rect {
    uint32_t x, y, w, h;
  };
  std::vector<Rect> reads, uploads;
  std::vector<A> tints;
  auto rect = [](uint32_t at) { return Rect{lhu(at), lhu(at + 2), lhu(at + 4), lhu(at + 6)}; };
  SlotLog s;
  s.add(TA_SLOT(tamain_8006e3b4), "course_record", kRecord);
  s.add(TA_SLOT(tamain_80086e68), "read", 0, [&](CPU* cpu) { reads.push_back(rect(cpu->a0())); });
  s.add(TA_SLOT(tamain_80086b5c), "sync");
  s.add(TA_SLOT(tamain_800222e0), "tint", 0,
        [&](CPU* cpu) { tints.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()}); });
  s.add(TA_SLOT(tamain_80086e08), "upload", 0, [&](CPU* cpu) { uploads.push_back(rect(cpu->a0())); });
  guest_call(tamain_80022438, {5});
  EXPECT_EQ(s.first("course_record")[0], 5u);
  ASSERT_EQ(reads.size(), 2u);
  ASSERT_EQ(uploads.size(), 6u);
  ASSERT_EQ(tints.size(), 6u);
  const Rect want_reads[2] = {{48, 480, 64, 4}, {1008, 500, 64, 4}};
  for (uint32_t car = 0; car < 2; ++car) {
    EXPECT_EQ(reads[car].x, want_reads[car].x);
    EXPECT_EQ(reads[car].y, want_reads[car].y);
    EXPECT_EQ(reads[car].w, 64u);
    EXPECT_EQ(reads[car].h, 4u);
    const uint32_t plain = s.args[1 + 11 * car][1];
    for (uint32_t t = 0; t < 3; ++t) {
      const A& call = tints[3 * car + t];
      EXPECT_EQ(call[1], plain);  // the untinted copy each time
      EXPECT_EQ(call[2], kRecord + 12 - 4 * t);
      EXPECT_EQ(call[3], 0x800b66ac + 76 * car);
      const Rect& u = uploads[3 * car + t];
      EXPECT_EQ(u.x, want_reads[car].x);
      EXPECT_EQ(u.y, want_reads[car].y + 4 * t);
      EXPECT_EQ(u.w * u.h, 256u);
    }
  }
  // Every transfer waited for.
  size_t syncs = 0;
  for (size_t i = 0; i < s.log.size(); ++i)
    if (s.log[i] == "sync") {
      ++syncs;
      EXPECT_EQ(s.args[i][0], 0u);
    }
  EXPECT_EQ(syncs, 8u);
  // Once: the flag stops a second tint.
  EXPECT_EQ(lhu(kPalettesTinted), 1u);
  size_t before = s.log.size();
  guest_call(tamain_80022438, {5});
  EXPECT_EQ(s.log.size(), before);
}

// ---------------------------------------------------------------------------
// The best run and the rebuild flags.

TEST_F(TamainCarLoadingTest, OnlyAStrictlyFasterEndedRunOrAnEmptyGhostIsKept) {
  const struct {
    uint8_t ended, ghost_cars;
    uint32_t stored, time;
    bool kept;
  } cases[] = {{1, 1, 5000, 4999, true},  {1, 1, 5000, 5000, false}, {1, 1, 5000, 5001, false},
               {1, 0, 5000, 9000, true},  {0, 0, 5000, 10, false},   {0, 1, 5000, 10, false},
               {1, 1, 0x80000000, 0x7FFFFFFF, true}};  // the times compare unsigned
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << " vs " << c.stored);
    for (uint32_t i = 0; i < kRecordingBytes; i += 4) {
      sw(kTamainRecording1 + i, 0x01010101 * (i / 4 % 251));
      sw(kGhost + i, 0);
    }
    sw(kGhost + kRecordingTime, c.stored);
    sb(kGhost + kRecordingCarCount, c.ghost_cars);
    for (uint32_t i = 0; i < 386; ++i) {
      sb(kCarParamBlocks + i, i * 7);
      sb(kGhostParameters + i, 0xEE);
    }
    sb(kGhostParameters + 386, 0xEE);
    sb(kRaceEnded, c.ended);
    sw(kNewBest, 0);
    guest_call(tamain_80022090, {c.time});
    EXPECT_EQ(lw(kNewBest), c.kept ? 1u : 0u);
    EXPECT_EQ(get_bytes(kGhost, kRecordingBytes) == get_bytes(kTamainRecording1, kRecordingBytes),
              c.kept);
    EXPECT_EQ(get_bytes(kGhostParameters, 386) == get_bytes(kCarParamBlocks, 386), c.kept);
    EXPECT_EQ(lbu(kGhostParameters + 386), 0xEEu) << "past the block";
  }
}

TEST_F(TamainCarLoadingTest, TheBestRunCheckDropsAGhostOfAnotherRace) {
  struct Race {
    uint16_t mode_kind = 0x0101, course = 4;
    uint8_t laps = 3;
    uint32_t period = 2;
  };
  const struct {
    Race ghost;
    bool kept;
  } cases[] = {{{}, true},
               {{.mode_kind = 0x0102}, false},
               {{.course = 5}, false},
               {{.course = 0x104}, false},  // the course byte alone would match
               {{.laps = 4}, false},
               {{.period = 1}, false},
               {{.period = 0}, true}};
  for (const auto& c : cases) {
    sh(kTamainRaceModeKind, 0x0101);
    sb(kRaceCourse, 4);
    sh(kRaceLaps, 3);
    sw(kFrameStep, c.ghost.period);
    sh(kGhost + kRecordingModeKind, c.ghost.mode_kind);
    sh(kGhost + kRecordingCourse, c.ghost.course);
    sb(kGhost + kRecordingLaps, c.ghost.laps);
    sb(kGhost + kRecordingCarCount, 1);
    guest_call(tamain_80022018);
    EXPECT_EQ(lbu(kGhost + kRecordingCarCount), c.kept ? 1u : 0u)
        << std::hex << c.ghost.mode_kind << " " << c.ghost.course << " " << int(c.ghost.laps)
        << " " << c.ghost.period;
  }
}

TEST_F(TamainCarLoadingTest, EntriesAreRebuiltWhenNothingIsLoadedOrANewBestWaits) {
  const struct {
    uint16_t loaded;
    uint32_t new_best;
    bool rebuilt;
  } cases[] = {{0, 0, true}, {0, 1, true}, {1, 1, true}, {1, 0, false}};
  for (const auto& c : cases) {
    sh(kCarLoadMark, c.loaded);
    sw(kNewBest, c.new_best);
    sw(kLoadedCourse, 7);
    SlotLog s;
    s.add(TA_SLOT(tamain_8001e988), "entry_build");
    guest_call(tamain_80022110, {2});
    EXPECT_EQ(s.log.size(), c.rebuilt ? 1u : 0u);
    if (!c.rebuilt) {
      EXPECT_EQ(lhu(kCarLoadMark), 1u);
      EXPECT_EQ(lw(kLoadedCourse), 7u);
      continue;
    }
    EXPECT_EQ(s.first("entry_build"), (A{0x800d700c, 2, 1, 3}));
    EXPECT_EQ(lw(kNewBest), 0u);
    EXPECT_EQ(lw(kLoadedCourse), 0xFFFFFFFFu);
    EXPECT_EQ(lhu(kCarLoadMark), 0u);
  }
  sh(kCarLoadMark, 1);
  guest_call(tamain_80022178);
  EXPECT_EQ(lhu(kCarLoadMark), 0u);
}

// The licence test's four entries of two cars and their two model buffers.
TEST_F(TamainCarLoadingTest, LicenceCarsAreItsOwnCarThriceAndTheClassCar) {
  sb(kTamainRaceClass, 2);
  sw(0x8008f438 + 8, 0x80122000);  // class 2's car code
  for (uint32_t i = 0; i < 460; ++i) sb(kRaceEntries + i, 0x5A);
  uint32_t table[2] = {};
  SlotLog s;
  s.add(TA_SLOT(tamain_8006b808), "car_index", 0, [](CPU* cpu) {
    cpu->v0() = cpu->a0() == 0x8008ba74 ? 11 : cpu->a0() == 0x80122000 ? 42 : 99;
  });
  s.add(TA_SLOT(tamain_8006c398), "archive", 0x80123000);
  s.add(TA_SLOT(tamain_8006c3bc), "load_params");
  s.add(TA_SLOT(tamain_8006e3c8), "model_option");
  s.add(TA_SLOT(tamain_8006e830), "model_file");
  s.add(TA_SLOT(tamain_8006e400), "models", 0, [&](CPU* cpu) {
    table[0] = lw(cpu->a2());
    table[1] = lw(cpu->a2() + 4);
  });
  guest_call(tamain_800225c0);
  EXPECT_EQ(s.log, (Names{"car_index", "car_index", "archive", "load_params", "model_option",
                          "model_file", "models"}));
  const uint32_t cars[4] = {11, 11, 11, 42}, colours[4] = {0, 2, 1, 0};
  for (uint32_t i = 0; i < 6; ++i) {
    uint32_t e = kRaceEntries + 76 * i;
    EXPECT_EQ(lhu(e), i < 4 ? cars[i] : 0u) << i;
    EXPECT_EQ(lbu(e + 2), i < 4 ? colours[i] : 0u) << i;
    EXPECT_EQ(lw(e + 8), 0u);  // the rest cleared
  }
  EXPECT_EQ(lbu(kRaceEntries + 456), 0x5Au);  // the seventh entry's place kept
  EXPECT_EQ(s.first("load_params"), (A{0x80123000, 0x8008b96a, 0x8008b976, 2}));
  EXPECT_EQ(s.first_stack("load_params")[0], 4u);
  EXPECT_EQ(s.first("model_option")[0], 0u);
  EXPECT_EQ(s.first("model_file"), (A{0x801bb73c, 0x5000, s.first("model_file")[2], s.first("model_file")[3]}));
  EXPECT_EQ(s.first("models")[0], 0x800b66a0u);
  EXPECT_EQ(s.first("models")[1], 4u);
  EXPECT_EQ(s.first("models")[3], 0x801c073cu);
  EXPECT_EQ(table[0], 0x8018b00cu);
  EXPECT_EQ(table[1], 0x8019100cu);
}

}  // namespace
