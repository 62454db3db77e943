// taos's copy of the controller library on taos's own cells, with tamain's
// and boot's copies of the same cells poisoned: each check also shows that
// nothing of the other executables' libraries is read or written.
#include "game/common/sdk/pad/pad_port.h"
#include "pad_taos_test.routines.h"
#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

namespace {

// taos's cells.
constexpr uint32_t kSlots = 0x80073ac4, kRecordsCell = 0x80073af8, kStarted = 0x80073afc;
constexpr uint32_t kAdapter = 0x80073b10, kPower = 0x80073b0c, kIrqCell = 0x80073b24;
constexpr uint32_t kRec0 = 0x80076b4c, kRec1 = 0x80076c3c, kElement = 0x80076d2c;
constexpr uint32_t kIdle0 = 0x80076d3c, kIdle1 = 0x80076d40;
constexpr uint32_t kMark = 0x8007ac40, kLimit = 0x8007ac44;
constexpr uint32_t kBuf0 = 0x8007ab40, kBuf1 = 0x8007ab80;

// The other executables' copies of the library's cells (poisoned).
constexpr struct { uint32_t at, size; } kForeign[] = {
    {0x800b1ee8, 0xA0},   // tamain's cells
    {0x800b5cbc, 0x2A0},  // tamain's logs, records and interrupt element
    {0x800c4c20, 8},      // tamain's time limit
    {0x80036440, 0x40},   // boot's slots and cells
    {0x80037e80, 480},    // boot's records
};
constexpr uint8_t kPoison = 0xA5;

class PadTaosTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    for (const auto& f : kForeign) put_bytes(f.at, std::vector<uint8_t>(f.size, kPoison).data(), f.size);
  }
  void TearDown() override {
    for (const auto& f : kForeign)
      EXPECT_EQ(get_bytes(f.at, f.size), std::vector<uint8_t>(f.size, kPoison)) << std::hex << f.at;
    LibTest::TearDown();
  }
};

TEST_F(PadTaosTest, StartSeedsBothRecordsAndTheSlotsAndMayRunAgain) {
  for (int round = 0; round < 2; ++round) {  // not guarded: a second start starts again
    put_bytes(kRec0, std::vector<uint8_t>(2 * kPortRecordSize, 0xEE).data(), 2 * kPortRecordSize);
    sw(kStarted, 7);
    sw(kAdapter, 7);
    sw(kBuf0, 0x12345678);
    sw(kBuf1, 0x12345678);
    EXPECT_EQ(guest_call(taos_8003db9c, {kBuf0, kBuf1}).v0, 1u);
    EXPECT_EQ(lw(kStarted), 1u);
    EXPECT_EQ(lw(kAdapter), 0u);
    EXPECT_EQ(lw(kRecordsCell), kRec0);
    const uint32_t slots[10] = {0x8003dd64, 0x8003dcfc, 0x8003de68, 0x8003df24, 0x8003e1a0,
                                0x8003e1d8, 0x8003f3e0, 0x8003f80c, 0x8003f4e0, 0x8003de58};
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(lw(kSlots + 4 * i), slots[i]) << i;
    EXPECT_EQ(lw(kElement + 4), 0x8003e858u);
    EXPECT_EQ(lw(kElement + 8), 0x8003e7f0u);
    for (uint32_t buf : {kBuf0, kBuf1}) EXPECT_EQ(get_bytes(buf, 4), (std::vector<uint8_t>{0xFF, 0x00, 0x34, 0x12}));
    for (uint32_t k = 0; k < 2; ++k) {
      const uint32_t rec = kRec0 + kPortRecordSize * k;
      std::vector<uint8_t> want(kPortRecordSize, 0);
      auto word = [&](uint32_t off, uint32_t v) {
        for (int b = 0; b < 4; ++b) want[off + b] = uint8_t(v >> (8 * b));
      };
      word(16, rec);
      word(48, k == 0 ? kBuf0 : kBuf1);
      word(60, 0x80076abc + 35 * k);  // 0x80076abc / 0x80076adf
      word(64, 0x80076b04 + 35 * k);  // 0x80076b04 / 0x80076b27
      for (uint32_t i = 93; i <= 98; ++i) want[i] = 0xFF;
      EXPECT_EQ(get_bytes(rec, kPortRecordSize), want) << "record " << k;
    }
  }
}

