/*
 * The kit's shared pieces, trophies, page chrome and licence brief are each made twice here and
 * the two results compared. ta_kit_picture_ops plants game state, runs the frontend's own drawing
 * code and returns its operation list. ta_kit_picture_check paints the same sheet into a
 * RefPicture from coordinates and colours written out by hand, and gathers the expected texts in a
 * list beside it. Functions such as icon, medal and gauge have a namesake on the frontend's side;
 * the first argument, RefPicture or FeCanvas, decides which one runs. The switches in both entry
 * points must therefore place the same pieces at the same positions.
 */
#include "tests/render/ta_kit_picture.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "frontend/career_text.h"
#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/tamain/race_cells.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "tests/frontend/home_kit.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

constexpr uint32_t kSheet = 0xff302820u;  // the sheets' own opaque ground
// Colours are packed alpha, blue, green, red from the high byte down: kOrange is red 0xff, green
// 0x70, blue 0x1c.
constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u, kDark = 0xff28201eu;
constexpr float kPi = 3.14159265358979f;

// Measured with the frontend's own ruler, so expected positions that hang on a text's length (the
// DAY column, the GO RACE tag, the footer) move with the font instead of being fixed numbers.
float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

// A triangle as the canvas draws one: a quad whose fourth corner repeats the first.
void tri(RefPicture& p, Pt a, Pt b, Pt c, uint32_t colour) { fe_ref_quad(p, a, b, c, a, colour, colour); }

// --- The pieces, from their rules (unit u = size / 30)

void icon(RefPicture& p, int kind, float x, float y, float size, uint32_t col) {
  // All shapes are offsets from the centre (x, y) in units of u, with y growing downwards. At size
  // 90 u is 3, so the map's -17 to 17 covers 102 pixels. Kinds other than 1, 2, 3 and 5 paint
  // nothing.
  const float u = size / 30;
  auto at = [&](float a, float b) { return Pt{x + a * u, y + b * u}; };
  if (kind == 1) {
    const float w = 34.0f / 3;
    tri(p, at(-17, -9), at(-17 + w, -15), at(-17 + w, 11), col);  // each panel as two triangles
    tri(p, at(-17, -9), at(-17 + w, 11), at(-17, 17), col);
    fe_ref_quad(p, at(-17 + w, -15), at(-17 + 2 * w, -9), at(-17 + 2 * w, 17), at(-17 + w, 11), col, col);
    fe_ref_quad(p, at(-17 + 2 * w, -9), at(17, -15), at(17, 11), at(-17 + 2 * w, 17), col, col);
    // The marker goes on after the panels, dark disc first and orange on top; the other order
    // would hide the orange.
    fe_ref_disc(p, x + 3 * u, y - 4 * u, 6 * u, kDark, kDark);
    fe_ref_disc(p, x + 3 * u, y - 4 * u, 3 * u, kOrange, kOrange);
  } else if (kind == 2) {
    p.line(x - 15 * u, y - 16 * u, x - 15 * u, y + 18 * u, 3 * u, col);
    // Four by three cells of 7 units, filled where c + r is even, which is six of the twelve. They
    // span -13 to 15 across and -16 to 5 down, exactly the box the thin lines below close off.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        if ((c + r) % 2 == 0) fe_ref_rect(p, x + (-13 + 7 * float(c)) * u, y + (-16 + 7 * float(r)) * u,
                                   x + (-6 + 7 * float(c)) * u, y + (-9 + 7 * float(r)) * u, col, col);
    p.line(x - 13 * u, y - 16 * u, x + 15 * u, y - 16 * u, 1.2f * u, col);
    p.line(x - 13 * u, y + 5 * u, x + 15 * u, y + 5 * u, 1.2f * u, col);
    p.line(x + 15 * u, y - 16 * u, x + 15 * u, y + 5 * u, 1.2f * u, col);
  } else if (kind == 3) {
    tri(p, at(0, -18), at(19, -2), at(-19, -2), col);
    fe_ref_rect(p, x - 13 * u, y - 3 * u, x + 13 * u, y + 16 * u, col, col);
    // The door is painted last, in the dark colour, so that it reads as an opening in the wall.
    fe_ref_rect(p, x - 4 * u, y + 4 * u, x + 4 * u, y + 16 * u, kDark, kDark);
  } else if (kind == 5) {
    // Each row is one drop: centre offset x and y, then radius, all in units.
    const float drops[3][3] = {{-7, 2, 9}, {10, -6, 6}, {9, 12, 4.5f}};
    for (const auto& d : drops) {
      const float cx = x + d[0] * u, cy = y + d[1] * u, r = d[2] * u;
      // The drop's point rises 1.7 r above the centre. Its base corners, 0.8 r out and 0.3 r up,
      // lie inside the disc (0.64 + 0.09 is below 1), so no gap shows between the two.
      tri(p, {cx, cy - 1.7f * r}, {cx + 0.8f * r, cy - 0.3f * r}, {cx - 0.8f * r, cy - 0.3f * r}, col);
      fe_ref_disc(p, cx, cy, r, col, col);
    }
  }
}

