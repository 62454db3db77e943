// The race executable's entry, main, set-up, resident data, sound tick,
// mode dispatch, exit and shutdown, with every routine they call stood in
// and logged. Records and file positions are synthetic.
#include "game/common/engine/handover.h"
#include "game/tamain/tamain_data.h"
#include "race_start_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The record lies inside the area the entry clears (from 0x800b3938), so it is zero until the
// set-up fills it. The set-up test reads its function at +8 and its priority at +12.
constexpr uint32_t kSoundTick = 0x800b3940;

class TamainStartTest : public TamainTest {};

// ---------------------------------------------------------------------------
// The entry. Its clear reaches tamain's whole uninitialised data.

TEST_F(TamainStartTest, EntryClearsExactlyTheDataAreaAndRunsMainBetweenStartAndExit) {
  // Markers on both sides of each bound: the clear must take 0x800b3938 up to and including
  // 0x801fb750, and leave the words at 0x800b3934 and 0x801fb754 alone.
  sw(0x800b3934, 0x11111111);
  sw(0x800b3938, 0x22222222);
  sw(0x80150000, 0x33333333);
  sw(0x801fb750, 0x44444444);
  sw(0x801fb754, 0x55555555);
  SlotLog s;
  s.add(TA_SLOT(tamain_8007bbbc), "crt_start");
  // The odd result 0x1234 lets the test follow main's return value into the exit call's first
  // argument.
  s.add(TA_SLOT(tamain_80019ec0), "main", 0x1234);
  s.add(TA_SLOT(tamain_800829a0), "crt_exit");
  guest_call(tamain_80010000, {1, 0x80001234});
  EXPECT_EQ(lw(0x800b3934), 0x11111111u);
  for (uint32_t at : {0x800b3938u, 0x80150000u, 0x801fb750u}) EXPECT_EQ(lw(at), 0u) << std::hex << at;
  EXPECT_EQ(lw(0x801fb754), 0x55555555u);
  EXPECT_EQ(s.log, (Names{"crt_start", "main", "crt_exit"}));
  EXPECT_EQ(s.first("main")[0], 1u);
  EXPECT_EQ(s.first("main")[1], 0x80001234u);
  EXPECT_EQ(s.first("crt_exit")[0], 0x1234u);  // main's result
  // The start-up record: the layout words, the arguments, the caller's stack.
  EXPECT_EQ(lw(0x8008f244), 0x7b8b0u);
  EXPECT_EQ(lw(0x8008f24c), 0x24718u);
  EXPECT_EQ(lw(0x8008f254), 0x147e1cu);  // 0x801fb754 - 0x800b3938
  EXPECT_EQ(lw(0x8008f258), 1u);
  EXPECT_EQ(lw(0x8008f25c), 0x80001234u);
  EXPECT_EQ(lw(0x8008f218), kKitSp);
  EXPECT_EQ(lw(0x8008f21c), kKitRa);
}

TEST_F(TamainStartTest, EntryKeepsTheCallersRegistersAndTakesTheStackOverride) {
  // This word lies below the cleared area, so the override survives the entry's own clear and is
  // still there when the stack is chosen.
  sw(0x800b1ae8, 0x801F0000);
  uint32_t main_sp = 0;
  SlotLog s;
  s.add(TA_SLOT(tamain_8007bbbc), "crt_start");
  s.add(TA_SLOT(tamain_80019ec0), "main", 0, [&](CPU* cpu) { main_sp = cpu->sp(); });
  s.add(TA_SLOT(tamain_800829a0), "crt_exit");
  // A different value in each of s0 to s7 shows a swapped pair of saves; they are expected in
  // order from 0x8008f220, right after the saved stack pointer and return address.
  for (int i = 0; i < 8; ++i) g_cpu.s(i) = 0x1000 + uint32_t(i);
  g_cpu.sp() = kKitSp;
  g_cpu.ra() = kKitRa;
  tamain_80010000(&g_cpu);  // the override is not given back: on the console the entry never returns
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(lw(0x8008f220 + 4 * i), 0x1000 + i);
  EXPECT_EQ(lw(0x8008f218), kKitSp);  // the caller's stack, for the heap set-up
  // main starts 32 bytes under the override, at 0x801EFFE0, not under the caller's stack.
  EXPECT_EQ(main_sp, 0x801F0000u - 32);
}

TEST_F(TamainStartTest, MainRunsTheConstructorsThenTheGameWithItsArguments) {
  SlotLog s;
  s.add(TA_SLOT(tamain_80082ac4), "ctors");
  s.add(TA_SLOT(tamain_8001a068), "game");
  guest_call(tamain_80019ec0, {1, 0});
  EXPECT_EQ(s.log, (Names{"ctors", "game"}));
}

