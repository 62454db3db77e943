#include "tests/render/fe_title_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/fe_canvas.h"
#include "frontend/fe_title.h"
#include "launcher/news_env.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;

constexpr uint64_t kFirst = 1000, kLast = 1060;  // one second of title frames
constexpr const char* kPicture = "https://news.example/spring.png";
constexpr const char* kSubtitle = "The 1998 racer, redrawn in high definition";
constexpr const char* kNotice = "Torvi Ancala Enhanced. The game's data comes from your own disc.";

constexpr uint32_t kAccent = 0xff1c70ffu, kAccentDark = 0xff0a40d6u;

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

void shape(RefPicture& p, const std::vector<Pt>& pts, uint32_t top, uint32_t bottom, float band) {
  float y0 = pts[0].y, y1 = pts[0].y;
  for (const Pt& q : pts) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  p.polygon(pts, top, bottom, y0, y1);
  p.edge_band(pts, band);
}
// The slanted panel: its top edge `off` to the right of its bottom edge.
void slant(RefPicture& p, float x0, float y0, float x1, float y1, float off, uint32_t top, uint32_t bottom,
           float feather) {
  shape(p, {{x0 + off, y0}, {x1 + off, y0}, {x1, y1}, {x0, y1}}, top, bottom, feather + 1);
}
// A rounded rectangle as one convex outline, its arcs finely stepped.
void round_rect(RefPicture& p, float l, float t, float r, float b, float rad, uint32_t top, uint32_t bottom) {
  constexpr float kPi = 3.14159265f;
  std::vector<Pt> outline;
  const Pt centres[4] = {{r - rad, t + rad}, {l + rad, t + rad}, {l + rad, b - rad}, {r - rad, b - rad}};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j <= 18; ++j) {
      const float a = float(k * 90 + j * 5) * kPi / 180;
      outline.push_back({centres[k].x + rad * std::cos(a), centres[k].y - rad * std::sin(a)});
    }
  p.polygon(outline, top, bottom, t, b);
  p.edge_band(outline, 1.5f);
}
void disc(RefPicture& p, float x, float y, float r, uint32_t c) {
  p.circle(x, y, r, c);
  p.circle_band(x, y, r, 1);
}

// The news panel, 1340 to 1860 from 50, one second into its first article;
// the first item's picture 468 x 59 puts its chips at 158 + 59 and the
// panel's bottom 200 below them.
void news_panel(RefPicture& p, std::vector<FePictureText>& texts) {
  const float x0 = 1366, x1 = 1834, chip_y = 217, bottom = 417;
  round_rect(p, 1340, 50, 1860, bottom, 14, 0xe816100eu, 0xf20a0706u);
  p.rect(1354, 50, 1846, 54, kAccent, kAccentDark);
  // Tabs from the right: R1, the second article's dot, the first's (current), L1.
  const float r1 = width("R1", 13, 1) + 16;
  round_rect(p, x1 - r1, 72, x1, 96, 7, 0x22ffffffu, 0x22ffffffu);
  float x = x1 - r1 - 14;
  disc(p, x - 5, 84, 4.5f, 0xff766660u);
  x -= 18;
  disc(p, x - 5, 84, 6, 0xffffffffu);
  x -= 18;
  const float l1 = width("L1", 13, 1) + 16;
  round_rect(p, x + 4 - l1, 72, x + 4, 96, 7, 0x22ffffffu, 0x22ffffffu);
  // The header ends 12 short of the L1 chip, smaller when it must.
  const float head_w = width("NEWS & ANNOUNCEMENTS", 19, 1), head_room = x + 4 - l1 - 12 - x0;
  texts.push_back({"NEWS & ANNOUNCEMENTS", x0, 84, head_w > head_room ? 19 * head_room / head_w : 19, kAccent, -1, 1, 0});
  p.skip_box(x1 - r1, 72, x1, 96);  // the chips' labels are too small for the ink check
  p.skip_box(x + 4 - l1, 72, x + 4, 96);
  texts.push_back({"R1", x1 - r1 / 2, 84, 13, 0xffe8dcd6u, 0, 1, 0, false});
  texts.push_back({"L1", x + 4 - l1 / 2, 84, 13, 0xffe8dcd6u, 0, 1, 0, false});
  p.line(x0, 108, x1, 108, 1.5f, 0x22ffffffu);
  // One second of the eight: the progress bar an eighth along.
  p.rect(x0, 106.5f, x0 + 468.0f / 8, 109.5f, kAccentDark, kAccent);
  // The chip "NEWS" and the date; the title and summary.
  const float w1 = width("NEWS", 15, 1) + 22;
  round_rect(p, x0, chip_y - 13, x0 + w1, chip_y + 13, 13, 0xff766660u, 0xff766660u);
  p.skip_box(x0, chip_y - 13, x0 + w1, chip_y + 13);
  texts.push_back({"NEWS", x0 + w1 / 2, chip_y, 15, 0xffffffffu, 0, 1, 0, false});
  texts.push_back({"2 JAN 2020", x0 + w1 + 12, chip_y, 17, 0xffae9e96u, -1, 1, 0});
  texts.push_back({"Spring update", x0, chip_y + 50, 29, 0xffffffffu, -1, 0, 2});
  texts.push_back({"New liveries and fixes.", x0, chip_y + 94, 20, 0xffe8dcd6u, -1, 1, 0});
  // The prompt: its label, and its up/down glyph left to the widgets' own test.
  const float lw = width("SELECT", 17, 1);
  texts.push_back({"SELECT", x1, bottom - 30, 17, 0xffae9e96u, 1, 1, 0});
  p.skip_box(x1 - lw - 20 - 15, bottom - 30 - 15, x1 - lw - 20 + 15, bottom - 30 + 15);
}

