// The smart AI on the AI test kit's synthetic image (gen_ai.py's course,
// lines and car 0 of the model's cases), with the game's own corner-speed
// body: the hook's rule is on what the body leaves, so each case runs the
// body alone first on the same memory and works the hook's answer out from
// that by the rule.
#include "smart_ai_kit_test.routines.h"
#include "enhance/ta_smart_ai.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "settings/config.h"
#include "tests/game/tamain/course/ai_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace ai_test;

constexpr uint8_t kComputer = 2;
constexpr uint8_t kArc = 1;
constexpr int32_t kFloor = 22760;

class SmartAiKitTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    saved_ = g_cfg;
    level_ = g_original_game;
    g_cfg.smart_ai = 1;
  }
  void TearDown() override {
    smart_ai_entry_for_tests(0) = SmartAiEntry{};
    g_cfg = saved_;
    g_original_game = level_;
    AiTest::TearDown();
  }
  Config saved_;
  int32_t level_ = 0;
};

// A smart car off the line by cur_lat takes an arc's corner speed down by
// 1.2 % a unit of the offset (counted up to 2.5), never below the game's
// floor; a straight's, another kind's, an offset under a thousandth's
// share, and either preservation level keep the game's own.
TEST_F(SmartAiKitTest, AnArcsCornerSpeedGoesDownByTheOffsetsShare) {
  struct Case {
    const char* model;
    double lat;
  } cases[] = {
      {"corner speed: an arc, bank below 0, R > 0: divided", 2.0},
      {"corner speed: R < 0, bank above 0: divided", -2.0},
      {"corner speed: an arc, bank below 0, R > 0: divided", 4.0},
      {"corner speed: an arc, bank below 0, R > 0: divided", 0.05},
      {"corner speed: a tight arc: the floor 22,760", 2.0},
      {"corner speed: a straight ahead: the top speed", 2.0},
      {"corner speed: kind 2: the speed kept", 2.0},
  };
  int arcs = 0, taken_down = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << ", offset " << c.lat);
    plant_case(model_case(c.model));
    sb(kCar + kObjDriverKind, kComputer);
    const std::vector<uint8_t> ram(g_ram, g_ram + kRamSize);
    guest_call(tamain_80053ca0_orig, {kCar});
    const int32_t own = int32_t(lw(kCar + kObjCornerSpeed));
    const bool arc = lbu(kCar + kObjKindAhead) == kArc;
    arcs += arc;
    const double share = 1 - 0.012 * std::min(std::abs(c.lat), 2.5);
    for (int32_t level : {0, 1, 2}) {
      SCOPED_TRACE(level);
      std::memcpy(g_ram, ram.data(), kRamSize);
      smart_ai_entry_for_tests(0).cur_lat = c.lat;
      g_original_game = level;
      guest_call(tamain_80053ca0, {kCar});
      int32_t want = own;
      if (level == 0 && arc && share < 0.999) want = std::max(int32_t(std::trunc(own * share)), kFloor);
      taken_down += want != own;
      EXPECT_EQ(int32_t(lw(kCar + kObjCornerSpeed)), want) << "the game's own " << own;
    }
  }
  // The cases reach both sides of the rule.
  EXPECT_EQ(arcs, 5);
  EXPECT_EQ(taken_down, 3);
}

}  // namespace
