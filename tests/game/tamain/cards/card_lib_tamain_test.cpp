// tamain's card library core and its card events, on tamain's cells: the
// channel, the classifier, every row of the status step's transitions with
// planted event bits, the poll and the wait, the request starts (the write
// start's short writes among them), and the eight events with the run
// time's BIOS answering.
#include "card_lib_tamain_test.routines.h"
#include "runtime/bios.h"
#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <string>
#include <vector>

namespace {

using namespace tmcard;

using CardLibTamainTest = TamainCardTest;

// Each selector splits into a port and a slot: the selector divided by 4 goes to the high nibble
// and the remainder to the low one, so 7 is port 1, slot 3, and gives 0x13. The loaded mark is
// planted as 1 before each call, so a 0 afterwards can only come from the call.
TEST_F(CardLibTamainTest, SelectorsGiveChannelsAndForgetTheLoadedDirectory) {
  const struct { uint32_t selector, channel; } cases[] = {{0, 0x00}, {3, 0x03}, {4, 0x10}, {7, 0x13}};
  for (const auto& c : cases) {
    sh(kLoaded, 1);
    EXPECT_EQ(guest_call(tamain_8007aa94, {c.selector}).v0, c.channel) << c.selector;
    EXPECT_EQ(lhu(kChannel), c.channel) << c.selector;
    EXPECT_EQ(lhu(kLoaded), 0u) << c.selector;
  }
  // the channel number alone stores nothing
  sh(kChannel, 0x13);
  sh(kLoaded, 1);
  EXPECT_EQ(guest_call(tamain_8007b9fc, {4}).v0, 0x10u);
  EXPECT_EQ(lhu(kChannel), 0x13u);
  EXPECT_EQ(lhu(kLoaded), 1u);
}

// Bits 4 to 7 repeat the meanings of bits 0 to 3: completion, failure, no answer, new card. The
// rows fix which one wins when several are set. 0x2F holds all four, yet gives 2 because failure
// is looked at first; 0x4C has no failure bit, so its no answer gives 3 although the new-card bit
// is set too.
TEST_F(CardLibTamainTest, TheClassifierPutsFailureBeforeNoAnswerBeforeNewCardBeforeCompletion) {
  const struct { uint32_t bits, result; } cases[] = {
      {0x2F, 2},  // every meaning of the first group, and a failure of the second
      {0x4C, 3},  // no answer and a new card
      {0x88, 4}, {0x10, 1}, {0x01, 1}, {0x00, 0}};
  for (const auto& c : cases) EXPECT_EQ(guest_call(tamain_8007bacc, {c.bits}).v0, c.result) << c.bits;
}

// The status step with the BIOS requests and the file close as recorders.
class CardStepTamainTest : public TamainCardTest {
 protected:
  // Channel 0x02 and descriptor 9 are values the last checks look for in the recorded calls, to
  // show that the step takes both from the cells and not from arguments.
  void SetUp() override {
    TamainCardTest::SetUp();
    sh(kChannel, 0x02);
    sw(kFile, 9);
  }
  StandIn info_{TA_SLOT(tamain_80082690), 1};
  StandIn load_{TA_SLOT(tamain_800826a0), 1};
  StandIn close_{TA_SLOT(tamain_8008afb0)};
  StandIn ack_{TA_SLOT(tamain_80082990), 1};
  StandIn frame_write_{TA_SLOT(tamain_80082700), 1};
};

// A row reads as the state, its handler, the event bits and the loaded mark before the step, then
// the state, result and loaded mark after it, then the file closes, card checks, directory loads
// and acknowledgements it made. Row {8, kStepHigh, 0x10, 0, 3, 1, 0, 1, 0, 1, 0}: a transfer in
// state 8 completes with no directory loaded, so the file is closed once, one load starts, and the
// state becomes 3 with result 1.
TEST_F(CardStepTamainTest, PlantedBitsDriveEveryTransition) {
  const struct Row {
    uint32_t state, handler, bits, loaded;
    uint32_t state_after, result, loaded_after;
    size_t closes, infos, loads, acks;
  } rows[] = {
      // an idle handler starts a card check, whatever bits came
      {0, kStepIdle, 0x11, 1, 1, 0, 1, 0, 1, 0, 0},
      {4, kStepIdle, 0x00, 1, 1, 0, 1, 0, 1, 0, 0},
      // no bits of the handler's group: the state stays
      {2, kStepLow, 0x00, 0, 2, 0, 0, 0, 0, 0, 0},
      {5, kStepHigh, 0x01, 1, 5, 0, 1, 0, 0, 0, 0},  // the other group's bit is dropped
      {6, kStepHigh, 0x0F, 1, 6, 0, 1, 0, 0, 0, 0},  // and closes nothing
      // completions: the directory loaded next, unless it is
      {1, kStepLow, 0x01, 0, 3, 1, 0, 0, 0, 1, 0},
      {1, kStepLow, 0x01, 1, 0, 1, 1, 0, 0, 0, 0},
      {2, kStepLow, 0x01, 0, 3, 1, 0, 0, 0, 1, 0},
      {9, kStepLow, 0x01, 1, 0, 1, 1, 0, 0, 0, 0},
      {10, kStepHigh, 0x10, 0, 3, 1, 0, 0, 0, 1, 0},
      {3, kStepLow, 0x01, 0, 0, 1, 1, 0, 0, 0, 0},
      // a file transfer's end closes the file first
      {6, kStepHigh, 0x10, 1, 0, 1, 1, 1, 0, 0, 0},
      {8, kStepHigh, 0x10, 0, 3, 1, 0, 1, 0, 1, 0},
      {6, kStepLow, 0x02, 1, 0, 2, 1, 1, 0, 0, 0},
      {8, kStepLow, 0x04, 1, 0, 3, 1, 1, 0, 0, 0},
      {8, kStepLow, 0x08, 1, 0, 5, 1, 1, 0, 0, 0},
      // a new card: acknowledged during the check, elsewhere the end with 5
      {1, kStepLow, 0x08, 1, 2, 4, 0, 0, 0, 0, 1},
      {3, kStepLow, 0x08, 0, 0, 5, 0, 0, 0, 0, 0},
      {5, kStepHigh, 0x80, 1, 0, 5, 1, 0, 0, 0, 0},
      // failure and no answer end the request
      {9, kStepLow, 0x02, 1, 0, 2, 1, 0, 0, 0, 0},
      {10, kStepLow, 0x04, 1, 0, 3, 1, 0, 0, 0, 0},
      {3, kStepHigh, 0x40, 0, 0, 3, 0, 0, 0, 0, 0},
      // beyond the table: the state stays, nothing is classified
      {11, kStepLow, 0x0F, 0, 11, 0, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    // The table has one handler word for each of the states 0 to 10. The row's own handler
    // replaces the word of its state, which lets states 6 and 8 be run with either group's
    // handler. State 11 has no word, so its row's handler is never planted.
    uint32_t table[11] = {kStepIdle, kStepLow, kStepLow, kStepLow, kStepIdle, kStepIdle, kStepHigh, kStepIdle, kStepHigh, kStepLow, kStepLow};
    if (r.state < 11) table[r.state] = r.handler;
    plant_step_table(table);
    sh(kState, r.state);
    sh(kFlags, r.bits);
    sh(kLoaded, r.loaded);
    // No row expects 7, so a step that leaves the result cell unwritten fails its row.
    sh(kResult, 7);
    // The recorders live through the whole table and keep their calls, so each row is judged by
    // how much the counts grow, not by the counts themselves.
    size_t closes = close_.calls().size(), infos = info_.calls().size(), loads = load_.calls().size();
    size_t acks = ack_.calls().size();
    std::string row = std::to_string(r.state) + " " + std::to_string(r.bits);
    EXPECT_EQ(guest_call(tamain_8007ab78).v0, r.state_after) << row;
    EXPECT_EQ(lhu(kState), r.state_after) << row;
    EXPECT_EQ(lhu(kResult), r.result) << row;
    EXPECT_EQ(lhu(kLoaded), r.loaded_after) << row;
    // The step moves the bits to the second cell and zeroes the first in every row, even for state
    // 11 and for bits its handler ignores. An event is therefore seen by one step only and is not
    // kept for the next.
    EXPECT_EQ(lhu(kLastFlags), r.bits) << row;
    EXPECT_EQ(lhu(kFlags), 0u) << row;
    EXPECT_EQ(close_.calls().size() - closes, r.closes) << row;
    EXPECT_EQ(info_.calls().size() - infos, r.infos) << row;
    EXPECT_EQ(load_.calls().size() - loads, r.loads) << row;
    EXPECT_EQ(ack_.calls().size() - acks, r.acks) << row;
  }
  // These look at the last call of each recorder: the close got the planted descriptor, the two
  // requests the planted channel.
  EXPECT_EQ(close_.calls().back()[0], 9u);
  EXPECT_EQ(info_.calls().back()[0], 0x02u);
  EXPECT_EQ(load_.calls().back()[0], 0x02u);
  // the acknowledgement rewrites frame 63 from guest address 0
  ASSERT_EQ(frame_write_.calls().size(), 1u);
  // Only the row of state 1 with bit 0x08 acknowledges, so call 0 is the only one of both
  // recorders.
  EXPECT_EQ(ack_.calls()[0][0], 0x02u);
  EXPECT_EQ(frame_write_.calls()[0][0], 0x02u);
  EXPECT_EQ(frame_write_.calls()[0][1], 63u);
  EXPECT_EQ(frame_write_.calls()[0][2], 0u);
}

// The planted word lies in the step's code range but is none of its handlers. The step runs in the
// child process of the death test, so the stop ends that child and the test can compare its exit
// code and message.
TEST_F(CardStepTamainTest, ATableWordNamingNoHandlerGoesToTheUnknownAddressStop) {
  plant_step_table({kStepIdle, kStepLow, 0x8007ab00, kStepLow, kStepIdle, kStepIdle, kStepHigh, kStepIdle, kStepHigh, kStepLow, kStepLow});
  sh(kState, 2);
  EXPECT_EXIT(guest_call(tamain_8007ab78), ::testing::ExitedWithCode(1), "unknown code address 8007ab00");
}

// State 3 with result 1 is what the step leaves when a completed check has started the directory
// load. Only that pair makes the poll step a second time; state 3 with result 0 is a load still
// under way, and the other states end after one step.
TEST_F(CardLibTamainTest, ThePollStepsAgainOnlyWhenACheckHasJustStartedTheLoad) {
  const struct { uint32_t state, result; int steps; } cases[] = {{3, 1, 2}, {3, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (const auto& c : cases) {
    int steps = 0;
    StandIn step(TA_SLOT(tamain_8007ab78), [&](CPU* cpu) {
      // The first step leaves the row's result and any later one leaves 0, so the second step no
      // longer looks like a load just started.
      sh(kResult, ++steps == 1 ? c.result : 0);
      cpu->v0() = c.state;
    });
    EXPECT_EQ(guest_call(tamain_8007ad00).v0, c.state) << c.state << " " << c.result;
    EXPECT_EQ(steps, c.steps) << c.state << " " << c.result;
  }
}

TEST_F(CardLibTamainTest, TheWaitPollsOnceABlankWithTheIdleRoutineBetween) {
  constexpr uint32_t kIdleAt = 0x80100400;
  for (uint32_t idle : {kIdleAt, 0u}) {
    std::string log;
    sw(kIdleCell, idle);
    int polls = 0;
    StandIn poll(TA_SLOT(tamain_8007ad00), [&](CPU* cpu) {
      log += 'P';
      cpu->v0() = ++polls < 3 ? 1 : 0;
      // The result cell becomes 3 only at the last poll, whose v0 is 0. This tells the two apart
      // when the wait's own return value is checked.
      sh(kResult, polls < 3 ? 0 : 3);
    });
    StandIn routine(kIdleAt, [&](CPU*) { log += 'I'; });
    StandIn blank(TA_SLOT(tamain_8008a970), [&](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), 0u);
      log += 'W';
    });
    EXPECT_EQ(guest_call(tamain_8007ad50).v0, 3u);  // the result cell
    EXPECT_EQ(log, idle ? "PIWPIWP" : "PWPWP");
  }
}

// The request starts, with the BIOS stubs as recorders.
class CardStartTamainTest : public TamainCardTest {
 protected:
  void SetUp() override {
    TamainCardTest::SetUp();
    guest_call(tamain_8007aa94, {1});  // channel 0x01
    put_str(kName, "SAVE");
  }
  static constexpr uint32_t kName = 0x80100100, kBuf = 0x80100200, kPath = 0x80100300;
  // This recorder writes no text, so the tests check a path by the arguments that would form it
  // and by the address of its buffer.
  StandIn sprintf_{TA_SLOT(tamain_8007bf4c)};
  StandIn open_{TA_SLOT(tamain_8008afa0), 5};
  StandIn close_{TA_SLOT(tamain_8008afb0)};
  StandIn seek_{TA_SLOT(tamain_8008aff0)};
  StandIn read_{TA_SLOT(tamain_8008b000)};
  StandIn write_{TA_SLOT(tamain_8008b010)};
};

// Channel 0x12 is taken apart again for the format: the high nibble 1 is the port, the low nibble
// 2 the slot.
TEST_F(CardStartTamainTest, ThePathNamesThePortSlotAndName) {
  guest_call(tamain_8007aa94, {6});  // channel 0x12
  EXPECT_EQ(guest_call(tamain_8007aac4, {kPath, kName}).v0, kPath);
  ASSERT_EQ(sprintf_.calls().size(), 1u);
  const auto& c = sprintf_.calls()[0];
  EXPECT_EQ(c[0], kPath);
  EXPECT_EQ(c[1], kPathFormat);
  EXPECT_EQ(c[2], 1u);
  EXPECT_EQ(c[3], 2u);
  EXPECT_EQ(c[4], kName);
}

// The arguments are the name, the buffer, the first frame and the number of frames, with 128 bytes
// to a frame. The start gives back the state it enters: 6 when the read is under way, 0 when the
// open failed.
TEST_F(CardStartTamainTest, AReadSeeksInFramesAndAFailedOpenStartsNothing) {
  sh(kFlags, 0x11);  // stale bits are dropped
  EXPECT_EQ(guest_call(tamain_8007aea8, {kName, kBuf, 3, 2}).v0, 6u);
  EXPECT_EQ(lhu(kState), 6u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(lw(kFile), 5u);
  ASSERT_EQ(open_.calls().size(), 1u);
  EXPECT_EQ(open_.calls()[0][1], 0x8001u);
  ASSERT_EQ(seek_.calls().size(), 1u);
  EXPECT_EQ(seek_.calls()[0][0], 5u);
  EXPECT_EQ(seek_.calls()[0][1], 384u);  // 3 x 128
  EXPECT_EQ(seek_.calls()[0][2], 0u);
  ASSERT_EQ(read_.calls().size(), 1u);
  EXPECT_EQ(read_.calls()[0][0], 5u);
  EXPECT_EQ(read_.calls()[0][1], kBuf);
  EXPECT_EQ(read_.calls()[0][2], 256u);  // 2 x 128
  EXPECT_EQ(guest_call(tamain_8007aea8, {kName, kBuf, 0, 1}).v0, 6u);
  EXPECT_EQ(seek_.calls().size(), 1u);  // no seek from frame 0

  // With the open giving -1, the planted state 3 must become 0. The seek count stays at 1 and the
  // read count at 2, both from the two reads above, and the write start stops at the same point.
  open_.result = 0xFFFFFFFF;
  sh(kState, 3);
  EXPECT_EQ(guest_call(tamain_8007aea8, {kName, kBuf, 3, 2}).v0, 0u);
  EXPECT_EQ(lhu(kState), 0u);
  EXPECT_EQ(seek_.calls().size(), 1u);
  EXPECT_EQ(read_.calls().size(), 2u);
  EXPECT_EQ(guest_call(tamain_8007af84, {kName, kBuf, 0, 1}).v0, 0u);
  EXPECT_EQ(write_.calls().size(), 0u);
}

// The write asks for 2 x 128 = 256 bytes, and only a count of 256 leaves the file open in state 8,
// for the status step to close at the completion. Any other count here closes descriptor 5 within
// the start, sets state 0 and logs the count as signed, so no event is waited for.
TEST_F(CardStartTamainTest, AWriteTheCardDoesNotTakeWholeEndsAtOnceWithTheFileClosed) {
  const struct { uint32_t placed, state; const char* line; } cases[] = {
      {256, 8, nullptr},
      {128, 0, "card: write of 256 bytes to SAVE placed 128"},  // the file is shorter
      {0xFFFFFFFF, 0, "card: write of 256 bytes to SAVE placed -1"},  // the image was not saved
  };
  for (const auto& c : cases) {
    write_.result = c.placed;
    size_t closes = close_.calls().size();
    sh(kState, 3);
    EXPECT_EQ(guest_call(tamain_8007af84, {kName, kBuf, 1, 2}).v0, c.state) << c.placed;
    EXPECT_EQ(lhu(kState), c.state) << c.placed;
    EXPECT_EQ(open_.calls().back()[1], 0x8002u);
    EXPECT_EQ(write_.calls().back()[2], 256u);
    EXPECT_EQ(close_.calls().size() - closes, c.line ? 1u : 0u) << c.placed;
    if (c.line) {
      EXPECT_EQ(close_.calls().back()[0], 5u);
      EXPECT_EQ(last_log_line(), c.line);
    }
  }
}

TEST_F(CardStartTamainTest, EraseAndFormatDropStaleBitsAndNameTheirPaths) {
  StandIn erase(TA_SLOT(tamain_8008afd0));
  StandIn format(TA_SLOT(tamain_8008afc0));
  sh(kFlags, 0x22);
  EXPECT_EQ(guest_call(tamain_8007adf0, {kName}).v0, 4u);
  EXPECT_EQ(lhu(kState), 4u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(sprintf_.calls().back()[4], kName);
  ASSERT_EQ(erase.calls().size(), 1u);
  EXPECT_EQ(erase.calls()[0][0], sprintf_.calls().back()[0]);  // the path built
  sh(kFlags, 0x22);
  EXPECT_EQ(guest_call(tamain_8007adac).v0, 5u);
  EXPECT_EQ(lhu(kState), 5u);
  EXPECT_EQ(lhu(kFlags), 0u);
  EXPECT_EQ(sprintf_.calls().back()[4], kFormatName);
  EXPECT_EQ(format.calls().size(), 1u);
}

// Unlike the file starts, these two leave the event bits as they were, so 0x10 is still there
// after both. They also give back 1 instead of the state they enter, which has to be read from its
// cell.
TEST_F(CardStartTamainTest, FrameStartsKeepStaleBitsAndPassTheChannel) {
  StandIn raw_read(TA_SLOT(tamain_800826f0), 1);
  StandIn raw_write(TA_SLOT(tamain_80082700), 1);
  sh(kFlags, 0x10);
  EXPECT_EQ(guest_call(tamain_8007af4c, {37, kBuf}).v0, 1u);
  EXPECT_EQ(lhu(kState), 9u);
  EXPECT_EQ(guest_call(tamain_8007b028, {38, kBuf}).v0, 1u);
  EXPECT_EQ(lhu(kState), 10u);
  EXPECT_EQ(raw_read.calls()[0][0], 0x01u);
  EXPECT_EQ(raw_read.calls()[0][1], 37u);
  EXPECT_EQ(raw_write.calls()[0][1], 38u);
  EXPECT_EQ(raw_write.calls()[0][2], kBuf);
  EXPECT_EQ(lhu(kFlags), 0x10u);
}

TEST_F(CardLibTamainTest, EachHandlerSetsItsBitAndTheFourthCarriesTheSetterInline) {
  StandIn setter(TA_SLOT(tamain_8007a448), [](CPU* cpu) {
    uint32_t v = lhu(kFlags) | cpu->a0();
    sh(kFlags, v);
    cpu->v0() = v;
  });
  const NativeFn handlers[8] = {tamain_8007a464, tamain_8007a484, tamain_8007a4a4, tamain_8007a4c4,
                                tamain_8007a4e4, tamain_8007a504, tamain_8007a524, tamain_8007a544};
  // The expected flags grow from 0x01 through 0x03 to 0xFF, which shows that each handler adds its
  // bit and keeps the earlier ones.
  uint32_t want = 0;
  for (uint32_t k = 0; k < 8; ++k) {
    want |= 1u << k;
    EXPECT_EQ(guest_call(handlers[k]).v0, want) << k;
    EXPECT_EQ(lhu(kFlags), want) << k;
  }
  EXPECT_EQ(setter.calls().size(), 7u);
  sh(kFlags, 0x05);
  EXPECT_EQ(guest_call(tamain_8007a448, {0x30}).v0, 0x35u);
}

// The events opened through the run time's BIOS, which answers the card.
class CardEventsTamainTest : public TamainCardTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    TamainCardTest::SetUp();
    plant_event_table();
  }
  // The BIOS's card answer, delivered at the second blank after it.
  void answer(uint32_t channel) {
    guest_call(tamain_80082690, {channel});
    bios_vblank(&g_cpu);
    bios_vblank(&g_cpu);
  }
};

// Row k's handler sets bit k, so rows 0 and 4 give 0x01 + 0x10 = 0x11, and rows 2 and 6 add 0x44
// to make 0x55.
TEST_F(CardEventsTamainTest, OneAnswerRunsTheHandlersOfItsSpecUnderBothClassesAndBitsAccumulate) {
  guest_call(tamain_8007a564);
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(lw(kDescriptors + 4 * k), 0xF1000000u + k) << k;
  answer(0x00);  // spec 0x0004: rows 0 and 4
  EXPECT_EQ(lhu(kFlags), 0x11u);
  answer(0x10);  // no card on the second port: spec 0x0100, rows 2 and 6
  EXPECT_EQ(lhu(kFlags), 0x55u);
  // This call gives the collected bits and clears them, so the flags start from 0 for the check
  // after the close.
  EXPECT_EQ(guest_call(tamain_8007ba10, {0}).v0, 0x55u);
  EXPECT_EQ(lhu(kFlags), 0u);
  // closed, the events answer no more
  guest_call(tamain_8007a674);
  answer(0x00);
  EXPECT_EQ(lhu(kFlags), 0u);
}

// The loop takes 31 event records straight from the BIOS, by function 0x08 of its B0 table, with
// the function number in t1. The library's first open then gets the last record, number 31 or
// 0x1F, and the seven others fail with -1.
TEST_F(CardEventsTamainTest, WithOneRecordLeftTheOtherRowsKeepMinusOneAndAllEightAreClosed) {
  for (int i = 0; i < 31; ++i) {
    g_cpu.r[R_T1] = 0x08;
    g_cpu.a0() = 0xF2000000;
    g_cpu.a1() = 2;
    g_cpu.a2() = 0x2000;
    g_cpu.a3() = 0;
    rt_call(&g_cpu, 0xB0);
    ASSERT_EQ(g_cpu.v0(), 0xF1000000u + uint32_t(i));
  }
  std::vector<std::string> log;
  StandIn enter(TA_SLOT(tamain_8008af70), [&](CPU*) { log.push_back("enter"); });
  StandIn leave(TA_SLOT(tamain_8008af80), [&](CPU*) { log.push_back("leave"); });
  guest_call(tamain_8007a564);
  EXPECT_EQ(lw(kDescriptors), 0xF100001Fu);
  for (uint32_t k = 1; k < 8; ++k) EXPECT_EQ(lw(kDescriptors + 4 * k), 0xFFFFFFFFu) << k;
  EXPECT_EQ(log.size(), 16u);  // each open in a section of its own
  log.clear();
  StandIn close(TA_SLOT(tamain_8008af90), [&](CPU* cpu) { log.push_back(std::to_string(int32_t(cpu->a0()))); });
  // The close differs from the open: one section surrounds all eight calls, and rows that hold -1
  // are passed on like the valid one.
  guest_call(tamain_8007a674);
  std::vector<std::string> want = {"enter", std::to_string(int32_t(0xF100001F))};
  for (int k = 1; k < 8; ++k) want.push_back("-1");
  want.push_back("leave");
  EXPECT_EQ(log, want);
}

// The close takes no argument, so the descriptor 7 it passes on can only come from the file cell
// the open has filled. The mode goes to the BIOS open unchanged.
TEST_F(CardLibTamainTest, TheFileOpenKeepsTheDescriptorForTheClose) {
  StandIn sprintf_(TA_SLOT(tamain_8007bf4c));
  StandIn open(TA_SLOT(tamain_8008afa0), 7);
  StandIn close(TA_SLOT(tamain_8008afb0));
  put_str(0x80100100, "GHOST");
  EXPECT_EQ(guest_call(tamain_8007ab0c, {0x80100100, 0x30200}).v0, 7u);
  EXPECT_EQ(lw(kFile), 7u);
  EXPECT_EQ(open.calls()[0][0], sprintf_.calls()[0][0]);
  EXPECT_EQ(open.calls()[0][1], 0x30200u);
  EXPECT_EQ(guest_call(tamain_8007ab50).v0, 0u);
  EXPECT_EQ(close.calls()[0][0], 7u);
}

}  // namespace
