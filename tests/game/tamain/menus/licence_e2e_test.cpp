// The licence after-race screens through the real run time: a synthetic disc
// whose game data file names the licence archive, read through the CD-ROM
// device, tamain's CD library and file layer; the background picture
// uploaded through the graphics library into VRAM; then the screen run on
// the real frame-loop runner paced by vertical blanks, the controller
// library reading the run time's pad from a scripted report: the prize
// screen, the record name entry (one letter typed on the keyboard's grid),
// the licence-complete screen and the post-test menu's retry. The same run
// with the game's own texts and generic menu on a synthetic font through
// the HD front end: the prize, post-test and records pages chosen and drawn
// as the game's screens come and go, the lit card following the script;
// nothing of them in either preservation mode.
//
// Stood in: the turning model (start, step, draw), the keyboard's drawing
// and the medal images, and but for the HD pages' run the texts and their
// widths and the generic menu's drawing; the lines, rectangles and sprites are drawn by the game. Tables,
// descriptors, menus, texts, the class tables and the pictures are
// synthetic.
#include "frontend/fe_canvas.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/menus/gen_menu.h"
#include "game/tamain/menus/licence_work.h"
#include "licence_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/engine/cd_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

namespace ts = tamain_screen;
using files_test::Bytes;

constexpr uint32_t kW = 0x801f300c;
constexpr uint32_t kPostTest = 0x800920e0, kPrize = 0x800920fc, kComplete = 0x80092118, kNameScreen = 0x80092134;
constexpr uint32_t kRecordsScreen = 0x80092150;
constexpr uint32_t kMenu = 0x800920c0, kMenuItems = 0x80121800;
constexpr uint32_t kKey = 0x8008ccec, kGameDataName = 0x80122000, kTitle = 0x80121000;
constexpr uint32_t kArena = 0x80150000, kArenaSize = 0x30000;
constexpr uint32_t kArenaPastFont = 0x80170000;  // the arena above the synthetic font's rows
constexpr uint32_t kClass = 0x800cb828, kTest = 0x800cb829, kLastName = 0x800cffb8;
constexpr uint32_t kRow = 0x800c77dc + 1792 * 1 + 224 * 2;  // class 1, test 2, row 0
constexpr uint32_t kActionTable = 0x8008cccc;
constexpr uint32_t kDisplayState = 0x800bfea0;
constexpr uint32_t kGenKinds = 0x8008ce10, kGenLabel = 0x8003c020;  // the generic menu's kind table, its label

// A picture: a colour table of 16, then w x h halfwords of pixels.
Bytes picture(const std::vector<uint16_t>& clut, uint32_t w, uint32_t h, const std::vector<uint16_t>& pixels) {
  return archive_kit::image_block(clut, 16, w, h, pixels);
}
uint16_t clut_colour(int i) { return uint16_t(0x4000 | i * 33); }
uint16_t pixel_word(int x, int y) { return uint16_t((x * 7 + y * 13) & 0x7FFF) | 0x0101; }
constexpr int kPicW = 8, kPicH = 4;  // halfwords

