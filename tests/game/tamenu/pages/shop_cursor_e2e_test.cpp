// The tuning shop's cursor end to end through the real run time: tamenu as
// main hands it over with its interrupt manager and the vertical blank; a
// page archive of the test's own shop pages (synthetic, in the page format:
// an image map of rectangle links) opened by the real page engine, whose
// target builder makes the items from the map's areas; each frame the career
// page step through its stub and, for a d-pad press, the pointer and map
// input routine through its stub on a pad record of the test's own. Arriving
// on NISMO's turbo parts the cursor goes to the first kit, arriving on the
// turbo kit's page to BUY; left from BUY goes to the version chip the HD page
// draws beside it, then along the chips and off to the rail. In both
// preservation modes, and with the redrawn menus off, the same script leaves
// the game's cursor cells as the routines' bodies alone do; the kit's page
// the cursor arrived on is built with BUY lit and the price the frame's text
// holds. The link codes
// and the page's element drawing under the page step stand in.
#include "shop_cursor_e2e_test.routines.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/tamenu_data.h"
#include "settings/config.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kHandler = 0x80003000, kRecord = 0x80129000;
constexpr uint16_t kLeft = 0x80;

void no_drawing(CPU*) {}
void no_handler(CPU*) {}
// Every link a plain link with an area of the map.
void link_code(CPU* cpu) { cpu->v0() = 3; }

std::vector<uint8_t> shop_page(const std::string& file, std::vector<std::string> links) {
  for (const char* r : {"EXIT.HTM", "MAP.HTM", "GO-RACE.HTM", "HOME.HTM", "SPARE.HTM"}) links.push_back(r);
  return image_map_page(file, links);
}

class ShopCursorE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    ta_screens_reset();
    ta_dealer::reset();
    ta_dealer::nav_reset();
    ta_race::reset();
    start_frames();
    stand_in(TA_SLOT(tamenu_80017d18), link_code);
    stand_in(TA_SLOT(tamenu_80024ae8), no_drawing);
    plant_pages({
        {"NISMO-TURBO", shop_page("NISMO-TURBO.HTM", {"NISMO-TURBO21.HTM", "NISMO-TURBO22.HTM"})},
        {"NISMO-TURBO21",
         shop_page("NISMO-TURBO21.HTM", {"NISMO-TURBO21.HTM", "NISMO-TURBO22.HTM", "NISMO-TURBO23.HTM", "BUY"})},
    });
    sw(kScreenRecord + kScreenHandler, kHandler);
    plant(kHandler, no_handler);
    sb(kMapLockOut, 0), sb(kListActive, 0), sw(kPointerGlide, 0);
    for (uint32_t i = 0; i < 16; i += 4) sw(kRecord + i, 0);
  }
  void TearDown() override {
    ta_dealer::reset();
    ta_dealer::nav_reset();
    ta_race::reset();
    config_reset_for_tests();
    PageTest::TearDown();
  }
  // The page opened as a screen does, its items built, the cursor on item
  // `cursor`; then a frame.
  void open(const char* page, int cursor) {
    show(page);
    guest_call(tamenu_80017990);
    sw(kPointerCurrent, uint32_t(cursor));
    run_vblanks(1);
  }
  // The career page step, the stub or the body alone.
  static constexpr uint32_t kEntry = 0x801e8000, kPackets = 0x801c0000;
  static void page_step(NativeFn step) {
    sw(kEntry, 0x00FFFFFF);
    sw(kTamenuPrimBuffer + kPrimWrite, kPackets);
    sw(kDrawSlot, kEntry);
    guest_call(step, {kEntry});
  }
  // One frame's map input with left pressed (or released), the stub or the body.
  static void map_input(NativeFn input, bool left) {
    sh(kRecord + 2, left ? kLeft : 0);
    sh(kRecord + 4, left ? kLeft : 0);
    guest_call(input, {kRecord, 0});
  }
  // The script: the category, the kit's page, three presses of left with a
  // page step after each. The cursor cells after each step.
  std::vector<std::vector<uint8_t>> run(NativeFn step, NativeFn input) {
    std::vector<std::vector<uint8_t>> cells;
    auto note = [&] { cells.push_back(get_bytes(kPagePointer, 28)); };
    open("NISMO-TURBO", 3);  // the cursor on the rail's MAP
    page_step(step);
    note();
    open("NISMO-TURBO21", 4);
    page_step(step);
    note();
    for (int k = 0; k < 3; ++k) {
      map_input(input, true);
      note();
      run_vblanks(1);
      map_input(input, false);
      page_step(step);
      note();
      run_vblanks(1);
    }
    return cells;
  }
  static int cursor_of(const std::vector<uint8_t>& cells) {
    const size_t at = kPointerCurrent - kPagePointer;
    return int(uint32_t(cells[at]) | uint32_t(cells[at + 1]) << 8 | uint32_t(cells[at + 2]) << 16 |
               uint32_t(cells[at + 3]) << 24);
  }
};

