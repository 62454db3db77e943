// The controller library on synthetic cells: start and enable, the driver's
// port range, the records of port numbers, the time limits, single steps
// against register words in RAM, and the command sequences with a model
// device's answers planted in the answer log.
#include "game/common/sdk/pad/pad_lib.h"
#include "pad_lib_test.routines.h"
#include "runtime/bios.h"
#include "runtime/timers.h"
#include "tests/game/common/sdk/pad/pad_kit.h"

#include <vector>

namespace {

using PadLibTest = PadTest;

// The body calls no start routine, so these values are what the fixture's set-up must leave
// behind. Every later test in this suite builds on this state.
TEST_F(PadLibTest, StartMarksBothBuffersEmptyAndSetsUpTheRecords) {
  EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  EXPECT_EQ(get_bytes(kBuf1, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  EXPECT_EQ(lw(kActive), 1u);
  EXPECT_EQ(lw(kRecordsCell), kRec0);
  // These are the default routines the library calls through its slot table. Other tests call
  // several of them directly, such as 0x8007fa60 for the record reset and 0x8007fbcc for the next
  // byte to send. The last two, at +0x20 and +0x24, are the ones the port start test replaces.
  const uint32_t slots[10] = {0x8007fac8, 0x8007fa60, 0x8007fbcc, 0x8007fc88, 0x8007ff04,
                              0x8007ff3c, 0x80081144, 0x80081570, 0x80081244, 0x8007fbbc};
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(lw(kPadSlots + 4 * i), slots[i]) << i;
  for (uint32_t k = 0; k < 2; ++k) {
    // Records are 240 bytes apart: 0x800b5d4c + 0xF0 = 0x800b5e3c, which is kRec1. The receive and
    // transmit logs lie just before them, in steps of 35 bytes for each port.
    uint32_t rec = kRec0 + 240 * k;
    EXPECT_EQ(lw(rec + kPortOwner), rec);
    EXPECT_EQ(lw(rec + kPortRecvBuffer), k == 0 ? kBuf0 : kBuf1);
    EXPECT_EQ(lw(rec + kPortRecvLog), 0x800b5cbc + 35 * k);
    EXPECT_EQ(lw(rec + kPortXmitLog), 0x800b5d04 + 35 * k);
    // 0xFF in an alignment byte means that no actuator is assigned to that output byte.
    EXPECT_EQ(get_bytes(rec + kPortAlignment, 6), std::vector<uint8_t>(6, 0xFF));
    EXPECT_EQ(lbu(rec + kPortState), 0u);
  }
  // The first of the element's two routines is the per-frame driver, the same routine the idle
  // frame test below calls by hand.
  EXPECT_EQ(lw(kElement + 4), 0x800805bcu);
  EXPECT_EQ(lw(kElement + 8), 0x80080554u);
}

// The element goes in at the head of chain 2. Linking it again while it is already the head would
// make its next word point at itself, and a walk of the chain would not end. The zero next word
// shows that the second call left the link alone.
TEST_F(PadLibTest, EnablingTwiceLinksTheElementOnce) {
  // The mask word is cleared first so that bit 0, checked below, can only have been set by the
  // enabling calls.
  sw(kFakeIrq + 4, 0);
  guest_call(tamain_8007ff80);
  guest_call(tamain_8007ff80);
  EXPECT_EQ(g_bios.int_chain[2], kElement);
  EXPECT_EQ(lw(kElement), 0u);
  // Writing 0 to a bit of the interrupt status register acknowledges it and writing 1 leaves it
  // alone, so 0xFFFFFFFE acknowledges the vertical blank only. The RAM word simply keeps what was
  // written.
  EXPECT_EQ(lw(kFakeIrq), 0xFFFFFFFEu);
  EXPECT_EQ(lw(kFakeIrq + 4) & 1, 1u);
  EXPECT_EQ(lw(kActive), 1u);
  guest_call(tamain_8007ffa0);
  EXPECT_EQ(g_bios.int_chain[2], 0u);
}

TEST_F(PadLibTest, AnEmptyPortRangeOnlyCountsIdleFramesUpTo150AndTouchesNoRegister) {
  // A first port above the last port makes the range empty, so the driver has no port to start.
  sw(kFirstPort, 1);
  sw(kLastPort, 0);
  std::vector<uint8_t> regs(16, 0xA5);
  put_bytes(kFakePort, regs.data(), regs.size());
  // 200 calls run past the ceiling on purpose: both ports' counters must stop at 150 instead of
  // going on to 200.
  for (int i = 0; i < 200; ++i) guest_call(tamain_800805bc);
  EXPECT_EQ(lw(kIdleFrames), 150u);
  EXPECT_EQ(lw(kIdleFrames + 4), 150u);
  EXPECT_EQ(get_bytes(kFakePort, 16), regs);  // not even the baud register
  EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0xFF, 0x00}));
}

