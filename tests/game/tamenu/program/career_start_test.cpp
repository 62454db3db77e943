// The career executable's spine: the entry's stack and clear, main's choice
// between the handed-over career and a new one, the system set-up's order,
// the mode's text blocks, the exit's choice of the next executable and the
// library shutdown. The routines around them stand in; career states are
// synthetic.
#include "career_start_test.routines.h"
#include "enhance/autosave.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/hooks.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

// The career state's base address. Fields are reached as this plus an offset such as kCareerDay or
// kCareerMoney.
constexpr uint32_t kCareer = kTamenuCareer;
using Names = std::vector<std::string>;

// --- The entry

using TamenuEntryTest = TamenuLibTest;

// The heap set-up, main and the exit are stood in, so each one returns and the order, the
// arguments and the memory left behind can be checked after a single call.
TEST_F(TamenuEntryTest, TheEntryKeepsTheStackClearsTheAreaAndRunsMainBetweenHeapAndExit) {
  constexpr uint32_t kSp = 0x801FFE00;
  // Zero here leaves main on the incoming stack. The next test plants an address in this cell, and
  // main then runs on that one.
  sw(0x8007b6c4, 0);
  sw(0x8007d2cc, 0x11111111);
  sw(0x8007d2d0, 0x22222222);
  // Samples from both ends of the area and between them: 0x8007d2d4 is its first word and
  // 0x800aca8c its last, as 0x800aca8c + 4 = 0x800aca90 must survive.
  for (uint32_t a : {0x8007d2d4u, 0x8009b8f0u, 0x800a2498u, 0x800aca8cu}) sw(a, 0x33333333);
  sw(0x800aca90, 0x44444444);
  SlotLog calls;
  uint32_t main_sp = 0;
  calls.add(TA_SLOT(tamenu_800451fc), "heap");
  // The result 7 has to turn up as the exit's argument. The stack pointer is read inside the call
  // because the entry has put it back by the time it returns.
  calls.add(TA_SLOT(tamenu_800103ac), "main", 7, [&](CPU* cpu) { main_sp = cpu->sp(); });
  calls.add(TA_SLOT(tamenu_80044a4c), "exit");
  g_cpu.sp() = kSp;
  g_cpu.ra() = kKitRa;
  g_cpu.a0() = 1;
  g_cpu.a1() = 0;
  // A register that a callee must preserve gets a recognisable value, so a missing save or restore
  // shows at the end.
  g_cpu.s(0) = 0x5A5A0000;
  tamenu_80010000(&g_cpu);

  // The cell holds the pointer as it came in, before the 32-byte frame is taken: 0x801FFE00 is
  // kept while main sees 0x801FFDE0.
  EXPECT_EQ(lw(0x8005674c), kSp);
  EXPECT_EQ(main_sp, kSp - 32);
  EXPECT_EQ(calls.log, (Names{"heap", "main", "exit"}));
  EXPECT_EQ(calls.args[1][0], 1u);
  EXPECT_EQ(calls.args[1][1], 0u);
  EXPECT_EQ(calls.a0s[2], 7u);  // main's result
  EXPECT_EQ(lw(0x8007d2cc), 0x11111111u);
  EXPECT_EQ(lw(0x8007d2d0), 0u);  // the word below the area goes too
  // The walk covers 48,623 words and stops at the first one not cleared, so a failed clear reports
  // one address instead of thousands.
  for (uint32_t a = 0x8007d2d4; a < 0x800aca90; a += 4)
    if (lw(a) != 0) {
      ADD_FAILURE() << std::hex << "not cleared at " << a;
      break;
    }
  EXPECT_EQ(lw(0x800aca90), 0x44444444u);  // the heap's first word
  EXPECT_EQ(g_cpu.sp(), kSp);
  EXPECT_EQ(g_cpu.s(0), 0x5A5A0000u);
}

