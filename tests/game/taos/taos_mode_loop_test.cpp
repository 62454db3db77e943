// taos's mode loop, its executable launcher with the library shutdown, the
// file load with retries, the second-branch launch, and the demo replay
// with the save extraction and the recording copies. The arcade screens,
// the title and the libraries are stood in; the save image, file names and
// recordings are synthetic.
#include "game/common/engine/handover.h"
#include "game/taos/taos_data.h"
#include "taos_mode_loop_test.routines.h"
#include "runtime/exec.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/kit/disc_fixture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRecording1 = kTaosHandover + kHandoverRecording1;
constexpr uint32_t kRecording2 = kTaosHandover + kHandoverRecording2;
constexpr uint32_t kMenuItem = 0x8004dacc;
constexpr uint32_t kLaunchTable = 0x8004da24;
constexpr uint32_t kFileError = 0x80073b78;

// ---------------------------------------------------------------------------
// The mode loop: the title stood in by a script of chosen items; when the
// script runs out the test leaves the loop, which never returns.

std::jmp_buf g_loop_out;

class TaosModeLoopTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    s_.add(TA_SLOT(taos_8002a15c), "screen_mode");
    s_.add(TA_SLOT(taos_8004a458), "wait");
    s_.add(TA_SLOT(taos_8002a728), "display");
    s_.add(TA_SLOT(taos_8002b248), "display_setup");
    s_.add(TA_SLOT(taos_80012504), "start_path", 0, [](CPU*) { EXPECT_EQ(lbu(kTaosEntryMode), 0u); });
    s_.add(TA_SLOT(taos_80013058), "course_pick", 0, [this](CPU* cpu) {
      race_mode_at_pick_ = lbu(kTaosRaceMode);
      cpu->v0() = outcome_;
    });
    s_.add(TA_SLOT(taos_8001340c), "second_branch");
    s_.add(TA_SLOT(taos_80013398), "options");
    s_.add(TA_SLOT(taos_80010450), "launch");
    s_.add(TA_SLOT(taos_80011644), "title", 0, [this](CPU*) {
      if (items_.empty()) std::longjmp(g_loop_out, 1);
      sw(kMenuItem, items_.front());
      items_.pop_front();
    });
  }
  // Runs the loop until the title has been asked for every scripted item.
  void run_loop(std::deque<uint32_t> items) {
    items_ = std::move(items);
    g_cpu.sp() = kKitSp;
    g_cpu.ra() = kKitRa;
    if (setjmp(g_loop_out) == 0) {
      taos_800117a8(&g_cpu);
      ADD_FAILURE() << "the mode loop came back";
    }
  }
  SlotLog s_;
  std::deque<uint32_t> items_;
  uint32_t outcome_ = 0, race_mode_at_pick_ = 0;
};

using Log = std::vector<std::string>;

TEST_F(TaosModeLoopTest, FromBootTheStartPathRunsThenTheSecondBranchWithoutTheTitle) {
  sb(kTaosEntryMode, 6);
  sb(kTaosArcadeMode, 2);
  run_loop({});
  EXPECT_EQ(s_.log, (Log{"screen_mode", "wait", "display", "display_setup", "start_path", "wait",
                         "display", "second_branch", "title"}));
  EXPECT_EQ(s_.first("screen_mode")[0], 1u);
  EXPECT_EQ(s_.first("start_path")[0], 1u);
  EXPECT_EQ(s_.first("display")[0], 0u);
  EXPECT_EQ(lbu(kTaosEntryMode), 0u);
  EXPECT_EQ(lbu(kTaosArcadeMode), 2u);
}

TEST_F(TaosModeLoopTest, ArcadeByteOneRunsTheCoursePickAtOnceWithRaceModeOne) {
  sb(kTaosArcadeMode, 1);
  outcome_ = 7;  // neither launch: back to the title
  run_loop({});
  EXPECT_EQ(s_.log, (Log{"wait", "display", "course_pick", "title"}));
  EXPECT_EQ(race_mode_at_pick_, 1u);
  EXPECT_EQ(lbu(kTaosArcadeMode), 1u);
}

