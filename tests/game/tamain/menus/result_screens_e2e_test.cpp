// The result screens after a won championship through the real run time:
// the result loader with kind 1, place 0, a prize of 12, credits 5,012 and
// flags 3 loads the trophy (its two files given by the archive loaders'
// stand-ins from synthetic bytes, the texture page and two colour blocks
// uploaded through the graphics library to VRAM), then runs the race prize
// screen, the championship screen and the new-car screen on the real
// frame-loop runner paced by vertical blanks, the controller library
// reading a scripted pad, every frame drawn through DMA onto the software
// renderer.
//
// Stood in: the menu music and CD calls, the menu sounds, the settings
// lookup, the archive loaders, the model relocation and the car-model
// driver. Texts, palette and font are synthetic (a font of solid glyphs).
// The picture check compares the race prize screen's still frame at timer
// 120 with a picture built from its line places, palette colours and the
// amount texts "12" and "5,000".
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/display_state.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/result_screen_work.h"
#include "result_screens_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "tests/game/format_tables.h"
#include "tests/game/gpu_kit.h"
#include "tests/game/pad_cells_kit.h"
#include "tests/game/pad_run.h"
#include "tests/game/ram_compare_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/menus/menu_picture_kit.h"
#include "tests/game/tamain_screen_kit.h"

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

constexpr uint32_t kW = 0x801d300c;
constexpr uint32_t kPrizeScreen = 0x80091a50, kChampion = 0x80091a6c, kNewCarScreen = 0x8009228c;
constexpr uint32_t kModel = 0x8018500c, kTextures = 0x801d700c;
constexpr uint32_t kCross = 0x4000;
constexpr uint32_t kDisplayState = 0x800bfea0;
constexpr uint32_t kName = 0x80120000, kBlankTitle = 0x80120040;

// Synthetic colours: the title bar (12), the amounts and their label (7),
// the place line (8), the second line (3).
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBar = {40, 80, 200}, kAmount = {250, 200, 40}, kPlace = {255, 100, 30},
              kLine = {90, 250, 120};

// The texture file: a 64 x 256 page at +0x60 and two colour blocks of
// 64 x 4 from +0x8060, each halfword naming where it lies.
uint16_t page_texel(uint32_t x, uint32_t y) { return uint16_t(0x1000 | ((y * 64 + x) & 0x0FFF)); }
uint16_t clut_texel(uint32_t i, uint32_t x, uint32_t y) {
  return uint16_t(0x2000 + 0x400 * i + y * 64 + x);
}

class ResultScreensEndToEnd : public MenuRunEndToEnd {
 protected:
  void SetUp() override {
    MenuRunEndToEnd::SetUp();
    ts::descriptor(kPrizeScreen, 0x80034438, 0x800347d4, 0x80034a44, ts::kEmptyAt);
    // The titles: a bar and its underline, no picture.
    ts::descriptor(kChampion, 0x80034b60, 0x80034c98, 0x80034ed0, ts::kEmptyAt, kBlankTitle);
    ts::descriptor(kNewCarScreen, 0x8003cc1c, 0x8003cd18, 0x8003ceac, ts::kEmptyAt, kBlankTitle);
    const uint8_t rgb[3] = {200, 200, 200};
    for (uint32_t i = 0; i < 16; ++i) put_bytes(ts::kPalette + 3 * i, rgb, 3);
    auto colour = [](uint32_t index, Rgb c) { put_bytes(ts::kPalette + 3 * index, &c, 3); };
    colour(12, kBar);
    colour(7, kAmount);
    colour(8, kPlace);
    colour(3, kLine);
    sb(kPrizeScreen + kScreenPlace, 2);
    sb(kPrizeScreen + kScreenColour, 12);
    // Every colour phase the same, so that still frames stay still.
    for (uint32_t k = 0; k < 4; ++k) sb(0x80091a4c + k, 7);
    for (uint32_t k = 0; k < 12; ++k) sb(0x80091b6c + k, 8);
    for (uint32_t k = 0; k < 7; ++k) sw(0x80091a30 + 4 * k, 0x800bd000);
    sw(ts::kBlinkPattern, 0);
    ts::plant_menu_display();
    ts::plant_frame_texts();
    const std::pair<uint32_t, const char*> texts[] = {{0x8008cb60, "result\n"},
                                                      {0x8008ce54, "new car\n"},
                                                      {0x800bcd19, " "},
                                                      {0x800bcd69, " "},
                                                      {0x800bcd40, "POLE"},
                                                      {0x800bd000, "FIRST"},
                                                      {0x800bcd31, "WELL DONE"},
                                                      {0x800bcd66, "CR"},
                                                      {0x800bcc3c, "PRESS"},
                                                      {0x800bcbbc, "CHAMPION"},
                                                      {0x800bcbca, "OF ALL"},
                                                      {0x800bccde, "NEW CAR"},
                                                      {0x800bccfa, "ADDED"}};
    for (const auto& t : texts) put_str(t.first, t.second);
    put_str(kName, "TROPHY.ARC");
    put_str(kBlankTitle, " ");
    plant_format_tables();
    mf::plant();

    start_run();
  }