// The two lookups are not inverses. A number is turned into a record by its high nibble alone, so
// 0x12 gives index 1 and the low nibble is ignored, while a record is turned into index + 1 in the
// high nibble, so kRec1 gives 0x20. An address that is not the start of a record gives 0xFF.
TEST_F(PadLibTest, PortNumbersNameRecordsByTheirHighNibble) {
  EXPECT_EQ(guest_call(tamain_8007ff3c, {0x12}).v0, kRec1);
  EXPECT_EQ(guest_call(tamain_8007ff3c, {0x0F}).v0, kRec0);
  EXPECT_EQ(guest_call(tamain_8007ff04, {kRec1}).v0, 0x20u);
  EXPECT_EQ(guest_call(tamain_8007ff04, {kRec0}).v0, 0x10u);
  EXPECT_EQ(guest_call(tamain_8007ff04, {kRec0 + 4}).v0, 0xFFu);
}

TEST_F(PadLibTest, TheRecordResetOfANewRecordChangesNothing) {
  sb(kRec0 + kPortAlignment, 3);
  sb(kRec0 + kPortSeqState, 5);
  guest_call(tamain_8007fa60, {kRec0});
  EXPECT_EQ(lbu(kRec0 + kPortAlignment), 3u);
  EXPECT_EQ(lbu(kRec0 + kPortSeqState), 5u);
  // With state 0 the reset returned early and kept the planted values. Any later state makes it do
  // its work: the sequence state and table pointer go to zero and the alignment back to 0xFF.
  sb(kRec0 + kPortState, 6);
  sw(kRec0 + kPortActuatorTable, 0x80100000);
  guest_call(tamain_8007fa60, {kRec0});
  EXPECT_EQ(lbu(kRec0 + kPortState), 0u);
  EXPECT_EQ(lbu(kRec0 + kPortSeqState), 0u);
  EXPECT_EQ(lw(kRec0 + kPortActuatorTable), 0u);
  EXPECT_EQ(lbu(kRec0 + kPortAlignment), 0xFFu);
}

// Root counter 2 set to a value, with its mode's bit 9 (count every 8th cycle).
void set_counter(uint32_t value, bool eighths) {
  // The order matters: writing the mode register sets the counter back to zero, so the counter
  // value has to be written last. A target of 0 makes the counter run through its full 16 bits
  // before it wraps.
  timers_write(0x24, eighths ? 0x200 : 0);
  timers_write(0x28, 0);
  timers_write(0x20, value);
}

TEST_F(PadLibTest, TheTimeLimitCountsAcrossACounterWrapInUnitsOfEightCycles) {
  // From 0xFFF0 to 0x0010 with target 0: 0x10010 - 0xFFF0 = 0x20 counted.
  set_counter(0x0010, true);
  // The limit is inclusive: exactly 0x20 units counted passes a limit of 0x20, while 0x21 is still
  // running.
  EXPECT_TRUE(pad::limit_passed(0xFFF0, 0x20));
  EXPECT_FALSE(pad::limit_passed(0xFFF0, 0x21));
  set_counter(0x0010, false);
  EXPECT_TRUE(pad::limit_passed(0xFFF0, 4));  // 0x20 cycles >> 3
  EXPECT_FALSE(pad::limit_passed(0xFFF0, 5));
}

TEST_F(PadLibTest, ALimitOf145LastsExactly1160CyclesInBothCounterModes) {
  for (bool eighths : {false, true}) {
    uint64_t base = g_cpu.cycles = 0x10000;
    set_counter(0, eighths);
    guest_call(tamain_80081f00, {145});
    // The limit began where the counter showed the reading it took.
    uint64_t began = base + (eighths ? 8 : 1) * uint64_t(lw(kTimerStart));
    // One cycle short of the limit: 1159 >> 3 = 144, below 145, in either counter mode.
    g_cpu.cycles = began + 1159;
    EXPECT_FALSE(pad::limit_passed(lw(kTimerStart), lw(kTimerLimit))) << eighths;
    g_cpu.cycles = began + 1160;  // 145 x 8
    EXPECT_TRUE(pad::limit_passed(lw(kTimerStart), lw(kTimerLimit))) << eighths;
  }
}

// Register words in RAM for one byte: the port holds an answer, and the
// device's acknowledge of the previous byte has come.
void answer_next(uint32_t answer) {
  // Nothing consumes these words as real registers would. The data register is one RAM byte, so a
  // byte sent overwrites the answer planted there, and this has to be called again before each
  // exchange. It also lets a test tell whether anything was sent by reading the same byte back.
  sh(kFakePort + 4, kSioRxReady | kSioTxIdle);
  sb(kFakePort, answer);
  sw(kFakeIrq, 0x80);
}

