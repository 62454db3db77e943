// The career home page's map input end to end through the real run time:
// tamenu resident as main hands it over, the screen step with the real pad
// decode of scripted port data calling the map input through its stub, the
// real pointer routines over the town page's sixteen items (page id 1), the
// screen choice and the redrawn home page. The link search (over no page
// of the engine's: it names nothing) and the pointer layer are the game's,
// the layer drawing into a primitive buffer of the test's: the pointer
// sprite each frame at the pointer's place, pulsing. The menu sound
// stands in; the page script is a tuning shop's category page of the tests'
// own on the same items, whose HD layout the page navigation follows;
// items, direction tables, the pointer sprite's cells and the handler are
// synthetic.
#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_home.h"
#include "frontend/fe_screen.h"
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "game/tamenu/tamenu_data.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "home_page_e2e_test.routines.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/kit/ta_page_kit.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kItemsAt = 0x80128000, kHandler = 0x80003000, kOtAt = 0x801a3000, kPrims = 0x801a4000;
constexpr uint16_t kRight = 0x20, kDown = 0x40;
constexpr float kK = (716.0f * 4 / 3) / 640;  // reference units per page pixel

std::vector<uint32_t> g_items_seen;  // the current item at each pad message

// The town's sixteen places: a 4 x 4 grid, 60 x 40 each, 150 x 110 apart.
uint32_t item_x(uint32_t i) { return 40 + 150 * (i % 4); }
uint32_t item_y(uint32_t i) { return 40 + 110 * (i / 4); }

// The pulse level the sprite of the pointer layer's n-th drawing frame
// carries: from 0 up by 40, 255 at the top, down by 40, 0 at the bottom.
uint32_t pulse(size_t n) {
  int32_t level = 0, direction = 1;
  for (size_t i = 0; i < n; ++i) {
    level += 40 * direction;
    if (level > 255) level = 255, direction = -1;
    if (level < 0) level = 0, direction = 1;
  }
  return uint32_t(level);
}

struct Step {
  uint16_t buttons;
  bool hold_off;  // the screen step holds the map input off from this frame on
};

class HomePageE2e : public TamenuMainTest {
 protected:
  void SetUp() override {
    TamenuMainTest::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    ta_dealer::reset();
    ta_dealer::nav_reset();
    g_cpu.sr = 0x401;
    plant(kHandler, [](CPU* cpu) {
      if (lw(cpu->a0() + kInputKind) != kInputFrame) g_items_seen.push_back(lw(kPointerCurrent));
    });
  }
  void TearDown() override {
    g_original_game = 0;
    config_reset_for_tests();
    fe_screen_reset();
    ta_dealer::reset();
    ta_dealer::nav_reset();
    TamenuMainTest::TearDown();
  }

