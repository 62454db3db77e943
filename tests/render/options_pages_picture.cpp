#include "tests/render/options_pages_picture.h"

#include <gtest/gtest.h>

#include "formats/image_decode.h"
#include "frontend/fe_canvas.h"
#include "launcher/options_pages.h"
#include "launcher/options_rows.h"
#include "launcher/options_state.h"
#include "runtime/cpu.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"

namespace {

float X(float gx) { return 960 + (gx - 160) * 3.4f; }
float Y(float gy) { return 230 + (gy - 44) * 3.4f; }

struct Channels {
  int r, g, b;
};
Channels channels(uint32_t px) { return {int(px & 0xFF), int(px >> 8 & 0xFF), int(px >> 16 & 0xFF)}; }

// Every pixel of the box (output pixels) passes `test`.
template <typename Test>
void region(const RasterFrame& f, float x0, float y0, float x1, float y1, const char* what, Test test) {
  int failed = 0;
  for (int y = int(y0); y <= int(y1); ++y)
    for (int x = int(x0); x <= int(x1); ++x)
      if (!test(channels(f.at(x, y))) && failed++ == 0)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << f.at(x, y);
}
bool bright(Channels c) { return c.r > 180 && c.g > 180 && c.b > 180; }
bool white(Channels c) { return c.r > 230 && c.g > 230 && c.b > 230; }
bool dim(Channels c) { return c.r < 110 && c.g < 110 && c.b < 110; }
bool unlit(Channels c) { return c.g < 140; }  // a faint white over the bar
bool orange(Channels c) { return c.r > 120 && c.r > c.b + 60; }  // the front end's accent, 0x1c70ff
bool dark(Channels c) { return c.r < 80 && c.g < 80 && c.b < 80; }

// A triangle's middle, a little inside its base: its tip at (x, tip), its
// base 12 away in `dir`.
void triangle(const RasterFrame& f, float x, float tip, float dir, bool lit, const char* what) {
  const float y = tip + dir * 8;
  region(f, x - 2, y - 1, x + 2, y + 1, what, lit ? bright : dim);
}

}  // namespace

std::vector<FeOp> options_pages_picture_ops(OptionsSheet sheet) {
  const int prompts = g_cfg.prompts;
  config_reset_for_tests();  // the built-in fallbacks: Overall 100
  g_cfg.prompts = prompts;
  options_pages_reset();
  g_pages.clear();
  g_cpu.cycles = 0;  // frame 0: the arrows' swing is sin 0
  const bool wheel = sheet == OptionsSheet::kRacingWheel;
  options::show_page(wheel ? 4 : 3, +1);
  options::g_slide.active = false;
  options::g_edit = true;
  options::g_row = wheel ? 7 : 20;
  options::keep_visible();
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  options_pages_draw(c);
  return ops;
}

void options_pages_picture_done() {
  options_pages_reset();
  g_pages.clear();
  config_reset_for_tests();
}

void options_pages_picture_check(OptionsSheet sheet, const std::vector<FeOp>& ops, const RasterFrame& got,
                                 const std::string& stem) {
  ASSERT_EQ(got.w, kFePictureW);
  ASSERT_EQ(got.h, kFePictureH);
  const std::string dir = raster_picture_dir();
  EXPECT_TRUE(raster_write_png(dir + "/" + stem + ".png", got) || !image_decode_available()) << dir;
  const bool wheel = sheet == OptionsSheet::kRacingWheel;
  // The selected row's top: Overall the eighth row listed, Reset the tenth.
  const float row = wheel ? 79 + 16 * 7 : 79 + 16 * 9;
  // The bar (22, y + 1)-(298, y + 16), judged clear of the label, the
  // slider and the arrows.
  const float bx0 = wheel ? 150 : 230, bx1 = wheel ? 170 : 260;
  region(got, X(bx0), Y(row + 4), X(bx1), Y(row + 13), "selection bar", orange);
  region(got, X(bx0), Y(row + 18), X(bx1), Y(row + 20), "below the bar", dark);
  // The scroll triangles 46 inside the panel's right edge, which the text
  // panel sets from what it holds: its quad's second corner.
  float panel_right = 0;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kQuad && it.colour == 0xd616100eu && it.colour2 == 0xe40a0706u) panel_right = it.points[2];
  ASSERT_GT(panel_right, 1500);
  const float tx = panel_right - 46;
  const int pinned = wheel ? 0 : 1;
  triangle(got, tx, Y(79 + 16 * float(pinned)) + 4, +1, !wheel, "upper triangle");  // rows above on Button Mapping
  triangle(got, tx, Y(239) - 4, -1, wheel, "lower triangle");                      // rows below on Racing Wheel
  if (!wheel) return;
  // Sixteen segments (200 + 5 j, y + 1)-(204 + 5 j, y + 13) slanted right by
  // 0.22 of their height at the top: their middles at mid-height.
  const float h = 12 * 3.4f, mid = Y(row + 7);
  for (int j = 0; j < 16; ++j) {
    const float cx = X(200 + 5.0f * float(j) + 2) + 0.11f * h;
    SCOPED_TRACE(j);
    region(got, cx - 2, mid - 6, cx + 2, mid + 6, "slider segment", j < 8 ? bright : unlit);
  }
  // The arrows: centred on the bar's middle (game 240, y + 7), 40 x 3.4 + 16
  // to each side of it, 9 deep: white triangles, their insides 3 from the base.
  const float ax = X(240), ay = Y(row + 7), gap = 40 * 3.4f + 16;
  region(got, ax - gap - 4, ay - 1, ax - gap - 2, ay + 1, "left arrow", white);
  region(got, ax + gap + 2, ay - 1, ax + gap + 4, ay + 1, "right arrow", white);
}
