// The whole game's stage pictures checked as pictures: the frame the display
// shows on the synthetic disc (tests/game/game_disc_kit.h), captured from the
// run time's video memory as the stages capture it, against a picture worked
// out here from the disc's own synthetic data and the rules for where and
// how each screen puts it, never from what the renderer drew. Each check
// writes <stage>_expected.png, <stage>_actual.png and <stage>_diff.png (the
// frame dimmed, unjudged pixels grey, wrong ones magenta) into the picture
// tests' folder.
#include "game/common/menus/menu_work.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/page_table.h"
#include "runtime/hook_calls.h"
#include "runtime/renderer.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/common/movies/movie_clip_kit.h"
#include "tests/game/whole_game_pictures.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/overlay_raster.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using whole_game_pictures::shown;

}  // namespace

RasterFrame whole_game_pictures::shown() {
  int w = 0, h = 0;
  const std::vector<uint8_t> rgba = game_run::displayed(w, h);
  RasterFrame f(w, h);
  for (size_t i = 0; i < f.px.size(); ++i)
    f.px[i] = 0xFF000000u | rgba[4 * i] | uint32_t(rgba[4 * i + 1]) << 8 | uint32_t(rgba[4 * i + 2]) << 16;
  return f;
}

namespace {

// The shown frame against the expected picture: at most `tolerance` a
// channel on every judged pixel, and the three pictures written.
void expect_picture(const std::string& stage, const RasterFrame& got, const RefPicture& want, int tolerance) {
  const std::string dir = raster_picture_dir() + "/whole_game_" + stage;
  raster_write_png(dir + "_expected.png", want.frame());
  raster_write_png(dir + "_actual.png", got);
  ASSERT_EQ(got.w, want.frame().w) << stage;
  ASSERT_EQ(got.h, want.frame().h) << stage;
  raster_write_png(dir + "_diff.png", raster_diff_picture(got, want, tolerance));
  const RasterDiff d = raster_compare(got, want, tolerance);
  EXPECT_GT(d.judged, 0u) << stage;
  EXPECT_EQ(d.differing, 0u) << stage << ": " << d.differing << " of " << d.judged << " judged pixels wrong, first at ("
                             << d.first_x << ", " << d.first_y << "): 0x" << std::hex << d.got << ", expected 0x"
                             << d.want << " (" << dir << "_diff.png)";
}

// Video memory as bytes (two a 16-bit unit, low first), with the bytes
// whose content the expectation knows.
struct VramBytes {
  std::vector<uint8_t> b = std::vector<uint8_t>(size_t(2 * kVramW) * kVramH, 0);
  std::vector<uint8_t> known = std::vector<uint8_t>(b.size(), 0);
  void put(uint32_t x_byte, uint32_t y, uint8_t v) {
    const size_t at = size_t(y) * 2 * kVramW + x_byte;
    b[at] = v, known[at] = 1;
  }
  // A 24-bit display of w x h pixels from unit (x, y): three bytes a pixel,
  // red, green, blue; a pixel with a byte not known left unjudged.
  RefPicture display_24(uint32_t x, uint32_t y, int w, int h) const {
    RefPicture p(w, h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const size_t at = size_t(y + r) * 2 * kVramW + 2 * x + 3 * size_t(c);
        if (!known[at] || !known[at + 1] || !known[at + 2]) continue;
        p.set(c, r, 0xFF000000u | b[at] | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16);
      }
    return p;
  }
};

// The grey of a macroblock of one DC word in its four luminance blocks and
// none in its colour blocks, decoded in 24-bit colour by the run time's
// motion decoder fed it directly (before a run: the decoder is reset).
uint8_t flat_grey(uint16_t dc) {
  movie_clip::Frame f;
  f.stream = {6, 0x3000};
  for (int b = 0; b < 6; ++b) f.stream.insert(f.stream.end(), {b < 2 ? uint16_t(0) : dc, uint16_t(0xFE00)});
  const std::vector<uint32_t> words = movie_clip::reference_decode(f, movie_clip::Depth::k24);
  EXPECT_EQ(words.size(), 16u * 16u * 3u / 4u);
  const uint8_t grey = words.empty() ? 0 : uint8_t(words[0]);
  for (uint32_t w : words)
    EXPECT_EQ(w, grey * 0x01010101u) << "a flat macroblock decodes to one grey, dc 0x" << std::hex << dc;
  return grey;
}

// A packed picture of the title's archive decoded into video memory as the
// title's decoder puts it: `width` x `height` pixels from unit (x, y), in
// columns of 16 pixels (24 units) left to right, each of whole macroblocks
// top to bottom, only `height` rows of them stored.
void decode_title_picture(VramBytes& v, uint32_t entry, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                          const std::vector<uint8_t>& grey_of) {
  const uint32_t rows = (height + 15) / 16, columns = (width + 15) / 16;
  for (uint32_t m = 0; m < rows * columns; ++m) {
    const uint8_t g = grey_of[whole_game::title_picture_dc(entry, m)];
    const uint32_t col = m / rows, row = m % rows;
    for (uint32_t py = 16 * row; py < 16 * row + 16 && py < height; ++py)
      for (uint32_t b = 0; b < 48; ++b) v.put(2 * x + 48 * col + b, y + py, g);
  }
}

// A rectangle of video memory copied out and put back (the title's item
// buffers): `units` wide, `height` high.
Bytes read_back(const VramBytes& v, uint32_t x, uint32_t y, uint32_t units, uint32_t height) {
  Bytes out;
  for (uint32_t r = 0; r < height; ++r)
    for (uint32_t b = 0; b < 2 * units; ++b) out.push_back(v.b[size_t(y + r) * 2 * kVramW + 2 * x + b]);
  return out;
}
void put_back(VramBytes& v, const Bytes& buf, uint32_t x, uint32_t y, uint32_t units, uint32_t height) {
  size_t k = 0;
  for (uint32_t r = 0; r < height; ++r)
    for (uint32_t b = 0; b < 2 * units; ++b) v.put(2 * x + b, y + r, buf[k++]);
}

// The title's cells: the cursor, the blink counter and the frames left
// without a press (1,800 as it starts).
constexpr uint32_t kTitleCursor = 0x8004dacc, kTitleBlink = 0x8004dac8, kTitleIdleLeft = 0x8004dad0;
// The title's item rectangles, and its picture-number tables by item and
// entry mode (the kit's: the same for every mode).
constexpr uint32_t kItemRects = 0x8004daa8, kAltPictures = 0x8004da78, kNormalPictures = 0x8004da7e;

// Video memory as the title leaves it: the twelve tiles decoded, then the
// four items decoded into their rectangles of the title's table (each 224
// pixels, 336 units, wide), their normal and alternate pictures (of entry
// mode 0) read back from the table's rectangle (336 units) and put back
// there, item i's alternate when
// `alternate(i)`.
VramBytes title_vram(const std::vector<uint8_t>& grey_of, const std::function<bool(uint32_t)>& alternate) {
  VramBytes v;
  for (uint32_t k = 0; k < 12; ++k) decode_title_picture(v, k, (k & 3) * 240, (k >> 2 & 3) * 160, 160, 160, grey_of);
  struct Item {
    uint32_t x, y, units, height;
    Bytes normal, alt;
  } items[4];
  for (uint32_t i = 0; i < 4; ++i) {
    Item& it = items[i];
    it.x = lhu(kItemRects + 8 * i), it.y = lhu(kItemRects + 8 * i + 2);
    it.units = lhu(kItemRects + 8 * i + 4), it.height = lhu(kItemRects + 8 * i + 6);
    decode_title_picture(v, lbu(kNormalPictures + 12 * i), it.x, it.y, 224, 40, grey_of);
    it.normal = read_back(v, it.x, it.y, it.units, it.height);
    decode_title_picture(v, lbu(kAltPictures + 12 * i), it.x, it.y, 224, 40, grey_of);
    it.alt = read_back(v, it.x, it.y, it.units, it.height);
  }
  for (uint32_t i = 0; i < 4; ++i) {
    put_back(v, alternate(i) ? items[i].alt : items[i].normal, items[i].x, items[i].y, items[i].units, items[i].height);
  }
  return v;
}

class WholeGamePictures : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    // The seven DC levels of the disc's banded pictures, decoded before the run.
    grey_of_.assign(0x400, 0);
    for (uint32_t e = 0; e < 20; ++e)
      for (uint32_t m = 0; m < 140; ++m) {
        const uint16_t dc = whole_game::title_picture_dc(e, m);
        if (grey_of_[dc] == 0) grey_of_[dc] = flat_grey(dc);
      }
    ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_pictures"));
  }

  std::vector<uint8_t> grey_of_;
};