// The two stack values part here: the cell keeps the incoming 0x801FFF00, while main runs 32 bytes
// below the preset top, at 0x801EFFE0.
TEST_F(TamenuEntryTest, APresetStackTopIsTakenAfterTheIncomingOneIsKept) {
  sw(0x8007b6c4, 0x801F0000);
  SlotLog calls;
  uint32_t main_sp = 0;
  calls.add(TA_SLOT(tamenu_800451fc), "heap");
  calls.add(TA_SLOT(tamenu_800103ac), "main", 0, [&](CPU* cpu) { main_sp = cpu->sp(); });
  calls.add(TA_SLOT(tamenu_80044a4c), "exit");
  g_cpu.sp() = 0x801FFF00;
  tamenu_80010000(&g_cpu);
  EXPECT_EQ(lw(0x8005674c), 0x801FFF00u);  // the heap's top
  EXPECT_EQ(main_sp, 0x801F0000u - 32);
}

// --- main

class TamenuMainRoutineTest : public TamenuCareerTest {
 protected:
  // Main's callees are stood in so that only its own choices run. The screens and the exit each
  // take a snapshot, because the garage holds different car numbers at those two moments.
  void SetUp() override {
    TamenuCareerTest::SetUp();
    g_original_game = 0;
    // The autosave form outlives a test, so it goes back to unknown (0) before the next one reads
    // it.
    autosave_reset_for_tests();
    // The value expected at the exit, 0x10c40137, is this 0x100 together with 0x10c40037, which
    // the run has to bring in.
    sw(kTamenuResumeMarker, 0x100);
    calls_.add(TA_SLOT(tamenu_80044b70), "initialisers");
    calls_.add(TA_SLOT(tamenu_80010204), "set-up");
    calls_.add(TA_SLOT(tamenu_80011840), "new career");
    calls_.add(TA_SLOT(tamenu_800124cc), "screens", 0, [this](CPU*) {
      in_run_ = car_words(3, kCareer);
      money_in_run_ = lw(kCareer + kCareerMoney);
      form_in_run_ = autosave_tamenu_form();
    });
    calls_.add(TA_SLOT(tamenu_80010314), "exit", 0, [this](CPU*) {
      at_exit_ = car_words(3, kCareer);
      marker_at_exit_ = lw(kTamenuResumeMarker);
    });
  }
  void TearDown() override {
    // The switch is global and one test sets it to 1, so it is cleared here to keep it out of
    // later fixtures.
    g_original_game = 0;
    TamenuCareerTest::TearDown();
  }
  // Plants the day counter and the money, then calls main with the 1 and 0 that the entry passes.
  // A second run in the same test appends to the log but overwrites the snapshots.
  void run(uint32_t day, int32_t money) {
    sw(kCareer + kCareerDay, day);
    sw(kCareer + kCareerMoney, uint32_t(money));
    guest_call(tamenu_800103ac, {1, 0});
  }
  SlotLog calls_;
  std::vector<uint16_t> in_run_, at_exit_;
  uint32_t money_in_run_ = 0, marker_at_exit_ = 0;
  int form_in_run_ = -1;
};

TEST_F(TamenuMainRoutineTest, DayZeroStartsANewCareerWithoutTouchingGarageOrMoney) {
  put_cars({0x0011, 0x0020, 0x3005}, kCareer);
  run(0, 2000000001);
  EXPECT_EQ(calls_.log, (Names{"initialisers", "set-up", "new career", "screens", "exit"}));
  EXPECT_EQ(in_run_, (std::vector<uint16_t>{0x0011, 0x0020, 0x3005}));
  EXPECT_EQ(money_in_run_, 2000000001u);
  EXPECT_EQ(form_in_run_, 0);  // no garage conversion: the form stays unknown
}