Bytes licence_picture() {
  std::vector<uint16_t> clut(16), pixels;
  for (int i = 0; i < 16; ++i) clut[size_t(i)] = clut_colour(i);
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) pixels.push_back(pixel_word(x, y));
  return picture(clut, kPicW, kPicH, pixels);
}
// The picture check's background: 320 x 240 texels of eight bits (160
// halfwords a row), every texel colour 1 of the table.
constexpr uint16_t kBackTexel = 20 | 10 << 5 | 25 << 10;
Bytes full_picture() {
  std::vector<uint16_t> clut(16, 0);
  clut[1] = kBackTexel;
  return picture(clut, 160, 240, std::vector<uint16_t>(160 * 240, 0x0101));
}
bool g_full_picture = false;
// The archive: six unpacked entries, the picture last, each from a sector.
Bytes licence_archive() {
  std::vector<Bytes> data;
  std::vector<files_test::ArcEntry> entries;
  uint32_t at = 2048;
  for (uint32_t k = 0; k < 6; ++k) {
    data.push_back(k == 5 ? (g_full_picture ? full_picture() : licence_picture()) : Bytes(32, uint8_t(k)));
    entries.push_back({at, uint32_t(data.back().size()), uint32_t(data.back().size())});
    at += (uint32_t(data.back().size()) + 2047) & ~2047u;
  }
  Bytes a = files_test::archive_header(0, entries);
  for (uint32_t k = 0; k < 6; ++k) {
    a.resize(entries[k].offset, 0);
    a.insert(a.end(), data[k].begin(), data[k].end());
  }
  a.resize(at, 0);
  return a;
}
Bytes game_data_file() {
  Bytes f(72 + 32, 0);
  const std::string settings = std::string("LICENCE=\\LIC.ARC") + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

class LicenceEndToEnd : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    g_full_picture = full_picture_;
    plant_gpu_library();
    print_.emplace(kPrintAt);
    if (!real_drawing_) {
      width_.emplace(TA_SLOT(tamain_8003a8bc), 40);
      big_text_.emplace(TA_SLOT(tamain_8003a874));
      text_width_.emplace(TA_SLOT(tamain_8006c8e0), 8);
      text_.emplace(TA_SLOT(tamain_8006c9f0));
      shifted_.emplace(TA_SLOT(tamain_80035e08));
      shifted_width_.emplace(TA_SLOT(tamain_80035f44), 40);
      gen_menu_.emplace(TA_SLOT(tamain_8003b9f8));
    }
    plant_tamain_pad_cells(true);
    ts::plant_tables();
    ts::plant_framework_screens();
    put_str(kTitle, "LICENCE");
    ts::plant_licence_descriptors(kTitle);
    ts::plant_menu_display();
    if (real_drawing_) {
      // The game's own text and generic menu on a synthetic font, every
      // item kind drawn as a label.
      ts::plant_frame_texts();
      menu_font::plant();
      for (uint32_t k = 0; k < 15; ++k) sw(kGenKinds + 4 * k, kGenLabel);
    }
    put_str(kKey, "LICENCE");
    put_str(kGameDataName, "\\GAME.DAT");
    sb(0x800b1ad0, 20);  // the pads' repeat: 20 frames before the first
    sb(0x800b1ad1, 4);
    // The post-test menu: three items; a plausible action table (back, the
    // test choice on -1, choices 0 to 2, records, card save, leave).
    sb(kMenu + kGenCount, 3);
    sw(kMenu + kGenItems, kMenuItems);
    for (uint32_t i = 0; i < 3; ++i) sb(kMenuItems + 8 * i, 12);
    const uint32_t actions[8] = {0x80038d5c, 0x80038d7c, 0x80038e60, 0x80038e60,
                                 0x80038e60, 0x80038e4c, 0x80038e20, 0x80038d64};
    for (uint32_t i = 0; i < 8; ++i) sw(kActionTable + 4 * i, actions[i]);
    // Class 1 of five tests, test 2 just driven; the tile picture.
    sb(kClass, 1);
    sb(kTest, 2);
    sb(0x8008fb7c + 1, 5);
    sb(0x8008fb78 + 1, 8);
    const Bytes tile = picture(std::vector<uint16_t>(16, 0x1234), 2, 2, std::vector<uint16_t>(4, 0x4321));
    put_bytes(0x80091f30, tile.data(), tile.size());
    put_str(kLastName, "ACE");
    for (uint32_t i = 0; i < 28; ++i) sb(kRow + i, 0x2E);
    sw(kRow + 12, 61234);

    use_image(fixture::iso_image({{"GAME.DAT;1", game_data_file()}, {"LIC.ARC;1", licence_archive()}}));
    files_test::start_file_layer(real_drawing_ ? kArenaPastFont : kArena, kArenaSize);
    cold_start();
    identify();
    ASSERT_EQ(guest_call(tamain_80069fb8, {kGameDataName, kGameData, 0}).v0, 1u);
    ASSERT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u);
    ASSERT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);
    pad_run_begin();
    guest_call(tamain_8007a39c);
  }
  void TearDown() override {
    pad_run_end();
    print_.reset();
    CdLibTest::TearDown();
  }
  bool full_picture_ = false;
  bool real_drawing_ = false;  // the texts and the generic menu drawn by the game's routines
  std::optional<StandIn> print_;
  // Unless real_drawing_: the texts, their widths and the generic menu.
  std::optional<StandIn> width_, big_text_, text_width_, text_, shifted_, shifted_width_, gen_menu_;
  StandIn keyboard_draw_{TA_SLOT(tamain_8003c958)};
  StandIn medal_{TA_SLOT(tamain_8003ad10)};
  StandIn motion_start_{TA_SLOT(tamain_8003d170)};
  StandIn motion_step_{TA_SLOT(tamain_8003d1a8)};
  StandIn model_{TA_SLOT(tamain_8003d23c)};
};