// taos's title after boot: twelve 160 x 160 tiles of the title's picture
// archive in 24-bit colour tiling 960 x 480 units, the 640 x 480 picture,
// four tiles a row; the four items decoded into their rectangles of the
// title's table (each 224 pixels, 336 units, wide), their normal and
// alternate pictures read back from the table's rectangle (336 units) and
// put back there every frame, the cursor
// item's alternate while the blink counter is 4 or less. Exact: every
// picture is a straight copy of the decoder's macroblocks.
TEST_F(WholeGamePictures, TheTitleShowsItsTilesAndItemsAsItsPictureArchiveHoldsThem) {
  ASSERT_EQ(game_run::power_on(), nullptr);
  ASSERT_TRUE(leg_to_switch());
  ASSERT_EQ(game_run::resident(), "taos");
  RasterFrame got;
  uint32_t blink = 0, cursor = 0;
  const game_run::Leg l = game_run::leg(
      [&](uint64_t) {
        // A few frames into the title's running: both item pictures have
        // been shown.
        if (game_run::title_ready() && lw(kTitleIdleLeft) < 1800 - 20) {
          got = shown();
          blink = lw(kTitleBlink), cursor = lw(kTitleCursor);
          game_run::capture("title");
          game_run::stop_leg();
        }
        return game_run::kIdle;
      },
      3000);
  ASSERT_EQ(l, game_run::Leg::kStopped) << "the title never ran";
  EXPECT_TRUE(g_last_display.is_24bit);

  const VramBytes v = title_vram(grey_of_, [&](uint32_t i) { return i == cursor && blink <= 4; });
  ASSERT_NO_FATAL_FAILURE(
      expect_picture("title", got, v.display_24(uint32_t(g_last_display.x), uint32_t(g_last_display.y), 640, 480), 0));
}