  // The page as its opener leaves it: page id 1, the items, the pointer on
  // the first; direction codes for right and down with their vectors.
  void plant_page() {
    plant_screen_step(kOtAt, false);
    sw(kScreenRecord + kScreenHandler, kHandler);
    sw(kPageTimerCounting, 0), sb(kListActive, 0);
    sh(kPageId, 1);
    for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0), sb(kDirectionCodesB + n, 0);
    sb(kDirectionCodesA + 8, 2), sb(kDirectionCodesA + 2, 3);
    sh(kDirectionVectors + 8, 4096), sh(kDirectionVectors + 10, 0);   // code 2: right
    sh(kDirectionVectors + 12, 0), sh(kDirectionVectors + 14, 4096);  // code 3: down
    sw(kItemsAt, 16);
    for (uint32_t i = 0; i < 16; ++i) {
      const uint32_t e = kItemsAt + 4 + kItemBytes * i;
      sh(e + kItemX, item_x(i)), sh(e + kItemY, item_y(i)), sh(e + kItemW, 60), sh(e + kItemH, 40);
    }
    guest_call(tamenu_80023a70, {kItemsAt});
    guest_call(tamenu_8001067c, {0});
    g_items_seen.clear();
    // The pointer sprite's cells; no layer drawn yet, the pulse rising from 0.
    sh(kPointerPaletteX, 0x12c), sh(kPointerPaletteY, 480);
    sh(kPointerTextureX, 0x3c5), sb(kPointerTextureY, 0x40);
    sh(kPointerWidth, 16), sh(kPointerHeight, 24);
    sw(kPulseLevel, 0), sw(kPulseDirection, 1);
    sb(kPageTimerFired, 0), sb(kPageTimerFired2, 0);
    sb(kBackgroundShown, 0);
  }

  // The pointer sprite of the frame's packets, if drawn: its command word
  // (colour), place, texture and size words.
  static std::vector<std::vector<uint32_t>> sprites() {
    std::vector<std::vector<uint32_t>> out;
    for (const std::vector<uint32_t>& p : entry_packets(kOtAt))
      if (p.size() == 4 && (p[0] >> 24) == 0x66) out.push_back(p);
    return out;
  }
  // A page script on the sixteen items: NISMO's turbo parts, whose three
  // kits lie on items 1, 5 and 9 of one column (the HD cards' order, top
  // to bottom), the rail on items 11 to 15.
  static void plant_category() {
    using namespace ta_page_test;
    Bytes links;
    for (uint32_t i = 0; i < 16; ++i) {
      const std::string name = i == 1   ? "NISMO-TURBO21.HTM"
                               : i == 5 ? "NISMO-TURBO22.HTM"
                               : i == 9 ? "NISMO-TURBO23.HTM"
                               : i >= 11 ? "RAIL" + std::to_string(i) + ".HTM"
                                         : "PLACE" + std::to_string(i) + ".HTM";
      links += rect(uint16_t(item_x(i)), uint16_t(item_y(i)), uint16_t(item_x(i) + 60), uint16_t(item_y(i) + 40), name);
    }
    plant_script(ta_page_test::script("NISMO-TURBO.HTM", links));
  }

  // The pointer cells and the glide flag.
  static std::vector<uint8_t> cells() {
    std::vector<uint8_t> c = get_bytes(kPagePointer, 28);
    const uint32_t glide = lw(kPointerGlide);
    c.insert(c.end(), {uint8_t(glide), uint8_t(glide >> 8)});
    return c;
  }

  // One frame of the script at frame number n: the screen step, then what
  // the screen choice says.
  int frame(uint64_t n, const Step& s) {
    g_cpu.cycles = n * kFrameCycles + 100;
    if (s.hold_off) sw(kInputHoldOff, 100);
    sw(kOtAt, 0x00FFFFFF);
    sw(kTamenuPrimBuffer + kPrimWrite, kPrims);
    put_pad(s.buttons);
    guest_call(tamenu_80024488);
    return fe_screen();
  }

  // The marker the redrawn page draws selected lies on the game's current item.
  static void expect_marker_on_current(const std::string& where) {
    std::vector<FeOp> ops;
    FeCanvas c(ops, 1920, 1080);
    ta_home(c);
    const uint32_t i = lw(kPointerCurrent);
    ASSERT_LT(i, 16u) << where;
    const float x = 96 + (float(item_x(i)) + 30) * kK, y = 200 + (float(item_y(i)) + 20) * kK;
    int glows = 0;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kDisc && it.colour2 == 0x001c70ffu) {
          ++glows;
          EXPECT_NEAR(it.x0, x, 1e-3) << where;
          EXPECT_NEAR(it.y0, y, 1e-3) << where;
        }
    EXPECT_EQ(glows, 1) << where;
  }

  // The script: the pad's first frames, right (the game's own move, no page
  // navigation knows it), down held (the page's jump, again after 25 frames),
  // then the map input held off.
  static std::vector<Step> script() {
    std::vector<Step> s(5, Step{0, false});
    s.push_back({kRight, false});
    s.push_back({0, false});
    for (int i = 0; i < 27; ++i) s.push_back({kDown, false});
    s.push_back({0, false});
    for (int i = 0; i < 8; ++i) s.push_back({0, true});
    return s;
  }
};

