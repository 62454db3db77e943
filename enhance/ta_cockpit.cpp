// The cockpit of the in-car view: the car's interior over the game picture,
// rebuilt every frame in flat dark greys scaled to the picture: the roof
// lining round the rear-view mirror, the windscreen's top edge, a sun visor,
// the dashboard with its binnacle and two dials, the left door, pillar and
// door mirror, and the steering wheel. Only the dials and the wheel move; the
// mirror's opening is left empty so the game's picture shows through it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "enhance/overlay_shapes.h"
#include "enhance/race_overlays.h"
#include "enhance/telemetry.h"
#include "frontend/fe_build.h"

namespace {

using cockpit::Picture;
using Curve = float (*)(float);

constexpr float kTwoPi = float(2 * std::numbers::pi);

// The roof line's height where its straight pieces meet the windscreen's
// arc, and the foot of the windscreen pillar.
constexpr float kP = 0.27008557f;
constexpr float kV = 0.6744244f;
// The rear-view mirror's opening, at 1920 x 1080 the pixels 630 to 1290
// across and 63 to 207 down.
constexpr float kMirrorLeft = 630.0f / 1920, kMirrorRight = 1290.0f / 1920;
constexpr float kMirrorTop = 63.0f / 1080, kMirrorBottom = 207.0f / 1080;
constexpr int kRoofSteps = 64;

float sq(float v) { return v * v; }

// The interior's fixed shape: heights v as functions of u.
float arc(float u) { return 0.305f - 0.028f * sq((u - 0.58f) / 0.36f); }
float roof(float u) {
  constexpr float b = kP - 0.012f;
  if (u <= 0.085f) return (b - 0.115f) * (u / 0.085f) + 0.115f;
  if (u <= 0.178f) return b + (kP - b) * ((u - 0.085f) / 0.093f);
  return arc(u);
}
float header1(float u) { return arc(u) - 0.004f; }
float header2(float u) { return arc(u) - 0.017f; }
float visor_top(float u) { return arc(u) - 0.085f + 0.012f * 0.3f * std::pow(std::fabs((u - 0.42f) / 0.12f), 3.0f); }
float visor_bottom(float u) { return arc(u) - 0.024f; }
float visor_line(float u) { return visor_top(u) + 0.006f; }
float dash_top(float u) { return 0.655f + 0.016f * sq((u - 0.6f) / 0.4f); }
float dash_edge(float u) { return 0.752f + 0.03f * sq((u - 0.55f) / 0.45f); }
float floor_line(float) { return 1.0f; }
float dash_a(float u) { return dash_top(u) + 0.016f; }
float dash_b(float u) { return dash_top(u) + 0.0215f; }
float dash_c(float u) { return dash_top(u) + 0.002f; }
float hood(float u) {
  return 0.642f + 0.115f * (1 - std::sqrt(std::max(0.0f, 1 - sq(std::fabs(u - 0.5f) / 0.135f))));
}
float hood_bottom(float u) { return std::max(dash_edge(u), hood(u) + 0.018f); }
float well_top(float u) { return hood(u) + 0.018f; }
float well_bottom(float u) {
  return std::max(0.737f + 0.072f - 0.03f * std::pow(std::fabs(u - 0.5f) / 0.123f, 4.0f), hood(u) + 0.018f + 0.001f);
}
float well_rim(float u) { return hood(u) + 0.018f - 0.002f; }
float sill(float u) { return (kV + 0.01f - 0.745f) * (u / 0.195f) + 0.745f; }
float sill_lower(float u) { return sill(u) + 0.045f; }
float sill_highlight(float u) { return sill(u) + 0.004f; }
float door_top(float u) { return (kV + 0.01f - 0.745f) * (std::min(u, 0.195f) / 0.195f) + 0.745f; }
float door_bottom(float u) { return u <= 0.07f ? 1.0f : (kV + 0.01f - 1) * ((u - 0.07f) / (0.205f - 0.07f)) + 1; }

// Rounded half away from zero.
uint32_t round_channel(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// The opaque grey of the roof lining at share r of the way down to the roof line.
uint32_t grey(float r) {
  const uint32_t g = r < 0 ? 9 : round_channel(std::min(r, 1.0f) * 15 + 9);
  return 0xFF000000u | g * 0x010101u;
}

uint32_t mix(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    const float ca = float((a >> s) & 0xFF), cb = float((b >> s) & 0xFF);
    out |= round_channel(ca + (cb - ca) * t) << s;
  }
  return out;
}

// The drawing steps most shapes are made of, on one picture, with one point
// list reused for every stroke.
struct Builder {
  std::vector<UiItem>& items;
  Picture f;
  std::vector<float> pts;

