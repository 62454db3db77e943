// The result screens after a won championship through the real run time
// (the run of result_run_kit.h): the trophy's texture page and two colour
// blocks uploaded through the graphics library to VRAM, every frame drawn
// through DMA onto the software renderer. The picture check compares the race prize screen's still frame at timer
// 120 with a picture built from its line places, palette colours and the
// amount texts "12" and "5,000".
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/result_screen_work.h"
#include "result_screens_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/menus/menu_picture_kit.h"
#include "tests/game/tamain/menus/result_run_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;
using tamain_screen::press;
using tamain_screen::top_screen;
using tamain_screen::standing;
namespace mf = menu_font;

using namespace result_run;


TEST_F(ResultScreensEndToEnd,
       APaidChampionshipShowsPrizeTrophyAndNewCarAndEndsOnTheFollowOnScreen) {
  run();
  EXPECT_LT(frames_, 1500);
  // The pay-in: the whole prize on the first frame at 130, then 11 ticks of
  // 1 and the last of 2.
  const std::vector<uint32_t> paid = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(prize_seen_, paid);
  EXPECT_EQ(lw(kW + 0x04), 0u);
  EXPECT_EQ(lw(kW + 0x08), 5012u);
  EXPECT_EQ(lw(kW + 0x0c), 5000u);
  // The screens pushed in turn, the follow-on screen ending the run.
  EXPECT_EQ(lbu(ts::kMW + kMenuTop), 4u);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 4), kPrizeScreen);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 8), kChampion);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 12), kNewCarScreen);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 16), ts::kTimed);
  EXPECT_GT(champion_at_, 0);
  // The trophy was drawn from the model file on every championship frame.
  ASSERT_FALSE(driver_.calls().empty());
  EXPECT_EQ(driver_.calls()[0][1], kModel + 60);
  ASSERT_EQ(relocate_.calls().size(), 1u);
  EXPECT_EQ(relocate_.calls()[0][0], kModel);
  // VRAM holds the page at (512, 0) and the colour blocks at (576, 0) and (576, 4).
  const uint16_t* vram = g_renderer->vram();
  int bad = 0;
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 64; ++x)
      if (vram[y * kVramW + 512 + x] != page_texel(x, y) && bad++ < 4)
        ADD_FAILURE() << "page " << x << ", " << y;
  for (uint32_t i = 0; i < 2; ++i)
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 64; ++x)
        if (vram[(4 * i + y) * kVramW + 576 + x] != clut_texel(i, x, y) && bad++ < 8)
          ADD_FAILURE() << "block " << i << " " << x << ", " << y;
  EXPECT_EQ(bad, 0);
}

using menu_picture::glyph_colour;
using menu_picture::rgb15;
using menu_picture::text_width;

// A palette colour at half the level 255: each channel x 127 / 255.
uint16_t half(Rgb c) { return glyph_colour(c.r * 127u / 255, c.g * 127u / 255, c.b * 127u / 255); }

// The kit's picture, with the size-3 numeric text of the amounts.
struct Picture : menu_picture::Picture {
  // Numeric text in size 3: digits centred in 13-pixel cells, anything else
  // at the pen and 5 pixels stepped over.
  void numeric(int x, int y, const std::string& s, uint16_t c) {
    for (char ch : s) {
      if (ch >= '0' && ch <= '9') {
        x += 13;
        glyph(x - ((mf::char_width(uint8_t(ch)) + 13) >> 1), y, uint8_t(ch), c);
      } else {
        glyph(x, y, uint8_t(ch), c);
        x += 5;
      }
    }
  }
};
int numeric_width(const std::string& s) {
  int w = 0;
  for (char ch : s) w += (ch >= '0' && ch <= '9') ? 13 : 5;
  return w;
}

// The picture the race prize screen's rules give at timer 120, brightness
// 255: every line slid in (steps of 8 and more), the prize still whole.
std::vector<uint16_t> expected_prize_still() {
  Picture p;
  p.rect(0, 0, 319, 27, rgb15(kBar.r, kBar.g, kBar.b));  // the title bar
  const int title_w = mf::char_width(' ');
  const int tx = (320 - title_w) >> 1;
  p.rect(tx, 41, tx + title_w - 1, 41, rgb15(255, 0, 0));  // the underline in the level, red
  // The amount lines: label and amount one block centred on 160, laid out
  // for the prize's width and for the wider of the credit amounts.
  auto amount = [&](int y, const std::string& value, int width) {
    const int h = (text_width("CR") + 8 + width) >> 1;
    p.numeric(h - numeric_width(value) + 160, y, value, half(kAmount));
    p.text(160 - h, y, "CR", half(kAmount));
  };
  amount(92, "12", numeric_width("12"));
  amount(158, "5,000", numeric_width("5,012"));
  p.text(160 - (text_width("FIRST") >> 1), 64, "FIRST", half(kPlace));
  p.text(160 - (text_width("WELL DONE") >> 1), 136, "WELL DONE", half(kLine));
  return p.px;
}

