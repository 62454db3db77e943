#include "tests/render/fe_loading_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/fe_canvas.h"
#include "frontend/fe_loading.h"
#include "frontend/fe_screen.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"

namespace {

using Pt = RefPicture::Pt;

const char* const kTipTexts[7] = {
    "Brake in a straight line, then turn in: tyres have only so much grip to share.",
    "Wide in, tight at the apex, wide out: the fastest line is the longest straight.",
    "Easy on the throttle out of slow corners, or the rear steps out.",
    "A late apex sets up the next straight; an early one runs you wide.",
    "Race cars only meet race cars in Custom Race. Their wheels are made for racing too.",
    "Slipstream a faster car down the straight, then pull out before the braking zone.",
    "Look where you want to go, not at the wall.",
};

constexpr uint64_t kCardStart = 700;  // 700 mod 7 = 0: the first tip first

uint32_t alpha(int a, uint32_t rgb) { return uint32_t(a) << 24 | rgb; }

// A shape with no soft edge: its rasterised edges are left unjudged.
void quad(RefPicture& p, const std::vector<Pt>& pts, uint32_t top, uint32_t bottom) {
  float y0 = pts[0].y, y1 = pts[0].y;
  for (const Pt& q : pts) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  p.polygon(pts, top, bottom, y0, y1);
  p.edge_band(pts, 1);
}

// A disc of 40 segments: the pixel between the polygon and the circle unjudged.
void disc(RefPicture& p, float x, float y, float r, uint32_t centre, uint32_t rim) {
  p.radial(x, y, r, centre, rim);
  p.circle_band(x, y, r, 1);
}

}  // namespace