// The career executable's page `page_id` from power-on: boot, taos's title
// item 2, tamenu's title page confirmed; the leg stopped `settle` frames
// after the page opened, the picture shown then in `got`.
void to_career_page(uint32_t page_id, uint32_t settle, RasterFrame& got) {
  ASSERT_EQ(game_run::power_on(), nullptr);
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kSwitched);
  ASSERT_EQ(game_run::leg(game_run::title_item_two_when_ready(), 3000), game_run::Leg::kSwitched);
  ASSERT_EQ(game_run::resident(), "tamenu");
  uint64_t since = 0;
  const game_run::Leg l = game_run::leg(
      [&](uint64_t f) {
        const uint32_t page = resident_is("tamenu") ? lhu(kPageId) : 0;
        if (page == page_id && since == 0) since = f;
        if (since != 0 && f == since + settle) {
          got = shown();
          game_run::stop_leg();
        }
        return page == kPageTitle && f % 40 < 4 ? game_run::kCross : game_run::kIdle;
      },
      3000);
  ASSERT_EQ(l, game_run::Leg::kStopped) << "page " << page_id << " never showed";
}

// The career page after a new career's start: the page's background colour
// (its colour record's, 0x301060 as 0xBBGGRR) below the band at the top,
// and the status line over it at the foot in the first menu font (the
// disc's letters, 12 x 14 cells, each character 13 pixels on, glyph tops 4
// above the line's 416): the day, "DAY 1" from the day format in the
// career's text block, from x 24 in grey 0x808080, which leaves the font's
// white ink as it is; the money, 10,000 right-aligned at 310 in 0x008080,
// which takes the ink's blue away. Colours go through the 15-bit frame, so
// each channel is judged within 8 (its five bits widened). Not judged: the
// band at the top (not of the page's records) and the money's cells, whose
// places the digits' pitch and the comma's tuck decide; the money is
// judged by its ink's colour, and nothing right of it (no car) or left of
// it past the day.
TEST_F(WholeGamePictures, TheCareerPageShowsItsBackgroundAndItsStatusLine) {
  RasterFrame got;
  ASSERT_NO_FATAL_FAILURE(to_career_page(whole_game::kCareerPageId, 30, got));
  constexpr uint32_t kBackground = 0xFF000000u | 0x301060;  // 0xAABBGGRR
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  constexpr int kTopBand = 56, kGlyphTop = 412, kCellW = 12, kCellH = 14, kStep = 13;
  constexpr int kDayX = 24, kMoneyRight = 310, kMoneyCells = 6;
  RefPicture want(640, 480, kBackground);
  want.skip_box(0, 0, 640, kTopBand);
  want.skip_box(kMoneyRight - kMoneyCells * kStep, kGlyphTop, kMoneyRight, kGlyphTop + kCellH);
  const std::string day = "DAY 1";
  for (size_t k = 0; k < day.size(); ++k)
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x)
        if (whole_game::menu_font_inked(uint8_t(day[k]), x, y) && day[k] != ' ')
          want.set(kDayX + kStep * int(k) + x, kGlyphTop + y, kWhite);
  ASSERT_NO_FATAL_FAILURE(expect_picture("career_page", got, want, 8));
  int yellow = 0, other = 0;
  for (int y = kGlyphTop; y < kGlyphTop + kCellH; ++y)
    for (int x = kMoneyRight - kMoneyCells * kStep; x < kMoneyRight; ++x) {
      const uint32_t c = got.at(x, y);
      if (c == kBackground) continue;
      const bool near_yellow = (c & 0xFF) >= 0xF0 && (c >> 8 & 0xFF) >= 0xF0 && (c >> 16 & 0xFF) < 8;
      ++(near_yellow ? yellow : other);
    }
  EXPECT_GT(yellow, 6 * 20) << "the money's ink does not show";
  EXPECT_EQ(other, 0) << "the money's cells hold other colours than its ink";
}