// Grades 1 to 3 index the colour tables, whose entry 0 is only a filler. Any other grade takes the
// early return as an empty ring, which also keeps the index in range. The ring is 3 pixels wide
// whatever the radius.
void medal(RefPicture& p, int g, float x, float y, float r) {
  static const uint32_t face[4] = {0, 0xff4680d6u, 0xffe4d6ceu, 0xff28c4ffu};
  static const uint32_t rim[4] = {0, 0xff1e4282u, 0xff928078u, 0xff0078bau};
  static const uint32_t ribbon[4] = {0, 0xff508c28u, 0xffd65c1cu, 0xff2824dcu};
  if (g < 1 || g > 3) {
    fe_ref_disc(p, x, y, r, 0x2effffffu, 0x2effffffu);
    fe_ref_disc(p, x, y, r - 3, 0xe616100eu, 0xe616100eu);
    return;
  }
  // The two ribbon strips lean towards each other and end 0.4 r above the centre, so they must
  // come before the discs that cover their lower ends.
  fe_ref_quad(p, {x - 0.75f * r, y - 1.9f * r}, {x - 0.15f * r, y - 1.9f * r}, {x + 0.25f * r, y - 0.4f * r},
       {x - 0.35f * r, y - 0.4f * r}, ribbon[g], ribbon[g]);
  fe_ref_quad(p, {x + 0.15f * r, y - 1.9f * r}, {x + 0.75f * r, y - 1.9f * r}, {x + 0.35f * r, y - 0.4f * r},
       {x - 0.25f * r, y - 0.4f * r}, ribbon[g], ribbon[g]);
  // The same two colours in swapped order on the outer and inner disc give the raised rim.
  fe_ref_disc(p, x, y, r, face[g], rim[g]);
  fe_ref_disc(p, x, y, 0.74f * r, rim[g], face[g]);
}

void gauge(RefPicture& p, std::vector<Text>& texts, float x, float y, float r, float value) {
  fe_ref_disc(p, x, y, r + 4, 0x32ffffffu, 0x32ffffffu);
  fe_ref_disc(p, x, y, r, 0xff241c1au, 0xff0c0908u);
  // 21 ticks share a sweep of 270 degrees, 13.5 degrees apart, from lower left (135 degrees,
  // clockwise because y grows down) over the top to lower right. Every fifth is longer and
  // thicker, and from tick 16, which is 0.8 of the scale, they turn red.
  for (int i = 0; i <= 20; ++i) {
    const float a = 0.75f * kPi + float(i) * 1.5f * kPi / 20, inner = i % 5 == 0 ? 0.74f : 0.82f;
    p.line(x + inner * r * std::cos(a), y + inner * r * std::sin(a), x + 0.9f * r * std::cos(a),
           y + 0.9f * r * std::sin(a), i % 5 == 0 ? 4 : 2, i < 16 ? 0xfff2eae6u : 0xff3246ffu);
  }
  // The needle uses the ticks' own sweep, so value is expected within 0 to 1: 0.37 gives 135 +
  // 99.9 = 234.9 degrees, pointing up and left. A short tail reaches 0.12 r behind the pivot, and
  // the hub is painted over both.
  const float a = 0.75f * kPi + value * 1.5f * kPi;
  p.line(x - 0.12f * r * std::cos(a), y - 0.12f * r * std::sin(a), x + 0.78f * r * std::cos(a),
         y + 0.78f * r * std::sin(a), 5, kOrange);
  fe_ref_disc(p, x, y, 0.1f * r, 0xfff2eae6u, 0xffb4a6a0u);
  // Texts are listed, not painted. An entry holds the string, x, y, size, colour, alignment (-1
  // starts at x, 0 centres on it, 1 ends at it) and font, the same font number width() takes.
  texts.push_back({"MAX", x, y + 0.48f * r, 0.24f * r, kWhite, 0, 0, 0});
}