void fe_loading_paint(RefPicture& p, std::vector<FePictureText>& texts, double t, uint64_t t0,
                      const std::string& title, const std::string& subtitle, const std::string& message) {
  const float w = 1920, h = 1080;
  const int a = int(255 * std::min(1.0, t / 0.4));
  // Ground; the picture is missing and draws nothing; the two shades.
  p.rect(0, 0, w, h, 0xff120c0au, 0xff050302u);
  p.rect(0, 0.45f * h, w, h, 0, 0xdc000000u);
  p.rect(0, 0, w, 120, 0x8c000000u, 0);
  // Title block at C = 120, E = 780: the accent bar at full strength, the texts faded in.
  const float c = 120, e = h - 300;
  quad(p, {{c - 22, e - 46}, {c - 8, e - 46}, {c - 26, e + 130}, {c - 40, e + 130}}, 0xff1c70ffu, 0xff0a40d6u);
  texts.push_back({title, c, e - 22, 24, alpha(a, 0x1c70ff), -1, 1, 0});
  texts.push_back({subtitle, c - 4, e + 34, 64, alpha(a, 0xffffff), -1, 0, 4});
  if (!message.empty()) texts.push_back({message, c, e + 116, 26, alpha(a, 0xe8dcd6), -1, 1, 0});
  // The tip of this 7 s, fading at its ends.
  const double m = std::fmod(t, 7);
  const int q = int(255 * std::min(1.0, t / 0.4) * std::clamp(std::min(2 * (7 - m), 2 * m), 0.0, 1.0));
  texts.push_back({"TIP", c, h - 132, 18, alpha(q, 0xae9e96), -1, 1, 0});
  texts.push_back({kTipTexts[(int(t / 7) + int(t0 % 7)) % 7], c + 60, h - 132, 22, alpha(q, 0xe8dcd6), -1, 1, 0});

  // The gauge at (1690, 830), radius 120; scale position z at 2.35 + 4.72 z radians.
  const float u = 1920 - 230, v = h - 250, g = 120;
  auto pt = [&](float r, double z) {
    const double th = 2.35 + 4.72 * z;
    return Pt{u + r * float(std::cos(th)), v + r * float(std::sin(th))};
  };
  const double gears = t / 1.15, phase = gears - std::floor(gears);
  const int n = int(gears);
  double d;
  if (phase >= 0.82)
    d = 1 - 0.58 * (phase - 0.82) / 0.18;
  else
    d = (n % 6 ? 0.42 : 0.12) + (n % 6 ? 0.58 : 0.88) * (1 - std::pow(1 - phase / 0.82, 1.7));
  disc(p, u, v, g + 16, 0xd20c0908u, 0xe6040202u);
  for (int i = 0; i <= 40; ++i) {
    const double z = i / 40.0;
    const Pt in = pt(i % 5 ? g - 12 : g - 22, z), out = pt(g - 2, z);
    const uint32_t rgb = z > 0.8 ? 0x1e28e6 : d >= z ? 0xffffff : 0x8c7e78;
    p.line(in.x, in.y, out.x, out.y, i % 5 ? 2.2f : 4, alpha(a, rgb));
  }
  for (int j = 1; j <= 60 && (j - 1) / 60.0 <= d; ++j) {
    const Pt from = pt(g + 7, (j - 1) / 60.0), to = pt(g + 7, std::min(d, j / 60.0));
    p.line(from.x, from.y, to.x, to.y, 5, alpha(a, (j - 1) / 60.0 > 0.8 ? 0x283cff : 0x1c70ff));
  }
  const Pt tail = pt(-16, d), tip = pt(g - 10, d);
  p.line(tail.x, tail.y, tip.x, tip.y, 5, alpha(a, 0x2846ff));
  disc(p, u, v, 14, alpha(a, 0x322a28), alpha(a, 0x1a1514));
  // A lone digit such as "1" has too little ink for the ink check in some
  // faces: its box is left unjudged (the card's list tests place it).
  const float gw = ui_text_width_font(std::to_string(n % 6 + 1), 44, 0);
  p.skip_box(u - gw / 2 - 18, v + 60 - 46, u + gw / 2 + 18, v + 60 + 46);
  texts.push_back({std::to_string(n % 6 + 1), u, v + 60, 44, alpha(a, 0xffffff), 0, 0, 0, false});
  texts.push_back({"LOADING", u - 30, v + 182, 26, alpha(a, 0xffffff), 0, 0, 2});
  const int k = int(2.5 * t) % 4;
  const float x = u - 30 + ui_text_width_font("LOADING", 26, 0) / 2 + 16;
  for (int i = 1; i <= 3; ++i) {
    const uint32_t dot = k >= i ? alpha(a, 0x1c70ff) : alpha(a / 5, 0xffffff);
    disc(p, x + 16 * float(i - 1), v + 192, 4, dot, dot);
  }

  // The stripes from 1026 to 1036, every 260, moved 220 t to the right.
  const float y0 = h - 54, y1 = y0 + 10;
  for (float s = std::fmod(220 * float(t), 260.0f) - 260; s < w; s += 260) {
    auto stripe = [&](float l, float r, uint32_t top, uint32_t bottom) {
      quad(p, {{l + 8, y0}, {r + 8, y0}, {r, y1}, {l, y1}}, top, bottom);
    };
    stripe(s, s + 90, alpha(a / 2, 0x1c70ff), alpha(a / 2, 0x0a40d6));
    stripe(s + 104, s + 150, alpha(a / 5, 0xffffff), alpha(a / 5, 0xffffff));
    stripe(s + 164, s + 184, alpha(a / 9, 0xffffff), alpha(a / 9, 0xffffff));
  }
}

std::vector<FeOp> fe_loading_card_ops() {
  // Drawn every frame from kCardStart, the last one 60 frames on.
  fe_loading_reset();
  g_hold = 1;
  std::vector<FeOp> ops;
  for (uint64_t f = kCardStart; f <= kCardStart + 60; ++f) {
    g_cpu.cycles = f * kFrameCycles;
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    hold_screen(c);
  }
  g_hold = 0;
  return ops;
}

void fe_loading_card_check(const RasterFrame& got, int tolerance, const std::string& stem) {
  RefPicture want(1920, 1080);
  std::vector<FePictureText> texts;
  fe_loading_paint(want, texts, 1.0, kCardStart, "TORVI ANCALA", "Simulation Mode", "Opening the garage doors");
  // The texts' boxes and the gauge's many edges leave a tenth and more unjudged.
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(1920 * 1080) * 85 / 100);
}