TEST_F(PadLibTest, AnAdapterIdentityTakesTheNextByteAtTheAdapterBaudThenNormalUntilNineAnswers) {
  // The exchange logs its answer at the receive count, so a count of 0 makes the next byte the
  // identity, the one that selects the baud rate.
  sb(kRec0 + kPortRecvCount, 0);
  sb(lw(kRec0 + kPortRecvLog), 0);
  answer_next(0x80);
  EXPECT_EQ(guest_call(tamain_80080e20, {kRec0, 0x00}).v0, 0x80u);
  // The baud register holds a divisor: 0x22 is 34 and the normal 0x88 is 136, so the adapter rate
  // is four times as fast. It holds for one byte here, and the next exchange puts 0x88 back.
  EXPECT_EQ(lhu(kFakePort + 14), 0x0022u);
  EXPECT_EQ(lbu(kFakePort), 0x00u);  // the byte went out
  answer_next(0x5A);
  EXPECT_EQ(guest_call(tamain_80080e20, {kRec0, 0x00}).v0, 0x5Au);
  EXPECT_EQ(lhu(kFakePort + 14), 0x0088u);
  // Setting the count to 9 skips the exchanges in between. The logged identity is still 0x80, so
  // from here the fast rate returns, this time through the other exchange routine.
  sb(kRec0 + kPortRecvCount, 9);
  answer_next(0x11);
  EXPECT_EQ(guest_call(tamain_80080c48, {kRec0, 0x00}).v0, 0x11u);
  EXPECT_EQ(lhu(kFakePort + 14), 0x0022u);
}

TEST_F(PadLibTest, AByteExchangeWithoutAnAcknowledgeFailsWithinItsLimits) {
  sb(kRec0 + kPortRecvCount, 0);
  answer_next(0xFF);
  // Only the acknowledge is taken away. The port still reports a received byte and an idle
  // transmitter, so the wait for the interrupt bit is what must time out.
  sw(kFakeIrq, 0);
  uint64_t before = g_cpu.cycles;
  EXPECT_EQ(guest_call(tamain_80080e20, {kRec0, 0x42}).v0, uint32_t(-2));
  // Limits are in units of 8 cycles, so a limit of 400 is 3200 cycles. The extra 200 allows for
  // the polling loop noticing the end late.
  EXPECT_LE(g_cpu.cycles - before, 400u * 8 + 200);
  EXPECT_GE(g_cpu.cycles - before, 400u * 8);
  EXPECT_EQ(lbu(kFakePort), 0xFFu);  // nothing sent
  before = g_cpu.cycles;
  // The second exchange routine reports the same failure with its own code, -20, and has a longer
  // limit of 430 units, or 3440 cycles.
  EXPECT_EQ(guest_call(tamain_80080c48, {kRec0, 0x42}).v0, uint32_t(-20));
  EXPECT_LE(g_cpu.cycles - before, 430u * 8 + 200);
}

TEST_F(PadLibTest, TheIdentityGivesTheDataBytesAndABadOneLeavesTheRecordAlone) {
  struct Case {
    uint8_t identity;
    uint32_t v0, bytes;
  } cases[] = {{0x41, 0, 2}, {0x73, 0, 6}, {0x40, 0, 32}, {0x05, uint32_t(-9), 0}};
  for (const Case& c : cases) {
    sw(kStep, 3);
    sb(kRec0 + kPortRecvCount, 0);
    sw(kBytesLeft, 0);
    answer_next(c.identity);
    std::vector<uint8_t> before = get_bytes(kRec0, 240);
    EXPECT_EQ(guest_call(tamain_800820e0, {kRec0}).v0, c.v0) << int(c.identity);
    EXPECT_EQ(lw(kBytesLeft), c.bytes) << int(c.identity);
    std::vector<uint8_t> after = get_bytes(kRec0, 240);
    // Only the receive count and the transmit position may move during this step. The identity
    // goes to the log, even when it is refused, and the receive buffer stays marked empty because
    // the answer has not been processed yet.
    for (uint32_t i = 0; i < 240; ++i)
      if (i != kPortRecvCount && i != kPortXmitPos) {
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
      }
    EXPECT_EQ(lbu(lw(kRec0 + kPortRecvLog)), c.identity);
  }
  EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0xFF, 0x00}));
}

