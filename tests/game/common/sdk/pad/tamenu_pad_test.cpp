// tamenu's controller library and module on tamenu's cells: the driver
// start, the time limits on root counter 2, the records of port codes, the
// step dispatcher, the byte exchange, the exchange start's recovery of a
// stuck port, the pad data address and the screens' pad state record.
// tamain's and taos's controller cells hold a pattern that every test must
// leave as it found it. The register words are RAM words the tests set.
#include "game/common/sdk/pad/pad_lib.h"
#include "runtime/timers.h"
#include "tamenu_pad_test.routines.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <vector>

namespace {

// tamenu's controller cells.
constexpr uint32_t kSlots = 0x8007b61c, kRecordsCell = 0x8007b650, kActive = 0x8007b654;
constexpr uint32_t kPort = 0x8007b65c, kStep = 0x8007b660, kAdapterMode = 0x8007b668;
constexpr uint32_t kFirstPort = 0x8007b66c, kLastPort = 0x8007b670, kPending = 0x8007b674;
constexpr uint32_t kIrqRegs = 0x8007b67c, kPortRegs = 0x8007b680, kDataReg = 0x8007b698;
constexpr uint32_t kSteps = 0x8007b6a0, kCtrlBase = 0x8007b604, kVblankHook = 0x8007b644;
constexpr uint32_t kHooksOn = 0x8007b658;
constexpr uint32_t kRec0 = 0x8009b4b0, kRec1 = 0x8009b5a0, kElement = 0x8009b690;
constexpr uint32_t kTimerStart = 0x800a88c0, kTimerLimit = 0x800a88c4;
constexpr uint32_t kCopy = 0x800a87d0;

// Register words in RAM: the port's block, the interrupt status and mask.
constexpr uint32_t kFakePort = 0x80120000, kFakeIrq = 0x80120020;

// The other executables' controller cells: slots to step table, the
// records with their logs and element, the timer, the module's state.
struct Range {
  uint32_t at, bytes;
};
constexpr Range kOtherPadCells[] = {{0x800b1ee8, 0xb0}, {0x800b5cbc, 0x294}, {0x800c4c20, 8},
                                    {0x800c0ac0, 0x120}, {0x80073aac, 0xb0}, {0x80076abc, 0x294},
                                    {0x8007ac40, 8},     {0x8007aae0, 0x120}};
// The kit's own pattern, so that cells both poison agree.
uint8_t pattern(uint32_t a) { return uint8_t(0x3C ^ (a >> 2)); }

class TamenuPadTest : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    for (const Range& r : kOtherPadCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, pattern(a));
    plant_cells();
    ASSERT_EQ(guest_call(tamenu_800419ac, {0x800a8750, 0x800a8790}).v0, 1u);
  }
  void TearDown() override {
    for (const Range& r : kOtherPadCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
        if (lbu(a) != pattern(a)) {
          ADD_FAILURE() << std::hex << "another executable's controller cell changed at 0x" << a;
          break;
        }
    TamenuLibTest::TearDown();
  }
  // tamenu's controller data as its executable would hold it (synthetic):
  // the register cells naming the RAM words, both ports served, nothing
  // pending, tamenu's own five transfer steps.
  static void plant_cells() {
    const uint32_t cells[][2] = {{kCtrlBase, kFakePort}, {kVblankHook, 0},      {kHooksOn, 0},
                                 {kFirstPort, 0},        {kLastPort, 1},        {kPending, 0xFFFFFFFF},
                                 {kPending + 4, 0xFFFFFFFF}, {kIrqRegs, kFakeIrq}, {kPortRegs, kFakePort},
                                 {kDataReg, kFakePort}};
    for (const auto& c : cells) sw(c[0], c[1]);
    const uint32_t steps[5] = {0x8004406c, 0x800440b4, 0x8004418c, 0x8004424c, 0x800442d8};
    for (uint32_t i = 0; i < 5; ++i) sw(kSteps + 4 * i, steps[i]);
  }
  static void set_fake_port(uint32_t status, uint32_t answer) {
    sh(kFakePort + 4, status);
    sb(kFakePort, answer);
  }
};

// Root counter 2 set to a value, its target, and its mode's bit 9.
void set_counter(uint32_t value, uint32_t target, bool eighths) {
  timers_write(0x24, eighths ? 0x200 : 0);
  timers_write(0x28, target);
  timers_write(0x20, value);
}