TEST_F(TaosModeLoopTest, CoursePickOutcomesLaunchZeroOrThreeElseTheTitle) {
  struct Case {
    uint32_t outcome;
    Log tail;
  } cases[] = {{0, {"course_pick", "launch", "title"}},
               {1, {"course_pick", "launch", "title"}},
               {2, {"course_pick", "title"}},
               {0xFFFFFFFF, {"course_pick", "title"}}};
  for (const Case& c : cases) {
    SlotLog::log.clear();
    SlotLog::args.clear();
    outcome_ = c.outcome;
    sb(kTaosArcadeMode, 0);
    run_loop({0});  // the title's course-pick item
    Log tail(s_.log.begin() + 3, s_.log.end());
    EXPECT_EQ(s_.log[0], "title");
    EXPECT_EQ(tail, c.tail) << c.outcome;
    if (c.tail.size() == 3) {
      EXPECT_EQ(s_.first("launch")[0], c.outcome == 0 ? 0u : 3u);
    }
  }
}

TEST_F(TaosModeLoopTest, MenuItemsDispatch) {
  // 1: the second branch; 2: launch 1; 3: the options after a transition;
  // 4 and 9: the title again.
  run_loop({1, 2, 3, 4, 9});
  EXPECT_EQ(s_.log, (Log{"title", "wait", "display", "second_branch", "title", "launch", "title",
                         "wait", "display", "options", "title", "title", "title"}));
  EXPECT_EQ(s_.first("launch")[0], 1u);
  EXPECT_EQ(lbu(kTaosArcadeMode), 2u);
}

// ---------------------------------------------------------------------------
// The launcher.

class TaosLaunchTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    for (uint32_t n = 0; n < 4; ++n) {
      sw(kLaunchTable + 4 * n, 0x80110000 + 32 * n);
      put_str(0x80110000 + 32 * n, "\\EXE" + std::to_string(n) + ".EXE;1");
    }
  }
  void stand_in_shutdown(SlotLog& s) {
    s.add(TA_SLOT(taos_8003a9c8), "card_events_close");
    s.add(TA_SLOT(taos_800408f0), "card_service_stop");
    s.add(TA_SLOT(taos_8003aa24), "pad_stop");
    s.add(TA_SLOT(taos_8003cebc), "sound_stop");
    s.add(TA_SLOT(taos_8003aa44), "vblank_stop");
    s.add(TA_SLOT(taos_80049e8c), "intr_stop");
  }
};

TEST_F(TaosLaunchTest, LaunchLoadsParksShutsDownAndSwitchesInOrder) {
  sw(0x8007aad4, 1234);  // frames in taos
  uint32_t frames_at_park = 1;
  SlotLog s;
  s.add(TA_SLOT(taos_80040e48), "heap_reset");
  s.add(TA_SLOT(taos_80029de0), "load", kTaosLoadBuffer);
  s.add(TA_SLOT(taos_80029e74), "park", 0, [&](CPU*) { frames_at_park = lw(0x8007aad4); });
  stand_in_shutdown(s);
  s.add(TA_SLOT(taos_80029fe4), "switch");
  guest_call(taos_80010450, {2});
  EXPECT_EQ(s.log, (Log{"heap_reset", "load", "park", "card_events_close", "card_service_stop",
                        "pad_stop", "sound_stop", "vblank_stop", "intr_stop", "switch"}));
  EXPECT_EQ(s.first("load"), (std::array<uint32_t, 4>{0x80110040, kTaosLoadBuffer, 0, 0}));
  EXPECT_EQ(frames_at_park, 0u);  // no play time for the time in taos
  EXPECT_EQ(s.first("park")[0], kTaosHandover);
  EXPECT_EQ(s.first("switch")[0], kTaosLoadBuffer);
}

