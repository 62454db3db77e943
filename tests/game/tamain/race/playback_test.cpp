// Playback of a recording: every header field into its cell, the set-up by
// the recorded mode and kind, one session as its replay; recordings the race
// cannot run logged and not played; the licence title line.
#include "game/common/cars/garage_car.h"
#include "game/common/cards/recording.h"
#include "game/tamain/cars/opponent_pick.h"
#include "game/tamain/race/event_record.h"
#include "playback_test.routines.h"
#include "tests/game/tamain/race/runner_kit.h"

using runner_kit::Names;
using runner_kit::Trace;

namespace {

constexpr uint32_t kRec = kTamainRecording1;
constexpr uint32_t kSettings = kTamainHandover + kHandoverRaceRecorded;  // RaceSettings +4
constexpr uint32_t kGuard = kCars + kMaxCars * kCarSize;                  // past the car records

// The header restore runs for real on a synthetic recording, while the calls around it are stood
// in through one trace, so a test can read which of them ran, in what order and with which
// arguments.
class PlaybackTest : public TamainTest {
 protected:
  // The pattern steps by 7 a byte and repeats after 256 bytes, so a field copied from a
  // neighbouring offset comes out wrong: byte 404 holds 15, byte 405 holds 22.
  void SetUp() override {
    TamainTest::SetUp();
    // Every header byte its own value, then the fields the runner checks.
    for (uint32_t i = 0; i < kRecordingHeaderBytes; ++i) sb(kRec + i, (i * 7 + 3) & 0xFF);
    // Five fields now get chosen values instead of the pattern; a mode, kind, car count or frame
    // period out of range would have the recording refused and nothing restored.
    sb(kRec + kRecordingMode, kModeArcade);
    sb(kRec + kRecordingKind, 1);
    sb(kRec + kRecordingCarCount, 2);
    sb(kRec + kRecordingFramePeriod, 1);
    sb(kRec + kRecordingLaps, 3);
    for (uint32_t i = 0; i < 16; ++i) sw(kGuard + 4 * i, 0x600DF00D + i);
    sb(kTamainRaceMode, kModePlayback);
    t_.on(TA_SLOT(tamain_80031d94), "sound bank");
    t_.on(TA_SLOT(tamain_8002f960), "title");
    // The answer 6 has to turn up in the course slot cell, which shows that the result is stored.
    t_.on(TA_SLOT(tamain_8002753c), "slot", [](CPU* cpu) { cpu->v0() = 6; });
    t_.on(TA_SLOT(tamain_8002a4c8), "licence title");
    t_.on(TA_SLOT(tamain_800239b0), "machine title");
    t_.on(TA_SLOT(tamain_8001e988), "entries");
    // The replay flag is read while the session runs, because its value afterwards would not show
    // what the session saw.
    t_.on(TA_SLOT(tamain_8002bb9c), "session", [this](CPU*) { replay_at_session_ = lw(kReplay); });
  }
  Trace t_;
  // Starts as neither 0 nor 1, so a session that did not run cannot pass for one with the flag set
  // or clear.
  uint32_t replay_at_session_ = 0xFF;
};

TEST_F(PlaybackTest, EveryHeaderFieldReachesItsCell) {
  // The copy is taken before the call, so the expected values do not depend on anything playback
  // writes.
  const std::vector<uint8_t> header = get_bytes(kRec, kRecordingHeaderBytes);
  // Joins the bytes with the lowest first: bytes 0 to 3 hold 3, 10, 17 and 24, giving 0x18110A03.
  auto word = [&](uint32_t at) { return uint32_t(header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24); };
  auto half = [&](uint32_t at) { return uint32_t(header[at] | header[at + 1] << 8); };
  auto bytes = [&](uint32_t at, uint32_t n) { return std::vector<uint8_t>(header.begin() + at, header.begin() + at + n); };
  guest_call(tamain_80028560);
  EXPECT_EQ(lw(kTotalTime), word(0));
  EXPECT_EQ(get_bytes(kLapTimes, 400), bytes(4, 400));
  EXPECT_EQ(lbu(kRaceCourse), header[404]);
  EXPECT_EQ(get_bytes(kOpponentPicks, 10), bytes(406, 10));
  EXPECT_EQ(lhu(kPlayerModels), half(416));
  EXPECT_EQ(lhu(kPlayerModels + 2), half(418));
  EXPECT_EQ(get_bytes(kGarageCopies, 96), bytes(420, 96));
  EXPECT_EQ(get_bytes(kGarageCopies + 96, 96), bytes(516, 96));
  EXPECT_EQ(get_bytes(kSettings, 192), bytes(612, 192));
  EXPECT_EQ(lhu(kSettings + 192), half(804));
  EXPECT_EQ(lw(kFrameStep), 1u);
  // The set-up left the playback mode here; the recorded mode has to replace it.
  EXPECT_EQ(lbu(kTamainRaceMode), kModeArcade);
  EXPECT_EQ(lbu(kRaceKind), 1u);
  EXPECT_EQ(lbu(kTamainRaceSubKind), header[818]);
  EXPECT_EQ(lbu(kPlayerStartSlots), header[820]);
  EXPECT_EQ(lbu(kModeCarCount), 2u);
  EXPECT_EQ(lhu(kRaceLaps), 3u);
  // The arcade race's slot, the entries from the recording, one replay.
  EXPECT_EQ(t_.names, (Names{"sound bank", "title", "slot", "entries", "session"}));
  EXPECT_EQ(t_["sound bank"].calls()[0][0], 0u);
  EXPECT_EQ(t_["slot"].calls()[0][0], uint32_t(header[404]));
  EXPECT_EQ(lbu(kCourseSlot), 6u);
  const auto& e = t_["entries"].calls()[0];
  EXPECT_EQ(e[0], kLoadArea);
  EXPECT_EQ(e[1], 3u);
  EXPECT_EQ(e[2], 1u);
  EXPECT_EQ(e[3], uint32_t(header[821]));
  EXPECT_EQ(replay_at_session_, 1u);
}

TEST_F(PlaybackTest, TheRecordedKindPicksTheSoundBankAndTitles) {
  struct Case {
    uint32_t mode, kind, bank;
    Names calls;
  };
  // Kind 4 takes bank 1 and the licence title, kind 5 the machine title, and kind 1 neither title.
  // The course slot is asked for in the arcade mode only, before the licence title.
  const Case cases[] = {
      {kModeCareer, 4, 1, {"sound bank", "title", "licence title", "entries", "session"}},
      {kModeCareer, 5, 0, {"sound bank", "title", "machine title", "entries", "session"}},
      {kModeCareer, 1, 0, {"sound bank", "title", "entries", "session"}},
      {kModeArcade, 4, 1, {"sound bank", "title", "slot", "licence title", "entries", "session"}},
  };
  for (const Case& c : cases) {
    t_.names.clear();
    sb(kRec + kRecordingMode, c.mode);
    sb(kRec + kRecordingKind, c.kind);
    sb(kRec + kRecordingSubKind, 2);
    guest_call(tamain_80028560);
    EXPECT_EQ(t_.names, c.calls) << c.kind;
    EXPECT_EQ(t_["sound bank"].calls().back()[0], c.bank) << c.kind;
    EXPECT_EQ(t_["entries"].calls().back()[2], c.kind);
  }
  EXPECT_EQ(t_["machine title"].calls()[0][0], 2u);  // the sub-kind
}

// A recording the race cannot run (cars outside 1-6, a frame period other
// than 1 or 2, a mode other than the arcade's or the career's, a kind past
// 6) is logged and not played: nothing restored, the car records' neighbours
// untouched.
TEST_F(PlaybackTest, ARecordingTheRaceCannotRunIsLoggedAndNotPlayed) {
  struct Case {
    uint32_t field, value;
  };
  const Case cases[] = {{kRecordingCarCount, 0},    {kRecordingCarCount, 7}, {kRecordingCarCount, 255},
                        {kRecordingFramePeriod, 0}, {kRecordingFramePeriod, 3}, {kRecordingMode, 0},
                        {kRecordingMode, 3},        {kRecordingKind, 7}};
  for (const Case& c : cases) {
    // The good byte is put back at the end of the pass, so each case has a single field out of
    // range.
    const uint32_t saved = lbu(kRec + c.field);
    sb(kRec + c.field, c.value);
    // These three values differ from the recording's 15, 1 and 2, so even a partial restore before
    // the refusal would show.
    sb(kRaceCourse, 0x5A);
    sw(kFrameStep, 2);
    sb(kModeCarCount, 1);
    guest_call(tamain_80028560);
    EXPECT_TRUE(t_.names.empty()) << c.field << " = " << c.value;
    EXPECT_NE(last_log_line().find("playback:"), std::string::npos) << last_log_line();
    EXPECT_EQ(lbu(kRaceCourse), 0x5Au);
    EXPECT_EQ(lw(kFrameStep), 2u);
    EXPECT_EQ(lbu(kModeCarCount), 1u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(lw(kGuard + 4 * i), 0x600DF00D + i);
    sb(kRec + c.field, saved);
  }
  // The limits themselves play.
  for (uint32_t cars : {1u, 6u}) {
    sb(kRec + kRecordingCarCount, cars);
    guest_call(tamain_80028560);
    EXPECT_EQ(lbu(kModeCarCount), cars);
  }
  // Counted over the whole test: the two limits played one session each and the eight refused
  // cases none.
  EXPECT_EQ(t_.count("session"), 2);
}

TEST_F(PlaybackTest, LicenceTitleNamesTheClassAndTheTestFromOne) {
  Trace print;
  print.on(TA_SLOT(tamain_8007bf4c), "print", [](CPU*) { put_str(0x800bc310, "B-3"); });
  constexpr uint32_t kCourseLine = 0x80137100;
  sw(0x80091270, kCourseLine);
  // The class indexes a table of text pointers, so class 1 reads the second entry; the test number
  // 2 is printed as 3.
  sw(0x8008fb3c + 4 * 1, 0x80135010);
  sb(kTamainRaceClass, 1);
  sb(kTamainRaceNumber, 2);
  guest_call(tamain_8002a4c8);
  const auto& p = print["print"].calls()[0];
  EXPECT_EQ(p[0], 0x800bc310u);
  EXPECT_EQ(p[1], 0x8008c020u);
  EXPECT_EQ(p[2], 0x800bd956u);
  EXPECT_EQ(p[3], 0x80135010u);
  EXPECT_EQ(p[4], 3u);
  EXPECT_EQ(get_str(kCourseLine), "B-3");
}

}  // namespace
