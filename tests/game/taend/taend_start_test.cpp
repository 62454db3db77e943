// taend's start-up, main, chaining, its frame loop with the deferred draw,
// and the font tables its text finds in its data, on taend's cells with
// the routines around them stood in. Disc names and tables are synthetic.
#include "game/common/engine/scene_record.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "game/taend/taend_data.h"
#include "runtime/poll.h"
#include "runtime/sched.h"
#include "taend_start_test.routines.h"
#include "tests/game/taend/taend_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextState = 0x8006a000;

using TaendStartTest = TaendLibTest;

TEST_F(TaendStartTest, ARecordAskingForNoCreditsChainsOnRightAfterTheLibraryStart) {
  std::string trace;
  auto mark = [&trace](const char* s) { return [&trace, s](CPU*) { trace += s; }; };
  StandIn ctors(TA_SLOT(taend_8001d320), mark("c"));
  StandIn intr(TA_SLOT(taend_80022978), mark("i"));
  StandIn cd(TA_SLOT(taend_8001f188), mark("d"));
  StandIn snd(TA_SLOT(taend_800167fc), mark("s"));
  StandIn pad(TA_SLOT(taend_80015e34), mark("p"));
  StandIn gpu(TA_SLOT(taend_80019fac), mark("g"));
  StandIn gte(TA_SLOT(taend_80022810), mark("t"));
  StandIn sys(TA_SLOT(taend_80015e78), mark("y"));
  StandIn insert(TA_SLOT(taend_80015ee0), mark("v"));
  StandIn fetch(TA_SLOT(taend_80011ad0), mark("r"));
  StandIn chain(TA_SLOT(taend_80010250), mark("X"));
  StandIn load(TA_SLOT(taend_80011b6c), mark("L"));
  StandIn movie(TA_SLOT(taend_80011ccc), mark("M"));
  StandIn bank(TA_SLOT(taend_80010324), mark("B"));
  StandIn music(TA_SLOT(taend_80011d4c), mark("U"));
  StandIn ending(TA_SLOT(taend_80010a18), mark("E"));
  sb(kTaendHandover + kTaendHandoverCredits, 0);
  guest_call(taend_80010154);
  EXPECT_EQ(trace.substr(0, 12), "cidspgtyvrXL");
  EXPECT_EQ(gpu.calls()[0][0], 3u);
  EXPECT_EQ(sys.calls()[0][0], 1u);
  EXPECT_EQ(insert.calls()[0][0], 0x80042bd0u);
  EXPECT_EQ(lw(0x80042bd8), 0x800168acu);
  EXPECT_EQ(lw(0x80042bdc), 0xFFFFFFFFu);
  EXPECT_EQ(fetch.calls()[0][0], kTaendHandover);

  // With credits: the data, the files, the sound, then the ending and the chain.
  trace.clear();
  sb(kTaendHandover + kTaendHandoverCredits, 1);
  guest_call(taend_80010154);
  EXPECT_EQ(trace, "cidspgtyvrLMBUEX");
  EXPECT_EQ(load.calls()[1][0], 0x80023938u);
  EXPECT_EQ(load.calls()[1][1], kTaendGameData);
  EXPECT_EQ(load.calls()[1][2], 0x4000u);
  EXPECT_EQ(lhu(0x8002682c), 0x7FFFu);
  EXPECT_EQ(lhu(0x1F801DAA) & 1, 1u);
}