TEST_F(TaosLaunchTest, SecondBranchLaunchSetsRaceModeThree) {
  StandIn launch(TA_SLOT(taos_80010450), [](CPU*) { EXPECT_EQ(lbu(kTaosRaceMode), 3u); });
  guest_call(taos_8001055c);
  ASSERT_EQ(launch.calls().size(), 1u);
  EXPECT_EQ(launch.calls()[0][0], 2u);
}

TEST_F(TaosLaunchTest, TheSwitchEntersTheLoadedExecutableThroughACopyOfTaosLoader) {
  // taos's loader routine as its data holds it: synthetic after the four
  // words the run time knows it by.
  const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (uint32_t i = 0; i < 64; ++i)
    sw(0x80029f40 + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
  sw(0x8005277c, 0x801F0000);  // the next executable's stack
  fixture::Bytes exe =
      fixture::plain_exe(fixture::Bytes(64, 0x5A), 0x80030000, 0x80030100, 0x80020000);
  SlotLog s;
  s.add(TA_SLOT(taos_80040e48), "heap_reset");
  s.add(TA_SLOT(taos_80029de0), "load", kTaosLoadBuffer,
        [&](CPU*) { put_bytes(kTaosLoadBuffer, exe.data(), exe.size()); });
  s.add(TA_SLOT(taos_80029e74), "park");
  s.add(TA_SLOT(taos_80010408), "shutdown");
  g_exec_armed = false;
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FF000;
  g_cpu.a0() = 1;
  g_cpu.ra() = kKitRa;
  if (setjmp(g_exec_jmp) == 0) {
    g_exec_armed = true;
    taos_80010450(&g_cpu);
    ADD_FAILURE() << "the launcher came back";
  }
  g_exec_armed = false;
  EXPECT_EQ(s.log, (Log{"heap_reset", "load", "park", "shutdown"}));
  EXPECT_EQ(g_exec.entry, 0x80030100u);
  EXPECT_EQ(g_exec.sp, 0x801F0000u);
  EXPECT_EQ(get_bytes(0x80030000, 64), fixture::Bytes(64, 0x5A));
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);  // switched inside the critical section
}

using TaosLaunchDeathTest = TaosLaunchTest;

TEST_F(TaosLaunchDeathTest, AMissingExecutableIsFatalBeforeAnythingIsParked) {
  SlotLog s;
  s.add(TA_SLOT(taos_80040e48), "heap_reset");
  s.add(TA_SLOT(taos_80029de0), "load", 0);
  // Parking or stopping anything first would end the child with code 3.
  s.add(TA_SLOT(taos_80029e74), "park", 0, [](CPU*) { std::_Exit(3); });
  s.add(TA_SLOT(taos_80010408), "shutdown", 0, [](CPU*) { std::_Exit(3); });
  s.add(TA_SLOT(taos_80029fe4), "switch", 0, [](CPU*) { std::_Exit(3); });
  EXPECT_EXIT(guest_call(taos_80010450, {3}), ::testing::ExitedWithCode(1), "EXE3\\.EXE");
}

// ---------------------------------------------------------------------------
// The file load with retries.

TEST_F(TaosLaunchTest, FileLoadRetriesWithTheEmptyRoutineBetweenTries) {
  struct Case {
    std::vector<uint32_t> results, errors;  // of each try
    uint32_t v0;
    size_t pauses;
  } cases[] = {
      {{0, 0, 0x80120000}, {2, 4, 0}, 0x80120000, 2},  // read errors are tried again
      {{0, 0}, {2, 12}, 0, 1},                         // 12: not on the disc
      {{0x80120000}, {0}, 0x80120000, 0},
  };
  for (const Case& c : cases) {
    size_t tries = 0;
    StandIn reader(TA_SLOT(taos_8002f1d4), [&](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), 0x80110000u);
      EXPECT_EQ(cpu->a1(), 0x80120000u);
      EXPECT_EQ(cpu->a2(), 5u);
      EXPECT_EQ(cpu->a3(), 6u);
      cpu->v0() = c.results[tries];
      sw(kFileError, c.errors[tries]);
      ++tries;
    });
    StandIn pause(TA_SLOT(taos_8002f2f4));
    EXPECT_EQ(guest_call(taos_80029de0, {0x80110000, 0x80120000, 5, 6}).v0, c.v0);
    EXPECT_EQ(tries, c.results.size());
    EXPECT_EQ(pause.calls().size(), c.pauses);
  }
}

