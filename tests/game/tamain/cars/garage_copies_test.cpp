// The first player car's copy and the career garage: the write-back by mode
// and race kind, garage slots outside the garage refused both ways, the
// parameter block rebuild, and the gearbox option through the driver
// setting routine. Records are synthetic (byte patterns).
#include "game/tamain/car_object.h"
#include "garage_copies_test.routines.h"
#include "tests/game/tamain/cars/entry_kit.h"

#include <string>

namespace {

constexpr uint32_t kCopy0 = 0x800bb7c0, kGarage = 0x800c4e1c, kGarageSlot = 0x800c4c88;
constexpr uint32_t kMode = 0x800cb824, kKind = 0x800cb825, kHanded = 0x800cbb11;
constexpr uint32_t kObject0 = 0x800b68a8;

uint32_t slot_at(int32_t k) { return kGarage + 96 * uint32_t(k); }

class TamainGarageCopiesTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    for (uint32_t i = 0; i < 96; ++i) sb(kCopy0 + i, 0x80 + i);
  }
  bool written_back(int32_t k) { return get_bytes(slot_at(k), 96) == get_bytes(kCopy0, 96); }
};

TEST_F(TamainGarageCopiesTest, OnlyACareerRaceOfKind013WritesTheCopyBack) {
  struct Case {
    uint8_t mode, kind;
    bool writes;
  };
  const Case cases[] = {{2, 0, true},  {2, 1, true},  {2, 3, true}, {2, 2, false},
                        {2, 4, false}, {1, 0, false}, {3, 1, false}};
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 96; ++i) sb(slot_at(42) + i, 0);
    sb(kMode, c.mode);
    sb(kKind, c.kind);
    sh(kGarageSlot, 42);
    guest_call(tamain_8001e868);
    EXPECT_EQ(written_back(42), c.writes) << "mode " << int(c.mode) << ", kind " << int(c.kind);
  }
}

// The garage slot comes from the career save: outside 0-99 it is neither
// written nor read, with a log line; slot 99 is the garage's last.
TEST_F(TamainGarageCopiesTest, ASlotOutsideTheGarageIsNeitherWrittenNorRead) {
  sb(kMode, 2);
  sb(kKind, 0);
  sh(kGarageSlot, 99);
  guest_call(tamain_8001e868);
  EXPECT_TRUE(written_back(99));
  for (int32_t slot : {100, -1}) {
    const std::vector<uint8_t> before = get_bytes(kGarage - 96, 96 * 102);
    sh(kGarageSlot, uint32_t(slot));
    guest_call(tamain_8001e868);
    EXPECT_EQ(get_bytes(kGarage - 96, 96 * 102), before) << slot;
    EXPECT_EQ(last_log_line(),
              "garage write-back: current car " + std::to_string(slot) + " lies outside the garage; not written");
  }

  StandIn model(TA_SLOT(tamain_8001e6d4));
  for (uint32_t i = 0; i < 96; ++i) sb(slot_at(100) + i, 0x11), sb(slot_at(-1) + i, 0x22), sb(slot_at(5) + i, 5);
  const std::vector<uint8_t> copy = get_bytes(kCopy0, 96);
  for (int32_t slot : {100, -1}) {
    guest_call(tamain_8001e7a0, {0, uint32_t(slot), entry_kit::kBlock});
    EXPECT_EQ(get_bytes(kCopy0, 96), copy) << slot;
    EXPECT_EQ(last_log_line(), "race entries: garage slot " + std::to_string(slot) +
                                   " lies outside the garage; player car 0 keeps its copy");
  }
  guest_call(tamain_8001e7a0, {0, 5, entry_kit::kBlock});
  EXPECT_EQ(get_bytes(kCopy0, 96), get_bytes(slot_at(5), 96));
  ASSERT_EQ(model.calls().size(), 3u);  // the model cell from whatever the copy holds
  EXPECT_EQ(model.calls()[2][1], entry_kit::kBlock);
}

TEST_F(TamainGarageCopiesTest, BothRecomputesRebuildThePlayersBlock) {
  StandIn params(TA_SLOT(tamain_8006bab4));
  guest_call(tamain_8001eb08);
  guest_call(tamain_8001eca8);
  ASSERT_EQ(params.calls().size(), 2u);
  for (const auto& call : params.calls()) {
    EXPECT_EQ(call[0], 0x800bb880u);
    EXPECT_EQ(call[1], kCopy0);
    EXPECT_EQ(call[2], 0x800d700cu);
  }
}

TEST_F(TamainGarageCopiesTest, TheFlagSetterAsksForManualOnAnyNonZeroFlag) {
  StandIn setter(TA_SLOT(tamain_800204ec));
  for (uint32_t flag : {7u, 0u, 0x80000000u}) guest_call(tamain_8001ee00, {flag});
  ASSERT_EQ(setter.calls().size(), 3u);
  EXPECT_EQ(setter.calls()[0][0], 1u);
  EXPECT_EQ(setter.calls()[1][0], 0u);
  EXPECT_EQ(setter.calls()[2][0], 1u);
}

// The copy and the hand-over keep the choice; the car object takes it as
// its driver kind allows (kind 0 takes it, kind 2 stays automatic).
TEST_F(TamainGarageCopiesTest, TheGearboxOptionReachesTheCopyWhateverTheDriverKind) {
  struct Case {
    uint8_t kind;
    uint32_t object;
  };
  for (const Case& c : {Case{2, 0}, Case{0, 1}}) {
    sb(kObject0 + kObjDriverKind, c.kind);
    sb(kObject0 + kObjGearboxMode, 0x55);
    sb(kCopy0 + 93, 0);
    sb(kHanded, 0);
    guest_call(tamain_800204ec, {1});
    EXPECT_EQ(lbu(kCopy0 + 93), 1u) << int(c.kind);
    EXPECT_EQ(lbu(kHanded), 1u) << int(c.kind);
    EXPECT_EQ(lbu(kObject0 + kObjGearboxMode), c.object) << int(c.kind);
  }
  sb(kObject0 + kObjDriverKind, 0);
  guest_call(tamain_8001ee00, {7});
  EXPECT_EQ(lbu(kObject0 + kObjGearboxMode), 1u);
  guest_call(tamain_8001ee00, {0});
  EXPECT_EQ(lbu(kObject0 + kObjGearboxMode), 0u);
  EXPECT_EQ(lbu(kCopy0 + 93), 0u);
}

}  // namespace