  // n + 1 points along the curve from u0 to u1.
  const std::vector<float>& sample(Curve c, float u0, float u1, int n) {
    pts.clear();
    for (int i = 0; i <= n; ++i) {
      const float u = u0 + (u1 - u0) * float(i) / float(n);
      pts.insert(pts.end(), {f.X(u), f.Y(c(u))});
    }
    return pts;
  }
  void curve_line(Curve c, float u0, float u1, int n, float width, uint32_t colour, float feather) {
    cockpit::line(items, sample(c, u0, u1, n), width, colour, feather, false);
  }
  void segment(float x0, float y0, float x1, float y1, float width, uint32_t colour, float feather) {
    pts.assign({x0, y0, x1, y1});
    cockpit::line(items, pts, width, colour, feather, false);
  }
  // n strips between two curves, shaded from colour at the top to colour2;
  // outlined, with a thin stroke along the top curve.
  void band(Curve top, Curve bottom, float u0, float u1, uint32_t colour, uint32_t colour2, int n,
            bool outlined) {
    for (int i = 0; i < n; ++i) {
      const float a = u0 + (u1 - u0) * float(i) / float(n), b = u0 + (u1 - u0) * float(i + 1) / float(n);
      f.quad(items, a, top(a), b, top(b), b, bottom(b), a, bottom(a), colour, colour2, 0);
    }
    if (outlined) curve_line(top, u0, u1, n, 0.8f * f.k, colour, 1.2f * f.k);
  }
  // The door mirror's rounded outline, `inset` of h smaller on every side.
  std::vector<float> superellipse(float inset) const {
    auto e = [](float z) { return std::copysign(std::pow(std::fabs(z), 0.625f), z); };
    std::vector<float> out;
    out.reserve(96);
    for (int i = 0; i < 48; ++i) {
      const float t = kTwoPi * float(i) / 48;
      out.push_back(f.X(0.072f + (0.064f - inset * f.h / f.w) * e(std::cos(t))));
      out.push_back(f.Y(0.676f + (0.054f - inset) * e(std::sin(t))));
    }
    return out;
  }
  // The outline filled as triangles from the mirror's centre, each in one
  // colour by its height, top to bottom.
  void fan(const std::vector<float>& p, uint32_t top, uint32_t bottom) {
    const float cx = f.X(0.072f), cy = f.Y(0.676f), half = 0.054f * f.h;
    const size_t n = p.size() / 2;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const float t = std::clamp(((p[2 * i + 1] + p[2 * j + 1]) / 2 - (cy - half)) / (2 * half), 0.0f, 1.0f);
      const uint32_t c = mix(top, bottom, std::isfinite(t) ? t : 0.0f);
      cockpit::quad(items, cx, cy, cx, cy, p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1], c, c, 0);
    }
  }
};