// taos's arcade menu, still, 30 frames after it took input: its backdrop,
// the course screens' set-up's entry 47 of the picture archive at video
// memory (768, 0) with its colours at (768, 255), drawn behind everything
// as a 256-wide and a 64-wide sprite of 8-bit texels, colour-modulated in
// grey at half the screen's full brightness (127 of the unmodulated 128).
// The picture is placed texel for texel; through the 15-bit frame with the
// backdrop's dithering each channel is judged within 16 (a five-bit step
// and the widening). Not judged: the list's rows and their colour squares,
// right of x 40 from y 50 (the rows from 56, the squares at 48); the
// heading line above them (a short red mark at y 41 left of the rows); and
// the black band over the top 28 rows, which no routine of this screen
// draws (not found what does; the career page shows one too).
TEST_F(WholeGamePictures, TheArcadeMenuShowsItsBackdropAtHalfBrightness) {
  ASSERT_EQ(game_run::power_on(), nullptr);
  ASSERT_TRUE(leg_to_switch());
  ASSERT_EQ(game_run::resident(), "taos");
  auto live_on_arcade_menu = [] {
    const uint32_t top = lw(kTaosMenuWork + kMenuStack + 4 * uint32_t(int8_t(lbu(kTaosMenuWork + kMenuTop))));
    return top == arcade_disc::kArcadeMenu && lbu(kTaosMenuWork + kMenuInputLive) != 0 &&
           int8_t(lbu(kTaosMenuWork + kMenuSlide)) == kSlideNone;
  };
  arcade_run::PressScript script({arcade_run::arcade_choice(0u).front()});
  RasterFrame got;
  uint32_t live = 0;
  const game_run::Leg l = game_run::leg(
      [&](uint64_t) {
        if (resident_is("taos") && live_on_arcade_menu() && ++live == 30) {
          got = shown();
          game_run::stop_leg();
        }
        return script.step();
      },
      3000);
  ASSERT_EQ(l, game_run::Leg::kStopped) << "the arcade menu never took input";
  constexpr uint32_t kHalf = 255 / 2;  // the full brightness's half
  constexpr int kTopBand = 28, kRowsTop = 50;
  RefPicture want(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t c = arcade_disc::backdrop_colour(arcade_disc::backdrop_texel(uint32_t(x), uint32_t(y)));
      auto half = [c](int shift) { return ((uint32_t(c >> shift & 31) << 3) * kHalf / 128) >> 3 << 3; };
      want.set(x, y, 0xFF000000u | half(0) | half(5) << 8 | half(10) << 16);
    }
  want.skip_box(0, 0, 320, kTopBand);
  want.skip_box(0, kTopBand, 320, kRowsTop);
  want.skip_box(40, kRowsTop, 320, 240);
  ASSERT_NO_FATAL_FAILURE(expect_picture("arcade_menu", got, want, 16));
}

}  // namespace

namespace whole_game_pictures {

// The result panel's frame as the disc's data place it: the frame's
// corner pairs, both corners included, the band in 0xAA162C, its two bands
// in black, the line in 0x0000FF (colour words, red the low byte), the
// three opaque and untextured, drawn into the HUD's entry before the
// panel's texts, in the HUD's full-screen area of the buffer drawn. The
// frame checked is one shown after both buffers have been drawn in the
// panel's state: before that the buffers still hold the briefing's
// panel. Through the 15-bit frame each channel is judged within 8. Not
// judged: the rows of the texts drawn over the band (the labels at 64 and
// the time at 144 in size 2, the message at 96 in size 3, each a row of 20)
// and everything outside the frame (the race's scene and HUD).
void expect_licence_result_panel(const RasterFrame& got) {
  using arcade_disc::PanelBox;
  RefPicture want(320, 240);
  want.skip_box(0, 0, 320, 240);
  auto paint = [&](const PanelBox& b, uint32_t bgr) {
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) want.set(x, y, 0xFF000000u | bgr);
  };
  paint(arcade_disc::kPanelBand, 0xAA162C);
  paint(arcade_disc::kPanelTopBand, 0);
  paint(arcade_disc::kPanelFootBand, 0);
  paint(arcade_disc::kPanelLine, 0x0000FF);
  for (int row : {64, 96, 144}) want.skip_box(0, float(row), 320, float(row + 20));
  ASSERT_NO_FATAL_FAILURE(expect_picture("licence_result_panel", got, want, 8));
}

void expect_stage_picture(const std::string& stage, const RasterFrame& got, const RefPicture& want, int tolerance) {
  expect_picture(stage, got, want, tolerance);
}

}  // namespace whole_game_pictures
