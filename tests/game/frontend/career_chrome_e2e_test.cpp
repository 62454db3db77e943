// The career page chrome and the car panel over the career state that the
// career executable's own routines leave in guest RAM: a new career, the
// money and day set, three cars bought into the garage from the dealer's
// list nodes and one put in use, all through tamenu's translated routines
// (heap, look-ups and copies real) on the synthetic car data block of
// career_cars_kit.h. And in both preservation modes no HD page is built, so
// nothing of the kit runs.
#include "career_chrome_e2e_test.routines.h"
#include "frontend/fe_build.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "runtime/hooks.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

using namespace career_cars_test;

constexpr uint32_t kNode = 0x8010f000;  // a list node of the test's own
constexpr uint32_t kTradeCell = 0x80080670;

// A node as the dealer list makes it (car, catalogue record, price, colour).
void put_node(uint32_t at, uint32_t car, uint32_t colour) {
  for (uint32_t i = 0; i < 24; i += 4) sw(at + i, 0);
  sh(at + 10, car);
  sw(at + 12, catalogue_record(car));
  sb(at + 20, colour);
}

std::vector<UiItem> items_of(const std::vector<FeOp>& ops) {
  std::vector<UiItem> out;
  for (const FeOp& o : ops) out.insert(out.end(), o.items.begin(), o.items.end());
  return out;
}
const UiItem* find_text(const std::vector<UiItem>& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s) return &it;
  return nullptr;
}
// The licence centre's chrome with a car panel, as a page draws them.
std::vector<FeOp> chrome_and_panel() {
  std::vector<FeOp> ops;
  FeCanvas c(ops, 1920, 1080);
  ta_frame(c, "fe_licence", 0.3f, "LICENSE CENTER", "B-CLASS LICENSE");
  car_panel(c, 1000, 400, 1800, 600);
  return ops;
}
int images(const std::vector<FeOp>& ops, const std::string& name) {
  int n = 0;
  for (const FeOp& o : ops) n += o.kind == FeOp::kImage && o.name == name;
  return n;
}

class CareerChromeE2e : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    ta_screens_reset();
    g_original_game = 0;
    guest_call(tamenu_8004522c, {kHeap, kHeapBytes});
    plant_car_world();
    sw(kTradeCell, kTrade);
  }
  void TearDown() override {
    g_original_game = 0;
    config_reset_for_tests();
    fe_screen_reset();
    ta_screens_reset();
    g_rail_tag = {};
    TamenuCareerTest::TearDown();
  }

  // The career the game's own routines make: 1,234,567 credits on day 12,
  // cars 0, 5 and 2 bought (each its default set-up), the second in use.
  static void play_career() {
    guest_call(tamenu_80011840);
    guest_call(tamenu_80012534, {1234567});
    guest_call(tamenu_8001175c, {12});
    for (uint32_t car : {0u, 5u, 2u}) {
      put_node(kNode, car, 1);
      ASSERT_EQ(guest_call(tamenu_80011928, {kNode, 1}).v0, 0u) << car;
    }
    guest_call(tamenu_80011cd8, {1});
  }
};

TEST_F(CareerChromeE2e, TheChromeAndCarPanelShowTheCareerTheGameKeeps) {
  play_career();
  ASSERT_EQ(guest_call(tamenu_80012524).v0, 1234567u);
  ASSERT_EQ(guest_call(tamenu_80011b70).v0, 3u);
  const std::vector<FeOp> ops = chrome_and_panel();
  const std::vector<UiItem> items = items_of(ops);
  ASSERT_NE(find_text(items, "1,234,567 Cr."), nullptr);
  EXPECT_FLOAT_EQ(find_text(items, "1,234,567 Cr.")->x0, 1824);
  ASSERT_NE(find_text(items, "12"), nullptr);
  EXPECT_FLOAT_EQ(find_text(items, "12")->y0, 96);
  // Garage car 1 is catalogue car 5, "Car5" / "Type S" of the maker t: in
  // the strip (right-aligned under the money) and in the panel (left-aligned).
  int names = 0;
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == "Car5") {
      ++names;
      EXPECT_TRUE((it.mode == 1 && it.x0 == 1824) || (it.mode == -1 && it.x0 == 1152)) << it.mode << " " << it.x0;
    }
  EXPECT_EQ(names, 2);
  EXPECT_NE(find_text(items, "Type S"), nullptr);
  EXPECT_EQ(images(ops, "logo_toyota"), 2);  // beside the strip's name and on the panel's disc
  EXPECT_EQ(find_text(items, "No car"), nullptr);

  // The car in use put back to none: the panel says so, the strip shows no car.
  guest_call(tamenu_80011cd8, {0xffffffffu});
  const std::vector<FeOp> none = chrome_and_panel();
  const std::vector<UiItem> bare = items_of(none);
  EXPECT_NE(find_text(bare, "No car"), nullptr);
  EXPECT_EQ(find_text(bare, "Car5"), nullptr);
  EXPECT_EQ(images(none, "logo_toyota"), 0);
}

TEST_F(CareerChromeE2e, InBothPreservationModesNoHdPageIsBuilt) {
  play_career();
  // The licence centre, its page step just run, the cursor on the rail.
  sh(kPageId, 8);
  sw(kPointerCurrent, 0);
  g_cpu.cycles = 500 * kFrameCycles;
  g_page_id = 8, g_page_frame = ta_now();
  ASSERT_STREQ(fe_resident(), "tamenu");
  ASSERT_NE(fe_screen(), 0);  // in the enhanced game the page is the HD screens'
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    fe_screen_reset();
    g_original_game = mode;
    g_cfg.preservation = true;
    g_rail_tag = {};
    std::vector<FeOp> ops;
    EXPECT_EQ(fe_screen(), 0);
    EXPECT_FALSE(fe_build(ops, 1920, 1080));
    EXPECT_TRUE(ops.empty());
    EXPECT_EQ(g_rail_tag.text, nullptr);
  }
}

}  // namespace