TEST_F(TaendStartTest, TheEntryKeepsTheStackClearsTheBlockAndRunsMain) {
  sw(0x80041294, 0);
  sw(0x80042bd0, 0x11111111);
  sw(0x8006ed20, 0x22222222);
  sw(0x8006ed24, 0x33333333);  // past the block
  bool clear_first = false;
  StandIn heap(TA_SLOT(taend_8001d358), [&clear_first](CPU*) {
    clear_first = lw(0x80042bd0) == 0 && lw(0x8006ed20) == 0;
  });
  StandIn main(TA_SLOT(taend_80010154), 7);
  StandIn exit(TA_SLOT(taend_8001d1fc));
  guest_call(taend_80010000, {1, 0});
  EXPECT_TRUE(clear_first);
  EXPECT_EQ(lw(0x8006ed24), 0x33333333u);
  EXPECT_EQ(lw(0x80025ce8), g_cpu.sp());  // the caller's, as it came back
  EXPECT_EQ(lw(0x80025d14), 0x13938u);
  EXPECT_EQ(lw(0x80025d1c), 0x1CEE0u);
  EXPECT_EQ(lw(0x80025d24), 0x2C154u);
  EXPECT_EQ(lw(0x80025d28), 1u);
  EXPECT_EQ(lw(0x80025d2c), 0u);
  ASSERT_EQ(main.calls().size(), 1u);
  EXPECT_EQ(main.calls()[0][0], 1u);
  EXPECT_EQ(main.calls()[0].sp, kKitSp - 32);  // no override: the caller's stack, less the entry's frame
  ASSERT_EQ(exit.calls().size(), 1u);
  EXPECT_EQ(exit.calls()[0][0], 7u);
}

TEST_F(TaendStartTest, NoMusicCountStartsNoLookUp) {
  StandIn name(TA_SLOT(taend_80013860), 0x80150000);
  StandIn lookup(TA_SLOT(taend_800136dc));
  StandIn sector(TA_SLOT(taend_8001f998), 1234);
  sw(0x80026820, 0xABCD);
  sh(kTaendGameData + 18, 0);
  sh(0x1F801DAA, 0);
  guest_call(taend_80011d4c);
  EXPECT_TRUE(lookup.calls().empty());
  EXPECT_EQ(lw(0x80026820), 0xABCDu);
  EXPECT_EQ(lhu(0x1F801DAA) & 1, 1u);
  sh(kTaendGameData + 18, 1);
  guest_call(taend_80011d4c);
  ASSERT_EQ(lookup.calls().size(), 1u);
  EXPECT_EQ(lookup.calls()[0][0], 0x80150000u);
  EXPECT_EQ(lw(0x80026820), 1234u);
}

TEST_F(TaendStartTest, TheMovieFileIsLookedUpUntilFoundAndItsSectorKept) {
  int tries = 0;
  StandIn lookup(TA_SLOT(taend_800136dc), [&tries](CPU* cpu) { cpu->v0() = ++tries < 3 ? 1 : 0; });
  StandIn sector(TA_SLOT(taend_8001f998), 777);
  guest_call(taend_80011ccc);
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(lookup.calls()[0][0], 0x80024fe0u);
  EXPECT_EQ(lw(0x8002681c), 777u);
}

TEST_F(TaendStartTest, AMovieFileMissingForHalfAMinuteEndsTheProgramNamingIt) {
  put_str(0x80024fe0, "\\MOVIE.STR;1");
  StandIn lookup(TA_SLOT(taend_800136dc), [](CPU* cpu) {
    cpu->v0() = 1;
    run_vblanks(100);
  });
  EXPECT_EXIT(guest_call(taend_80011ccc), ::testing::ExitedWithCode(1), "MOVIE\\.STR");
}

// The music file the game data names: looked up until found, up to half a
// minute (1,800 blanks) of failures in a row; past that the program ends
// naming it.
TEST_F(TaendStartTest, AMusicFileFoundWithinHalfAMinuteIsKept) {
  StandIn name(TA_SLOT(taend_80013860), 0x80150000);
  int tries = 0;
  StandIn lookup(TA_SLOT(taend_800136dc), [&tries](CPU* cpu) {
    cpu->v0() = ++tries < 17 ? 1 : 0;
    if (cpu->v0() != 0) run_vblanks(100);  // 16 failures: 1,600 blanks
  });
  StandIn sector(TA_SLOT(taend_8001f998), 4321);
  sh(kTaendGameData + 18, 1);
  guest_call(taend_80011d4c);
  EXPECT_EQ(tries, 17);
  EXPECT_EQ(lw(0x80026820), 4321u);
}