void roof_lining(Builder& b) {
  const Picture& f = b.f;
  float edges[kRoofSteps + 3];
  for (int i = 0; i <= kRoofSteps; ++i) edges[i] = float(i) / kRoofSteps;
  edges[kRoofSteps + 1] = kMirrorLeft;
  edges[kRoofSteps + 2] = kMirrorRight;
  std::sort(edges, edges + kRoofSteps + 3);
  for (int i = 0; i + 1 < kRoofSteps + 3; ++i) {
    const float u0 = edges[i], u1 = edges[i + 1];
    if (u1 - u0 < 0.000001f) continue;
    if (u0 < kMirrorLeft || u1 > kMirrorRight) {
      f.quad(b.items, u0, 0, u1, 0, u1, roof(u1), u0, roof(u0), 0xFF090909u, 0xFF181818u, 0);
      continue;
    }
    f.quad(b.items, u0, 0, u1, 0, u1, kMirrorTop, u0, kMirrorTop, 0xFF090909u, grey(kMirrorTop / roof(u0)), 0);
    f.quad(b.items, u0, kMirrorBottom, u1, kMirrorBottom, u1, roof(u1), u0, roof(u0), grey(kMirrorBottom / roof(u0)),
           0xFF181818u, 0);
  }
}

void mirror(Builder& b) {
  const Picture& f = b.f;
  const float h = f.h, k = f.k;
  const float xc = f.X(0.5f), yb = f.Y(kMirrorTop) - 0.003f * h;
  cockpit::quad(b.items, xc - 0.012f * h, f.Y(0), xc + 0.012f * h, f.Y(0), xc + 0.009f * h, yb, xc - 0.009f * h, yb,
                0xFF141414u, 0xFF0E0E0Eu, k);
  const float l = f.X(kMirrorLeft) - 0.003f * h, r = f.X(kMirrorRight) + 0.003f * h;
  const float t = f.Y(kMirrorTop) - 0.003f * h, bt = f.Y(kMirrorBottom) + 0.003f * h;
  const float c = 0.008f * h;
  b.pts.assign({l + c, t, r - c, t, r, t + c, r, bt - c, r - c, bt, l + c, bt, l, bt - c, l, t + c});
  cockpit::line(b.items, b.pts, 0.011f * h, 0xFF0D0D0Du, 1.2f * k, true);
  b.segment(l + c, bt + 0.003f * h, r - c, bt + 0.003f * h, 1.2f * k, 0x78303030u, 1.4f * k);
}

void visor(Builder& b) {
  const Picture& f = b.f;
  const float h = f.h, k = f.k;
  b.band(visor_top, visor_bottom, 0.31f, 0.535f, 0xFF1E1E1Eu, 0xFF111111u, 24, true);
  // The band's ends rounded: discs on its middle, half its height across.
  cockpit::dot(b.items, f.X(0.31f), f.Y(0.23613647f), 0.029113553f * h, 0xFF171717u, 0x00171717u, 1.2f * k);
  cockpit::dot(b.items, f.X(0.535f), f.Y(0.25164676f), 0.028915763f * h, 0xFF171717u, 0x00171717u, 1.2f * k);
  b.curve_line(visor_line, 0.32f, 0.525f, 24, 1.4f * k, 0x6E3C3C3Cu, 1.5f * k);
  f.quad(b.items, 0.531f, 0.27856252f, 0.549f, 0.27856252f, 0.549f, 0.29456252f, 0.531f, 0.29456252f, 0xFF222222u,
         0xFF141414u, k);
}