TEST_F(PadLibTest, StepFourWithOneByteLeftReadsTheLastAnswerAtOnceAndCompletesThePort) {
  // Port 0 is also the last port, so completing it moves kPort to 1, beyond the range, and sets
  // the step back to 0.
  sw(kPort, 0);
  sw(kLastPort, 0);
  sw(kStep, 5);
  sw(kBytesLeft, 1);
  // Two answers are already logged, so the last one lands at index 2 and the count ends at 3.
  sb(kRec0 + kPortRecvCount, 2);
  answer_next(0x3C);
  EXPECT_EQ(guest_call(tamain_8008222c, {kRec0}).v0, 0u);
  EXPECT_EQ(lbu(lw(kRec0 + kPortRecvLog) + 2), 0x3Cu);
  EXPECT_EQ(lbu(kRec0 + kPortRecvCount), 3u);
  EXPECT_EQ(lbu(kFakePort), 0x3Cu);  // nothing sent
  EXPECT_EQ(lw(kPending), 0u);       // its answer waits to be processed
  EXPECT_EQ(lw(kPort), 1u);
  EXPECT_EQ(lw(kStep), 0u);
}

TEST_F(PadLibTest, DataBytesComeFromTheOutputWhenEnabledElseFromTheCommandPadded) {
  const uint8_t out[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  put_bytes(0x80110000, out, 8);
  const uint8_t cmd_data[6] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
  put_bytes(0x80110010, cmd_data, 6);
  sw(kRec0 + kPortActuatorData, 0x80110000);
  // Seven of the eight bytes are declared as output. Output starts at transmit position 3, so
  // positions 3 to 9 carry bytes 0 to 6, and position 10 gets 0 instead of the planted 0x88.
  sb(kRec0 + kPortActuatorBytes, 7);
  // There are six enable flags for up to seven output bytes here, so byte 6 goes out without a
  // flag being looked at.
  const uint8_t enable[6] = {0, 1, 1, 1, 1, 1};
  put_bytes(kRec0 + kPortEnable, enable, 6);
  sw(kRec0 + kPortCmdData, 0x80110010);
  struct Case {
    uint8_t cmd, length, xmit_pos, byte;
  } cases[] = {
      {0x00, 0, 3, 0x00},  // output byte 0 not enabled
      {0x00, 0, 4, 0x22},  // output byte 1
      {0x00, 0, 9, 0x77},  // byte 6: no enable to test
      {0x00, 0, 10, 0x00}, // past the output
      {0x4D, 6, 8, 0xA5},  // the alignment's last table byte
      {0x4D, 6, 9, 0xFF},  // padded with 0xFF
      {0x47, 1, 3, 0xA0},
      {0x47, 1, 4, 0x00},  // padded with 0
  };
  for (const Case& c : cases) {
    sb(kRec0 + kPortCmd, c.cmd);
    sb(kRec0 + kPortCmdLength, c.length);
    sb(kRec0 + kPortXmitPos, c.xmit_pos);
    EXPECT_EQ(guest_call(tamain_8007fbcc, {kRec0}).v0, c.byte) << int(c.cmd) << " at " << int(c.xmit_pos);
  }
}

// Runs transfers until the record's sequence is idle; the commands sent.
std::vector<uint8_t> run_until_idle(uint32_t rec, ModelDevice& dev, int limit = 60) {
  std::vector<uint8_t> sent;
  for (int i = 0; i < limit; ++i) {
    sent.push_back(pad_transfer(rec, dev));
    // At least two transfers are made, because the plain read that comes first must not be
    // mistaken for the end of a sequence. Reaching the limit is not reported as a failure, so
    // callers check the record's state themselves.
    if (lbu(rec + kPortSeqState) == kSeqIdle && lbu(rec + kPortCmd) == 0 && i > 0) break;
  }
  return sent;
}

TEST_F(PadLibTest, AConfigurationDeviceIsIdentifiedWithItsTablesAndItsAnswersNeverReachTheBuffer) {
  ModelDevice dev;
  dev.actuators = {{0x01, 0x81, 0x00, 0x0A}, {0x01, 0x01, 0x01, 0x14}};
  dev.entries = {{0x31, 0x32}};
  std::vector<uint8_t> sent;
  for (int i = 0; i < 12; ++i) {
    sent.push_back(pad_transfer(kRec0, dev));
    EXPECT_EQ(lbu(kBuf0 + 1), 0x73u) << "transfer " << i;  // the first plain read's data stays
  }
  // After the plain read and the opening 43, 45, 4C and 47, the counts fit the planted device: two
  // 4C for its two modes, two 46 for its two actuators and one 47 for its single entry. The last
  // 43 leaves configuration mode and plain reads resume.
  EXPECT_EQ(sent, (std::vector<uint8_t>{0x42, 0x43, 0x45, 0x4C, 0x47, 0x4C, 0x4C, 0x46, 0x46, 0x47, 0x43, 0x42}));
  EXPECT_EQ(lbu(kRec0 + kPortState), 6u);
  EXPECT_EQ(lbu(kRec0 + kPortSeqState), 0xFFu);
  // The device sends the mode value high byte first, {0x00, 0x07}, and the record keeps it as a
  // halfword, 0x0007. It is the value at mode index 1, the model's current mode.
  EXPECT_EQ(lhu(kRec0 + kPortModeWord), 0x0007u);
  uint32_t modes = lw(kRec0 + kPortModeTable);
  EXPECT_EQ(modes, kRec0 + 100);
  EXPECT_EQ(lhu(modes), 0x0004u);
  EXPECT_EQ(lhu(modes + 2), 0x0007u);
  uint32_t acts = lw(kRec0 + kPortActuatorTable);
  EXPECT_EQ(acts, modes + 4);  // (2 x 2 + 2) & ~3
  // Four description bytes become five in the table. Bit 7 of the second byte is split off into
  // the fifth: 0x81 is kept as 0x01 with a final 1, while the second actuator's 0x01 ends with 0.
  EXPECT_EQ(get_bytes(acts, 10), (std::vector<uint8_t>{0x01, 0x01, 0x00, 0x0A, 0x01, 0x01, 0x01, 0x01, 0x14, 0x00}));
  uint32_t entries = lw(kRec0 + kPortEntryTable);
  EXPECT_EQ(entries, acts + 12);  // (5 x 2 + 3) & 0xFFC
  // An entry takes 8 bytes, its data length at +0 and a pointer at +4. The data follow the entry
  // array, so with one entry they start at entries + 8.
  EXPECT_EQ(lbu(entries), 2u);
  EXPECT_EQ(lw(entries + 4), entries + 8);
  EXPECT_EQ(get_bytes(entries + 8, 2), (std::vector<uint8_t>{0x31, 0x32}));
  EXPECT_EQ(get_bytes(kBuf0, 4), (std::vector<uint8_t>{0x00, 0x73, 0xFF, 0xFF}));
}

TEST_F(PadLibTest, TablesOf128BytesFitAndOf132DoNot) {
  for (uint8_t size : {100, 101}) {
    SCOPED_TRACE(int(size));
    // The library is started again for each size, and the first log byte cleared, so that the
    // second round does not see the identity or tables of the first.
    guest_call(tamain_8007f900, {kBuf0, kBuf1});
    sb(lw(kRec0 + kPortRecvLog), 0);
    ModelDevice dev;
    dev.actuators = {{0, 0, 0, 10}, {0, 0, 1, 20}};
    std::vector<uint8_t> data(size);
    for (uint8_t k = 0; k < size; ++k) data[k] = uint8_t(0x80 + k);
    dev.entries = {data};
    if (size == 100) {  // 4 + 12 + 8 + 100 + 4 = 128
      run_until_idle(kRec0, dev, 80);
      EXPECT_EQ(lbu(kRec0 + kPortState), 6u);
      uint32_t entries = lw(kRec0 + kPortEntryTable);
      EXPECT_EQ(get_bytes(lw(entries + 4), size), data);
      // The tables start at record + 100, and the modes, actuators and entry take 4 + 12 + 8
      // bytes, so the data start at + 124 and end exactly at + 224.
      EXPECT_LE(lw(entries + 4) + 100, kRec0 + 224);
      EXPECT_EQ(lbu(kRec0 + kPortModeCount), 2u);
    } else {  // 132: no tables, and configuration mode is to be left
      std::vector<uint8_t> sent;
      // One data byte more is rounded up to a whole word, 104 instead of 100, which brings the sum
      // to 132. The sizes are known after the fifth transfer, and that is where the library gives
      // up the tables.
      for (int i = 0; i < 5; ++i) sent.push_back(pad_transfer(kRec0, dev));
      EXPECT_EQ(sent, (std::vector<uint8_t>{0x42, 0x43, 0x45, 0x4C, 0x47}));
      EXPECT_EQ(lbu(kRec0 + kPortState), 2u);
      EXPECT_EQ(lbu(kRec0 + kPortSeqState), 0xFEu);
      EXPECT_EQ(lw(kRec0 + kPortActuatorTable), 0u);
      // A device still answering in configuration mode with port_state 2 is
      // reset before its next transfer and identified again.
      EXPECT_EQ(pad_transfer(kRec0, dev), 0x42u);
      EXPECT_EQ(lbu(kRec0 + kPortState), 1u);
      EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0x00, 0x73}));
    }
  }
}