TEST_F(TaendStartTest, AMusicFileMissingForHalfAMinuteEndsTheProgramNamingIt) {
  put_str(0x80150000, "\\MUSIC.XA");
  StandIn name(TA_SLOT(taend_80013860), 0x80150000);
  StandIn lookup(TA_SLOT(taend_800136dc), [](CPU* cpu) {
    cpu->v0() = 1;
    run_vblanks(100);
  });
  sh(kTaendGameData + 18, 1);
  EXPECT_EXIT(guest_call(taend_80011d4c), ::testing::ExitedWithCode(1), "music file.*MUSIC\\.XA");
}

TEST_F(TaendStartTest, TheChainParksTheRecordStopsTheLibrariesAndSwitches) {
  std::string trace;
  auto mark = [&trace](const char* s) { return [&trace, s](CPU*) { trace += s; }; };
  StandIn heap(TA_SLOT(taend_8001d408), mark("h"));
  StandIn load(TA_SLOT(taend_80011da8), 0x80170000, mark("l"));
  StandIn park(TA_SLOT(taend_80011e3c), mark("w"));
  StandIn pad(TA_SLOT(taend_80015f8c), mark("p"));
  StandIn snd(TA_SLOT(taend_80016b9c), mark("s"));
  StandIn sys(TA_SLOT(taend_80015fac), mark("y"));
  StandIn intr(TA_SLOT(taend_80022a6c), mark("i"));
  StandIn sw_(TA_SLOT(taend_80011fac), mark("X"));
  guest_call(taend_80010250);
  EXPECT_EQ(trace, "hlwpsyiX");
  EXPECT_EQ(load.calls()[0][0], 0x80023944u);
  EXPECT_EQ(park.calls()[0][0], kTaendHandover);
  EXPECT_EQ(sw_.calls()[0][0], 0x80170000u);
}

// A font's tables as the data holds them: 256 glyph records, `rows` rows of
// 128 bytes, then the 256 words naming them; the next address after it.
uint32_t plant_font(uint32_t g, uint32_t rows) {
  for (uint32_t c = 0; c < 256; ++c) sb(g + 8 * c + 6, 5 + c % 3);  // advances
  const uint32_t k = g + 2048 + 128 * rows;
  for (uint32_t c = 0; c < 256; ++c) sw(k + 4 * c, g + 2048 + 128 * (c % rows));
  return k + 1024;
}

TEST_F(TaendStartTest, TheTextFindsItsFourFontsByTheirShape) {
  uint32_t at = 0x80030000;
  uint32_t glyphs[4], kerning[4];
  const uint32_t rows[4] = {3, 10, 1, 40};
  for (uint32_t i = 0; i < 4; ++i) {
    glyphs[i] = at;
    at = plant_font(at, rows[i]);
    kerning[i] = at - 1024;
  }
  for (uint32_t size = 0; size < 4; ++size) {
    guest_call(taend_80013330, {size});
    EXPECT_EQ(lw(kTextState + 0), glyphs[size]) << size;
    EXPECT_EQ(lw(kTextState + 4), kerning[size]) << size;
  }
  // The width: glyph advances 5, 6, 7 by code, no kerning in the rows.
  put_str(0x80150000, "AB");  // 65 % 3 = 2, 66 % 3 = 0: 7 + 1 + 5 + 1
  EXPECT_EQ(guest_call(taend_800134a0, {2, 0x80150000}).v0, 14u);
}

TEST_F(TaendStartTest, AFifthFontShapeEndsTheProgram) {
  uint32_t at = 0x80030000;
  for (uint32_t i = 0; i < 5; ++i) at = plant_font(at, 2);
  EXPECT_EXIT(guest_call(taend_80013330, {1}), ::testing::ExitedWithCode(1), "font-size tables");
}

// The routines around the loop that the loop tests stand in: the blank
// list, the counter event, the blank wait and the graphics calls.
struct LoopSurroundings {
  StandIn insert{TA_SLOT(taend_80015ee0)}, remove{TA_SLOT(taend_80016324)};
  StandIn open{TA_SLOT(taend_800162a4), 0x1234}, close{TA_SLOT(taend_80016374)};
  StandIn wait{TA_SLOT(taend_80023038)}, display{TA_SLOT(taend_80012d78)};
  StandIn done_fn{TA_SLOT(taend_8001a230)}, sync{TA_SLOT(taend_8001a328)};
};