TEST_F(TaosLaunchDeathTest, AFileThatNeverLoadsEndsNamingIt) {
  StandIn reader(TA_SLOT(taos_8002f1d4), 0, [](CPU* cpu) {
    sw(kFileError, 2);
    cpu->cycles += kFrameCycles;
  });
  EXPECT_EXIT(guest_call(taos_80029de0, {0x80110020, kTaosLoadBuffer, 0, 0}),
              ::testing::ExitedWithCode(1), "EXE1\\.EXE");
}

// ---------------------------------------------------------------------------
// The demo replay.

TEST_F(TaosLaunchTest, DemoReplayLaunchesTheNextDemoOrResetsTheCounter) {
  struct Case {
    uint32_t image, counter, found;
    uint32_t name_number, counter_after;
    bool launched;
  } cases[] = {
      {kTaosLoadBuffer, 4, 1, 5, 5, true},
      {kTaosLoadBuffer, 255, 1, 0, 0, true},  // the counter wraps before the name is made
      {kTaosLoadBuffer, 4, 0, 5, 0, false},   // no such demo: back to 0
      {0, 4, 1, 0, 0, false},             // no image on the disc: the same
  };
  for (const Case& c : cases) {
    sb(kTaosDemoCount, c.counter);
    sb(kTaosRaceMode, 0);
    StandIn load(TA_SLOT(taos_80029de0), c.image);
    StandIn format(TA_SLOT(taos_80040ea8));
    StandIn extract(TA_SLOT(taos_80011918), c.found);
    StandIn launch(TA_SLOT(taos_80010450));
    guest_call(taos_800104c0);
    ASSERT_EQ(load.calls().size(), 1u);
    EXPECT_EQ(load.calls()[0][0], 0x8004b434u);
    EXPECT_EQ(load.calls()[0][1], kTaosLoadBuffer);
    EXPECT_EQ(lbu(kTaosDemoCount), c.counter_after) << c.counter;
    if (c.image != 0) {
      ASSERT_EQ(format.calls().size(), 1u);
      EXPECT_EQ(format.calls()[0][1], 0x8004b440u);
      EXPECT_EQ(format.calls()[0][2], c.name_number);
      ASSERT_EQ(extract.calls().size(), 1u);
      EXPECT_EQ(extract.calls()[0][0], kTaosLoadBuffer);
      EXPECT_EQ(extract.calls()[0][1], format.calls()[0][0]);
      EXPECT_EQ(extract.calls()[0][2], kTaosLoadBuffer + 0x20000);
    } else {
      EXPECT_TRUE(extract.calls().empty());
    }
    EXPECT_EQ(launch.calls().size(), c.launched ? 1u : 0u);
    if (c.launched) {
      EXPECT_EQ(launch.calls()[0][0], 2u);
    }
    EXPECT_EQ(lbu(kTaosRaceMode), c.launched ? 4u : 0u);
  }
}

// ---------------------------------------------------------------------------
// The save extraction and the recording copies, on a synthetic save image.

constexpr uint32_t kImage = kTaosLoadBuffer;
constexpr uint32_t kDst = kImage + 0x20000;
constexpr uint32_t kCheckArea =
    0x80180000;  // where the test assembles the save to take its check value