TEST_F(PadLibTest, ADigitalPadWithoutConfigurationModeAlternatesCommandsWhileItsDataReachTheBuffer) {
  ModelDevice dev;
  dev.config_mode_capable = false;
  dev.identity = 0x41;
  std::vector<uint8_t> sent;
  for (int i = 0; i < 9; ++i) {
    // A new button byte for every transfer proves that the buffer is refreshed by the answers to
    // 43 and 45 too, not only by plain reads.
    dev.data[0] = uint8_t(0xF0 + i);
    sent.push_back(pad_transfer(kRec0, dev));
    EXPECT_EQ(get_bytes(kBuf0, 4), (std::vector<uint8_t>{0x00, 0x41, uint8_t(0xF0 + i), 0xFF})) << i;
  }
  EXPECT_EQ(sent, (std::vector<uint8_t>{0x42, 0x43, 0x45, 0x43, 0x45, 0x43, 0x45, 0x43, 0x45}));
}

TEST_F(PadLibTest, AConfigurationDeviceWithModeWordZeroRepeatsItsQueriesAndNeverReachesTheBuffer) {
  ModelDevice dev;
  dev.mode_word_override = 0;
  dev.actuators = {{0, 0, 0, 10}};
  dev.entries = {{1}};
  std::vector<uint8_t> sent;
  // Eleven transfers are the plain read, the entry into configuration mode and three rounds of 45,
  // 4C and 47. With a mode word of zero the third query leads back to the first, so the buffer
  // still shows what the first read left.
  for (int i = 0; i < 11; ++i) sent.push_back(pad_transfer(kRec0, dev));
  EXPECT_EQ(sent, (std::vector<uint8_t>{0x42, 0x43, 0x45, 0x4C, 0x47, 0x45, 0x4C, 0x47, 0x45, 0x4C, 0x47}));
  EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0x00, 0x73}));
  EXPECT_EQ(lw(kRec0 + kPortActuatorTable), 0u);
}