// The loop with the routines around it stood in; the frame end's stand-in
// plays the two vertical blanks of the pacing.
class TaendLoopTest : public TaendMainTest {
 protected:
  static constexpr uint32_t kScene = 0x80160000;
  static constexpr uint32_t kLogic = 0x80003000, kExit = 0x80003010, kDraw = 0x80003020;
  void SetUp() override {
    TaendMainTest::SetUp();
    for (uint32_t i = 0; i < kSceneSize; i += 4) sw(kScene + i, 0);
    sw(kScene + kSceneLogic, kLogic);
    sw(kScene + kSceneExitTest, kExit);
    sw(kScene + kSceneDraw, kDraw);
  }
};

TEST_F(TaendLoopTest, AnExitAtOnceGivesOneLogicCallAndNoDraw) {
  LoopSurroundings around;
  StandIn start(TA_SLOT(taend_80012da0));
  StandIn end(TA_SLOT(taend_80012dcc));
  StandIn logic(kLogic);
  StandIn exit(kExit, 5);
  StandIn draw(kDraw);
  EXPECT_EQ(guest_call(taend_80010d10, {kScene}).v0, 5u);
  EXPECT_EQ(logic.calls().size(), 1u);
  EXPECT_TRUE(draw.calls().empty());
  EXPECT_TRUE(end.calls().empty());
  ASSERT_EQ(around.open.calls().size(), 1u);
  EXPECT_EQ(around.open.calls()[0][0], 0xF2000002u);
  EXPECT_EQ(around.open.calls()[0][1], 2u);
  EXPECT_EQ(around.open.calls()[0][2], 0x1000u);
  EXPECT_EQ(around.open.calls()[0][3], 0x80010c1cu);
  ASSERT_EQ(around.close.calls().size(), 1u);
  EXPECT_EQ(around.close.calls()[0][0], 0x1234u);
  // The callback's record was on the loop's stack, taken out again.
  ASSERT_EQ(around.insert.calls().size(), 1u);
  ASSERT_EQ(around.remove.calls().size(), 1u);
  EXPECT_EQ(around.insert.calls()[0][0], around.remove.calls()[0][0]);
}

TEST_F(TaendLoopTest, EachFrameIsDrawnThenPacedOnTwoBlanks) {
  LoopSurroundings around;
  StandIn start(TA_SLOT(taend_80012da0));
  std::vector<uint32_t> pace_seen;
  StandIn end(TA_SLOT(taend_80012dcc), [&pace_seen](CPU*) {
    // The frame's two vertical blanks, as the loop's callback counts them.
    pace_seen.push_back(lw(kTaendLoopPace));
    sw(kTaendLoopPace, lw(kTaendLoopPace) + 2);
  });
  int frames = 0;
  StandIn logic(kLogic);
  StandIn exit(kExit, [&frames](CPU* cpu) { cpu->v0() = ++frames > 3 ? 9 : 0; });
  StandIn draw(kDraw);
  EXPECT_EQ(guest_call(taend_80010d10, {kScene}).v0, 9u);
  EXPECT_EQ(logic.calls().size(), 4u);
  ASSERT_EQ(draw.calls().size(), 3u);
  for (const auto& c : draw.calls()) EXPECT_EQ(c[0], 0u);
  EXPECT_EQ(end.calls().size(), 3u);
  EXPECT_EQ(end.calls()[0][0], 0u);
  // Each frame starts with the pacing count cleared; the last frame's
  // deferred draws are still due.
  EXPECT_EQ(pace_seen, (std::vector<uint32_t>{0, 0, 0}));
  EXPECT_EQ(lw(0x80025d4c), 2u);
}