void car_panel(RefPicture& p, std::vector<Text>& texts, float x0, float y0, float x1, float y1, bool car) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(p, x0, y0, x0 + 8, y1, kOrange, kOrangeDark);
  texts.push_back({"YOUR CAR", x0 + 40, y0 + 40, 18, kGrey, -1, 1, 0});
  // The car's row sits 16 below the panel's middle, leaving room for the heading: a panel from 560
  // to 760 has its row at 676.
  const float m = (y0 + y1) / 2 + 16;
  if (!car) {
    texts.push_back({"No car", x0 + 40, m, 36, kWhite, -1, 0, 0});
    return;
  }
  fe_ref_disc(p, x0 + 84, m, 46, 0xff201816u, 0xff0f0b0au);  // the logo is an HD picture
  texts.push_back({"SKYLINE GT-R", x0 + 152, m - 12, 36, kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", x0 + 154, m + 30, 20, kLight, -1, 1, 0});
}

// --- The trophy, from its rules

struct Cup {
  // Held by reference, so a Cup must not outlive the picture it paints into.
  RefPicture& p;
  int kind, e;
  float x, d;

  uint32_t col(float n, float k) const { return metal_col(kind, n, 0, e, k); }
  // Paints the visible front half of a turned ring between an upper edge (ya, ra) and a lower edge
  // (yb, rb). The angle runs from 0 at the left to pi at the right, and the 0.24 flattens each
  // circle into an ellipse seen slightly from above. Brightness goes from ka to kb down the band.
  void band(int slices, float ya, float ra, float ka, float yb, float rb, float kb) const {
    for (int i = 0; i < slices; ++i) {
      const float t0 = float(i) * kPi / float(slices), t1 = float(i + 1) * kPi / float(slices);
      // Taken at the slice's middle, n runs from nearly -1 at the left edge to nearly 1 at the
      // right, so each slice has one tone across its width.
      const float n = -std::cos((float(i) + 0.5f) * kPi / float(slices));
      fe_ref_quad(p, {x - ra * std::cos(t0), ya + 0.24f * ra * std::sin(t0)}, {x - ra * std::cos(t1), ya + 0.24f * ra * std::sin(t1)},
           {x - rb * std::cos(t1), yb + 0.24f * rb * std::sin(t1)}, {x - rb * std::cos(t0), yb + 0.24f * rb * std::sin(t0)},
           col(n, ka), col(n, kb));
    }
  }
  // Stacks bands along a profile given as a radius for 0 to 1. A ring's lower edge uses the same
  // fraction as the next one's upper edge, so they meet without a seam, while brightness falls
  // evenly from 1 to 0.86.
  template <typename R>
  void rings(int count, int slices, float y0, float y1, R radius) const {
    for (int j = 0; j < count; ++j) {
      const float a = float(j) / float(count), b = float(j + 1) / float(count);
      band(slices, y0 + a * (y1 - y0), radius(a), 1 - 0.14f * a, y0 + b * (y1 - y0), radius(b), 1 - 0.14f * b);
    }
  }
};

// Paints back to front: shadow, foot, stem, handles, mouth, rim and bowl, then the lip. There is
// no depth test, so moving a step changes what covers what.
void trophy(RefPicture& p, int kind, float x, float y, float d) {
  // Size 400: N 100 slices, F 10 rings, Q 40 handle segments.
  const int N = 100, F = 10, Q = 40;
  // Kind 0 is drawn translucent. The shadow follows it: 110 * 80 / 255 gives alpha 34, against 80
  // for the other kinds.
  const int e = kind == 0 ? 110 : 255;
  // At y 540 and d 400 these give c 580, mouth radius m 120, mouth height ym 380 and bowl depth D
  // 160.
  const float c = y + 0.1f * d, m = 0.3f * d, ym = c - 0.5f * d, D = 0.4f * d;
  const Cup cup{p, kind, e, x, d};
  fe_ref_disc(p, x, c + 0.325f * d, 0.3f * d, uint32_t(e * 80 / 255) << 24, 0);
  cup.band(N, c + 0.255f * d, 0.215f * d, 0.9f, c + 0.285f * d, 0.215f * d, 0.774f);
  // The foot flares with the square of s, from radius 20 at the top to 84 at the bottom for d 400,
  // just inside the 86 of the base below it.
  cup.rings(F, N, c + 0.17f * d, c + 0.255f * d, [&](float s) { return 0.05f * d + 0.16f * d * s * s; });
  // The stem is a constant 0.038 d with a bell-shaped knob centred at 42% of its height, where the
  // radius reaches 31.2 for d 400. The last term widens the top and is gone after the first sixth.
  cup.rings(2 * F, N / 2 + 4, ym + 0.425f * d, c + 0.17f * d, [&](float s) {
    return 0.04f * d * std::exp(-std::pow((s - 0.42f) / 0.13f, 2.0f)) + 0.038f * d + 0.03f * d * std::max(0.0f, 1 - 6 * s);
  });
  // Stops across the handle's thickness, from its inner edge (-1) to its outer edge (1), making
  // four strips that are shaded separately.
  const float T[5] = {-1, -0.55f, -0.1f, 0.35f, 1};
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Pt> at(Q + 1), nrm(Q + 1);
    std::vector<float> hw(Q + 1);
    for (int k = 0; k <= Q; ++k) {
      // Half an ellipse from top to bottom: both ends lie 0.78 m from the axis and the middle 1.28
      // m. The ends are tucked in that far because the bowl, painted later, overlaps them.
      const float phi = kPi * float(k) / Q - kPi / 2;
      at[size_t(k)] = {x + side * (0.5f * m * std::cos(phi) + 0.78f * m),
                       ym + 0.105f * d + 0.27f * D + 0.27f * D * std::sin(phi)};
      // The half width tapers downwards, from 10.4 to 6.8 pixels at d 400.
      hw[size_t(k)] = d * (0.026f - 0.009f * float(k) / Q);
    }
    for (int k = 0; k <= Q; ++k) {
      // The direction comes from both neighbours; at the two ends the index is clamped and the
      // point itself stands in for the missing one.
      const Pt a = at[size_t(std::max(k - 1, 0))], b = at[size_t(std::min(k + 1, Q))];
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      Pt n{-(b.y - a.y) / len, (b.x - a.x) / len};
      // Turned to point away from the cup on both sides. Without this the strips' inner and outer
      // edges, and so their shading, would swap on one handle.
      if (n.x * side < 0) n = {-n.x, -n.y};
      nrm[size_t(k)] = n;
    }
    auto off = [&](int k, float t) {
      return Pt{at[size_t(k)].x + nrm[size_t(k)].x * hw[size_t(k)] * t, at[size_t(k)].y + nrm[size_t(k)].y * hw[size_t(k)] * t};
    };
    for (int t = 0; t < 4; ++t)
      for (int k = 0; k < Q; ++k) {
        const float ct = (T[t] + T[t + 1]) / 2;
        // Shades by how far the normal turns to a fixed direction up and left. A strip turned
        // towards it gets a lower n, as the left slices of a band do, and the clamp keeps n within
        // -1 to 1.
        const float n = std::clamp(0.75f * (1 - ct * (-0.64f * nrm[size_t(k)].x - 0.77f * nrm[size_t(k)].y)) - 0.5f, -1.0f, 1.0f);
        const uint32_t cc = cup.col(n, 0.92f * (1 - 0.28f * (0.2f + 0.3f * (float(k) + 0.5f) / Q)));
        fe_ref_quad(p, off(k, T[t]), off(k + 1, T[t]), off(k + 1, T[t + 1]), off(k, T[t + 1]), cc, cc);
      }
  }
  // The mouth is a full ellipse cut into upright slices. Here n is plus the cosine where band()
  // uses minus, because the inner wall faces the opposite way to the outside.
  for (int i = 0; i < N; ++i) {
    const float t0 = float(i) * kPi / N, t1 = float(i + 1) * kPi / N, n = std::cos((float(i) + 0.5f) * kPi / N);
    fe_ref_quad(p, {x - m * std::cos(t0), ym - 0.24f * m * std::sin(t0)}, {x - m * std::cos(t1), ym - 0.24f * m * std::sin(t1)},
         {x - m * std::cos(t1), ym + 0.24f * m * std::sin(t1)}, {x - m * std::cos(t0), ym + 0.24f * m * std::sin(t0)},
         metal_col(kind, n, 0.9f, e, 0.55f), metal_col(kind, n, 0.3f, e, 0.35f));
  }
  // Only the far half of the rim is a line; the near half is covered by the lip band at the end.
  for (int i = 0; i < N; ++i) {
    const float t0 = float(i) * kPi / N, t1 = float(i + 1) * kPi / N;
    p.line(x - m * std::cos(t0), ym - 0.24f * m * std::sin(t0), x - m * std::cos(t1), ym - 0.24f * m * std::sin(t1),
           0.012f * d, cup.col(std::clamp(-0.3f * std::cos(t0) - 0.3f, -1.0f, 1.0f), 1));
  }
  // The bowl's profile: s 0 gives the full mouth radius, and s 1 gives q 0.04, its root 0.2 and a
  // radius of 0.304 m, about 36 pixels at d 400.
  cup.rings(2 * F, N, ym + 0.035f * d, ym + 0.435f * d, [&](float s) {
    const float q = 1 - 0.96f * s * s;
    return m * (q > 0 ? 0.13f + 0.87f * std::sqrt(q) : 0.13f);
  });
  // The lip is upright, m at both edges, and ends where the bowl's first ring starts. Its
  // brightness drops by the same 0.86 factor, 1.08 to 0.9288.
  cup.band(N, ym, m, 1.08f, ym + 0.035f * d, m, 0.9288f);
}