TEST_F(PadLibTest, AFailedTransferIsRetriedInsideASequenceAndMarksTheBufferOutsideIt) {
  sb(kRec0 + kPortState, 1);
  sb(kRec0 + kPortSeqState, kSeqEnter);
  sb(kBuf0, 0x00);
  // Inside a sequence a failure only counts a retry and the buffer keeps its last good data. The
  // third failure in a row gives the sequence up, leaving state 2 and an idle sequence.
  for (int i = 0; i < 2; ++i) guest_call(tamain_80081494, {kRec0});
  EXPECT_EQ(lbu(kRec0 + kPortRetries), 2u);
  EXPECT_EQ(lbu(kBuf0), 0x00u);
  guest_call(tamain_80081494, {kRec0});  // the third abandons the sequence
  EXPECT_EQ(lbu(kRec0 + kPortState), 2u);
  EXPECT_EQ(lbu(kRec0 + kPortSeqState), 0xFFu);
  EXPECT_EQ(lbu(kBuf0), 0x00u);
  sb(kRec0 + kPortRetries, 0);
  // Outside a sequence four failures are tolerated in silence. Only the fifth marks the buffer
  // empty and resets the record.
  for (int i = 0; i < 4; ++i) guest_call(tamain_80081494, {kRec0});
  EXPECT_EQ(lbu(kBuf0), 0x00u);
  guest_call(tamain_80081494, {kRec0});  // the fifth resets the record
  EXPECT_EQ(lbu(kRec0 + kPortState), 0u);
  EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  // The failure total is 3 + 5 = 8, so it counts across the abandoned sequence and is not cleared
  // by the record reset.
  EXPECT_EQ(lw(kRec0 + kPortFailures), 8u);
}

// A record identified with n actuators of the given entries.
void describe(uint32_t rec, std::vector<std::vector<uint8_t>> entries) {
  // The tables lie 0x40 bytes apart. At 5 bytes an actuator, 12 fit before the first record's
  // table would run into the second's.
  uint32_t table = 0x80110100 + (rec == kRec1 ? 0x40 : 0);
  for (size_t t = 0; t < entries.size(); ++t) put_bytes(table + 5 * uint32_t(t), entries[t].data(), 5);
  sw(rec + kPortActuatorTable, table);
  sb(rec + kPortActuatorTotal, uint32_t(entries.size()));
  sh(rec + kPortModeWord, 7);
}

