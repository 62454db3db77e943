// The rear window of the in-car view while the driver looks back: the inside
// of the car's rear framing the game's rear view, in flat dark greys scaled
// to the picture. The window itself stays empty so the view shows through.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "enhance/overlay_shapes.h"
#include "enhance/race_overlays.h"
#include "frontend/fe_build.h"

namespace {

// Paints the surround back to front: roof lining, rear shelf and seat, pillars, heater lines, then
// a roll cage or two head restraints. Later items cover the ends of earlier ones, so the order of
// the blocks matters. Positions are fractions of the picture, while line widths scale with its
// height alone.
constexpr int kSteps = 48;  // across the width
constexpr int kPillarBands = 24;
constexpr float kPillarFoot = 0.9f;
constexpr float kShelfBack = 0.8f;
// This is roof(0.19) + 0.03, or 0.215 + 0.06 * 0.62 * 0.62 + 0.03, which keeps the cage's top
// corners just under the glass edge; work it out again if roof or the 0.19 corner changes.
constexpr float kCageTop = 0.268064f;

// The glass is widest in the middle.
float roof(float u) { return 0.215f + 0.06f * (2 * u - 1) * (2 * u - 1); }
// Lowest in the middle: 0.665 at u = 0.5 and 0.64 at the sides, so the glass is 0.45 high at its
// centre and 0.365 at its ends.
float bottom(float u) { return 0.665f - 0.025f * (2 * u - 1) * (2 * u - 1); }
// The rear pillar's width at height v: narrowing from 0.2 to 0.7.
float pillar(float v) { return v < 0.2f ? 0.155f : 0.155f - 0.075f * std::min(2 * (v - 0.2f), 1.0f); }
// The pillar's greys, 14 at the top to 22 at the foot.
uint32_t pillar_grey(int n) { return 0xFF000000u | uint32_t(14 + 171 * n / 512) * 0x010101u; }


// Appends one restraint centred at c. pts is the caller's scratch list, and its old contents are
// lost.
void head_restraint(std::vector<UiItem>& out, std::vector<float>& pts, const cockpit::Picture& f, float c) {
  const float r = 0.03f * f.h;
  constexpr double kPi = std::numbers::pi;
  constexpr float kStep = float(kPi / 16);
  pts.clear();
  // A quarter circle from the left side up to the top; the next loop goes from the top down to the
  // right. Both use the pixel radius r, so the corners stay round at any aspect ratio.
  for (int j = 0; j <= 8; ++j) {
    const float t = float(kPi) + kStep * float(j);
    pts.insert(pts.end(), {f.X(c - 0.045f) + r * std::cos(t), f.Y(0.65f) + r * std::sin(t)});
  }
  for (int j = 0; j <= 8; ++j) {
    const float t = float(-kPi / 2) + kStep * float(j);
    pts.insert(pts.end(), {f.X(c + 0.045f) + r * std::cos(t), f.Y(0.65f) + r * std::sin(t)});
  }
  const float base = f.Y(0.84f);
  // The 18 points give 17 strips down to the base, the ninth being the flat top between the two
  // arcs.
  for (size_t i = 0; i + 3 < pts.size(); i += 2)
    cockpit::quad(out, pts[i], pts[i + 1], pts[i + 2], pts[i + 3], pts[i + 2], base, pts[i], base, 0xFF1E1E1Eu,
                  0xFF0E0E0Eu, 0);
  cockpit::line(out, pts, 0.003f * f.h, 0xFF282828u, f.k, false);
  f.quad(out, c - 0.034f, 0.84f, c - 0.026f, 0.84f, c - 0.026f, 0.86f, c - 0.034f, 0.86f, 0xFF3C3C3Cu,
         0xFF282828u, 0);
  f.quad(out, c + 0.026f, 0.84f, c + 0.034f, 0.84f, c + 0.034f, 0.86f, c + 0.026f, 0.86f, 0xFF3C3C3Cu,
         0xFF282828u, 0);
}

}  // namespace