class TaosExtractTest : public TaosLaunchTest {
 protected:
  void SetUp() override {
    TaosLaunchTest::SetUp();
    printf_.emplace(TA_SLOT(taos_8004b328));
    build();
  }
  // The image, its good save DEMO1 asked for, and the buffers marked.
  void build() {
    for (uint32_t i = 0; i < 0x8000; i += 4) sw(kImage + i, 0);
    sb(kImage + 512, 2);
    put_str(kImage + 520, "DEMO0");
    put_str(kImage + 520 + 52, "DEMO1");
    for (uint32_t i = 0; i < 1024; ++i) sh(kImage + 3848 + 2 * i, 0xFFFF);
    // DEMO1's save: two recordings of 864 and 872 packed bytes (streams of
    // 10 and 20 bytes), 1,736 bytes in 14 frames along a scattered chain.
    for (uint32_t i = 0; i < 14 * 128; ++i) sb(kCheckArea + i, (i * 7 + 3) & 0xFF);
    sh(kCheckArea + 844, 10);
    sb(kCheckArea + 817, 2);
    sh(kCheckArea + 864 + 844, 20);
    sb(kCheckArea + 864 + 817, 0);
    for (uint32_t k = 0; k < 14; ++k) {
      uint32_t frame = chain(k);
      for (uint32_t i = 0; i < 128; ++i)
        sb(kImage + 6016 + 128 * frame + i, lbu(kCheckArea + 128 * k + i));
      sh(kImage + 3848 + 2 * frame, k + 1 < 14 ? chain(k + 1) : 0xFFFF);
    }
    entry_ = kImage + 520 + 52;
    sh(entry_ + 32, chain(0));
    sh(entry_ + 34, 14);
    sw(entry_ + 48, guest_call(taos_8003ae00, {kCheckArea, 14 * 128}).v0);
    put_str(0x80130000, "DEMO1");
    for (uint32_t i = 0; i < 9044; ++i) {
      sb(kRecording1 + i, 0xEE);
      sb(kRecording2 + i, 0xEE);
    }
  }
  void TearDown() override {
    printf_.reset();
    TaosLaunchTest::TearDown();
  }
  static uint32_t chain(uint32_t k) { return (k * 37 + 11) % 97; }  // 14 distinct frames
  uint32_t extract() { return guest_call(taos_80011918, {kImage, 0x80130000, kDst}).v0; }
  std::optional<StandIn> printf_;
  uint32_t entry_ = 0;
};

TEST_F(TaosExtractTest, AGoodSaveIsGatheredCheckedAndUnpackedIntoBothBuffers) {
  EXPECT_EQ(extract(), 1u);
  EXPECT_EQ(get_bytes(kDst, 14 * 128), get_bytes(kCheckArea, 14 * 128));
  EXPECT_EQ(get_bytes(kRecording1, 864), get_bytes(kCheckArea, 864));
  EXPECT_EQ(get_bytes(kRecording1 + 864, 9044 - 864), std::vector<uint8_t>(9044 - 864, 0));
  EXPECT_EQ(get_bytes(kRecording2, 872), get_bytes(kCheckArea + 864, 872));
  EXPECT_EQ(get_bytes(kRecording2 + 872, 9044 - 872), std::vector<uint8_t>(9044 - 872, 0));
  // The report: found (entry 1), one line per link with the -1 at the end, the good check.
  const auto& calls = printf_->calls();
  EXPECT_EQ(calls.front()[0], 0x8004b46cu);
  EXPECT_EQ(calls.front()[1], 1u);
  EXPECT_EQ(calls.back()[0], 0x8004b4a0u);
  EXPECT_EQ(calls.back()[1], lw(entry_ + 48));
  size_t links = 0;
  for (const auto& c : calls) links += c[0] == 0x8004b488u;
  EXPECT_EQ(links, 15u);
}