// Both arguments are 7, so the 0 that reaches the exit must be set by the routine itself and
// cannot be a leftover argument.
TEST_F(TamainStartTest, GameEntryIsSetUpDispatchAndExitWithZero) {
  SlotLog s;
  s.add(TA_SLOT(tamain_80019f10), "setup");
  s.add(TA_SLOT(tamain_800287e4), "dispatch");
  s.add(TA_SLOT(tamain_8001a098), "exit");
  guest_call(tamain_8001a068, {7, 7});
  EXPECT_EQ(s.log, (Names{"setup", "dispatch", "exit"}));
  EXPECT_EQ(s.first("exit")[0], 0u);
}

// ---------------------------------------------------------------------------
// The set-up.

TEST_F(TamainStartTest, SetUpRunsItsFifteenStepsInOrder) {
  uint32_t target_before = 0, target_at_read = 0, tick_fn = 0, tick_priority = 0;
  SlotLog s;
  s.add(TA_SLOT(tamain_8008a2b0), "intr");
  s.add(TA_SLOT(tamain_80083160), "cd");
  s.add(TA_SLOT(tamain_8007e990), "sound");
  s.add(TA_SLOT(tamain_800825b0), "card");
  s.add(TA_SLOT(tamain_8008261c), "card_service");
  s.add(TA_SLOT(tamain_80082680), "card_fs");
  s.add(TA_SLOT(tamain_8007a39c), "pad");
  s.add(TA_SLOT(tamain_800867e0), "gpu_reset");
  s.add(TA_SLOT(tamain_8008a148), "gte");
  s.add(TA_SLOT(tamain_8007a3e0), "graphics");
  s.add(TA_SLOT(tamain_8007a564), "card_events", 0,
        [&](CPU*) { target_before = lhu(0x1F801128); });
  s.add(TA_SLOT(tamain_80069f1c), "handover_read", 0,
        [&](CPU*) { target_at_read = lhu(0x1F801128); });
  // The record is read at the moment of linking. Checking it after the set-up returned would also
  // pass if the fields were filled late, when a vertical blank could already have reached an
  // unfinished record.
  s.add(TA_SLOT(tamain_8007a5e8), "vblank_insert", 0, [&](CPU*) {
    tick_fn = lw(kSoundTick + 8);
    tick_priority = lw(kSoundTick + 12);
  });
  s.add(TA_SLOT(tamain_8007ea40), "voices");
  s.add(TA_SLOT(tamain_8007ea0c), "rate");
  s.add(TA_SLOT(tamain_8007eae0), "effect_level");
  s.add(TA_SLOT(tamain_8007eaf0), "spu_control");
  s.add(TA_SLOT(tamain_8007eca0), "output");
  s.add(TA_SLOT(tamain_80069fb8), "game_data");
  s.add(TA_SLOT(tamain_8002be7c), "resident");
  guest_call(tamain_80019f10);
  EXPECT_EQ(s.log, (Names{"intr", "cd", "sound", "card", "card_service", "card_fs", "pad",
                          "gpu_reset", "gte", "graphics", "card_events", "handover_read",
                          "vblank_insert", "voices", "rate", "effect_level", "spu_control",
                          "output", "game_data", "resident"}));
  using A = std::array<uint32_t, 4>;
  EXPECT_EQ(s.first("card")[0], 0u);
  EXPECT_EQ(s.first("gpu_reset")[0], 3u);
  EXPECT_EQ(s.first("graphics")[0], 1u);
  // Root counter 2's target, written between the card events and the record.
  EXPECT_NE(target_before, 0xFFFFu);
  EXPECT_EQ(target_at_read, 0xFFFFu);
  EXPECT_EQ(s.first("handover_read")[0], 0x800c4c30u);
  // The sound tick's record, filled before it is linked in last.
  EXPECT_EQ(s.first("vblank_insert")[0], kSoundTick);
  // The address of the sound tick routine that the next test runs directly.
  EXPECT_EQ(tick_fn, 0x80019ee8u);
  EXPECT_EQ(tick_priority, 0xFFFFFFFFu);
  EXPECT_EQ(s.first("rate")[0], 60u);
  EXPECT_EQ(s.first("effect_level")[0], 60u);
  EXPECT_EQ(s.first("spu_control")[0], 4u);
  EXPECT_EQ(s.first("output")[0], 1u);
  // The fourth argument is compared with itself, so only the first three are pinned: the file
  // name, the destination and the size 0x4000.
  EXPECT_EQ(s.first("game_data"), (A{0x8008b8b0, 0x800c0c20, 0x4000, s.first("game_data")[3]}));
}