// The scripted pad: each step waits for its screen on top with input live
// (the award screens also for their counter at 90), then holds its buttons
// three frames and releases them three.
struct Step {
  uint32_t screen, buttons;
};

// The licence after-race run: prize, record name, licence complete and the
// post-test menu's retry. `each_frame`, when given, runs after each frame's
// drawing start.
struct RetryRun {
  size_t step = 0, steps = 0;
  int frames = 0;
  std::vector<uint32_t> tops;
  uint32_t result = 0;
};
RetryRun run_retry_script(const std::function<void()>& each_frame = {}) {
  constexpr uint32_t kCross = 0x4000, kDown = 0x0040, kRight = 0x0020, kStart = 0x0008;
  const std::vector<Step> script = {
      {kPrize, kCross},                                             // leave the prize screen
      {kNameScreen, kDown}, {kNameScreen, kDown}, {kNameScreen, kRight},  // to 'A': row 2, column 1
      {kNameScreen, kCross}, {kNameScreen, kStart},                 // type it, finish
      {kComplete, kCross},                                          // leave the licence-complete screen
      {kPostTest, kDown}, {kPostTest, kCross},                      // item 1: retry
  };
  RetryRun r;
  r.steps = script.size();
  int held = 0;
  auto report = [](uint32_t buttons) {
    const uint32_t low = ~buttons & 0xFFFF;
    pad_report({0x00, 0x41, uint8_t(low), uint8_t(low >> 8)});
  };
  report(0);
  StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
    ++r.frames;
    tamain_800702d8(cpu);
    if (each_frame) each_frame();
    const uint32_t top = lw(ts::kMW + kMenuStack + 4 * lbu(ts::kMW + kMenuTop));
    if (r.tops.empty() || r.tops.back() != top) r.tops.push_back(top);
    if (r.frames >= 1500) sb(ts::kMW + kMenuEndRun, 1);
    if (held > 0) {
      if (--held == 3) report(0);
      return;
    }
    if (r.step >= script.size()) return;
    const Step& s = script[r.step];
    bool ready = top == s.screen && lbu(ts::kMW + kMenuInputLive) != 0 && lbu(ts::kMW + kMenuSlide) == 0;
    if (s.screen == kPrize) ready = ready && lhu(kW + 0x26) == 90;
    if (s.screen == kComplete) ready = ready && lhu(kW + 0x28) == 90;
    if (ready) {
      report(s.buttons);
      held = 6;
      ++r.step;
    }
  });
  r.result = guest_call(tamain_80039aa4, {3, 0, 1}).v0;
  return r;
}