// One admission: the record's descriptions, buffer and cells as given.
struct Admission {
  const char* what;
  uint16_t described;          // +230
  uint8_t type;                // +232
  std::vector<uint8_t> actuators;  // kind, power of each
  std::vector<uint8_t> align;      // 6 bytes
  std::vector<uint8_t> values;     // the game's buffer (empty: none)
  uint8_t length;
  uint32_t power_before;
  std::vector<uint8_t> enables;
  uint32_t power_after;
};

TEST_F(PadTaosTest, AdmissionKeepsTheFramesPowerAtMostSixty) {
  const std::vector<uint8_t> none(6, 0xFF);
  const Admission cases[] = {
      {"two 40s: the first in", 7, 7, {1, 40, 1, 40}, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, {1, 1}, 2, 0,
       {1, 0, 0, 0, 0, 0}, 40},
      {"on/off at 0xFE not requested", 7, 7, {0, 10}, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFE}, 1, 0,
       {0, 0, 0, 0, 0, 0}, 0},
      {"variable at 0xFE requested", 7, 7, {1, 10}, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFE}, 1, 0,
       {1, 0, 0, 0, 0, 0}, 10},
      {"both bytes of one actuator", 7, 7, {1, 10}, {0, 0xFF, 0xFF, 0, 0xFF, 0xFF}, {0, 0, 0, 1}, 4, 5,
       {1, 0, 0, 1, 0, 0}, 15},
      // a seventh byte aligned to actuator 0 would enable +93, the first alignment byte
      {"length 9 looks at six", 7, 7, {1, 10}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0, 0, 0, 1, 0, 0}, 9,
       0, {0, 0, 0, 0, 0, 0}, 0},
      {"length 9, sixth byte", 7, 7, {1, 10}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0}, 9, 0,
       {0, 0, 0, 0, 0, 1}, 10},
      {"length 0 enables none", 7, 7, {1, 10}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, 0, 0,
       {0, 0, 0, 0, 0, 0}, 0},
      {"type 3 undescribed", 0, 3, {}, none, {}, 0, 0, {1, 0, 0, 0, 0, 0}, 0},
      {"type 0 undescribed", 0, 0, {}, none, {}, 0, 0, {1, 1, 1, 1, 1, 1}, 0},
      {"type 4 at 50", 0, 4, {}, none, {0x40, 0x01}, 2, 50, {1, 1, 0, 0, 0, 0}, 60},
      {"type 4 at 51", 0, 4, {}, none, {0x40, 0x01}, 2, 51, {0, 0, 0, 0, 0, 0}, 51},
      {"type 4, top bits 11", 0, 4, {}, none, {0xC0, 0x01}, 2, 0, {0, 0, 0, 0, 0, 0}, 0},
      {"described, no buffer", 7, 7, {1, 10}, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {}, 2, 0, {0, 0, 0, 0, 0, 0}, 0},
  };
  const uint32_t table = 0x80110000, out = 0x80110040;
  for (const auto& c : cases) {
    const uint32_t rec = kRec1;
    put_bytes(rec, std::vector<uint8_t>(kPortRecordSize, 0).data(), kPortRecordSize);
    std::vector<uint8_t> desc;
    for (size_t k = 0; k < c.actuators.size(); k += 2) desc.insert(desc.end(), {0, 0, c.actuators[k], c.actuators[k + 1], 0});
    if (!desc.empty()) put_bytes(table, desc.data(), desc.size());
    sw(rec + kPortActuatorTable, table);
    sb(rec + kPortActuatorTotal, uint8_t(c.actuators.size() / 2));
    sh(rec + kPortModeWord, c.described);
    sb(rec + kPortDeviceType, c.type);
    put_bytes(rec + kPortAlignment, c.align.data(), 6);
    if (!c.values.empty()) put_bytes(out, c.values.data(), c.values.size());
    guest_call(taos_8003f83c, {rec, c.values.empty() ? 0 : out, c.length});
    put_bytes(rec + kPortEnable, std::vector<uint8_t>(6, 0xEE).data(), 6);
    sw(kPower, c.power_before);
    guest_call(taos_8003df24, {rec});
    EXPECT_EQ(get_bytes(rec + kPortEnable, 6), c.enables) << c.what;
    EXPECT_EQ(get_bytes(rec + kPortAlignment, 6), c.align) << c.what;
    EXPECT_EQ(lw(kPower), c.power_after) << c.what;
  }
}

