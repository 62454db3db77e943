// The driver kind, AI mode and gearbox mode setters: each row of the rule
// table, comparisons on the whole argument word, and the combined update of
// the settings menus that never makes or unmakes a kind-4 car.
#include "driver_kind_test.routines.h"
#include "tests/game/tamain/cars/setup_kit.h"

namespace {

constexpr uint32_t kCar = kSetupObj;
constexpr uint32_t kKeep = 0xFFFFFFFF;

class DriverKind : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    car(0x33, 0x55, 0x66);
  }
  static void car(int kind, int ai, int gearbox) {
    sb(kCar + kObjDriverKind, uint32_t(kind));
    sb(kCar + kObjAiMode, uint32_t(ai));
    sb(kCar + kObjGearboxMode, uint32_t(gearbox));
  }
  static int kind() { return int8_t(lbu(kCar + kObjDriverKind)); }
  static int ai() { return int(lbu(kCar + kObjAiMode)); }
  static int gearbox() { return int(lbu(kCar + kObjGearboxMode)); }
};

TEST_F(DriverKind, SettingTheKindSetsTheAiModeByTheRules) {
  const struct {
    uint32_t a1;
    int kind, ai;
  } cases[] = {
      {0, 0, 0},      {2, 2, 0},      {4, 4, 7},
      {1, 1, 0x55},   {3, 3, 0x55},   {5, 5, 0x55},  // the other kinds keep it
      {uint32_t(-2), -2, 0x55},
      {0x100, 0, 0x55},  // the low byte is stored; the rule reads the word
      {0x104, 4, 0x55},
  };
  for (const auto& c : cases) {
    car(0x33, 0x55, 0x66);
    guest_call(tamain_8004eeb8, {kCar, c.a1});
    EXPECT_EQ(kind(), c.kind) << std::hex << c.a1;
    EXPECT_EQ(ai(), c.ai) << std::hex << c.a1;
    EXPECT_EQ(gearbox(), 0x66);
  }
}

TEST_F(DriverKind, TheGearboxRequestFollowsTheCarsKind) {
  const struct {
    int kind;
    uint32_t request;
    int mode;
  } cases[] = {
      {0, 1, 1},    {0, 0, 0},    {0, 0x105, 5},  // kind 0 takes the request's low byte
      {2, 1, 0},    {4, 1, 0},                    // automatic
      {1, 1, 0x66}, {3, 0, 0x66}, {-1, 1, 0x66},  // unchanged
  };
  for (const auto& c : cases) {
    car(c.kind, 0x55, 0x66);
    guest_call(tamain_8004ef10, {kCar, c.request});
    EXPECT_EQ(gearbox(), c.mode) << c.kind << " " << c.request;
    EXPECT_EQ(ai(), 0x55);
  }
}

TEST_F(DriverKind, TheOptionSetterStoresIntoTheSetupBlock) {
  guest_call(tamain_8004eeb0, {kCar + kObjSetup, 0x1FE});
  EXPECT_EQ(lbu(kCar + kObjSetupOption), 0xFEu);
}

TEST_F(DriverKind, TheCombinedUpdate) {
  struct Case {
    const char* what;
    int kind, ai, gearbox;       // the car before
    uint32_t option, to, mode;   // the arguments
    int kind_after, ai_after, gearbox_after, option_after;
  };
  const Case cases[] = {
      {"only the gearbox of a kind-0 car", 0, 0, 0, kKeep, kKeep, 1, 0, 0, 1, 0xA5},
      {"the option byte alone", 0, 0, 0, 0x17, kKeep, kKeep, 0, 0, 0, 0x17},
      {"kind 2, then its gearbox rule", 0, 9, 1, kKeep, 2, 1, 2, 0, 0, 0xA5},
      {"the kind it has is not set again", 2, 9, 1, kKeep, 2, kKeep, 2, 9, 1, 0xA5},
      {"a kind-4 car keeps its kind", 4, 7, 0, kKeep, 0, 1, 4, 7, 0, 0xA5},
      {"no car becomes kind 4", 0, 9, 1, kKeep, 4, kKeep, 0, 9, 1, 0xA5},
      {"kind 4 in the upper bytes is another kind", 0, 9, 1, kKeep, 0x104, kKeep, 4, 9, 1, 0xA5},
      {"-1 only as the whole word", 0, 9, 1, 0xFF, 0xFF, kKeep, -1, 9, 1, 0xFF},
      {"mode 1 on a kind-2 car stores 0", 2, 0, 1, kKeep, kKeep, 1, 2, 0, 0, 0xA5},
  };
  for (const Case& c : cases) {
    car(c.kind, c.ai, c.gearbox);
    sb(kCar + kObjSetupOption, 0xA5);
    guest_call(tamain_8004ef64, {kCar, c.option, c.to, c.mode});
    EXPECT_EQ(kind(), c.kind_after) << c.what;
    EXPECT_EQ(ai(), c.ai_after) << c.what;
    EXPECT_EQ(gearbox(), c.gearbox_after) << c.what;
    EXPECT_EQ(int(lbu(kCar + kObjSetupOption)), c.option_after) << c.what;
  }
}

}  // namespace