TEST_F(LicenceEndToEnd, PrizeNameCompleteAndRetry) {
  RetryRun run = run_retry_script();
  size_t& step = run.step;
  int& frames = run.frames;
  const std::vector<uint32_t>& tops = run.tops;
  EXPECT_EQ(run.result, 1u);

  EXPECT_LT(frames, 1500);
  EXPECT_EQ(step, run.steps);
  const std::vector<uint32_t> want_tops = {kPrize, kNameScreen, kComplete, kPostTest, 0x800921b4};
  std::vector<uint32_t> seen;
  for (uint32_t t : tops)
    if (seen.empty() || seen.back() != t) seen.push_back(t);
  // In this order, each after the one before.
  auto at = seen.begin();
  for (uint32_t t : want_tops) {
    at = std::find(at, seen.end(), t);
    ASSERT_NE(at, seen.end()) << std::hex << t;
  }
  EXPECT_EQ(get_str(kRow), "ACEA");
  EXPECT_EQ(lw(kRow + 12), 61234u);  // the time behind the name kept
  EXPECT_EQ(get_str(kLastName), "ACEA");
  EXPECT_EQ(lbu(kTest), 2u);

  // The picture's pixels at (448, 256), its colour table at (384, 511).
  const uint16_t* vram = g_renderer->vram();
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x)
      ASSERT_EQ(vram[(256 + y) * kVramW + 448 + x], pixel_word(x, y)) << x << "," << y;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vram[511 * kVramW + 384 + i], clut_colour(i)) << i;

  // A second run reads nothing from the disc: the archive's table area is
  // left as it is.
  for (uint32_t i = 0; i < 0x1000; i += 4) sw(0x801d300c + i, 0xA5A5A5A5);
  StandIn list(TA_SLOT(tamain_8003b91c), [](CPU* cpu) {
    ret(cpu, lbu(ts::kMW + kMenuInputLive) ? 0xFFFFFFFEu : 0xFFFFFFFFu);
  });
  frames = 0;
  StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
    ++frames;
    tamain_800702d8(cpu);
    if (frames >= 1500) sb(ts::kMW + kMenuEndRun, 1);
  });
  EXPECT_EQ(guest_call(tamain_80039aa4, {0, 0xFFFFFFFF, 0}).v0, 0xFFFFFFFFu);
  EXPECT_LT(frames, 1500);
  EXPECT_EQ(lw(0x801d300c), 0xA5A5A5A5u);
}


// ---------------------------------------------------------------------------
// The HD screens' capture of the same run, through the real hooks.

constexpr uint32_t kAward3Text = 0x800bcbe1;  // the gold award's text
const std::string kGoldText = "YOU WON THE GOLDEN CUP";  // synthetic; the silver text starts 24 bytes on

class LicenceCaptureEndToEnd : public LicenceEndToEnd {
 protected:
  void SetUp() override {
    LicenceEndToEnd::SetUp();
    saved_level_ = g_original_game;
    g_original_game = 0;
    ta_screens_reset();
    put_str(kAward3Text, kGoldText);
  }
  void TearDown() override {
    g_original_game = saved_level_;
    ta_screens_reset();
    LicenceEndToEnd::TearDown();
  }
  int32_t saved_level_ = 0;
};

TEST_F(LicenceCaptureEndToEnd, ThePrizeScreenIsCapturedAsItsWorkRecordHoldsItAndStaysUpFiveFrames) {
  // Each frame, as its drawing starts: the clock, the prize screen's last
  // stamp and counter, and its predicate.
  struct Seen {
    Stamp now, stamp;
    int32_t timer;
    bool active;
  };
  std::vector<Seen> seen;
  RetryRun run = run_retry_script([&] { seen.push_back({ta_now(), g_prize_seen, g_prize_timer, ta_prize_active()}); });
  ASSERT_EQ(run.step, run.steps);

  EXPECT_EQ(g_prize_text, kGoldText);
  EXPECT_EQ(g_prize_award, 3);  // named by the text
  // The counter as the screen drew it rises with the frames (by no more than
  // the frames between two drawings) to 90, where it waits for the press.
  EXPECT_EQ(g_prize_timer, 90);
  Stamp last = kNever;
  int32_t timer = 0, drawings = 0;
  for (const Seen& s : seen) {
    if (s.stamp == kNever || s.stamp == last) continue;
    if (last != kNever) {
      EXPECT_LE(uint64_t(uint32_t(s.timer - timer)), s.stamp - last) << s.now;
    }
    timer = s.timer, last = s.stamp, ++drawings;
  }
  EXPECT_GT(drawings, 30);
  // Up from its first drawing until five frames after its last.
  const Stamp final_stamp = g_prize_seen;
  int after = 0, late = 0;
  for (const Seen& s : seen) {
    const bool want = s.stamp != kNever && s.now - s.stamp < 5;
    EXPECT_EQ(s.active, want) << s.now;
    if (s.now > final_stamp) (s.now - final_stamp < 5 ? after : late)++;
  }
  EXPECT_GT(after, 0);
  EXPECT_GT(late, 0);
  // The post-test screen: stamped, and the test just driven (class 1, test 2)
  // is the one its class's list re-opens on.
  EXPECT_NE(g_post_seen, kNever);
  EXPECT_EQ(g_lic_test, (std::array<int32_t, 3>{-1, 2, -1}));
}