TEST_F(PadTaosTest, TimeOutCountsAcrossTheCountersWrap) {
  // The counter runs while the routine is entered: the elapsed count it
  // sees without a wrap (mark = the value written) is measured first. With
  // mark 0xFFF0, 0x0010 written and target 0, 0x10010 - 0xFFF0 = 0x20 more
  // cycles pass: 0x20 >> 3 = 4 more eighths at the system clock, 0x20 more
  // when the counter counts eighths itself.
  const struct { uint16_t mode; uint32_t more; } cases[] = {{0x0000, 4}, {0x0200, 0x20}};
  auto over = [](uint32_t mark, uint32_t written, uint32_t limit) {
    sw(kMark, mark);
    sw(kLimit, limit);
    sh(0x1F801120, uint16_t(written));
    return guest_call(taos_800401bc).v0;
  };
  for (const auto& c : cases) {
    sh(0x1F801124, c.mode);
    sh(0x1F801128, 0);
    uint32_t base = 0;
    while (base < 64 && over(0x1000, 0x1000, base + 1) == 1) ++base;
    ASSERT_LT(base, 64u);
    EXPECT_EQ(over(0xFFF0, 0x0010, base + c.more), 1u) << c.mode;
    EXPECT_EQ(over(0xFFF0, 0x0010, base + c.more + 1), 0u) << c.mode;
  }
  sh(0x1F801124, 0);
  sh(0x1F801120, 0x0100);
  uint32_t v = guest_call(taos_8004019c, {430}).v0;
  EXPECT_EQ(lw(kMark), v);
  EXPECT_GE(v, 0x100u);
  EXPECT_LT(v, 0x140u);
  EXPECT_EQ(lw(kLimit), 430u);
}

TEST_F(PadTaosTest, PortCodesRecordsAndAPadsData) {
  EXPECT_EQ(guest_call(taos_8003e1d8, {0x13}).v0, kRec1);
  EXPECT_EQ(guest_call(taos_8003e1d8, {0x07}).v0, kRec0);
  EXPECT_EQ(guest_call(taos_8003e1a0, {kRec0}).v0, 0x10u);
  EXPECT_EQ(guest_call(taos_8003e1a0, {kRec1}).v0, 0x20u);
  EXPECT_EQ(guest_call(taos_8003e1a0, {0x800b5e3c}).v0, 0xFFu);  // tamain's second record
  sb(0x8007ac01, 0x80);  // port 2's copy: a multi-pad adapter
  EXPECT_EQ(guest_call(taos_8003ab58, {5}).v0, 0x8007ac0au);  // + 2 + 8 x 1
  sb(0x8007ac01, 0x41);
  EXPECT_EQ(guest_call(taos_8003ab58, {5}).v0, 0x8007ac00u);
  EXPECT_EQ(guest_call(taos_8003ab58, {2}).v0, 0x8007abc0u);
}