TEST_F(HomePageE2e, TheHomeIsUpWhileTheMapInputRunsAndItsMarkersFollowTheGame) {
  plant_page();
  g_cpu.cycles = 99 * kFrameCycles;
  EXPECT_EQ(fe_screen(), 0);  // no map input yet
  plant_category();
  const std::vector<Step> s = script();
  uint64_t last_call = 0;
  std::vector<uint32_t> current;
  for (size_t k = 0; k < s.size(); ++k) {
    const uint64_t n = 100 + k;
    // The last frame on a page of no dealer's: the shop's page would be a
    // redrawn career page of its own once the home is no longer up.
    if (k + 1 == s.size()) ta_page_test::plant_script({});
    const int screen = frame(n, s[k]);
    if (!s[k].hold_off) last_call = n;
    SCOPED_TRACE(testing::Message() << "frame " << n);
    EXPECT_EQ(screen == 9, n - last_call <= 4) << screen;
    if (screen == 9) expect_marker_on_current("frame " + std::to_string(n));
    current.push_back(lw(kPointerCurrent));
    // The pointer layer: from its second frame on, the sprite where the
    // pointer is, red 0x80 and the pulse in green (0, 40, ... 240, 255, 215,
    // ... a step of 40 turning at 255 and 0), semi-transparent and
    // colour-modulated; the texture word from the palette (x 0x120, y 480)
    // and the texture (x 0x3c5 & 0x3f, y 0x40), 16 x 24.
    const std::vector<std::vector<uint32_t>> drawn = sprites();
    if (k == 0) {
      EXPECT_TRUE(drawn.empty());
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0][0], 0x66000080u | pulse(k - 1) << 8);
    EXPECT_EQ(drawn[0][1], lw(kPointerY) << 16 | lw(kPointerX));
    EXPECT_EQ(drawn[0][2], 0x120u << 12 | 480u << 22 | 0x40u << 8 | 0x05u << 2);
    EXPECT_EQ(drawn[0][3], 24u << 16 | 16u);
  }
  // Right: onto the first kit, item 1, once the pad's first frames are
  // over. Down from frame 107: the next kit, item 5, at once, the one after
  // it (item 9) only 25 frames on, at 132.
  EXPECT_EQ(current[5], 1u);
  EXPECT_EQ(current[7], 5u);
  EXPECT_EQ(current[31], 5u);
  EXPECT_EQ(current[32], 9u);
  EXPECT_EQ(current.back(), 9u);
  EXPECT_EQ(fe_screen(), 25);  // the kept picture of the home, after the page's input stopped
}

TEST_F(HomePageE2e, InBothPreservationModesThePointerEndsAsThePlainRoutineLeavesIt) {
  // The plain routine in the stub's place: the reference.
  std::vector<std::vector<uint8_t>> plain;
  {
    StandIn body(TA_SLOT(tamenu_80028b18), [](CPU* cpu) { tamenu_80028b18_orig(cpu); });
    plant_page();
    const std::vector<Step> s = script();
    for (size_t k = 0; k < s.size(); ++k) {
      frame(100 + k, s[k]);
      plain.push_back(cells());
    }
  }
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    fe_screen_reset();
    g_original_game = mode;
    g_cfg.preservation = true;
    g_ta_map_vblank = -1;
    plant_page();
    plant_category();  // what the hook would follow
    const std::vector<Step> s = script();
    for (size_t k = 0; k < s.size(); ++k) {
      EXPECT_EQ(frame(200 + 100 * uint64_t(mode) + k, s[k]), 0) << k;
      EXPECT_EQ(cells(), plain[k]) << "frame " << k;
      EXPECT_FALSE(fe_showroom_screen());
    }
    EXPECT_EQ(g_ta_map_vblank, -1);
  }
}

}  // namespace