TEST_F(PadLibTest, TwoFortyUnitActuatorsRunOnlyTheLowerNumberAndTheFirstPortWins) {
  for (uint32_t rec : {kRec0, kRec1}) {
    describe(rec, {{0, 0, 0, 40, 0}, {0, 0, 0, 40, 0}});
    const uint8_t align[6] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    put_bytes(rec + kPortAlignment, align, 6);
    const uint8_t out[2] = {0x01, 0x01};
    put_bytes(0x80110000 + (rec == kRec1 ? 8 : 0), out, 2);
    guest_call(tamain_800815a0, {rec, 0x80110000u + (rec == kRec1 ? 8u : 0u), 2});
  }
  // kPower is one total shared by both ports, cleared once before the pass. The first actuator
  // brings it to 40, and a further 40 is refused for the second actuator and then for the whole
  // second port. The order of the two calls therefore decides which port gets its motor.
  sw(kPower, 0);
  guest_call(tamain_8007fc88, {kRec0});
  guest_call(tamain_8007fc88, {kRec1});
  EXPECT_EQ(get_bytes(kRec0 + kPortEnable, 6), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(get_bytes(kRec1 + kPortEnable, 6), (std::vector<uint8_t>(6, 0)));
  EXPECT_EQ(lw(kPower), 40u);
}

TEST_F(PadLibTest, TheAlignmentGivesAnActuatorItsBytesOnlyWhenItHasAllItNeeds) {
  // The third byte of each entry is the size needed, and size 0 still takes one output byte.
  // Actuator 0 needs two bytes but is named once, so its place becomes 0xFF. Actuator 1 is
  // satisfied by one byte, and actuator 2 needs two and is named twice.
  describe(kRec0, {{0, 0, 2, 10, 0}, {0, 0, 0, 10, 0}, {0, 0, 2, 10, 0}});
  const uint8_t table[6] = {0, 1, 2, 2, 0x09, 0xFF};
  put_bytes(0x80110080, table, 6);
  sw(kRec0 + kPortAlignRequest, 0x80110080);
  sb(kRec0 + kPortAlignment + 4, 0x33);  // names no actuator: kept
  EXPECT_EQ(guest_call(tamain_80081c38, {kRec0}).v0, 0u);
  EXPECT_EQ(get_bytes(kRec0 + kPortAlignment, 6), (std::vector<uint8_t>{0xFF, 1, 2, 2, 0x33, 0xFF}));
  EXPECT_EQ(lbu(kRec0 + kPortSeqState), 0xFEu);
}

TEST_F(PadLibTest, ADigitalPadSendsItsTwoOutputBytesOnlyForTheMotorPattern) {
  struct Case {
    uint8_t b0, b1;
    uint8_t sent0, sent1;
    uint32_t power;
  } cases[] = {{0x40, 0x01, 0x40, 0x01, 10}, {0x00, 0xFF, 0x00, 0x00, 0}, {0x80, 0x01, 0x00, 0x00, 0}};
  for (const Case& c : cases) {
    const uint8_t out[2] = {c.b0, c.b1};
    put_bytes(0x80110000, out, 2);
    guest_call(tamain_800815a0, {kRec0, 0x80110000, 2});
    // Device type 4 matches the high nibble of a digital pad's identity, 0x41. Such a pad has no
    // actuator table here, so the two output bytes themselves are tested: 0x40 first with 0x01
    // second passes and costs 10 units, while a first byte of 0x00 or 0x80 sends zeros.
    sb(kRec0 + kPortDeviceType, 4);
    sw(kPower, 0);
    guest_call(tamain_8007fc88, {kRec0});
    EXPECT_EQ(lw(kPower), c.power);
    sb(kRec0 + kPortCmd, 0);
    sb(kRec0 + kPortXmitPos, 3);
    EXPECT_EQ(guest_call(tamain_8007fbcc, {kRec0}).v0, c.sent0);
    sb(kRec0 + kPortXmitPos, 4);
    EXPECT_EQ(guest_call(tamain_8007fbcc, {kRec0}).v0, c.sent1);
  }
  // Fewer than two output bytes: every byte enabled.
  guest_call(tamain_800815a0, {kRec0, 0x80110000, 1});
  guest_call(tamain_8007fc88, {kRec0});
  EXPECT_EQ(get_bytes(kRec0 + kPortEnable, 6), std::vector<uint8_t>(6, 1));
}

TEST_F(PadLibTest, TheStateQueryReportsFourAroundAnAlignment) {
  ModelDevice dev;
  dev.actuators = {{0, 0, 0, 10}, {0, 0, 1, 20}};
  dev.entries = {{1}};
  run_until_idle(kRec0, dev);
  pad_transfer(kRec0, dev);  // a plain read after the sequence
  ASSERT_EQ(guest_call(tamain_8008000c, {0x00}).v0, 6u);
  // The first request is accepted and starts a sequence. The same request made while that sequence
  // runs returns 0 and has to be repeated later by the caller.
  EXPECT_EQ(guest_call(tamain_80080340, {0x00, kAlignTable}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_80080340, {0x00, kAlignTable}).v0, 0u);  // a sequence runs
  std::vector<uint32_t> states;
  std::vector<uint8_t> sent;
  for (int i = 0; i < 4; ++i) {
    sent.push_back(pad_transfer(kRec0, dev));
    states.push_back(guest_call(tamain_8008000c, {0x00}).v0);
  }
  EXPECT_EQ(sent, (std::vector<uint8_t>{0x43, 0x4D, 0x43, 0x42}));
  // State 4 lasts through entering, setting the alignment and leaving. The state goes back to 6
  // only with the plain read that follows.
  EXPECT_EQ(states, (std::vector<uint32_t>{4, 4, 4, 6}));
  EXPECT_EQ(get_bytes(kRec0 + kPortAlignment, 2), (std::vector<uint8_t>{0, 1}));
}

TEST_F(PadLibTest, TheActuatorQueryReadsTheJumpTableAtEachUse) {
  describe(kRec1, {{0x10, 0x11, 0x12, 0x13, 0x14}, {0x20, 0x21, 0x22, 0x23, 0x24}});
  // An actuator number of -1 asks for the number of actuators, and the item, here 77, is ignored.
  EXPECT_EQ(guest_call(tamain_800801c4, {0x10, uint32_t(-1), 77}).v0, 2u);
  for (uint32_t item = 1; item <= 5; ++item)
    EXPECT_EQ(guest_call(tamain_800801c4, {0x10, 1, item}).v0, 0x20 + item - 1);
  // Actuators count from 0 and items from 1. With two actuators, number 2 is out of range, as are
  // items 0 and 6, and each gives 0.
  EXPECT_EQ(guest_call(tamain_800801c4, {0x10, 2, 1}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_800801c4, {0x10, 0, 6}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_800801c4, {0x10, 0, 0}).v0, 0u);
  // A word naming another routine goes on there.
  StandIn other(0x80107000, 0x5151);
  // Item 3 uses the word at (3 - 1) x 4 = 8.
  sw(kCaseTable + 8, 0x80107000);
  EXPECT_EQ(guest_call(tamain_800801c4, {0x10, 0, 3}).v0, 0x5151u);
  EXPECT_EQ(other.calls().size(), 1u);
}

TEST_F(PadLibTest, APortStartProcessesEarlierAnswersSubRecordsFirst) {
  std::vector<uint32_t> seen;
  StandIn post(0x80107100, [&](CPU* cpu) { seen.push_back(cpu->a0()); });
  StandIn done(0x80107110, [&](CPU* cpu) { seen.push_back(0xD0000000 | (cpu->a0() & 0xFFFF)); });
  sw(kPadSlots + 0x20, 0x80107100);
  sw(kPadSlots + 0x24, 0x80107110);
  sw(kRec0 + kPortSubRecords, 0x80115000);
  sw(kPort, 0);
  sw(kPending, 2);
  set_fake_port(kSioTxIdle | kSioRxReady, 0);
  EXPECT_EQ(guest_call(tamain_8008084c, {kRec0}).v0, 1u);
  // Two sub-records, 240 bytes apart, are processed from the higher to the lower, then the record
  // itself, and only after that is the command marked done.
  EXPECT_EQ(seen, (std::vector<uint32_t>{0x80115000 + 240, 0x80115000, kRec0, 0xD0000000 | (kRec0 & 0xFFFF)}));
  EXPECT_EQ(lw(kPending), 0xFFFFFFFFu);
  EXPECT_EQ(lhu(kFakePort + 10), 0x1003u);  // the first port selected
  EXPECT_EQ(lhu(kFakePort + 8), 0x000Du);
  EXPECT_EQ(lhu(kFakePort + 14), 0x0088u);
  EXPECT_EQ(lw(kTimerLimit), 145u);
  seen.clear();
  sb(kRec0 + kPortHold, 1);
  sb(kRec0 + kPortCmd, 0x43);
  sw(kPort, 1);
  EXPECT_EQ(guest_call(tamain_8008084c, {kRec0}).v0, 0u);  // held with a command
  EXPECT_TRUE(seen.empty());
  // The port selected follows kPort and not the record passed: 0x1003 becomes 0x3003, with bit 13
  // choosing the second port. The selection happens even though the held record makes the start
  // return 0.
  EXPECT_EQ(lhu(kFakePort + 10), 0x3003u);  // the second port
}

TEST_F(PadLibTest, AStuckPortGetsTheRecoveryExchangeAndIsRefused) {
  std::vector<uint32_t> sent;
  StandIn release(TA_SLOT(tamain_80081058), 1, [&](CPU*) { sent.push_back(lbu(kFakePort)); });
  set_fake_port(kSioTxIdle | kSioRxReady | kSioIrq, 0xFF);  // the flag will not clear
  sw(kFakeIrq, 0x80);
  sw(kPort, 0);
  EXPECT_EQ(guest_call(tamain_8008084c, {kRec0}).v0, 0u);
  EXPECT_EQ(sent, (std::vector<uint32_t>{0x01, 0x42, 0x01}));
}

}  // namespace