TEST_F(TamenuPadTest, TheDriverStartFillsTamenusSlotsRecordsBuffersAndElement) {
  const uint32_t slots[10] = {0x80041b74, 0x80041b0c, 0x80041c78, 0x80041d34, 0x80041fb0,
                              0x80041fe8, 0x800431f0, 0x8004361c, 0x800432f0, 0x80041c68};
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(lw(kSlots + 4 * i), slots[i]) << i;
  EXPECT_EQ(lw(kRecordsCell), kRec0);
  for (uint32_t k = 0; k < 2; ++k) {
    uint32_t rec = kRec0 + 240 * k, buf = 0x800a8750 + 64 * k;
    EXPECT_EQ(lw(rec + kPortOwner), rec);
    EXPECT_EQ(lw(rec + kPortSubRecords), 0u);
    EXPECT_EQ(lw(rec + kPortRecvBuffer), buf);
    EXPECT_EQ(lw(rec + kPortRecvLog), 0x8009b420 + 35 * k);
    EXPECT_EQ(lw(rec + kPortXmitLog), 0x8009b468 + 35 * k);
    EXPECT_EQ(get_bytes(rec + kPortAlignment, 6), std::vector<uint8_t>(6, 0xFF));
    EXPECT_EQ(get_bytes(buf, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  }
  EXPECT_EQ(lw(kElement + 4), 0x80042668u);  // the driver
  EXPECT_EQ(lw(kElement + 8), 0x80042600u);  // its check routine
  EXPECT_EQ(lw(kActive), 1u);
  EXPECT_EQ(lw(kAdapterMode), 0u);
}

TEST_F(TamenuPadTest, TheTimerCountsAWrapByTheTargetOr0x10000) {
  struct Case {
    uint32_t start, now, target;
  } cases[] = {{0xFFF0, 0x0010, 0},        // 0x10010 - 0xFFF0 = 0x20
               {0x7FF0, 0x0010, 0x8000}};  // 0x8010 - 0x7FF0 = 0x20
  for (const Case& c : cases) {
    set_counter(c.now, c.target, true);
    sw(kTimerStart, c.start);
    EXPECT_TRUE(pad::limit_passed(lw(kTimerStart), 0x20)) << c.target;
    EXPECT_FALSE(pad::limit_passed(lw(kTimerStart), 0x21)) << c.target;
    // tamenu's own check, a few counts later
    sw(kTimerLimit, 0x20);
    EXPECT_EQ(guest_call(tamenu_80043fcc).v0, 1u) << c.target;
    sw(kTimerLimit, 0x30);
    EXPECT_EQ(guest_call(tamenu_80043fcc).v0, 0u) << c.target;
  }
}

TEST_F(TamenuPadTest, ALimitOf60Expires60CountsOnWithBit9And480Without) {
  for (bool eighths : {true, false}) {
    uint64_t base = g_cpu.cycles = 0x10000;
    set_counter(0, 0, eighths);
    guest_call(tamenu_80043fac, {60});
    EXPECT_EQ(lw(kTimerLimit), 60u);
    uint32_t per_count = eighths ? 8 : 1;
    uint64_t began = base + per_count * uint64_t(lw(kTimerStart));
    // 60 counts of 8 cycles, or 480 counts of one
    g_cpu.cycles = began + 60 * 8 - 1;
    EXPECT_FALSE(pad::limit_passed(lw(kTimerStart), lw(kTimerLimit))) << eighths;
    g_cpu.cycles = began + 60 * 8;
    EXPECT_TRUE(pad::limit_passed(lw(kTimerStart), lw(kTimerLimit))) << eighths;
    g_cpu.cycles = began + 60 * 8 - 64;
    EXPECT_EQ(guest_call(tamenu_80043fcc).v0, 0u) << eighths;
    g_cpu.cycles = began + 60 * 8 + 8;
    EXPECT_EQ(guest_call(tamenu_80043fcc).v0, 1u) << eighths;
  }
}

TEST_F(TamenuPadTest, RecordsAndPortCodes) {
  EXPECT_EQ(guest_call(tamenu_80041fb0, {kRec0}).v0, 0x10u);  // not 0
  EXPECT_EQ(guest_call(tamenu_80041fb0, {kRec1}).v0, 0x20u);
  EXPECT_EQ(guest_call(tamenu_80041fb0, {kRec0 + 4}).v0, 0xFFu);
  EXPECT_EQ(guest_call(tamenu_80041fb0, {0x800b5d4c}).v0, 0xFFu);  // tamain's record
  EXPECT_EQ(guest_call(tamenu_80041fe8, {0x03}).v0, kRec0);
  EXPECT_EQ(guest_call(tamenu_80041fe8, {0x13}).v0, kRec1);
}

TEST_F(TamenuPadTest, TheStepIndexNeverPassesFourAndFailuresReachTheAbortSlot) {
  std::vector<uint32_t> aborts;
  StandIn abort(0x80107000, [&](CPU* cpu) { aborts.push_back(cpu->a0()); });
  sw(kSlots, 0x80107000);
  StandIn step(0x80107100, 0);
  sw(kSteps + 16, 0x80107100);
  set_fake_port(kSioTxIdle | kSioRxReady, 0);  // the acknowledge line free
  sw(kFakeIrq, 0);
  for (int i = 0; i < 3; ++i) {
    sw(kStep, 4);
    guest_call(tamenu_80042c2c, {kRec0});
    EXPECT_EQ(lw(kStep), 4u);  // the step of index 4 runs again next time
  }
  EXPECT_EQ(step.calls().size(), 3u);
  EXPECT_EQ(step.calls()[0][0], kRec0);
  EXPECT_EQ(step.calls()[0][1], 0x8007b660u);
  EXPECT_TRUE(aborts.empty());
  // a negative result goes to the abort slot; a held acknowledge gives -3
  step.result = uint32_t(-2);
  sw(kStep, 4);
  guest_call(tamenu_80042c2c, {kRec0});
  step.result = 0;
  set_fake_port(kSioTxIdle | kSioRxReady | kSioAck, 0);
  sw(kStep, 4);
  guest_call(tamenu_80042c2c, {kRec0});
  EXPECT_EQ(aborts, (std::vector<uint32_t>{uint32_t(-2), uint32_t(-3)}));
}

TEST_F(TamenuPadTest, ASilentPortEndsTheByteExchangeWithMinusTwoAndSendsNothing) {
  sb(kRec0 + kPortRecvCount, 0);
  set_fake_port(kSioTxIdle | kSioRxReady, 0xFF);
  sw(kFakeIrq, 0);  // no acknowledge
  uint64_t before = g_cpu.cycles;
  EXPECT_EQ(guest_call(tamenu_80042ecc, {kRec0, 0x42}).v0, uint32_t(-2));
  EXPECT_GE(g_cpu.cycles - before, 400u * 8);
  EXPECT_LE(g_cpu.cycles - before, 400u * 8 + 200);
  EXPECT_EQ(lbu(kFakePort), 0xFFu);
  // with the acknowledge the byte goes out and the answer is logged
  sw(kFakeIrq, 0x80);
  set_fake_port(kSioTxIdle | kSioRxReady, 0x41);
  EXPECT_EQ(guest_call(tamenu_80042ecc, {kRec0, 0x42}).v0, 0x41u);
  EXPECT_EQ(lbu(kFakePort), 0x42u);
  EXPECT_EQ(lbu(lw(kRec0 + kPortRecvLog)), 0x41u);
  EXPECT_EQ(lbu(kRec0 + kPortRecvCount), 1u);
}

TEST_F(TamenuPadTest, TheAnswerToTheAddressByteStaysOutOfTheLog) {
  // recv_count is 0xFF right after the address byte: the answer is not
  // stored 255 bytes past the 35-byte log
  std::vector<uint8_t> around = get_bytes(0x8009b420, 0x200);
  sb(kRec0 + kPortRecvCount, 0xFF);
  sw(kFakeIrq, 0x80);
  set_fake_port(kSioTxIdle | kSioRxReady, 0x77);
  EXPECT_EQ(guest_call(tamenu_80042ecc, {kRec0, 0x42}).v0, 0x77u);
  EXPECT_EQ(lbu(kRec0 + kPortRecvCount), 0u);
  std::vector<uint8_t> after = get_bytes(0x8009b420, 0x200);
  for (uint32_t i = 0; i < after.size(); ++i) {
    if (0x8009b420 + i < kRec0 || 0x8009b420 + i >= kRec0 + 480) {
      EXPECT_EQ(after[i], around[i]) << i;
    }
  }
}

TEST_F(TamenuPadTest, AStuckRequestGetsTheRecoveryAndTheAbortSlot0xFFFF) {
  std::vector<uint32_t> sent, aborts;
  StandIn release(TA_SLOT(tamenu_80043104), 1, [&](CPU*) { sent.push_back(lbu(kFakePort)); });
  StandIn abort(0x80107000, [&](CPU* cpu) {
    aborts.push_back(cpu->a0());
    sw(kPort, lw(kPort) + 1);  // the finish goes on to the next port
  });
  sw(kSlots, 0x80107000);
  set_fake_port(kSioTxIdle | kSioRxReady | kSioIrq, 0xFF);  // the request will not clear
  sw(kFakeIrq, 0x81);
  sw(kFakeIrq + 4, 1);
  sw(kLastPort, 0);
  guest_call(tamenu_80042668);
  EXPECT_EQ(sent, (std::vector<uint32_t>{0x01, 0x42, 0x01}));
  EXPECT_EQ(aborts, (std::vector<uint32_t>{0xFFFF}));
}

TEST_F(TamenuPadTest, PadDataAddressesFollowThePortAndTheAdapter) {
  sb(kCopy + 64 + kRecvIdentity, 0x80);  // a multi-pad adapter in the second port
  sb(kCopy + kRecvIdentity, 0x41);
  EXPECT_EQ(guest_call(tamenu_8004124c, {5}).v0, 0x800a8810u + 10);  // + 2 + 8 x 1
  EXPECT_EQ(guest_call(tamenu_8004124c, {4}).v0, 0x800a8810u + 2);
  EXPECT_EQ(guest_call(tamenu_8004124c, {1}).v0, 0x800a87d0u);
}

TEST_F(TamenuPadTest, ThePadStateRecordStartsWithItsFramesLevelsAndFlag) {
  constexpr uint32_t kState = 0x80110000;
  for (uint32_t i = 0; i < 40; ++i) sb(kState + i, 0xEE);
  guest_call(tamenu_800411f8, {kState});
  std::vector<uint8_t> want(32, 0);
  want[12] = 15;
  want[28] = want[29] = want[30] = 50;
  want[31] = 1;
  EXPECT_EQ(get_bytes(kState, 32), want);
  EXPECT_EQ(get_bytes(kState + 32, 8), std::vector<uint8_t>(8, 0xEE));
}

TEST_F(TamenuPadTest, TheActuatorQueryFindsItsCaseTableInTamenusData) {
  constexpr uint32_t kCases = 0x80056400;  // synthetic: a place in tamenu's data
  for (uint32_t k = 0; k < 5; ++k) sw(kCases + 4 * k, 0x800422f0 + 12 * k);
  const uint32_t table = 0x80110100;
  const uint8_t entry[5] = {0x31, 0x32, 0x33, 0x34, 0x35};
  put_bytes(table, entry, 5);
  sw(kRec1 + kPortActuatorTable, table);
  sb(kRec1 + kPortActuatorTotal, 1);
  for (uint32_t item = 1; item <= 5; ++item)
    EXPECT_EQ(guest_call(tamenu_80042270, {0x10, 0, item}).v0, 0x31 + item - 1);
  for (uint32_t k = 0; k < 5; ++k) sw(kCases + 4 * k, 0);
}

using TamenuPadDeathTest = TamenuPadTest;

TEST_F(TamenuPadDeathTest, AnActuatorCaseTableNotFoundOnceStopsNamingIt) {
  const uint32_t table = 0x80110100;
  sw(kRec1 + kPortActuatorTable, table);
  sb(kRec1 + kPortActuatorTotal, 1);
  EXPECT_EXIT(guest_call(tamenu_80042270, {0x10, 0, 1}), ::testing::ExitedWithCode(1),
              "actuator query's cases: 0 tables");
  for (uint32_t at : {0x80056400u, 0x80057400u})
    for (uint32_t k = 0; k < 5; ++k) sw(at + 4 * k, 0x800422f0 + 12 * k);
  EXPECT_EXIT(guest_call(tamenu_80042270, {0x10, 0, 1}), ::testing::ExitedWithCode(1),
              "actuator query's cases: 2 tables");
  for (uint32_t at : {0x80056400u, 0x80057400u})
    for (uint32_t k = 0; k < 5; ++k) sw(at + 4 * k, 0);
}

}  // namespace