// --- The chrome

void chrome(RefPicture& p, std::vector<Text>& texts) {
  // Backdrop: the gradient (the art is missing) and the veil of 0.3 (alpha 76).
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, 0x4c000000u, 0x4c000000u);
  // The last argument is the softness of the shape's edge in pixels, 120 here against 0 to 1.5 for
  // the panels.
  p.shape({{0, 0}, {420, 0}, {300, 1080}, {0, 1080}}, 0x78000000u, 0x96000000u, 120);
  // Header.
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kOrange, kOrangeDark, 0);
  texts.push_back({"LICENSE CENTER", 96, 66, 22, kOrange, -1, 1, 0});
  texts.push_back({"B-CLASS LICENSE", 92, 116, 52, kWhite, -1, 0, 3});
  // Money, day and car at the top right.
  const std::string money = "1,234,567 Cr.";
  // DAY and its number end 56 pixels left of the wider of CREDITS and the money, so the column
  // shifts as the amount gets longer.
  const float x_day = 1824 - std::max(width("CREDITS", 16, 1), width(money, 34, 0)) - 56;
  texts.push_back({"CREDITS", 1824, 58, 16, kGrey, 1, 1, 0});
  texts.push_back({money, 1824, 96, 34, kWhite, 1, 0, 2});
  texts.push_back({"DAY", x_day, 58, 16, kGrey, 1, 1, 0});
  texts.push_back({"42", x_day, 96, 34, kWhite, 1, 0, 2});
  texts.push_back({"SKYLINE GT-R", 1824, 138, 18, kLight, 1, 1, 0});  // its logo is an HD picture
  // The rail: EXIT (the home page's icon, judged by its own picture), MAP,
  // GO RACE lit, MY HOME.
  const float x = 130, r = 34;
  p.skip_box(x - 1.3f * r, 268 - 1.3f * r, x + 1.3f * r, 268 + 1.4f * r);
  // Buttons stand at 360, 452 and 544. k serves as button number and icon kind at once, and button
  // 2 is the one the planted pointer lights; the tag's ty below repeats its 452.
  for (int k = 1; k < 4; ++k) {
    const float y = 268 + 92 * float(k);
    if (k == 2) {
      fe_ref_disc(p, x, y, 1.7f * r, 0x461c70ffu, 0x001c70ffu);
      fe_ref_disc(p, x, y, r + 4, kOrange, kOrange);
      fe_ref_disc(p, x, y, r, 0xfffffbfau, 0xffe8dad4u);
    } else {
      fe_ref_disc(p, x, y, r + 2, 0x28ffffffu, 0x28ffffffu);
      fe_ref_disc(p, x, y, r, 0xeb201816u, 0xeb0f0b0au);
    }
    icon(p, k, x, y, 0.8f * r, k == 2 ? 0xff181210u : kLight);
  }
  // The caption's tag beside the lit button, above everything.
  const float tx = x + r, ty = 452, w = width("GO RACE", 18, 1);
  p.shape({{tx + 20, ty - 17}, {tx + 50 + w, ty - 17}, {tx + 44 + w, ty + 17}, {tx + 14, ty + 17}}, 0xf5fffbfau,
          0xf5e8dad4u, 0);
  texts.push_back({"GO RACE", tx + 30, ty, 18, 0xff181210u, -1, 1, 0});
}