// The same run with the patched drawings' bodies alone and through their
// stubs, in each mode: guest memory ends the same; in the preservation
// modes nothing is stamped.
TEST_F(LicenceCaptureEndToEnd, TheHooksLeaveGuestMemoryAsTheBodiesAloneDo) {
  const std::vector<PatchedDraw> draws = {
      {kPrize, 0x8003844c, [](CPU* cpu) { tamain_8003844c_orig(cpu); }},
      {kPostTest, 0x80038ff8, [](CPU* cpu) { tamain_80038ff8_orig(cpu); }},
      {kRecordsScreen, 0x800395b4, [](CPU* cpu) { tamain_800395b4_orig(cpu); }},
  };
  auto restart = [&] {
    TearDown();
    SetUp();
  };
  auto run = [&](bool bodies) {
    ASSERT_EQ(run_retry_script().step, 9u);
    if (bodies) {
      EXPECT_EQ(g_prize_seen, kNever);
    }
  };
  expect_memory_as_the_bodies_leave_it(draws, restart, run, [](int32_t level) {
    if (level == 0) {
      EXPECT_NE(g_prize_seen, kNever);
      EXPECT_NE(g_post_seen, kNever);
      return;
    }
    EXPECT_EQ(g_prize_seen, kNever);
    EXPECT_EQ(g_post_seen, kNever);
    EXPECT_EQ(g_records_seen, kNever);
    EXPECT_EQ(g_lic_test, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_FALSE(ta_prize_active() || ta_post_active() || ta_records_active());
  });
}

class LicencePictureCheck : public LicenceEndToEnd {
 protected:
  LicencePictureCheck() { full_picture_ = true; }
};

// The frame the rules give for the post-test menu standing still at
// brightness 255 (level 127): the background's texel modulated by the
// level, the frame's title bar, the header line,
// the band, the five tiles' outlines at their fixed places, and the line
// and square in palette colour 4. Texts, medals and the menu are stood in.
std::vector<uint16_t> expected_post_test(const uint8_t bar[3], const uint8_t c4[3]) {
  auto rgb15 = [](uint32_t r, uint32_t g, uint32_t b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); };
  auto mod = [](uint32_t k) { return std::min<uint32_t>(31, (k * 127) >> 7); };
  const uint16_t back = uint16_t(mod(kBackTexel & 31) | mod((kBackTexel >> 5) & 31) << 5 | mod(kBackTexel >> 10) << 10);
  std::vector<uint16_t> px(320 * 240, back);
  auto rect = [&](int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (x >= 0 && x < 320 && y >= 0 && y < 240) px[size_t(y * 320 + x)] = c;
  };
  rect(0, 0, 319, 27, rgb15(bar[0], bar[1], bar[2]));  // the title bar
  rect(0, 41, 319, 41, rgb15(255, 0, 0));              // the header line
  rect(0, 42, 319, 57, rgb15(31, 31, 63));             // the band: b >> 3, b >> 3, b >> 2
  for (int i = 0; i < 5; ++i) {                         // tiles at 168 - 12 n + 24 i, y 62
    const int x = 168 - 12 * 5 + 24 * i, y = 62;
    const uint16_t g = rgb15(63, 63, 63);
    rect(x - 9, y + 9, x + 8, y + 9, g);
    rect(x - 9, y + 26, x + 8, y + 26, g);
    rect(x - 9, y + 10, x - 9, y + 25, g);
    rect(x + 8, y + 10, x + 8, y + 25, g);
  }
  const uint16_t c = rgb15(c4[0], c4[1], c4[2]);
  rect(72, 162, 319, 162, c);
  rect(52, 142, 62, 152, c);
  return px;
}