TEST_F(ShopCursorE2e, ArrivalsAndTheDpadFollowTheHdPages) {
  const std::vector<std::vector<uint8_t>> cells = run(tamenu_8001b93c, tamenu_80028b18);
  std::vector<int> cursors;
  for (const auto& c : cells) cursors.push_back(cursor_of(c));
  // The first kit (item 0); BUY (item 3); left: the last chip of the row
  // (item 2), the one before it (1), the first (0); then the rail's EXIT.
  // Each page step after a press keeps the cursor where the press left it.
  EXPECT_EQ(cursors, (std::vector<int>{0, 3, 2, 2, 1, 1, 0, 0}));
  EXPECT_EQ(ta_dealer::g_nav_last_own, 0);
  EXPECT_EQ(lw(kPointerItemCount), 9u);  // the engine's own list: four links and the rail
  // One more left from the first chip: the rail.
  map_input(tamenu_80028b18, true);
  EXPECT_EQ(lw(kPointerCurrent), 4u);
}

// The kit's page the cursor arrived on, built by the front end for the
// career page screen from a frame in which the game printed its price (the
// game's print stands in as the run it leaves): BUY drawn lit, where the
// game's cursor is, and the price kept for the purchase dialogs.
TEST_F(ShopCursorE2e, ThePageTheCursorArrivedOnIsDrawnWithTheGamesPrice) {
  open("NISMO-TURBO21", 4);
  page_step(tamenu_8001b93c);
  ASSERT_EQ(lw(kPointerCurrent), 3u);
  fe_frame_done();
  fe_note_string("12,000 Cr.", 440, 280, 520, 290, 10, 0xffffff);
  fe_frame_done();
  ASSERT_EQ(fe_screen(), 12);
  std::vector<FeOp> ops;
  ASSERT_TRUE(fe_build(ops, 1920, 1080));
  EXPECT_EQ(ta_dealer::g_part_price, 12000u);
  bool buy = false, lit = false;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items) {
      buy = buy || (it.kind == UiItem::kText && it.text == "BUY");
      lit = lit || (it.kind == UiItem::kQuad && it.colour == 0x501c70ffu);  // a lit action's glow
    }
  EXPECT_TRUE(buy);
  EXPECT_TRUE(lit);
}

TEST_F(ShopCursorE2e, ThePreservationModesAndTheMenusOffLeaveTheGamesCursor) {
  struct Case {
    int mode;
    bool menus;
  } cases[] = {{1, true}, {2, true}, {0, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.mode << " " << k.menus);
    TearDown();
    SetUp();
    config_original_game(k.mode);
    if (!k.menus) config_set_mem("video.menu_art", "0");
    const std::vector<std::vector<uint8_t>> alone = run(tamenu_8001b93c_orig, tamenu_80028b18_orig);
    TearDown();
    SetUp();
    config_original_game(k.mode);
    if (!k.menus) config_set_mem("video.menu_art", "0");
    EXPECT_EQ(run(tamenu_8001b93c, tamenu_80028b18), alone);
    EXPECT_EQ(ta_dealer::g_nav_page, "");
  }
}

}  // namespace