TEST_F(TaosExtractTest, BadSavesGiveZeroAndLeaveTheBuffers) {
  struct Case {
    const char* what;
    void (*spoil)(uint32_t entry);
    uint32_t last_format;
  } cases[] = {
      {"unknown name", [](uint32_t) { put_str(0x80130000, "DEMO7"); }, 0x8004b454},
      {"wrong check", [](uint32_t e) { sw(e + 48, lw(e + 48) ^ 1); }, 0x8004b490},
      {"cycle", [](uint32_t) { sh(kImage + 3848 + 2 * chain(13), chain(12)); }, 0x8004b490},
      {"link outside the table", [](uint32_t) { sh(kImage + 3848 + 2 * chain(5), 1024); },
       0x8004b490},
      {"chain longer than the count", [](uint32_t e) { sh(e + 34, 13); }, 0x8004b490},
  };
  for (const Case& c : cases) {
    build();
    c.spoil(entry_);
    EXPECT_EQ(extract(), 0u) << c.what;
    EXPECT_EQ(printf_->calls().back()[0], c.last_format) << c.what;
    EXPECT_EQ(lbu(kRecording1), 0xEEu) << c.what;
    EXPECT_EQ(lbu(kRecording2), 0xEEu) << c.what;
  }
}

TEST_F(TaosExtractTest, ACycleWithAMatchingCheckStillFails) {
  // Frames 0, 1, 0, 1, ... for ever; the stored check is that of the
  // first four as a loop would gather them.
  sh(entry_ + 32, 3);
  sh(entry_ + 34, 4);
  sh(kImage + 3848 + 2 * 3, 4);
  sh(kImage + 3848 + 2 * 4, 3);
  for (uint32_t k = 0; k < 4; ++k)
    for (uint32_t i = 0; i < 128; ++i)
      sb(kCheckArea + 128 * k + i, lbu(kImage + 6016 + 128 * (k % 2 ? 4 : 3) + i));
  sw(entry_ + 48, guest_call(taos_8003ae00, {kCheckArea, 4 * 128}).v0);
  EXPECT_EQ(extract(), 0u);
  EXPECT_EQ(lbu(kRecording1), 0xEEu);
}

TEST_F(TaosExtractTest, ChainStepFollowsTheLinkTable) {
  // entry 1's chain: chain(0), chain(1), ... chain(13), then -1.
  for (uint32_t k = 0; k < 14; ++k)
    EXPECT_EQ(guest_call(taos_80013a40, {kImage, 1, k}).v0, chain(k)) << k;
  EXPECT_EQ(guest_call(taos_80013a40, {kImage, 1, 14}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(guest_call(taos_80013a40, {kImage, 1, 20}).v0, 0xFFFFFFFFu);
  // The first link is read unsigned.
  sh(entry_ + 32, 0x8001);
  EXPECT_EQ(guest_call(taos_80013a40, {kImage, 1, 0}).v0, 0x8001u);
}

TEST_F(TaosExtractTest, RecordingSizeAndCopyAreBoundedByTheBuffer) {
  struct Case {
    uint32_t stream, size, copied;
  } cases[] = {
      {0, 852, 852},  // (0 + 854) & ~3
      {1, 852, 852},  {2, 856, 856},
      {10, 864, 864}, {0xFFFF, 66388, 9044},  // a card's length word: the buffer, no more
  };
  const uint32_t rec = 0x80140000;
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 70000; i += 4) sw(rec + i, 0x01010101 * ((i / 4) % 200 + 1));
    sh(rec + 844, c.stream);
    for (uint32_t i = 0; i < 16; ++i)
      sb(kRecording2 + 9044 + i, 0x77);  // the record behind the buffer
    EXPECT_EQ(guest_call(taos_80010d74, {rec}).v0, c.size) << c.stream;
    guest_call(taos_80010e38, {rec});
    EXPECT_EQ(get_bytes(kRecording2, c.copied), get_bytes(rec, c.copied)) << c.stream;
    EXPECT_EQ(get_bytes(kRecording2 + c.copied, 9044 - c.copied),
              std::vector<uint8_t>(9044 - c.copied, 0));
    EXPECT_EQ(get_bytes(kRecording2 + 9044, 16), std::vector<uint8_t>(16, 0x77)) << c.stream;
  }
}

}  // namespace