// The saved form holds each car number one higher than the working form. 0x0020 becomes 0x001f for
// the screens, a borrow across a digit, and is 0x0020 again at the exit.
TEST_F(TamenuMainRoutineTest, AHandedOverCareerRunsInTheWorkingFormAndLeavesInTheSavedOne) {
  put_cars({0x0011, 0x0020, 0x3005}, kCareer);
  run(1, 500);
  EXPECT_EQ(calls_.log, (Names{"initialisers", "set-up", "screens", "exit"}));
  EXPECT_EQ(in_run_, (std::vector<uint16_t>{0x0010, 0x001f, 0x3004}));
  EXPECT_EQ(at_exit_, (std::vector<uint16_t>{0x0011, 0x0020, 0x3005}));
  EXPECT_EQ(money_in_run_, 500u);
  EXPECT_EQ(marker_at_exit_, 0x10c40137u);
  EXPECT_EQ(form_in_run_, 1);  // the garage in: the working form
  EXPECT_EQ(autosave_tamenu_form(), 2);  // and out again
}

// The cases sit on both sides of the limit. The negative amount shows that the comparison is
// signed: read unsigned, -2,100,000,000 would be 2,194,967,296 and would be cut.
TEST_F(TamenuMainRoutineTest, MoneyAboveTwoBillionIsCutOnlyWithADayCounter) {
  const struct {
    uint32_t day;
    int32_t money, in_run;
  } cases[] = {{1, 2000000001, 2000000000},
               {1, 2000000000, 2000000000},
               {3, INT32_MAX, 2000000000},
               {1, -2100000000, -2100000000},
               {0, INT32_MAX, INT32_MAX}};
  for (const auto& c : cases) {
    put_cars({}, kCareer);
    run(c.day, c.money);
    EXPECT_EQ(int32_t(money_in_run_), c.in_run) << c.money;
  }
}

// With the switch set, the car numbers still move down and up by one, but the form reads 0
// throughout, where an ordinary run shows 1 and then 2.
TEST_F(TamenuMainRoutineTest, InPreservationTheGarageIsConvertedWithoutTheHooks) {
  g_original_game = 1;
  put_cars({0x0011, 0x0020, 0x3005}, kCareer);
  run(1, 0);
  EXPECT_EQ(in_run_, (std::vector<uint16_t>{0x0010, 0x001f, 0x3004}));
  EXPECT_EQ(at_exit_, (std::vector<uint16_t>{0x0011, 0x0020, 0x3005}));
  EXPECT_EQ(form_in_run_, 0);  // no mark
  EXPECT_EQ(autosave_tamenu_form(), 0);
}

// A damaged record's count: 32,767 converts the 100 records and no byte
// after them, -5 converts none.
TEST_F(TamenuMainRoutineTest, ADamagedCarCountConvertsAHundredCarsOrNone) {
  // Records lie 96 bytes apart from offset 428. The hundredth starts at 428 + 96 x 99 = 9932 and
  // ends at 10028, where the kept bytes begin.
  for (uint32_t i = 0; i < 100; ++i) sh(kCareer + 428 + 96 * i, 0x0100 + i);
  const std::vector<uint8_t> owned = get_bytes(kCareer + 10028, 1061);
  sh(kCareer + kCareerCarCount, 32767);
  run(1, 0);
  EXPECT_EQ(in_run_[0], 0x00FFu);
  EXPECT_EQ(lhu(kCareer + 428 + 96 * 99), 0x0100u + 99);  // back after the run
  EXPECT_EQ(get_bytes(kCareer + 10028, 1061), owned);
  EXPECT_NE(last_log_line().find("car count 32767, taken as 100"), std::string::npos);

  // 0xFFFB is -5 as a signed 16-bit count. Read unsigned it would be 65,531 and be taken as 100,
  // and the first car would change.
  sh(kCareer + kCareerCarCount, 0xFFFB);
  run(1, 0);
  EXPECT_EQ(in_run_[0], 0x0100u);
  EXPECT_EQ(at_exit_[0], 0x0100u);
}

// --- The system set-up and the mode's text blocks