// The field sync before the first frame: from a field whose status bit 31
// is clear it waits for the bit to be set and then to clear (two blanks),
// with the bit already set only for it to clear (one blank). The run time's
// GPU turns the bit over at each vertical blank.
TEST_F(TaendLoopTest, TheFieldSyncWaitsForTheNextFieldsStart) {
  LoopSurroundings around;
  StandIn end(TA_SLOT(taend_80012dcc));
  StandIn logic(kLogic);
  StandIn exit(kExit, 1);
  StandIn draw(kDraw);
  static uint64_t started;
  static uint32_t field_at_start;
  StandIn start(TA_SLOT(taend_80012da0), [](CPU* cpu) {
    started = cpu->cycles;
    field_at_start = lw(0x1F801814) >> 31;
  });
  for (uint32_t field : {0u, 1u}) {
    run_vblanks(1);
    if (lw(0x1F801814) >> 31 != field) run_vblanks(1);
    ASSERT_EQ(lw(0x1F801814) >> 31, field);
    const uint64_t next = g_events[EV_VBLANK];  // the next blank, a frame away
    started = 0;
    guest_call(taend_80010d10, {kScene});
    const uint64_t blanks = field == 1 ? 1 : 2;
    EXPECT_GE(started, next + (blanks - 1) * kFrameCycles) << field;
    EXPECT_LT(started, next + blanks * kFrameCycles) << field;
    EXPECT_EQ(field_at_start, 0u) << field;
  }
}

TEST_F(TaendLoopTest, TheCallbackArmsCounterTwoAndTheEventDrawsAndDisarmsIt) {
  StandIn draw(TA_SLOT(taend_80012d38));
  sw(0x80025d4c, 2);
  sw(kTaendLoopPace, 0);
  guest_call(taend_80010cb4);
  EXPECT_EQ(lw(0x80025d4c), 1u);
  EXPECT_EQ(lw(kTaendLoopPace), 1u);
  EXPECT_EQ(lhu(0x1F801124) & 0x3FF, 0x258u);
  EXPECT_EQ(lhu(0x1F801128), 0x1838u);
  EXPECT_NE(lw(0x1F801074) & 0x40, 0u);
  guest_call(taend_80010c1c);
  ASSERT_EQ(draw.calls().size(), 1u);
  EXPECT_EQ(draw.calls()[0][0], 1u);
  EXPECT_EQ(lw(0x80025d50), 1u);
  EXPECT_EQ(lw(0x1F801074) & 0x40, 0u);
  EXPECT_EQ(lhu(0x1F801124) & 0x3FF, 0x248u);
  // With the countdown at 0 a blank only counts.
  sw(0x80025d4c, 0);
  guest_call(taend_80010cb4);
  EXPECT_EQ(lw(0x80025d4c), 0u);
  EXPECT_EQ(lw(kTaendLoopPace), 2u);
}

// The loop on the run time: taend's interrupt manager started, the loop's
// vertical-blank callback in the manager's list, root counter 2 and its
// event through the run time's counters and BIOS. Three frames, the frame
// start and end and the graphics calls stood in (the frame end does not
// pace); the ordering-table draw records when it runs. Each frame takes two
// blanks; after each frame end both following blanks draw the finished
// frame, each 0x1838 ticks of the system clock / 8 (49,600 cycles) after
// its blank, except the last frame's second, which the loop's end masks.
class TaendLoopRunTest : public TaendLoopTest {
 protected:
  void SetUp() override {
    TaendLoopTest::SetUp();
    plant_intr_cells(false);
    start_manager();
    {
      // The system module's blank list, as main starts it (its graphics
      // reset stood in).
      StandIn gpu_reset(*kTaendSysLib.gpu_reset);
      ASSERT_EQ(guest_call(taend_80015e78, {1}).v0, 0u);
    }
    g_cpu.sr = 0x401;
    base_ = g_cpu.cycles;
    sched_at(EV_VBLANK, base_ + kFrameCycles);
  }
  uint64_t base_ = 0;
};