TEST_F(LicencePictureCheck, ThePostTestMenusStillFrame) {
  const uint8_t bar[3] = {200, 120, 40}, c4[3] = {200, 96, 48};
  const uint32_t colour_index = 9;
  sb(kPostTest + kScreenPlace, 2);
  sb(kPostTest + kScreenColour, colour_index);
  put_bytes(ts::kPalette + 3 * colour_index, bar, 3);
  put_bytes(ts::kPalette + 3 * 4, c4, 3);
  int frames = 0, still_frame = 0, last_drawn = 0, kept_frame = 0;
  uint32_t still_buffer = 2;
  StandIn list(TA_SLOT(tamain_8003b91c), [&](CPU* cpu) {
    ret(cpu, frames > 80 && lbu(ts::kMW + kMenuInputLive) ? 0xFFFFFFFEu : 0xFFFFFFFFu);
  });
  StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
    ++frames;
    const uint32_t buffer = cpu->a0();
    tamain_800702d8(cpu);
    last_drawn = frames;
    if (lbu(ts::kMW + kMenuTop) == 1 && lw(ts::kMW + kMenuStack + 4) == kPostTest && lbu(ts::kMW + kMenuSlide) == 0 &&
        frames < 70)
      still_buffer = buffer, still_frame = frames;
    if (frames >= 600) sb(ts::kMW + kMenuEndRun, 1);
  });
  std::vector<uint16_t> shown;
  StandIn sync(TA_SLOT(tamain_80086b5c), [&](CPU* cpu) {
    tamain_80086b5c(cpu);
    if (still_frame != 0 && still_frame != kept_frame && last_drawn == still_frame) {
      const uint32_t y0 = uint32_t(lh(kDisplayState + kDisplayAreas + kDisplayAreaSize * still_buffer + 2));
      shown.assign(320 * 240, 0);
      const uint16_t* vram = g_renderer->vram();
      for (uint32_t y = 0; y < 240; ++y)
        for (uint32_t x = 0; x < 320; ++x) shown[y * 320 + x] = vram[(y0 + y) * kVramW + x];
      kept_frame = still_frame;
    }
  });

  EXPECT_EQ(guest_call(tamain_80039aa4, {0, 0xFFFFFFFF, 0}).v0, 0xFFFFFFFFu);
  EXPECT_LT(frames, 600);
  ASSERT_GT(kept_frame, 0);
  const std::vector<uint16_t> want = expected_post_test(bar, c4);
  int bad = 0;
  // Rows 28 to 40 and from 200 on are the frame's title line and button
  // guide, whose style is the framework's: left out.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      if ((y >= 28 && y <= 40) || y >= 200) continue;
      const uint16_t got = shown[size_t(y * 320 + x)], w = want[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

// ---------------------------------------------------------------------------
// The HD pages of the same screens: the run with the game's own texts and
// generic menu on a synthetic font, the real hooks and the HD front end on,
// the menu of four items (replay, try again, the session item, records).

constexpr uint32_t kLabels = 0x80121900;
const char* const kItemLabels[4] = {"Replay", "Try Again", "Session", "Records"};

class LicencePagesEndToEnd : public LicenceCaptureEndToEnd {
 protected:
  LicencePagesEndToEnd() { real_drawing_ = true; }
  void SetUp() override {
    LicenceCaptureEndToEnd::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    sb(kMenu + kGenCount, 4);
    for (uint32_t i = 0; i < 4; ++i) {
      sb(kMenuItems + 8 * i, i == 2 ? 8 : 12);
      sw(kMenuItems + 8 * i + 4, kLabels + 16 * i);
      put_str(kLabels + 16 * i, kItemLabels[i]);
    }
  }
  void TearDown() override {
    g_cfg.preservation = 0;
    fe_screen_reset();
    fe_build_reset();
    LicenceCaptureEndToEnd::TearDown();
  }

  // What one frame showed, as its drawing started: the game's screen on
  // top and its post-test cursor, the screen choice, whether the frame
  // build drew and whether its texts are the chosen page's own, the lit
  // card's label, and the stamps.
  struct Shown {
    Stamp now;
    uint32_t top;
    int32_t cursor;
    int screen;
    bool built, page_own;
    std::string lit;
    Stamp prize, post, post_menu, records;
  };
  static std::vector<std::string> texts_of(const std::vector<FeOp>& ops) {
    std::vector<std::string> out;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText) out.push_back(it.text);
    return out;
  }
  static Shown look(uint32_t top) {
    Shown s{ta_now(), top, int8_t(lbu(kMenu + kGenCursor)), fe_screen(), false, false, {},
            g_prize_seen, g_post_seen, g_post_menu_seen, g_records_seen};
    std::vector<FeOp> ops;
    s.built = fe_build(ops, 1920, 1080);
    void (*page)(FeCanvas&) = s.screen == 15 ? ta_prize_build : s.screen == 19 ? ta_post_build
                              : s.screen == 20 ? ta_records_build : nullptr;
    if (page) {
      std::vector<FeOp> own;
      FeCanvas c(own, 1920, 1080);
      page(c);
      s.page_own = texts_of(ops) == texts_of(own);
    }
    // The lit card: its label in the dark ink, 18 units further right.
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (s.screen == 19 && it.kind == UiItem::kText && it.colour == 0xff181210u && it.x0 == 606 + 18 + 124)
          s.lit = it.text;
    return s;
  }

  // The run through the pages: the prize left, the name typed as before,
  // the licence-complete screen left, then on the post-test menu down to
  // Records and into it, back after a moment, and up to Try Again.
  struct PagesRun {
    std::vector<Shown> frames;
    int phase = 0;
    uint32_t result = 0;
  };
  PagesRun run_pages() {
    constexpr uint32_t kCross = 0x4000, kDown = 0x0040, kUp = 0x0010, kRight = 0x0020, kStart = 0x0008;
    constexpr uint32_t kBack = 0x1000;
    PagesRun r;
    int held = 0, frames = 0, on_records = 0;
    auto report = [](uint32_t buttons) {
      const uint32_t low = ~buttons & 0xFFFF;
      pad_report({0x00, 0x41, uint8_t(low), uint8_t(low >> 8)});
    };
    report(0);
    StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
      ++frames;
      tamain_800702d8(cpu);
      const uint32_t top = lw(ts::kMW + kMenuStack + 4 * lbu(ts::kMW + kMenuTop));
      r.frames.push_back(look(top));
      if (frames >= 2500) sb(ts::kMW + kMenuEndRun, 1);
      if (held > 0) {
        if (--held == 3) report(0);
        return;
      }
      const bool live = lbu(ts::kMW + kMenuInputLive) != 0 && lbu(ts::kMW + kMenuSlide) == 0;
      const int32_t cursor = int8_t(lbu(kMenu + kGenCursor));
      uint32_t press = 0;
      switch (r.phase) {
        case 0: if (top == kPrize && live && lhu(kW + 0x26) == 90) press = kCross; break;
        case 1: case 2: if (top == kNameScreen && live) press = kDown; break;
        case 3: if (top == kNameScreen && live) press = kRight; break;
        case 4: if (top == kNameScreen && live) press = kCross; break;
        case 5: if (top == kNameScreen && live) press = kStart; break;
        case 6: if (top == kComplete && live && lhu(kW + 0x28) == 90) press = kCross; break;
        case 7:
          if (top == kPostTest && live) press = cursor < 3 ? kDown : kCross;
          break;
        case 8:
          if (top == kRecordsScreen && live && ++on_records > 20) press = kBack;
          break;
        case 9:
          if (top == kPostTest && live) press = cursor > 1 ? kUp : kCross;
          break;
        default: break;
      }
      if (!press) return;
      report(press);
      held = 6;
      const bool steps_on = (r.phase != 7 || press == kCross) && (r.phase != 9 || press == kCross);
      if (steps_on) ++r.phase;
    });
    r.result = guest_call(tamain_80039aa4, {3, 0, 1}).v0;
    return r;
  }
};