// --- The licence brief

const char* const kBriefWords = "The test car is a Demio. The time limit is 1'00.000. Stop in the box!";

// The captured brief of one frame, drawn word by word, turned over by the
// next frame's first string.
void plant_brief(const char* title) {
  // All the strings must carry the same cycle count to count as one frame's capture.
  g_cpu.cycles = 0;
  ta_brief_text(0x80029560, 40, 30, title);
  ta_brief_text(0x800291a4, 40, 50, "Basics of cornering 3");
  std::string text = kBriefWords;
  int n = 0;
  // Splits at single spaces. After the last word, at lies past the end of the text and the loop
  // stops.
  for (size_t at = 0; at < text.size(); ++n) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    // Six words to a row, 40 apart, rows 14 apart: the eighth word (n 7) lands at x 80, y 94.
    ta_brief_text(0x800292c0, 40 + 40 * (n % 6), 80 + 14 * (n / 6), text.substr(at, end - at).c_str());
    at = end + 1;
  }
  // The clock has to move on before the closing call, or its string would belong to the frame
  // being captured.
  g_cpu.cycles = kFrameCycles;
  ta_brief_text(0x80031000, 0, 0, "");
}

void glyph_base(RefPicture& p, float x, float y, float r) { fe_ref_disc(p, x, y, r, 0xF028201Eu, 0xF028201Eu); }