TEST_F(ResultScreensEndToEnd, ThePrizeScreensStillFrameIsItsLinesInTheirPlacesAndColours) {
  run();
  ASSERT_EQ(still_.size(), 320u * 240);
  const std::vector<uint16_t> want = expected_prize_still();
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = still_[size_t(y * 320 + x)], w = want[size_t(y * 320 + x)];
      if (got != w && bad++ < 8)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

// ---------------------------------------------------------------------------
// The HD screens' capture of the same run, through the real hooks.

class ResultCaptureEndToEnd : public ResultScreensEndToEnd {
 protected:
  void SetUp() override {
    ResultScreensEndToEnd::SetUp();
    saved_level_ = g_original_game;
    g_original_game = 0;
    ta_screens_reset();
  }
  void TearDown() override {
    g_original_game = saved_level_;
    ta_screens_reset();
    ResultScreensEndToEnd::TearDown();
  }
  int32_t saved_level_ = 0;
};

// Up from a screen's first drawing until five frames after its last (seen
// down again when the run went on that long).
struct Up {
  Stamp now, stamp;
  bool active;
};
void expect_up_by_stamps(const std::vector<Up>& seen, const char* screen, bool left = true) {
  SCOPED_TRACE(screen);
  int up = 0, down_after = 0;
  for (const Up& u : seen) {
    const bool want = u.stamp != kNever && u.now - u.stamp < 5;
    EXPECT_EQ(u.active, want) << u.now;
    up += want;
    down_after += u.stamp != kNever && !want;
  }
  EXPECT_GT(up, 0);
  if (left) {
    EXPECT_GT(down_after, 0);
  }
}

TEST_F(ResultCaptureEndToEnd, ThePrizeIsLatchedAtItsFirstFrameWhileToPayFallsAndEachScreenStaysUpFiveFrames) {
  std::vector<RacePrize> prizes;  // each frame the prize screen was captured in
  Stamp last_prize = kNever;
  std::vector<Up> prize_up, champion_up, new_car_up;
  std::vector<int32_t> new_car_timers;
  each_frame_ = [&] {
    const Stamp now = ta_now();
    if (g_rprize_seen != kNever && g_rprize_seen != last_prize) prizes.push_back(g_rprize), last_prize = g_rprize_seen;
    prize_up.push_back({now, g_rprize_seen, ta_race_prize_active()});
    champion_up.push_back({now, g_rcar_seen, ta_champion_active()});
    new_car_up.push_back({now, g_newcar_seen, ta_new_car_active()});
    if (g_newcar_seen != kNever) new_car_timers.push_back(g_newcar_timer);
  };
  run();
  ASSERT_LT(frames_, 1500);

  // The result loader's prize of 12: the whole of it latched as the showing
  // began, the part still to pay falling to 0, the credits after it 5,012.
  ASSERT_FALSE(prizes.empty());
  EXPECT_EQ(prizes.front().to_pay, 12);
  for (size_t i = 0; i < prizes.size(); ++i) {
    EXPECT_EQ(prizes[i].prize, 12) << i;
    EXPECT_EQ(prizes[i].total, 5012) << i;
    EXPECT_EQ(prizes[i].kind, 1) << i;
    EXPECT_EQ(prizes[i].place, 0) << i;
    EXPECT_EQ(prizes[i].flags, 3) << i;
    if (i > 0) {
      EXPECT_LE(prizes[i].to_pay, prizes[i - 1].to_pay) << i;
    }
  }
  EXPECT_EQ(g_rprize.to_pay, 0);
  EXPECT_EQ(g_rprize.prize, 12);
  // The championship screen left at its counter's 90.
  EXPECT_GE(g_champ_timer, 90);
  // The new-car screen: a prize car (kind 0 from the loader), its counter
  // rising to 60, where it stops.
  ASSERT_FALSE(new_car_timers.empty());
  for (size_t i = 1; i < new_car_timers.size(); ++i) EXPECT_GE(new_car_timers[i], new_car_timers[i - 1]) << i;
  EXPECT_EQ(new_car_timers.back(), kNewCarFrames);
  EXPECT_EQ(g_newcar_kind, 0);
  expect_up_by_stamps(prize_up, "race prize");
  expect_up_by_stamps(champion_up, "champion");
  expect_up_by_stamps(new_car_up, "new car", false);  // the run ends on its follow-on screen
}

// The same run with the patched routines' bodies alone (the run's entry
// too) and through their stubs, in each mode: guest memory ends the same;
// in the preservation modes nothing is stamped.
TEST_F(ResultCaptureEndToEnd, TheHooksLeaveGuestMemoryAsTheBodiesAloneDo) {
  const std::vector<PatchedDraw> draws = {
      {kPrizeScreen, 0x800347d4, [](CPU* cpu) { tamain_800347d4_orig(cpu); }},
      {kChampion, 0x80034c98, [](CPU* cpu) { tamain_80034c98_orig(cpu); }},
      {kNewCarScreen, 0x8003cd18, [](CPU* cpu) { tamain_8003cd18_orig(cpu); }},
  };
  auto restart = [&] {
    TearDown();
    frames_ = 0;
    SetUp();
  };
  auto run_once = [&](bool bodies) {
    run_entry_ = bodies ? NativeFn([](CPU* cpu) { tamain_80034f24_orig(cpu); }) : NativeFn(tamain_80034f24);
    run();
    ASSERT_LT(frames_, 1500);
    if (bodies) {
      EXPECT_EQ(g_rprize_seen, kNever);
    }
  };
  expect_memory_as_the_bodies_leave_it(draws, restart, run_once, [](int32_t level) {
    const bool stamped = g_rprize_seen != kNever || g_rcar_seen != kNever || g_newcar_seen != kNever;
    EXPECT_EQ(stamped, level == 0);
    if (level != 0) {
      EXPECT_FALSE(ta_race_prize_active() || ta_champion_active() || ta_new_car_active());
    }
  });
}

}  // namespace