bool recent_at(Stamp stamp, Stamp now) { return stamp != kNever && now - stamp < 5; }

TEST_F(LicencePagesEndToEnd, TheAfterRaceScreensAreTheirHdPagesFollowingTheGame) {
  const PagesRun run = run_pages();
  ASSERT_EQ(run.phase, 10);
  EXPECT_EQ(run.result, 1u);  // Try Again

  // The pages in the game's order: the prize, the post-test menu, its
  // records, the menu again.
  std::vector<int> order;
  for (const Shown& s : run.frames)
    if ((s.screen == 15 || s.screen == 19 || s.screen == 20) && (order.empty() || order.back() != s.screen))
      order.push_back(s.screen);
  EXPECT_EQ(order, (std::vector<int>{15, 19, 20, 19}));

  for (const Shown& s : run.frames) {
    SCOPED_TRACE(s.now);
    // A page is chosen while its screen was drawn in this frame or one of
    // the four before, never from the fifth on (the choice is made once a
    // frame, at its first pad read or picture).
    EXPECT_EQ(s.screen == 15, recent_at(s.prize, s.now));
    if (s.screen == 20) {
      EXPECT_TRUE(recent_at(s.records, s.now));
    }
    if (s.screen == 19) {
      EXPECT_TRUE(recent_at(s.post, s.now) && recent_at(s.post_menu, s.now));
    }
    // The frame's list is the chosen page's.
    if (s.screen == 15 || s.screen == 19 || s.screen == 20) {
      EXPECT_TRUE(s.built);
      EXPECT_TRUE(s.page_own);
    }
  }

  // The lit card follows the scripted moves: down from Replay to Records,
  // then back up to Try Again.
  std::vector<std::string> lit;
  for (const Shown& s : run.frames)
    if (s.screen == 19 && !s.lit.empty() && (lit.empty() || lit.back() != s.lit)) lit.push_back(s.lit);
  EXPECT_EQ(lit, (std::vector<std::string>{"REPLAY", "TRY AGAIN", "TRY SESSION", "RECORDS", "TRY SESSION", "TRY AGAIN"}));

  // The records page shows the class's test just driven with the new record.
  EXPECT_EQ(g_records_session, 2);
  EXPECT_EQ(g_records[0].name, "ACEA");
  EXPECT_EQ(g_records[0].time, 61234u);
}

TEST_F(LicencePagesEndToEnd, InEitherPreservationModeEveryFrameIsTheGamesOwn) {
  for (int32_t level : {1, 2}) {
    SCOPED_TRACE(level);
    if (level == 2) {
      TearDown();
      SetUp();
    }
    g_original_game = level;
    g_cfg.preservation = 1;
    const PagesRun run = run_pages();
    ASSERT_EQ(run.phase, 10);
    for (const Shown& s : run.frames) {
      EXPECT_EQ(s.screen, 0) << s.now;
      EXPECT_FALSE(s.built) << s.now;
    }
    EXPECT_EQ(g_prize_seen, kNever);
    EXPECT_EQ(g_records_seen, kNever);
  }
}

}  // namespace