void brief(RefPicture& p, std::vector<Text>& texts, bool manual) {
  // The manual sheet is also the A-class one, so the two sheets cover both licence colours,
  // letters and test codes as well as both gearboxes.
  const int cls = manual ? 1 : 0;
  const uint32_t top = cls == 0 ? 0xffd65c1cu : 0xff2824dcu, bottom = cls == 0 ? 0xff782c0cu : 0xff140e82u;
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, 0x7f000000u, 0x7f000000u);  // the veil of 0.5
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kOrange, kOrangeDark, 0);
  texts.push_back({"SIMULATION MODE  /  LICENSE TEST", 96, 66, 22, kOrange, -1, 1, 0});
  texts.push_back({cls == 0 ? "B-CLASS LICENSE" : "A-CLASS LICENSE", 92, 116, 52, kWhite, -1, 0, 3});
  // The licence panel: o 96, u 566, t 236.
  p.shape({{96, 236}, {566, 236}, {566, 900}, {96, 900}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(p, 96, 236, 566, 242, top, bottom);
  // The badge's plate at (331, 406), 240 wide: 211 .. 451 by 406 -+ 93.6, corners 33.6.
  const float x0 = 211, x1 = 451, y0 = 312.4f, y1 = 499.6f, rad = 33.6f;
  // The rounded plate is a cross of two overlapping polygons. Both take their gradient over y0 to
  // y1, so the colours agree where they overlap.
  p.polygon({{x0 + rad, y0}, {x1 - rad, y0}, {x1 - rad, y1}, {x0 + rad, y1}}, top, bottom, y0, y1);
  p.polygon({{x0, y0 + rad}, {x1, y0 + rad}, {x1, y1 - rad}, {x0, y1 - rad}}, top, bottom, y0, y1);
  // The four rounded corners are not painted, so their squares, with a pixel to spare, are left
  // out of the comparison.
  for (float cx : {x0, x1 - rad})
    for (float cy : {y0, y1 - rad}) p.skip_box(cx - 1, cy - 1, cx + rad + 1, cy + rad + 1);
  p.edge_band({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 1);
  texts.push_back({cls == 0 ? "B" : "A", 331, 406, 148.8f, kWhite, 0, 0, 4.8f});
  texts.push_back({"LICENSE TEST", 331, 586, 18, kOrange, 0, 1, 0});
  texts.push_back({cls == 0 ? "B-5" : "A-4", 331, 666, 92, kWhite, 0, 0, 5});
  // Test car and time limit, each a row with its underline.
  for (auto [label, value, y] : {std::tuple{"TEST CAR", "Demio", 750.0f}, std::tuple{"TIME LIMIT", "1'00.000", 820.0f}}) {
    texts.push_back({label, 136, y, 18.72f, kGrey, -1, 1, 0});
    texts.push_back({value, 526, y, 24, kWhite, 1, 1, 0});
    fe_ref_rect(p, 136, y + 25.2f, 526, y + 26.7f, 0x1CFFFFFFu, 0x1CFFFFFFu);
  }
  // The test's panel: u' 606 to 1824, its heading and description.
  p.shape({{606, 236}, {1824, 236}, {1824, 660}, {606, 660}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(p, 606, 236, 614, 660, kOrange, kOrangeDark);
  texts.push_back({"Basics of cornering 3", 656, 312, 50, kWhite, -1, 0, 3});
  texts.push_back({"Stop in the box!", 658, 386, 26, kLight, -1, 1, 0});
  // The gearbox cards, 554 wide, 624 apart; slant 0.22 x 190 = 41.8.
  texts.push_back({"TRANSMISSION", 606, 682, 18, kGrey, -1, 1, 0});
  static const char* const kCode[2] = {"AT", "MT"};
  static const char* const kName[2] = {"AUTOMATIC", "MANUAL"};
  static const char* const kNote[2] = {"The car shifts for you.", "You shift up and down yourself."};
  for (int k = 0; k < 2; ++k) {
    const float a = 606 + 624 * float(k), b = a + 554, f = 41.8f;
    // True for the MT card when manual is set and for the AT card when it is not, so exactly one
    // card is lit.
    const bool selected = (k == 1) == manual;
    if (selected) {
      // The glow, 6 pixels larger all round, goes under the card and shows only outside it.
      p.shape({{a - 6 + f, 704}, {b + 6 + f, 704}, {b + 6, 906}, {a - 6, 906}}, 0x3C1C70FFu, 0x1E1C70FFu, 10);
      p.shape({{a + f, 710}, {b + f, 710}, {b, 900}, {a, 900}}, 0xFAFFFBFAu, 0xFAE8DAD4u, 1.2f);
      // The bar along the bottom is 6 high; its top is shifted by 0.22 x 6 = 1.32 to stay on the
      // card's slant.
      p.shape({{a + 1.32f, 894}, {b + 1.32f, 894}, {b, 900}, {a, 900}}, kOrange, kOrangeDark, 0);
    } else {
      p.shape({{a + f, 710}, {b + f, 710}, {b, 900}, {a, 900}}, 0xD616100Eu, 0xE40A0706u, 1.2f);
    }
    const uint32_t stripe = selected ? kOrange : 0x3cffffffu;
    // The stripe keeps the same slant: over 170 pixels of height it shifts 37.4, from a + 10 to a
    // + 47.4.
    p.shape({{a + 47.4f, 720}, {a + 61.4f, 720}, {a + 24, 890}, {a + 10, 890}}, stripe, stripe, 0);
    const uint32_t ink = selected ? 0xff181210u : kWhite;
    // The code ends 16 short of the name at 190 (a room of 114), smaller when it must.
    const float code_w = width(kCode[k], 56, 0);
    // Scaling by 114 / code_w brings the code to exactly the room it has: a width of 152 would
    // turn size 56 into 42.
    texts.push_back({kCode[k], a + 60, 782, code_w > 114 ? 56 * 114 / code_w : 56, ink, -1, 0, 0});
    texts.push_back({kName[k], a + 190, 770, 26, ink, -1, 1, 0});
    // The note within 554 - 190 - 24 of its start, in lines 26 apart.
    float ny = 814;
    // Broken by the frontend's own wrapping at 340 pixels, so a changed note text needs no new
    // coordinates here.
    for (const std::string& line : fe_wrap(kNote[k], 19, 554 - 190 - 24)) {
      texts.push_back({line, a + 190, ny, 19, selected ? 0xff4c403cu : kGrey, -1, 1, 0});
      ny += 26;
    }
  }
  // The footer: Back, Start the test, Transmission from the right.
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  // The footer is laid out from the right with x as a running position: 12 and the text's width
  // lead to the glyph, 44 more to the next label's end. Each prompt depends on the ones before it,
  // so their order matters.
  const float y = 1018, r = 19;
  float x = 1824;
  texts.push_back({"Back", x, y, 22, kLight, 1, 1, 0});
  x -= 12 + width("Back", 22, 1) + r;
  glyph_base(p, x, y, r);
  fe_ref_disc(p, x, y, 0.52f * r, 0xFF7066FFu, 0xFF7066FFu);
  // A smaller disc in the base's colour turns the coloured disc into a ring.
  glyph_base(p, x, y, 0.31f * r);
  x -= 44 + r;
  texts.push_back({"Start the test", x, y, 22, kLight, 1, 1, 0});
  x -= 12 + width("Start the test", 22, 1) + r;
  glyph_base(p, x, y, r);
  const float d = 0.42f * r;
  p.line(x - d, y - d, x + d, y + d, 0.22f * r, 0xFFFFA87Cu);
  p.line(x - d, y + d, x + d, y - d, 0.22f * r, 0xFFFFA87Cu);
  x -= 44 + r;
  texts.push_back({"Transmission", x, y, 22, kLight, 1, 1, 0});
  x -= 12 + width("Transmission", 22, 1) + r;
  glyph_base(p, x, y, r);
  // Two arrowheads pointing away from each other, their bases 2 g = 7.6 pixels apart.
  const float k = 0.42f * r, g = 0.2f * r;
  tri(p, {x - k - g, y}, {x - g, y - k}, {x - g, y + k}, kLight);
  tri(p, {x + k + g, y}, {x + g, y + k}, {x + g, y - k}, kLight);
  fe_ref_footer_bars(p, texts, "TORVI ANCALA  SIMULATION");
}

}  // namespace

std::vector<FeOp> ta_kit_picture_ops(KitSheet sheet) {
  home_kit::plant_home();  // 1,234,567 credits, day 42, the SKYLINE GT-R in use
  g_cpu.cycles = 0;
  // These globals outlive a sheet; clearing them makes each picture depend only on what is planted
  // for it.
  ta_screens_reset();
  g_rail_tag = {};
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  switch (sheet) {
    case KitSheet::kPieces:
      c.rect(0, 0, 1920, 1080, kSheet, kSheet);
      // Shows kinds 1, 2, 3 and 5; the last index is mapped past kind 4.
      for (int k = 0; k < 4; ++k) icon(c, Icon(k == 3 ? 5 : k + 1), 200 + 200 * float(k), 150, 90, kLight);
      // (k + 1) % 4 gives 1, 2, 3, 0, so the empty ring comes last.
      for (int k = 0; k < 4; ++k) medal(c, (k + 1) % 4, 200 + 200 * float(k), 480, 60);
      gauge(c, 1300, 300, 150, "MAX", 0.37f, true);
      car_panel(c, 1000, 560, 1800, 760);
      sh(home_kit::kCareer + 26, 0);  // the garage emptied
      // The panel reads the car state when called, so the emptying must stand between the two
      // calls.
      car_panel(c, 1000, 800, 1800, 1000);
      break;
    case KitSheet::kTrophies:
      c.rect(0, 0, 1920, 1080, kSheet, kSheet);
      for (int k = 0; k < 5; ++k) ta_fe_trophy(c, k, 192 + 384 * float(k), 540, 400);
      break;
    case KitSheet::kBriefAutomatic:
    case KitSheet::kBriefManual: {
      const bool manual = sheet == KitSheet::kBriefManual;
      // The two titles also cover both spellings, with and without the LICENSE/ prefix; the
      // picture expects plain B-5 and A-4.
      plant_brief(manual ? "A-4" : "LICENSE/B-5");
      sb(kBriefCursor, manual ? 1 : 0);
      // The brief is a whole page with its own list, returned in place of ops.
      std::vector<FeOp> page;
      FeCanvas b(page, kFePictureW, kFePictureH);
      ta_brief_build(b);
      return page;
    }
    case KitSheet::kChrome:
      sh(kPageId, 1);
      sw(kPointerCurrent, 2);
      g_page_id = 1, g_page_frame = 0;  // the page is steady: the game's cursor lights button 2
      ta_frame(c, "fe_licence", 0.3f, "LICENSE CENTER", "B-CLASS LICENSE");
      ta_rail(c, 0, true);
      // Flushed last, since the lit button's tag lies above everything else.
      ta_rail_flush(c);
      break;
  }
  return ops;
}

// Paints the expected sheet with the positions used in ta_kit_picture_ops; a change to one switch
// needs the same change in the other.
void ta_kit_picture_check(KitSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem) {
  std::vector<Text> texts;
  RefPicture want(kFePictureW, kFePictureH);
  size_t min_judged = 0;
  switch (sheet) {
    case KitSheet::kPieces:
      want.rect(0, 0, 1920, 1080, kSheet, kSheet);
      for (int k = 0; k < 4; ++k) icon(want, k == 3 ? 5 : k + 1, 200 + 200 * float(k), 150, 90, kLight);
      for (int k = 0; k < 4; ++k) medal(want, (k + 1) % 4, 200 + 200 * float(k), 480, 60);
      gauge(want, texts, 1300, 300, 150, 0.37f);
      car_panel(want, texts, 1000, 560, 1800, 760, true);
      // false matches the garage emptied before the second panel.
      car_panel(want, texts, 1000, 800, 1800, 1000, false);
      break;
    case KitSheet::kTrophies:
      want.rect(0, 0, 1920, 1080, kSheet, kSheet);
      for (int k = 0; k < 5; ++k) trophy(want, k, 192 + 384 * float(k), 540, 400);
      // Multiplying before dividing matters in whole numbers: 3 / 4 on its own would be 0, while
      // this gives 1,555,200 of 2,073,600 pixels.
      min_judged = size_t(kFePictureW) * kFePictureH * 3 / 4;  // the cups' many small quads have edges
      break;
    case KitSheet::kBriefAutomatic:
    case KitSheet::kBriefManual:
      brief(want, texts, sheet == KitSheet::kBriefManual);
      min_judged = size_t(kFePictureW) * kFePictureH * 2 / 3;  // the texts' boxes, the cards' glow
      break;
    case KitSheet::kChrome:
      chrome(want, texts);
      min_judged = size_t(kFePictureW) * kFePictureH * 7 / 10;  // the left shade's wide feather
      break;
  }
  // The texts travel beside the picture because the reference holds only shapes.
  fe_picture_compare(got, want, texts, tolerance, stem, min_judged);
}