void ta_rear_window_build(std::vector<UiItem>& out, float x, float y, float w, float h) {
  if (!cockpit::drawable(x, y, w, h)) return;
  // The car table's value for the player's car: a race car by its low byte.
  const bool race_car = (ta_player_race_car() & 0xFF) != 0;
  const cockpit::Picture f(x, y, w, h);
  auto u_at = [](int i) { return float(i) / float(kSteps); };
  std::vector<float> pts;
  // Room for the longest outline, 49 points of two floats; clear() keeps it for the shorter ones.
  pts.reserve(2 * (kSteps + 1));

  for (int i = 1; i <= kSteps; ++i) {
    const float a = u_at(i - 1), b = u_at(i);
    f.quad(out, a, 0, b, 0, b, roof(b), a, roof(a), 0xFF080808u, 0xFF161616u, 0);
  }
  for (int i = 0; i <= kSteps; ++i) pts.insert(pts.end(), {f.X(u_at(i)), f.Y(roof(u_at(i)))});
  cockpit::line(out, pts, 0.0035f * h, 0xFF1E1E1Eu, f.k, false);
  // Ends at 0.211, just above the glass edge at 0.215, so it stays on the lining.
  f.quad(out, 0.44f, 0.193f, 0.56f, 0.193f, 0.56f, 0.211f, 0.44f, 0.211f, 0xFF080846u, 0xFF040428u, f.k);

  const uint32_t seat = race_car ? 0xFF1E1E1Eu : 0xFF101010u, seat2 = race_car ? 0xFF121212u : 0xFF080808u;
  for (int i = 1; i <= kSteps; ++i) {
    const float a = u_at(i - 1), b = u_at(i);
    f.quad(out, a, bottom(a), b, bottom(b), b, kShelfBack, a, kShelfBack, 0xFF181818u, 0xFF0E0E0Eu, 0);
    f.quad(out, a, kShelfBack, b, kShelfBack, b, 1, a, 1, seat, seat2, 0);
  }
  pts.clear();
  for (int i = 0; i <= kSteps; ++i) pts.insert(pts.end(), {f.X(u_at(i)), f.Y(bottom(u_at(i)))});
  cockpit::line(out, pts, 0.003f * h, 0xFF222222u, f.k, false);

  for (int side = 0; side < 2; ++side) {
    // The right pillar mirrors the left one, so both follow the same width curve.
    auto inner = [side](float v) { return side == 0 ? pillar(v) : 1 - pillar(v); };
    const float edge = side == 0 ? 0.0f : 1.0f;
    auto v_at = [](int j) { return kPillarFoot * float(j) / float(kPillarBands); };
    for (int j = 0; j < kPillarBands; ++j) {
      const float a = v_at(j), b = v_at(j + 1);
      f.quad(out, edge, a, inner(a), a, inner(b), b, edge, b, pillar_grey(j), pillar_grey(j + 1), 0);
    }
    pts.clear();
    for (int j = 0; j <= kPillarBands; ++j) pts.insert(pts.end(), {f.X(inner(v_at(j))), f.Y(v_at(j))});
    cockpit::line(out, pts, 0.004f * h, 0xFF242424u, f.k, false);
  }

  for (int i = 1; i <= 7; ++i) {
    // Runs from 0.285 to 0.585, between the roof's lowest point, 0.275, and the shelf's highest,
    // 0.64.
    const float v = 0.235f + 0.05f * float(i);
    cockpit::line(out, {f.X(pillar(v) + 0.02f), f.Y(v), f.X(1 - pillar(v) - 0.02f), f.Y(v)}, 0.0016f * h,
                  0x463C5078u, f.k, false);
  }

  if (race_car) {
    const float bar = 0.018f * h;
    cockpit::line(out,
                  {f.X(0.17f), f.Y(1), f.X(0.19f), f.Y(kCageTop), f.X(0.81f), f.Y(kCageTop), f.X(0.83f), f.Y(1)},
                  bar, 0xFF343434u, f.k, false);
    cockpit::line(out, {f.X(0.19f), f.Y(kCageTop + 0.01f), f.X(0.82f), f.Y(0.92f)}, 0.85f * bar, 0xFF2E2E2Eu,
                  f.k, false);
    cockpit::line(out,
                  {f.X(0.19f) - 0.0036f * h, y + h, f.X(0.205f) - 0.0036f * h, f.Y(kCageTop + 0.02f)},
                  0.25f * bar, 0xA06E6E6Eu, f.k, false);
  } else {
    head_restraint(out, pts, f, 0.31f);
    head_restraint(out, pts, f, 0.69f);
  }
}
