// The race parameter presets: the preset choice by mode, race kind, class,
// event and course slot through the class rules' jump table (read at each
// call, an unknown label followed), the saved block restored, the two-player
// settings and the option bytes. Presets, tables and blocks are synthetic
// byte patterns.
#include "race_presets_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <vector>

namespace {

constexpr uint32_t kBlock = 0x80093c4c, kSaved = 0x800bc190, kPreset = 0x80093c94;
constexpr uint32_t kDefault = 0x8008f3b4, kPresets = 0x8008fc5c, kRules = 0x8008b990;
constexpr uint32_t kBasesA = 0x8008f3d4, kBasesB = 0x8008f3d1;
constexpr uint32_t kMode = 0x800cb824, kKind = 0x800cb825, kClass = 0x800cb828, kEvent = 0x800cb829;
constexpr uint32_t kCourseSlot = 0x800b63ed, kOption = 0x800cb78e;
constexpr uint32_t kRuleA = 0x8001f8a4, kRuleB = 0x8001f8d0, kRuleClass = 0x8001f8c0;

// Preset p's bytes: p + i, so a preset names itself in its first byte.
std::vector<uint8_t> preset_bytes(uint32_t p) {
  std::vector<uint8_t> b(32);
  for (uint32_t i = 0; i < 32; ++i) b[i] = uint8_t(p + i);
  return b;
}

class TamainRacePresetsTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    for (uint32_t p = 0; p < 128; ++p) put_bytes(kPresets + 32 * p, preset_bytes(p).data(), 32);
    for (uint32_t i = 0; i < 32; ++i) sb(kDefault + i, 0xD0);
    // Classes 0-7 rule A, 8-15 rule B, 16-21 the class's own.
    for (uint32_t c = 0; c < 22; ++c) {
      sw(kRules + 4 * c, c < 8 ? kRuleA : c < 16 ? kRuleB : kRuleClass);
      sb(kBasesA + c, 0x20 + c);  // table B starts three bytes before table A, inside the default
    }
    for (uint32_t i = 0; i < 69; ++i) sb(kSaved + i, 0x80 + i), sb(kBlock + i, 0x11);
  }
  uint32_t choice(uint8_t mode, uint8_t kind, uint8_t cls, uint8_t event, uint8_t course) {
    sb(kMode, mode), sb(kKind, kind), sb(kClass, cls), sb(kEvent, event), sb(kCourseSlot, course);
    return guest_call(tamain_8001f808).v0;
  }
};

TEST_F(TamainRacePresetsTest, ThePresetChoiceByModeKindClassEventAndCourse) {
  struct Case {
    uint8_t mode, kind, cls, event, course;
    uint32_t preset;
  };
  const Case cases[] = {
      {1, 0, 9, 2, 5, 85},                // 64 + 8 x 2 + 5
      {1, 0, 0, 0, 0, 64},
      {1, 1, 0, 2, 5, 0xFFFFFFFF},        // arcade, other kinds: none
      {1, 2, 0, 2, 5, 0xFFFFFFFF},
      {2, 0, 3, 1, 0, 0xFFFFFFFF},        // career, other kinds: none
      {2, 3, 3, 1, 0, 0x20 + 3 + 1},      // rule A: table A's byte + event
      {2, 3, 9, 2, 0, 0x20 + 9 - 3 + 2},  // rule B: table B (three bytes before A) + event
      {2, 3, 17, 2, 0, 17 + 28},          // the class's own
      {2, 3, 22, 0, 0, 0xFFFFFFFF},       // past the table
      {2, 3, 200, 0, 0, 0xFFFFFFFF},
      {3, 0, 0, 0, 0, 0xFFFFFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choice(c.mode, c.kind, c.cls, c.event, c.course), c.preset)
        << int(c.mode) << " " << int(c.kind) << " " << int(c.cls);
  // The table is read at each call.
  sw(kRules + 4 * 3, kRuleClass);
  EXPECT_EQ(choice(2, 3, 3, 1, 0), 3u + 28);
}

// A label the routine does not know is followed as the console would.
TEST_F(TamainRacePresetsTest, AnUnknownRuleLabelIsJumpedTo) {
  sw(kRules + 4 * 5, 0x80130000);
  plant(0x80130000, [](CPU* cpu) { cpu->v0() = 0x77; });
  EXPECT_EQ(choice(2, 3, 5, 0, 0), 0x77u);
}

TEST_F(TamainRacePresetsTest, TheSetUpRestoresTheBlockAndCopiesThePreset) {
  for (uint32_t i = 0; i < 69; ++i) sb(0x80093c4c + i, 0x33);
  guest_call(tamain_8001f900);
  EXPECT_EQ(get_bytes(kSaved, 69), std::vector<uint8_t>(69, 0x33));
  for (uint32_t i = 0; i < 69; ++i) sb(kSaved + i, 0x80 + i);

  sb(kMode, 1), sb(kKind, 0), sb(kEvent, 2), sb(kCourseSlot, 5), sb(kOption, 0);
  guest_call(tamain_8001f930);
  EXPECT_EQ(get_bytes(kPreset, 32), preset_bytes(85));
  std::vector<uint8_t> block = get_bytes(kSaved, 69);
  block[55] = block[66] = 1;
  EXPECT_EQ(get_bytes(kBlock, 69), block);

  sb(kKind, 1), sb(kOption, 4);
  guest_call(tamain_8001f930);
  EXPECT_EQ(get_bytes(kPreset, 32), std::vector<uint8_t>(32, 0xD0));
  block[55] = block[66] = 0;
  EXPECT_EQ(get_bytes(kBlock, 69), block);
}

// A two-player race: the block's byte +6 from 0x800cbc36, the preset
// bytes' setting from 0x800cbc3e, the block's from 0x800cbc37.
TEST_F(TamainRacePresetsTest, ATwoPlayerRaceTakesItsSettings) {
  sb(kMode, 1), sb(kKind, 2), sb(kOption, 1);
  sb(0x800cbc36, 0x5A), sb(0x800cbc37, 2), sb(0x800cbc3e, 1);
  StandIn presets(TA_SLOT(tamain_80051e04)), block(TA_SLOT(tamain_80051ecc));
  guest_call(tamain_8001f930);
  EXPECT_EQ(lbu(kBlock + 6), 0x5Au);
  ASSERT_EQ(presets.calls().size(), 1u);
  ASSERT_EQ(block.calls().size(), 1u);
  EXPECT_EQ(presets.calls()[0][0], 1u);
  EXPECT_EQ(block.calls()[0][0], 2u);
  EXPECT_EQ(get_bytes(kPreset, 32), std::vector<uint8_t>(32, 0xD0));
  EXPECT_EQ(lbu(kBlock + 55), 0u);
}

}  // namespace
