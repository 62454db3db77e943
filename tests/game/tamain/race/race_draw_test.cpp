// The race scene's frame callbacks: the draw's sequence for each view split
// (the active camera at each scene call, the HUD frames, the buffer work)
// and the scene byte it leaves for the runner; the frame start and end; the
// exit test in and out of replays. Everything they call is stood in.
#include "game/common/cars/race_entry.h"
#include "game/common/cards/recording.h"
#include "game/common/engine/scene_record.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "race_draw_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

constexpr uint32_t kScene = 0x80130000;
constexpr uint32_t kChosenCamera = 0x80131000;  // what the camera choice answers
constexpr uint32_t kStreamA = 0x80132000, kStreamB = 0x80133000;

class TamainRaceDrawTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    sw(kRaceScene, kScene);
    sb(kRaceKind, 0);
    sw(kReplay, 0);
    // The active camera is noted at the moment of each scene call, since a split draw changes it
    // between its two scenes and the cell afterwards holds only the last one.
    log_.add(TA_SLOT(tamain_8002b8a0), "scene", 0,
             [](CPU*) { cameras_.push_back(lw(kActiveCamera)); });
    log_.add(TA_SLOT(tamain_8002b5e8), "hud");
    log_.add(TA_SLOT(tamain_80086b5c), "sync");
    log_.add(TA_SLOT(tamain_800702d8), "draw table");
    log_.add(TA_SLOT(tamain_80070220), "prepare half");
    log_.add(TA_SLOT(tamain_8007029c), "prims");
    log_.add(TA_SLOT(tamain_8001e2d4), "choose camera", kChosenCamera);
    log_.add(TA_SLOT(tamain_8006f778), "upload");
    cameras_.clear();
  }
  // The log as "name a0".
  static Names calls() {
    Names out;
    // The first argument is written in decimal, so an address has to be converted the same way in
    // an expected entry, as the upload's is below.
    for (size_t i = 0; i < SlotLog::log.size(); ++i)
      out.push_back(SlotLog::log[i] + " " + std::to_string(SlotLog::args[i][0]));
    return out;
  }
  // Empties the log's parallel lists together with the cameras; were one left filled, the names
  // and arguments of the next call would no longer line up.
  static void clear() {
    SlotLog::log.clear();
    SlotLog::a0s.clear();
    SlotLog::args.clear();
    SlotLog::stack.clear();
    cameras_.clear();
  }
  SlotLog log_;
  static inline std::vector<uint32_t> cameras_;
};

TEST_F(TamainRaceDrawTest, TheDrawByViewSplit) {
  // Split 1 draws camera 1's scene and HUD, does the buffer work, then draws camera 0's scene.
  // Split 2 does its buffer work first and draws one chosen view. Splits 3 and -1 call nothing,
  // yet still clear the own-buffers byte.
  const struct {
    int8_t split;
    Names want;
    std::vector<uint32_t> cameras;
    uint8_t own_buffers;
  } cases[] = {
      {0, {"choose camera 0", "scene 0", "hud 0"}, {kChosenCamera}, 0},
      {1,
       {"scene 1", "hud 1", "sync 0", "draw table 0", "prepare half 1", "prims 1", "scene 2"},
       {kCamera1, kCamera0},
       1},
      {2,
       {"sync 0", "prepare half 1", "prims 1", "choose camera 0", "scene 0", "hud 0"},
       {kChosenCamera},
       1},
      {3, {}, {}, 0},
      {-1, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.split));
    clear();
    sb(kViewLayout, uint32_t(c.split));
    // Neither 0 nor 1, so the draw must write this byte for every split; the extra-wait byte is
    // planted to show that it is left alone.
    sb(kScene + kSceneOwnBuffers, 0xEE);
    sb(kScene + kSceneExtraWait, 0x77);
    guest_call(tamain_8002ba28, {0});
    Names got = calls();
    // The camera choice's a0 is whatever the registers held: not compared.
    for (auto& g : got)
      if (g.rfind("choose camera", 0) == 0) g = "choose camera 0";
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(cameras_, c.cameras);
    EXPECT_EQ(lbu(kScene + kSceneOwnBuffers), c.own_buffers);
    EXPECT_EQ(lbu(kScene + kSceneExtraWait), 0x77u);
  }
}