TEST_F(TamenuCareerTest, TheSystemSetUpStartsTheLibrariesThenReadsTheGameState) {
  SlotLog calls;
  uint32_t pointer_cell = 0;
  const struct {
    NativeFn& slot;
    const char* name;
  } steps[] = {{TA_SLOT(tamenu_8004e590), "interrupts"}, {TA_SLOT(tamenu_80047440), "cd"},
               {TA_SLOT(tamenu_8002e7fc), "sound driver"}, {TA_SLOT(tamenu_8004465c), "card"},
               {TA_SLOT(tamenu_800446c8), "card service"}, {TA_SLOT(tamenu_8004472c), "bios 70"},
               {TA_SLOT(tamenu_8004068c), "controllers"}, {TA_SLOT(tamenu_8004aac0), "graphics reset"},
               {TA_SLOT(tamenu_80046db0), "decoder reset"}, {TA_SLOT(tamenu_8004e428), "gte"},
               {TA_SLOT(tamenu_800406d0), "graphics"}, {TA_SLOT(tamenu_80040854), "card events"},
               {TA_SLOT(tamenu_8003089c), "cd mode"}, {TA_SLOT(tamenu_800308f0), "game data"},
               {TA_SLOT(tamenu_80030a50), "hand-over read"}, {TA_SLOT(tamenu_8001057c), "mode texts"},
               {TA_SLOT(tamenu_80011f54), "sound set-up"}};
  for (const auto& s : steps) {
    StandIn::Action act;
    // The cell is read at this call, which comes before the game data and the hand-over are read,
    // so it shows that the pointer is already in place by then.
    if (std::string(s.name) == "cd mode") act = [&](CPU*) { pointer_cell = lw(0x80070f30); };
    calls.add(s.slot, s.name, 0, act);
  }
  guest_call(tamenu_80010204);
  Names want;
  for (const auto& s : steps) want.push_back(s.name);
  EXPECT_EQ(calls.log, want);
  // Finds a call's arguments by name. A name that was not logged gives four zeros, so it is the
  // order check above that proves the call was made.
  auto args_of = [&](const std::string& name) {
    for (size_t i = 0; i < calls.log.size(); ++i)
      if (calls.log[i] == name) return calls.args[i];
    return std::array<uint32_t, 4>{};
  };
  EXPECT_EQ(args_of("card")[0], 0u);
  EXPECT_EQ(args_of("graphics reset")[0], 3u);
  EXPECT_EQ(args_of("decoder reset")[0], 0u);
  EXPECT_EQ(args_of("graphics")[0], 1u);
  EXPECT_EQ(args_of("cd mode")[0], 2u);
  EXPECT_EQ(pointer_cell, 0x8007d2e0u);
  EXPECT_EQ(args_of("game data"), (std::array<uint32_t, 4>{0x8004f8f0, 0x800a88e0, 0x4000, 0}));
  EXPECT_EQ(args_of("hand-over read")[0], 0x8009b8b0u);
}

// The entry is the mode byte plus 12: 3 gives 15 and 255 gives 267. The byte must be widened
// without a sign, as 255 taken for -1 would give 11.
TEST_F(TamenuCareerTest, TheModeByteChoosesTheArchiveEntryOfTheTextBlocks) {
  for (uint32_t mode : {3u, 255u}) {
    SlotLog calls;
    calls.add(TA_SLOT(tamenu_80031010), "directory", 0x80120000, [](CPU* cpu) { sw(cpu->a1(), 1234); });
    calls.add(TA_SLOT(tamenu_8003114c), "entry", 0x800a6c90);
    sb(kTamenuModeByte, mode);
    guest_call(tamenu_8001057c);
    ASSERT_EQ(calls.log, (Names{"directory", "entry"}));
    const auto& dir = calls.args[0];
    EXPECT_EQ(dir[0], 0x8004f938u);
    EXPECT_EQ(dir[3], 2048u);
    EXPECT_LT(dir[1], kKitSp);  // the sector word and the buffer on the stack, apart
    EXPECT_GE(dir[1], kKitSp - 2088);
    // Either order of the two is accepted. An overlap would let the 2,048 bytes of directory data
    // overwrite the word that the next call passes on.
    EXPECT_TRUE(dir[1] + 4 <= dir[2] || dir[1] >= dir[2] + 2048);
    EXPECT_EQ(calls.args[1], (std::array<uint32_t, 4>{0x8004f938, 0x80120000, 1234, mode + 12}));
    // The fifth and sixth arguments travel on the stack, not in registers, so they are read
    // through first_stack.
    EXPECT_EQ(calls.first_stack("entry")[0], 0x800a6c90u);
    EXPECT_EQ(calls.first_stack("entry")[1], 0u);
  }
}