TEST_F(TaendLoopRunTest, EveryFinishedFrameIsDrawnTwice49600CyclesAfterABlank) {
  StandIn display(TA_SLOT(taend_80012d78));
  StandIn done_fn(TA_SLOT(taend_8001a230));
  StandIn sync(TA_SLOT(taend_8001a328));
  static std::vector<uint64_t> starts, draws;
  static std::vector<uint32_t> buffers;
  starts.clear(), draws.clear(), buffers.clear();
  StandIn start(TA_SLOT(taend_80012da0), [](CPU* cpu) { starts.push_back(cpu->cycles); });
  StandIn end(TA_SLOT(taend_80012dcc));
  StandIn ot(TA_SLOT(taend_80012d38), [](CPU* cpu) {
    draws.push_back(cpu->cycles);
    buffers.push_back(cpu->a0());
  });
  int frames = 0;
  StandIn logic(kLogic);
  StandIn exit(kExit, [&frames](CPU* cpu) { cpu->v0() = ++frames > 3 ? 1 : 0; });
  StandIn draw(kDraw);
  EXPECT_EQ(guest_call(taend_80010d10, {kScene}).v0, 1u);
  EXPECT_EQ(draw.calls().size(), 3u);
  // Two blanks a frame: each frame starts right after the second blank
  // following the previous one's end.
  ASSERT_EQ(starts.size(), 4u);
  for (size_t k = 1; k < starts.size(); ++k) {
    EXPECT_GE(starts[k] - starts[k - 1], 2 * kFrameCycles - 2000) << k;
    EXPECT_LE(starts[k] - starts[k - 1], 2 * kFrameCycles + 2000) << k;
  }
  // Five draws of the buffer just finished, each 49,600 cycles after the
  // blank before it (what the callback's dispatch adds, at most 1,000).
  ASSERT_EQ(draws.size(), 5u);
  for (size_t i = 0; i < draws.size(); ++i) {
    const uint64_t after_blank = (draws[i] - base_) % kFrameCycles;
    EXPECT_GE(after_blank, 49600u) << i;
    EXPECT_LT(after_blank, 49600u + 1000) << i;
    EXPECT_EQ(buffers[i], 1u) << i;
  }
  // Frames 1 and 2 each drawn after both blanks of their wait: after the
  // previous frame's last draw (49,600 cycles into the frame), up to a frame
  // past the next frame's start.
  for (size_t k = 0; k < 2; ++k) {
    const uint64_t from = starts[k] + 49600 + 1000, to = starts[k + 1] + kFrameCycles;
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [&](uint64_t t) { return t > from && t < to; }), 2)
        << k;
  }
  EXPECT_EQ(lw(0x80025d50), 5u);  // the counter-2 events handled
}

// The pacing wait takes the passes before the next event at once: every
// frame start and draw at the clock of the passes one by one.
TEST_F(TaendLoopRunTest, ThePacingWaitsPassesInBulkLeaveTheClockAsOneByOne) {
  struct Run {
    std::vector<uint64_t> starts, draws;
    uint64_t end;
  };
  static std::vector<uint64_t> starts, draws;
  auto run = [this](bool bulk) {
    StandIn display(TA_SLOT(taend_80012d78));
    StandIn done_fn(TA_SLOT(taend_8001a230));
    StandIn sync(TA_SLOT(taend_8001a328));
    starts.clear(), draws.clear();
    StandIn start(TA_SLOT(taend_80012da0), [](CPU* cpu) { starts.push_back(cpu->cycles); });
    StandIn end(TA_SLOT(taend_80012dcc));
    StandIn ot(TA_SLOT(taend_80012d38), [](CPU* cpu) { draws.push_back(cpu->cycles); });
    int frames = 0;
    StandIn logic(kLogic);
    StandIn exit(kExit, [&frames](CPU* cpu) { cpu->v0() = ++frames > 3 ? 1 : 0; });
    StandIn draw(kDraw);
    g_poll_bulk = bulk;
    guest_call(taend_80010d10, {kScene});
    g_poll_bulk = true;
    Run r{starts, draws, g_cpu.cycles - base_};
    for (uint64_t& t : r.starts) t -= base_;
    for (uint64_t& t : r.draws) t -= base_;
    return r;
  };
  const Run one_by_one = run(false);
  TearDown();
  SetUp();
  const Run bulk = run(true);
  ASSERT_EQ(bulk.starts.size(), 4u);
  ASSERT_EQ(bulk.draws.size(), 5u);
  EXPECT_EQ(bulk.starts, one_by_one.starts);
  EXPECT_EQ(bulk.draws, one_by_one.draws);
  EXPECT_EQ(bulk.end, one_by_one.end);
}

}  // namespace