  void run() {
    int tick = 0, phase = 0, still_frame = 0, last_drawn = 0;
    uint32_t still_buffer = 2;
    auto tap = [&]() {
      if (tick == 0) press(kCross);
      if (tick == 3) press(0);
      tick = (tick + 1) % 6;
    };
    StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
      ++frames_;
      const uint32_t buffer = cpu->a0();
      tamain_800702d8(cpu);
      if (each_frame_) each_frame_();
      last_drawn = frames_;
      if (standing(kPrizeScreen) && int16_t(lhu(kW + 0x46)) == 120)
        still_buffer = buffer, still_frame = frames_;
      if (top_screen() == kPrizeScreen && int16_t(lhu(kW + 0x46)) == 130)
        prize_seen_.push_back(lw(kW + 0x04));
      if (tick != 0) {
        tap();
      } else if (phase == 0 && standing(kPrizeScreen) && int16_t(lhu(kW + 0x46)) == 170) {
        tap(), phase = 1;
      } else if (phase == 1 && standing(kChampion) && int16_t(lhu(kW + 0x28)) == 90) {
        champion_at_ = frames_;
        tap(), phase = 2;
      } else if (phase == 2 && standing(kNewCarScreen) && int8_t(lbu(lw(0x800b533c))) >= 60) {
        tap(), phase = 3;
      }
      if (frames_ >= 1500) sb(ts::kMW + kMenuEndRun, 1);
    });
    StandIn sync(TA_SLOT(tamain_80086b5c), [&](CPU* cpu) {
      tamain_80086b5c(cpu);
      if (still_frame != 0 && still_.empty() && last_drawn == still_frame) {
        const uint32_t y0 =
            uint32_t(lh(kDisplayState + kDisplayAreas + kDisplayAreaSize * still_buffer + 2));
        still_.assign(320 * 240, 0);
        const uint16_t* vram = g_renderer->vram();
        for (uint32_t y = 0; y < 240; ++y)
          for (uint32_t x = 0; x < 320; ++x) still_[y * 320 + x] = vram[(y0 + y) * kVramW + x];
      }
    });
    guest_call(run_entry_, {1, 0, 12, 5012, 3});
  }
  std::vector<uint16_t> still_;
  std::function<void()> each_frame_;  // after each frame's drawing start
  NativeFn run_entry_ = tamain_80034f24;  // the result loader, or its body alone

  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn music_stop_{TA_SLOT(tamain_8003a2a4)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  StandIn cd_mode_{TA_SLOT(tamain_80070170)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn key_{TA_SLOT(tamain_8007bbec), kName};
  StandIn dir_{TA_SLOT(tamain_8006ad00), [](CPU* cpu) {
                 sw(cpu->a1(), 300);
                 for (uint32_t e = 0; e < 8; ++e)
                   sw(cpu->a2() + 16 + 12 * e + 8, e == 7 ? 0x8460 : 0x400);
                 ret(cpu, cpu->a2());
               }};
  StandIn entry_{TA_SLOT(tamain_8006ae3c), [](CPU* cpu) {
                   const uint32_t dest = lw(cpu->sp() + 16);
                   if (cpu->a3() == 7) {
                     sh(dest + 14, 2);
                     for (uint32_t y = 0; y < 256; ++y)
                       for (uint32_t x = 0; x < 64; ++x)
                         sh(dest + 0x60 + 2 * (y * 64 + x), page_texel(x, y));
                     for (uint32_t i = 0; i < 2; ++i)
                       for (uint32_t k = 0; k < 256; ++k)
                         sh(dest + 0x8060 + 512 * i + 2 * k, clut_texel(i, k % 64, k / 64));
                   } else {
                     for (uint32_t k = 0; k < 0x400; k += 4) sw(dest + k, 0x4D4D0000 + k);
                   }
                   ret(cpu, dest);
                 }};
  StandIn relocate_{TA_SLOT(tamain_80071388)};
  StandIn driver_{TA_SLOT(tamain_8006cb7c)};
  int frames_ = 0, champion_at_ = 0;
  std::vector<uint32_t> prize_seen_;
};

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