TEST_F(TamainStartTest, SoundTickCommitsTheVoicesThenAdvancesTheSequences) {
  SlotLog s;
  s.add(TA_SLOT(tamain_8007dd50), "commit");
  s.add(TA_SLOT(tamain_8007e620), "advance");
  guest_call(tamain_80019ee8);
  EXPECT_EQ(s.log, (Names{"commit", "advance"}));
}

// The resident data: the archive's directory read, then its entries by the
// entry-mode byte v and the race's mode and kind.
TEST_F(TamainStartTest, ResidentDataLoadsEntriesVAndVPlusSixAndVPlusEighteenOnlyForALicenceTest) {
  // The halfword is stored little-endian, so 0x0402 puts 2 in the first byte and 4 in the second.
  // The third entry needs both: 0x0102 and 0x0302 share the 2, 0x0401 shares the 4, and none of
  // them loads it. With v = 6 the entries are 6, 12 and 24, so v is added as it stands, with no
  // limit at 5.
  const struct {
    uint8_t v;
    uint16_t mode_kind;
    std::vector<uint32_t> entries;
  } cases[] = {{0, 0x0402, {0, 6, 18}}, {6, 0x0402, {6, 12, 24}}, {0, 0x0102, {0, 6}},
               {3, 0x0401, {3, 9}},     {0, 0x0000, {0, 6}},       {6, 0x0302, {6, 12}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.v) << " " << std::hex << c.mode_kind);
    sb(kTamainEntryMode, c.v);
    sh(kTamainRaceModeKind, c.mode_kind);
    uint32_t dir = 0;
    SlotLog s;
    // Acts as the directory read: it stores the first sector through the second argument and
    // returns the buffer. The entry loads below must then pass on both the 1234 and the same
    // buffer address.
    s.add(TA_SLOT(tamain_8006ad00), "read", 0, [&](CPU* cpu) {
      sw(cpu->a1(), 1234);  // the archive's first sector
      dir = cpu->a2();
      cpu->v0() = cpu->a2();
    });
    s.add(TA_SLOT(tamain_8006ae3c), "entry");
    guest_call(tamain_8002be7c);
    ASSERT_EQ(s.log.size(), 1 + c.entries.size());
    auto read = s.first("read");
    EXPECT_EQ(read[0], 0x8008c05cu);
    EXPECT_EQ(read[3], 2048u);
    // The frame is 2096 bytes and the directory starts 28 bytes into it. Its 2048 bytes end at
    // offset 2076, inside the frame.
    EXPECT_EQ(dir, kKitSp - 2096 + 28);  // the directory in the routine's frame
    const uint32_t dests[] = {0x800bd820, 0x800bc330, 0x8019d00c};
    for (size_t i = 0; i < c.entries.size(); ++i) {
      // Index 0 of the log is the directory read, so entry load i is found at 1 + i.
      EXPECT_EQ(s.args[1 + i], (std::array<uint32_t, 4>{0x8008c05c, dir, 1234, c.entries[i]}));
      // Only four arguments travel in registers; the destination and the size are the fifth and
      // sixth, taken from the stack.
      EXPECT_EQ(s.stack[1 + i][0], dests[i]);
      EXPECT_EQ(s.stack[1 + i][1], 0u);  // the entry's own size
    }
  }
}

// ---------------------------------------------------------------------------
// The mode dispatch and the exit.

class TamainDispatchTest : public TamainStartTest {
 protected:
  // The dispatch with everything it calls stood in; each runner records the
  // exit file named when it starts and may name another.
  void dispatch(uint8_t mode, uint32_t runner_names = 0) {
    sb(kTamainRaceMode, mode);
    SlotLog s;
    s.add(TA_SLOT(tamain_8007c188), "heap");
    s.add(TA_SLOT(tamain_80027300), "mode_setup");
    s.add(TA_SLOT(tamain_80027278), "defaults");
    s.add(TA_SLOT(tamain_80031d94), "bank");
    auto runner = [this, runner_names](CPU*) {
      name_at_runner_ = lw(kNextExeName);
      if (runner_names != 0) sw(kNextExeName, runner_names);
    };
    s.add(TA_SLOT(tamain_80027610), "arcade", 0, runner);
    s.add(TA_SLOT(tamain_80027de0), "career", 0, runner);
    s.add(TA_SLOT(tamain_80028560), "playback", 0, runner);
    guest_call(tamain_800287e4);
    log_ = s.log;
    bank_a0_ = s.first("bank")[0];
  }
  Names log_;
  // 99 is a value the bank call is not expected to get, so a later 0 comes from the logged call.
  // dispatch does not reset name_at_runner_; a test that loops over modes clears it itself.
  uint32_t name_at_runner_ = 0, bank_a0_ = 99;
};