TEST_F(PadTaosTest, TheActuatorQueryTakesTaosCasesFromTaosTable) {
  constexpr uint32_t kCases = 0x8004d170, kEntries = 0x80110000;
  make_resident(taos_sig);  // the query finds the port record through taos's slot
  guest_call(taos_8003db9c, {kBuf0, kBuf1});
  // synthetic: taos's jump table naming its five cases, 12 bytes apart from 0x8003e4e0
  for (uint32_t k = 0; k < 5; ++k) sw(kCases + 4 * k, 0x8003e4e0 + 12 * k);
  const uint8_t entries[10] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x20, 0x21, 0x22, 0x23, 0x24};
  put_bytes(kEntries, entries, 10);
  sw(kRec1 + kPortActuatorTable, kEntries);
  sb(kRec1 + kPortActuatorTotal, 2);
  EXPECT_EQ(guest_call(taos_8003e460, {0x10, uint32_t(-1), 0}).v0, 2u);
  for (uint32_t item = 1; item <= 5; ++item)
    EXPECT_EQ(guest_call(taos_8003e460, {0x10, 1, item}).v0, 0x20 + item - 1);
  EXPECT_EQ(guest_call(taos_8003e460, {0x10, 2, 1}).v0, 0u);  // no third actuator
  EXPECT_EQ(guest_call(taos_8003e460, {0x00, 0, 1}).v0, 0u);  // port 1 has none
  // tables swapped: the cases follow the table, read at each use
  sw(kCases, 0x8003e4e0 + 12 * 4);
  EXPECT_EQ(guest_call(taos_8003e460, {0x10, 0, 1}).v0, 0x14u);
  // a word naming another routine goes on there
  StandIn other(0x80107000, 0x5151);
  sw(kCases + 8, 0x80107000);
  EXPECT_EQ(guest_call(taos_8003e460, {0x10, 0, 3}).v0, 0x5151u);
  EXPECT_EQ(other.calls().size(), 1u);
}

TEST_F(PadTaosTest, SetUpAndRemovalGoThroughTaosStubsInOrder) {
  const uint32_t irq = 0x80120020, reset_at = 0x80130000;
  sw(kIrqCell, irq);
  sw(irq + 4, 0x30);
  sw(kRecordsCell, kRec0);
  sw(kSlots + 4, reset_at);
  sw(kIdle0, 9);
  sw(kIdle1, 9);
  std::vector<std::string> log;
  auto note = [&](const char* what) {
    return [&log, what](CPU* cpu) {
      log.push_back(std::string(what) + "(" + std::to_string(cpu->a0()) + "," + std::to_string(cpu->a1()) + ")");
    };
  };
  StandIn enter(TA_SLOT(taos_8004aa58), [&](CPU*) { log.push_back("enter, started " + std::to_string(lw(kStarted))); });
  StandIn leave(TA_SLOT(taos_8004aa68), [&](CPU*) { log.push_back("leave"); });
  StandIn unlink(TA_SLOT(taos_8004add8), note("C0:03"));
  StandIn link(TA_SLOT(taos_8004ade8), note("C0:02"));
  StandIn ack(TA_SLOT(taos_8004adf8), [&](CPU* cpu) {
    note("C0:0A")(cpu);
    log.push_back("status " + std::to_string(lw(irq)) + " mask " + std::to_string(lw(irq + 4)));
  });
  StandIn reset(reset_at, [&](CPU* cpu) { log.push_back("reset " + std::to_string(cpu->a0())); });
  guest_call(taos_8003e21c);
  const std::string element = std::to_string(kElement);
  EXPECT_EQ(log, (std::vector<std::string>{"enter, started 0", "C0:03(2," + element + ")",
                                           "C0:02(2," + element + ")", "C0:0A(3,0)",
                                           "status " + std::to_string(0xFFFFFFFEu) + " mask 49", "leave",
                                           "reset " + std::to_string(kRec0), "reset " + std::to_string(kRec1)}));
  EXPECT_EQ(lw(kIdle0), 0u);
  EXPECT_EQ(lw(kIdle1), 0u);
  EXPECT_EQ(lw(kStarted), 1u);
  log.clear();
  guest_call(taos_8003e23c);
  EXPECT_EQ(log, (std::vector<std::string>{"enter, started 1", "C0:0A(3,1)", "status " + std::to_string(0xFFFFFFFEu) + " mask 49",
                                           "C0:03(2," + element + ")", "leave"}));
}

}  // namespace