// Tachometer then speedometer, in the binnacle either side of the middle.
void dials(Builder& b, const CarTelemetry& tel) {
  constexpr float kStart = 2.356194f, kSweep = 4.712389f;
  const Picture& f = b.f;
  const float k = f.k, r = 0.05f * f.h, cy = f.Y(0.737f);
  const float full = tel.rpm_limit > 0 ? tel.rpm_limit : 8000.0f;
  const float red_from = tel.rpm_shift > 0 ? tel.rpm_shift : 0.85f * full;
  for (int d = 0; d < 2; ++d) {
    const bool tacho = d == 0;
    const int n = tacho ? 16 : 18;
    const float cx = f.X(0.5f) + (tacho ? -1.0f : 1.0f) * 1.45f * 0.062f * f.h;
    cockpit::disc(b.items, cx, cy, r, 0xFF101010u, 0xFF070707u);
    b.pts.clear();
    for (int i = 0; i < 64; ++i) {
      const float t = kTwoPi * float(i) / 64;
      b.pts.insert(b.pts.end(), {cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    cockpit::line(b.items, b.pts, 1.6f * k, 0xFF505050u, 1.2f * k, true);
    for (int i = 0; i <= n; ++i) {
      const float a = kStart + kSweep * float(i) / float(n);
      const bool long_tick = i % 2 == 0;
      const float in = long_tick ? 0.74f : 0.82f;
      // The tick's share of the scale against the red zone, in whole products.
      const bool red = tacho && double(i) * double(full) >= double(red_from) * double(n);
      b.segment(cx + in * r * std::cos(a), cy + in * r * std::sin(a), cx + 0.9f * r * std::cos(a),
                cy + 0.9f * r * std::sin(a), (long_tick ? 1.4f : 0.9f) * k, red ? 0xE61E28D2u : 0xC8BEBEBEu, k);
    }
    const float reading = tacho ? tel.rpm / full : tel.speed / 180.0f;
    const float q = reading > 0 ? std::min(reading, 1.0f) : 0.0f;  // NaN too starts the scale
    const float a = kStart + kSweep * q;
    b.segment(cx - 0.14f * r * std::cos(a), cy - 0.14f * r * std::sin(a), cx + 0.84f * r * std::cos(a),
              cy + 0.84f * r * std::sin(a), 1.8f * k, 0xFF1C60FFu, 1.2f * k);
    cockpit::disc(b.items, cx, cy, 0.11f * r, 0xFF282828u, 0xFF0E0E0Eu);
  }
}

void door(Builder& b) {
  const Picture& f = b.f;
  const float k = f.k, h = f.h;
  b.band(door_top, door_bottom, 0, 0.205f, 0xFF181818u, 0xFF090909u, 32, true);
  b.band(sill, sill_lower, 0, 0.195f, 0xFF1C1C1Cu, 0xFF131313u, 16, true);
  b.curve_line(sill_highlight, 0, 0.195f, 16, 1.4f * k, 0x823E3E3Eu, 1.6f * k);
  b.segment(f.X(0.205f), f.Y(kV + 0.01f), f.X(0.07f), f.Y(1), 1.2f * k, 0x78282828u, 1.6f * k);
  f.quad(b.items, 0.085f, kP - 0.022f, 0.178f, kP - 0.012f, 0.262f, kV, 0.195f, kV + 0.01f, 0xFF1A1A1Au,
         0xFF111111u, 1.2f * k);
  b.segment(f.X(0.178f) - 2 * k, f.Y(kP), f.X(0.262f) - 2 * k, f.Y(kV), 2 * k, 0x783A3A3Au, 2.2f * k);
  b.segment(f.X(0.178f) + k, f.Y(kP), f.X(0.262f) + k, f.Y(kV), 0.005f * h, 0xFF050505u, 1.4f * k);
  f.quad(b.items, 0.1168f, 0.6679f, 0.2f, kV - 0.01f, 0.203f, kV + 0.02f, 0.1168f, 0.6949f, 0xFF141414u,
         0xFF0C0C0Cu, k);
  const std::vector<float> housing = b.superellipse(0), glass = b.superellipse(0.011f);
  b.fan(housing, 0xFF181818u, 0xFF0A0A0Au);
  cockpit::line(b.items, housing, k, 0xFF181818u, 1.2f * k, true);
  b.fan(glass, 0xFF62544Au, 0xFF2C2928u);
  cockpit::line(b.items, glass, 1.2f * k, 0xFF060606u, 1.2f * k, true);
}

// The road car's round wheel, its centre below the picture, turned by a.
void road_wheel(Builder& b, float a) {
  const Picture& f = b.f;
  const float h = f.h, k = f.k;
  const float cx = f.X(0.5f), cy = f.Y(1.1f), rim = 0.33f * h, width = 0.046f * h;
  for (const float t : {a + 3.1415927f, a}) {
    const float ex = cx + 0.96f * rim * std::cos(t), ey = cy + 0.96f * rim * std::sin(t);
    const float nx = -std::sin(t), ny = std::cos(t);
    cockpit::quad(b.items, cx + 0.07f * h * nx, cy + 0.07f * h * ny, ex + 0.035f * h * nx, ey + 0.035f * h * ny,
                  ex - 0.035f * h * nx, ey - 0.035f * h * ny, cx - 0.07f * h * nx, cy - 0.07f * h * ny, 0xFF161616u,
                  0xFF0E0E0Eu, k);
  }
  cockpit::disc(b.items, cx, cy, 0.11f * h, 0xFF1A1A1Au, 0xFF0A0A0Au);
  auto arc_pts = [&](float radius, float from, float step, int n) -> const std::vector<float>& {
    b.pts.clear();
    for (int i = 0; i < n; ++i) {
      const float t = from + step * float(i);
      b.pts.insert(b.pts.end(), {cx + radius * std::cos(t), cy + radius * std::sin(t)});
    }
    return b.pts;
  };
  cockpit::line(b.items, arc_pts(rim, 0, kTwoPi / 128, 128), width, 0xFF0C0C0Cu, k, true);
  cockpit::line(b.items, arc_pts(rim + 0.3f * width, 3.5f, 2.42f / 64, 65), 0.25f * width, 0xA0060606u,
                0.15f * width, false);
  cockpit::line(b.items, arc_pts(rim - 0.16f * width, 3.5f, 2.42f / 64, 65), 0.2f * width, 0x962E2E2Eu,
                0.18f * width, false);
  cockpit::line(b.items, arc_pts(rim, a - 1.5707963f - 0.022f, 0.044f / 6, 7), 0.55f * width, 0xC84E4E4Eu,
                1.2f * k, false);
}

}  // namespace

namespace cockpit {

void racing_wheel(std::vector<UiItem>& items, float x, float y, float w, float h, float steer,
                  const CarTelemetry& tel) {
  static int blink = 0;
  ++blink;
  if (!drawable(x, y, w, h)) return;
  const Picture f(x, y, w, h);
  const float k = f.k, a = (std::isfinite(steer) ? steer : 0.0f) * 1.5708f, cs = std::cos(a), sn = std::sin(a);
  const float cx = f.X(0.5f), cy = f.Y(0.905f), unit = 0.25f * h, width = 0.04f * h;
  std::vector<float> pts;
  pts.reserve(160);
  // Wheel coordinates (p, q), q down, turned with the wheel.
  auto px = [&](float p, float q) { return cx + unit * (p * cs - q * sn); };
  auto py = [&](float p, float q) { return cy + unit * (p * sn + q * cs); };
  auto put = [&](float p, float q) { pts.insert(pts.end(), {px(p, q), py(p, q)}); };
  auto wquad = [&](float p0, float q0, float p1, float q1, float p2, float q2, float p3, float q3, uint32_t c,
                   uint32_t c2, float feather) {
    quad(items, px(p0, q0), py(p0, q0), px(p1, q1), py(p1, q1), px(p2, q2), py(p2, q2), px(p3, q3), py(p3, q3), c,
         c2, feather);
  };
  auto segment = [&](float p0, float q0, float p1, float q1, float wd, uint32_t c, float feather) {
    pts.clear();
    put(p0, q0);
    put(p1, q1);
    line(items, pts, wd, c, feather, false);
  };

  static constexpr float kBody[8][2] = {{-0.78f, -0.36f}, {0.78f, -0.36f}, {0.86f, -0.1f},  {0.8f, 0.24f},
                                        {0.36f, 0.44f},   {-0.36f, 0.44f}, {-0.8f, 0.24f}, {-0.86f, -0.1f}};
  for (int i = 0; i < 8; ++i) {
    const float* p = kBody[i];
    const float* q = kBody[(i + 1) % 8];
    wquad(0, 0.02f, 0, 0.02f, p[0], p[1], q[0], q[1], 0xFF1E1E1Eu, 0xFF0E0E0Eu, 0);
  }
  pts.clear();
  for (const auto& p : kBody) put(p[0], p[1]);
  line(items, pts, 0.006f * h, 0xC82E2E2Eu, k, true);
  for (const float s : {-1.0f, 1.0f})
    wquad(0.84f * s, -0.26f, 0.98f * s, -0.2f, 0.98f * s, 0.16f, 0.82f * s, 0.18f, 0xFF181818u, 0xFF0C0C0Cu, k);

  // The rim, clockwise from the top left.
  constexpr float kQuarter = 1.5708f;
  auto grip = [](int j) { return 1 - 0.04f * std::sin(float(j) * 3.1416f / 8); };
  pts.clear();
  for (int j = 0; j <= 12; ++j) put(-0.55f + 1.1f * float(j) / 12, -0.6f);
  for (int j = 1; j <= 10; ++j) {
    const float t = -kQuarter + kQuarter * float(j) / 10;
    put(0.55f + 0.45f * std::cos(t), -0.18f + 0.42f * std::sin(t));
  }
  for (int j = 1; j <= 8; ++j) put(grip(j), -0.18f + 0.06f * float(j));
  for (int j = 1; j <= 10; ++j) {
    const float t = kQuarter * float(j) / 10;
    put(0.42f + 0.58f * std::cos(t), 0.3f + 0.22f * std::sin(t));
  }
  for (int j = 1; j <= 12; ++j) put(0.42f - 0.84f * float(j) / 12, 0.52f);
  for (int j = 1; j <= 10; ++j) {
    const float t = kQuarter + kQuarter * float(j) / 10;
    put(-0.42f + 0.58f * std::cos(t), 0.3f + 0.22f * std::sin(t));
  }
  for (int j = 1; j <= 8; ++j) put(-grip(j), 0.3f - 0.06f * float(j));
  for (int j = 1; j <= 9; ++j) {
    const float t = 3.1416f + kQuarter * float(j) / 10;
    put(-0.55f + 0.45f * std::cos(t), -0.18f + 0.42f * std::sin(t));
  }
  line(items, pts, width, 0xFF101010u, k, true);

  pts.clear();
  for (int j = 0; j <= 12; ++j) put(-0.55f + 1.1f * float(j) / 12, -0.635f);
  line(items, pts, 0.22f * width, 0x963A3A3Au, 0.2f * width, false);
  for (const float s : {-1.0f, 1.0f}) {
    pts.clear();
    for (int j = 0; j <= 8; ++j) put(s * grip(j), -0.16f + 0.44f * float(j) / 8);
    line(items, pts, 1.15f * width, 0xFF0A0A0Au, k, false);
  }
  segment(-0.06f, -0.6f, 0.06f, -0.6f, 1.02f * width, 0xFF00C4FFu, k);

  // Shift lights: filling from the left over the last 28 % below the shift
  // point, all flashing together from it, three frames on and three off.
  const double shift = tel.rpm_shift > 0 ? tel.rpm_shift : tel.rpm_limit;
  const bool flash = shift > 0 && tel.rpm >= shift;
  double fill = shift > 0 ? (tel.rpm - 0.72 * shift) / (0.28 * shift) : 0.0;
  fill = fill >= 0 ? std::min(fill, 1.05) : 0.0;  // below the range, or no number: none
  for (int j = 0; j < 10; ++j) {
    uint32_t c;
    if (flash)
      c = (blink / 3) % 2 == 1 ? 0xFFFF783Cu : 0xFF1E1E1Eu;
    else if (10 * fill > j + 0.5)
      c = j < 4 ? 0xFF46E628u : j < 7 ? 0xFF14C8FFu : 0xFF1E28FFu;
    else
      c = 0xFF282828u;
    const float p = -0.54f + 1.08f * float(j) / 9, q = -0.3f;
    disc(items, px(p, q), py(p, q), 0.011f * h, c, c);
  }
  disc(items, px(0, -0.05f), py(0, -0.05f), 0.028f * h, 0xFF303030u, 0xFF0C0C0Cu);
  segment(0, -0.05f, 0, -0.14f, 0.005f * h, 0xFF969696u, k);
  for (const float s : {-1.0f, 1.0f}) {
    disc(items, px(0.36f * s, 0.1f), py(0.36f * s, 0.1f), 0.016f * h, 0xFFC85A1Eu, 0xFF0A0A0Au);
    disc(items, px(0.54f * s, 0.1f), py(0.54f * s, 0.1f), 0.016f * h, 0xFF1E1EC8u, 0xFF0A0A0Au);
  }
}

}  // namespace cockpit

void ta_cockpit_build(std::vector<UiItem>& items, float x, float y, float w, float h, float steer) {
  // The wheel eases a fifth of the way to the input each frame and keeps
  // its place while the cockpit is not shown; a steer that is no number
  // leaves it where it is.
  static float shown = 0;
  if (std::isfinite(steer)) shown += (std::clamp(steer, -1.0f, 1.0f) - shown) * 0.2f;
  if (!cockpit::drawable(x, y, w, h)) return;
  const CarTelemetry tel = ta_car_telemetry();
  Builder b{items, Picture(x, y, w, h), {}};
  b.pts.reserve(2 * 129);
  const float k = b.f.k, ph = b.f.h;

  roof_lining(b);
  b.curve_line(roof, 0, 1, 96, 0.8f * k, 0xFF181818u, 1.2f * k);
  mirror(b);
  b.curve_line(header1, 0.168f, 1, 64, 0.008f * ph, 0xFF050505u, 1.5f * k);
  b.curve_line(header2, 0.198f, 0.98f, 64, 1.6f * k, 0x78343434u, 2 * k);
  visor(b);
  b.band(dash_top, dash_edge, 0, 1, 0xFF222222u, 0xFF151515u, 64, true);
  b.band(dash_edge, floor_line, 0, 1, 0xFF0D0D0Du, 0xFF040404u, 64, true);
  b.curve_line(dash_edge, 0, 1, 64, 1.5f * k, 0x96303030u, 2 * k);
  b.curve_line(dash_a, 0.36f, 0.86f, 48, 0.0065f * ph, 0xFF050505u, 1.5f * k);
  b.curve_line(dash_b, 0.36f, 0.86f, 48, 1.2f * k, 0x78343434u, 1.5f * k);
  b.curve_line(dash_c, 0.252f, 1, 64, 0.006f * ph, 0xFF060606u, 1.5f * k);
  b.band(hood, hood_bottom, 0.365f, 0.635f, 0xFF1E1E1Eu, 0xFF181818u, 48, true);
  b.band(well_top, well_bottom, 0.377f, 0.623f, 0xFF030303u, 0xFF080808u, 48, false);
  b.curve_line(well_rim, 0.377f, 0.623f, 48, 1.4f * k, 0x96383838u, 1.6f * k);
  dials(b, tel);
  door(b);

  // The car table's value for the player's car: a race car by its low byte.
  if ((ta_player_race_car() & 0xFF) != 0)
    cockpit::racing_wheel(items, x, y, w, h, shown, tel);
  else
    road_wheel(b, shown * 1.5708f);
}