TEST_F(TamainRaceDrawTest, TheFrameStartAndEnd) {
  // Splits 1 and 2 prepare half 0 at the start and draw table 1 at the end. The upload depends on
  // both kind 4 and a state of 1 or 2, so states 0 and 4 and kind 0 are tried as well.
  const struct {
    int8_t split;
    uint32_t kind;
    int16_t state;
    Names start, end;
  } cases[] = {
      {0, 0, 0, {}, {}},
      {1, 2, 0, {"prepare half 0", "prims 0"}, {"draw table 1"}},
      {2, 2, 0, {"prepare half 0", "prims 0"}, {"draw table 1"}},
      {0, 4, 1, {}, {"upload " + std::to_string(0x801a300c)}},
      {0, 4, 2, {}, {"upload " + std::to_string(0x801a300c)}},
      {0, 4, 0, {}, {}},
      {0, 4, 4, {}, {}},
      {0, 0, 1, {}, {}},  // the briefing's upload only in a licence test
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.split) * 100 + int(c.kind) * 10 + c.state);
    sb(kViewLayout, uint32_t(c.split));
    sb(kRaceKind, c.kind);
    sh(kRaceState, uint32_t(c.state));
    // Cleared before each callback, so that the start's calls are not counted as the end's.
    clear();
    guest_call(tamain_8002b56c);
    EXPECT_EQ(calls(), c.start);
    clear();
    guest_call(tamain_8002b5a0);
    EXPECT_EQ(calls(), c.end);
  }
}

TEST_F(TamainRaceDrawTest, TheExitTestGivesTheSessionResultOrEndsAReplay) {
  sw(kCars + kCarStream, kStreamA);
  sw(kCars + kCarSize + kCarStream, kStreamB);
  // Outside a replay the signed session result is returned as it stands. In a replay an ended or
  // absent stream gives 3, with car 1's looked at only for kind 2; while the streams run, the
  // session result still counts, as the 5 shows.
  const struct {
    const char* what;
    uint32_t replay, kind, stream_a, stream_b;
    uint16_t ended_a, ended_b;
    int8_t result;
    uint32_t v0;
  } cases[] = {
      {"racing", 0, 0, kStreamA, kStreamB, 0, 0, 0, 0},
      {"a result", 0, 0, kStreamA, kStreamB, 1, 1, 4, 4},
      {"a negative result ends the loop too", 0, 0, kStreamA, kStreamB, 0, 0, -2, 0xFFFFFFFE},
      {"replay running", 1, 0, kStreamA, kStreamB, 0, 1, 0, 0},
      {"replay: car 0's stream ended", 1, 0, kStreamA, kStreamB, 1, 0, 0, 3},
      {"replay: car 0 has no stream", 1, 0, 0, kStreamB, 0, 0, 0, 3},
      {"replay: car 1's stream counts only for two players", 1, 1, kStreamA, 0, 0, 1, 0, 0},
      {"two-player replay: car 1's ended", 1, 2, kStreamA, kStreamB, 0, 1, 0, 3},
      {"two-player replay: car 1 has none", 1, 2, kStreamA, 0, 0, 0, 0, 3},
      {"two-player replay running", 1, 2, kStreamA, kStreamB, 0, 0, 5, 5},
      {"replay flag 2 is no replay", 2, 0, kStreamA, kStreamB, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sw(kReplay, c.replay);
    sb(kRaceKind, c.kind);
    sw(kCars + kCarStream, c.stream_a);
    sw(kCars + kCarSize + kCarStream, c.stream_b);
    // The ended flag belongs to the stream, not the car, so it is set at both addresses even when
    // a car's stream pointer is 0.
    sh(kStreamA + kStreamEnded, c.ended_a);
    sh(kStreamB + kStreamEnded, c.ended_b);
    // Only the low byte is stored: -2 becomes 0xFE and must come back sign-extended as 0xFFFFFFFE.
    sb(kSessionResult, uint32_t(c.result));
    EXPECT_EQ(guest_call(tamain_8002b414).v0, c.v0);
  }
}

}  // namespace