// --- The exit and the shutdown

TEST_F(TamenuCareerTest, TheExitSwitchesToTheExecutableItsFlagsName) {
  // The value is compared with its top bit left out: 2 and 0x80000002 pick 0x8004f908, while 3,
  // which has the same bit 1 set, does not.
  const struct {
    uint32_t flags, name;
  } cases[] = {{3, 0x8004f8fc},          {0x80000002, 0x8004f908}, {0x80000000, 0x8004f8fc},
               {0x80000001, 0x8004f8fc}, {2, 0x8004f908}};
  for (const auto& c : cases) {
    SlotLog calls;
    calls.add(TA_SLOT(tamenu_800452ac), "heap reset");
    calls.add(TA_SLOT(tamenu_80030aec), "load", 0x80150000);
    calls.add(TA_SLOT(tamenu_80030b80), "park");
    calls.add(TA_SLOT(tamenu_800102cc), "shutdown");
    calls.add(TA_SLOT(tamenu_80030cf0), "switch");
    sw(0x80056cf8, c.flags);
    guest_call(tamenu_80010314);
    // The next executable is loaded while the libraries are still up. The shutdown follows, and
    // the switch comes last with the buffer that the load returned.
    ASSERT_EQ(calls.log, (Names{"heap reset", "load", "park", "shutdown", "switch"})) << c.flags;
    EXPECT_EQ(calls.args[1], (std::array<uint32_t, 4>{c.name, 0, 0, 0})) << c.flags;
    EXPECT_EQ(calls.a0s[2], 0x8009b8b0u);
    EXPECT_EQ(calls.a0s[4], 0x80150000u);
  }
}

// A load result of 0 does not cut the sequence short: all five calls still run, and the switch
// alone learns of the failure.
TEST_F(TamenuCareerTest, ANextExecutableThatCannotBeReadIsHandedToTheSwitchAsBufferZero) {
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_800452ac), "heap reset");
  calls.add(TA_SLOT(tamenu_80030aec), "load", 0);
  calls.add(TA_SLOT(tamenu_80030b80), "park");
  calls.add(TA_SLOT(tamenu_800102cc), "shutdown");
  calls.add(TA_SLOT(tamenu_80030cf0), "switch");
  guest_call(tamenu_80010314);
  ASSERT_EQ(calls.log.size(), 5u);
  EXPECT_EQ(calls.a0s[4], 0u);
}

// The interrupts, the first thing the system set-up starts, are the last to stop, after the
// routines for the cards, the controllers and the sound.
TEST_F(TamenuCareerTest, TheShutdownStopsTheLibrariesWithTheCareersSoundStep) {
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_800408d8), "card events");
  calls.add(TA_SLOT(tamenu_80044700), "card service");
  calls.add(TA_SLOT(tamenu_80040934), "controllers");
  calls.add(TA_SLOT(tamenu_8002f7ec), "sound driver");
  calls.add(TA_SLOT(tamenu_80040954), "blank routine");
  calls.add(TA_SLOT(tamenu_8004e684), "interrupts");
  guest_call(tamenu_800102cc);
  EXPECT_EQ(calls.log, (Names{"card events", "card service", "controllers", "sound driver",
                              "blank routine", "interrupts"}));
}

}  // namespace