void notice(RefPicture& p, std::vector<FePictureText>& texts) {
  // The notice and its circled C, centred together on 960 at 1006.
  const float ring = 0.62f * 26, nx = 960 - (2 * ring + 12 + width(kNotice, 26, 1)) / 2;
  constexpr double kTau = 6.283185307179586;
  for (int i = 0; i < 32; ++i) {
    const double a0 = kTau * i / 32, a1 = kTau * (i + 1) / 32;
    p.line(nx + ring + ring * float(std::cos(a0)), 1006 + ring * float(std::sin(a0)),
           nx + ring + ring * float(std::cos(a1)), 1006 + ring * float(std::sin(a1)), 2.2f, 0xfff0e8e6u);
  }
  p.skip_box(nx + ring - 8, 1006 - 12, nx + ring + 8, 1006 + 12);  // the C
  texts.push_back({"C", nx + ring, 1006, ring, 0xfff0e8e6u, 0, 1, 0, false});
  texts.push_back({kNotice, nx + 2 * ring + 12, 1006, 26, 0xfff0e8e6u, -1, 1, 0});
}

}  // namespace

std::vector<FeOp> fe_title_picture_ops() {
  g_cfg.prompts = 2;
  NewsState& s = news_state();
  s.started = true;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    NewsItem a, b;
    a.id = "a", a.title = "Spring update", a.summary = "New liveries and fixes.", a.date = "2020-01-02";
    a.image = kPicture;
    b.id = "b", b.title = "Second story", b.date = "2020-01-01";
    s.feed[0].clear();
    s.feed[1] = {a, b};
    s.pics.clear();
    s.pics[kPicture] = Pic{936, 118, {}, true};  // its size known, its pixels not here
  }
  fe_title_reset();
  sb(0x8004dacc, 0);  // the game's cursor on Arcade Mode
  std::vector<FeOp> ops;
  for (uint64_t f = kFirst; f <= kLast; ++f) {
    g_cpu.cycles = f * kFrameCycles;
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    title_screen(c);
  }
  return ops;
}

void fe_title_picture_forget() {
  NewsState& s = news_state();
  std::lock_guard<std::mutex> lock(s.mu);
  s.feed[1].clear();
  s.pics.clear();
}

void fe_title_picture_check(const RasterFrame& got, int tolerance, const std::string& stem,
                            const FeTitleView& view) {
  RefPicture p(1920, 1080);
  std::vector<FePictureText> texts;
  // The backdrop's gradient (its picture and the logo missing), the lower shade.
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 594, 1920, 1080, 0, 0xc8000000u);
  texts.push_back({"TORVI ANCALA ENHANCED", 960, 562, 90, 0xffffffffu, 0, 0, 6});
  texts.push_back({kSubtitle, 960, 642, 34, 0xffffffffu, 0, 1, 0});

  // The menu: the entry lit with the pulse of its frame.
  const int pulse = int(70 + 70 * (0.5 + 0.5 * std::sin(5.0 * double(view.frame) / 60)));
  const char* items[5] = {"Arcade Mode", "Replay Theater", "Simulation Mode", "Options", "Quit Game"};
  for (int i = 0; i < 5; ++i) {
    const float X = i % 2 ? 1120.0f : 440.0f, Y = 750.0f + 85.0f * float(i / 2);
    const bool lit = i == view.lit;
    const uint32_t a = lit ? 0xffu : 0xcdu;
    if (lit) {
      const float r = X + 150 + width(items[i], 44, 0);
      slant(p, X - 24, Y - 32.24f, r, Y + 32.24f, 15.6f, uint32_t(pulse) << 24 | 0x1c70ff,
            uint32_t(pulse / 2) << 24 | 0x0a40d6, 14);
      slant(p, X - 24, Y + 27.04f, r, Y + 32.24f, 3, kAccent, kAccentDark, 0);
    }
    if (i == 0 || i == 2) {
      const uint32_t c = a << 24 | (i == 0 ? 0xe83816u : 0x140ed6u);
      slant(p, X, Y - 20, X + 84, Y + 20, 16, c, c, 1.5f);
    } else if (i == 4) {
      const uint32_t c = a << 24 | 0xf6eeecu;
      for (int k = 0; k < 28; ++k) {
        const double p0 = 0.75 + 4.76 * k / 28, p1 = 0.75 + 4.76 * (k + 1) / 28;
        p.line(X + 42 + 17 * float(std::sin(p0)), Y - 17 * float(std::cos(p0)), X + 42 + 17 * float(std::sin(p1)),
               Y - 17 * float(std::cos(p1)), 4, c);
      }
      p.line(X + 42, Y - 21, X + 42, Y - 2, 4, c);
    } else {
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
          const uint32_t c = a << 24 | ((row + col) % 2 ? 0x181414u : 0xfffafau);
          const float x = X + 12 * float(col) - 3.36f * float(row), y = Y - 18 + 12 * float(row);
          slant(p, x, y, x + 12, y + 12, 3.36f, c, c, 0);
        }
    }
    // An unlit label is seen over what lies under its middle.
    const int mx = int(X + 110 + width(items[i], 44, 0) / 2);
    const uint32_t ink = lit ? 0xffffffffu : raster_blend(p.frame().at(mx, int(Y)), 0xe1e8dcd6u);
    texts.push_back({items[i], X + 110, Y, 44, ink, -1, 0, 4});
  }

  if (view.news) news_panel(p, texts);
  notice(p, texts);
  // The large title and the menu's labels leave a third of the frame to the ink check.
  fe_picture_compare(got, p, texts, tolerance, stem, size_t(1920 * 1080) * 6 / 10);
}