TEST_F(TamainDispatchTest, EachModeRunsItsRunnerAfterTheSetUpWithItsExitFileNamed) {
  const struct {
    uint8_t mode;
    const char* runner;  // nullptr: none
    uint32_t name;
  } cases[] = {{1, "arcade", 0x8008bea8}, {2, "career", 0x8008beb4}, {3, "playback", 0x8008bea8},
               {4, "playback", 0x8008bea8}, {0, nullptr, 0x8008bea8}, {5, nullptr, 0x8008bea8},
               {255, nullptr, 0x8008bea8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // A junk pointer first, so a mode passes only if the dispatch writes the name, even for modes
    // 0, 5 and 255, which run nothing.
    sw(kNextExeName, 0xDEADBEEF);
    name_at_runner_ = 0;
    dispatch(c.mode);
    Names want = {"heap", "mode_setup", "defaults", "bank"};
    if (c.runner) want.push_back(c.runner);
    EXPECT_EQ(log_, want);
    EXPECT_EQ(bank_a0_, 0u);
    EXPECT_EQ(lw(kNextExeName), c.name);
    if (c.runner) {
      // Checked only where a runner ran, since the noted name otherwise stays 0. It proves the
      // name is in place before the runner starts, which is what lets a runner replace it.
      EXPECT_EQ(name_at_runner_, c.name);
    }
  }
}

// The dispatch must not write the name again after the runner returns. In mode 2 the runner starts
// with 0x8008beb4 named, stores 0x8008bb30, and the latter has to remain.
TEST_F(TamainDispatchTest, ARunnersOwnExitFileWins) {
  dispatch(2, 0x8008bb30);
  EXPECT_EQ(name_at_runner_, 0x8008beb4u);
  EXPECT_EQ(lw(kNextExeName), 0x8008bb30u);
  dispatch(1, 0x8008bc34);
  EXPECT_EQ(lw(kNextExeName), 0x8008bc34u);
}

// The whole game with the set-up stood in: the exit loads the file the mode
// named, before any library stops, and switches to it.
TEST_F(TamainDispatchTest, ModeZeroExitsAtOnceToTheArcadeFileAndTheExitReadsItBeforeTheShutdown) {
  sb(kTamainRaceMode, 0);
  SlotLog s;
  s.add(TA_SLOT(tamain_80019f10), "setup");
  s.add(TA_SLOT(tamain_8007c188), "heap");
  s.add(TA_SLOT(tamain_80027300), "mode_setup");
  s.add(TA_SLOT(tamain_80027278), "defaults");
  s.add(TA_SLOT(tamain_80031d94), "bank");
  // The three runners are stood in although mode 0 uses none, so a wrong choice would show up as
  // an extra name in the log.
  s.add(TA_SLOT(tamain_80027610), "arcade");
  s.add(TA_SLOT(tamain_80027de0), "career");
  s.add(TA_SLOT(tamain_80028560), "playback");
  s.add(TA_SLOT(tamain_8006a1e4), "file_load");
  s.add(TA_SLOT(tamain_800316d8), "engine_off");
  s.add(TA_SLOT(tamain_8006a118), "handover_write");
  s.add(TA_SLOT(tamain_8007a674), "card_events_off");
  s.add(TA_SLOT(tamain_80082654), "card_stop");
  s.add(TA_SLOT(tamain_8007a6d0), "pad_stop");
  s.add(TA_SLOT(tamain_8007ecd0), "sound_stop");
  s.add(TA_SLOT(tamain_8007a6f0), "callbacks_off");
  s.add(TA_SLOT(tamain_8008a3a4), "intr_stop");
  s.add(TA_SLOT(tamain_8006a31c), "switch");
  guest_call(tamain_8001a068);
  // The record is written out before the sound library stops, as it is kept in sound RAM, and the
  // switch comes last, once the interrupt library is down.
  EXPECT_EQ(s.log, (Names{"setup", "heap", "mode_setup", "defaults", "bank", "file_load",
                          "engine_off", "handover_write", "card_events_off", "card_stop",
                          "pad_stop", "sound_stop", "callbacks_off", "intr_stop", "switch"}));
  EXPECT_EQ(s.first("file_load"), (std::array<uint32_t, 4>{0x8008bea8, 0x800d700c, 0, 0}));
  // The same address the set-up passes to the record's read, so the run's changes to that copy are
  // what gets handed on.
  EXPECT_EQ(s.first("handover_write")[0], 0x800c4c30u);
  // The switch receives the address the file was loaded at, so these two expectations must change
  // together.
  EXPECT_EQ(s.first("switch")[0], 0x800d700cu);
}

}  // namespace
