#include "tests/render/in_car_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enhance/overlay_shapes.h"
#include "enhance/race_overlays.h"
#include "frontend/fe_build.h"
#include "tests/render/cockpit_kit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The scenes' input: the road cockpit turned a quarter of full lock left,
// the racing wheel straight with seven shift lights lit.
struct Input {
  float steer;
  int16_t speed, rpm, shift, limit;
};
Input input(InCarScene s) {
  if (s == InCarScene::kCockpitRacing) return {0.0f, 120, 6500, 7000, 12000};
  return {-0.5f, 90, 5000, 7000, 8000};
}

bool cockpit_scene(InCarScene s) { return s == InCarScene::kCockpitRoad || s == InCarScene::kCockpitRacing; }

struct Map {
  InCarBox b;
  double X(double u) const { return b.x + u * b.w; }
  double Y(double v) const { return b.y + v * b.h; }
  double u_of(int x) const { return (x + 0.5 - b.x) / b.w; }
  double v_of(int y) const { return (y + 0.5 - b.y) / b.h; }
};

uint32_t grey(double g) {
  const uint32_t c = uint32_t(std::lround(std::clamp(g, 0.0, 255.0)));
  return 0xFF000000u | c * 0x010101u;
}

uint32_t lerp(uint32_t a, uint32_t b, double t) { return raster_mix(a, b, float(std::clamp(t, 0.0, 1.0))); }

// The colour a quad gives a point as the overlay drawer fills it: triangles
// (1, 2, 3) and (1, 3, 4), corners 1 and 2 in colour, 3 and 4 in colour2.
bool quad_colour(const double (&p)[4][2], uint32_t c, uint32_t c2, double x, double y, uint32_t& out) {
  const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (const auto& t : tris) {
    const double *a = p[t[0]], *b = p[t[1]], *d = p[t[2]];
    auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    const double area = cross(b[0] - a[0], b[1] - a[1], d[0] - a[0], d[1] - a[1]);
    const double l1 = cross(x - a[0], y - a[1], d[0] - a[0], d[1] - a[1]) / area;  // b's weight
    const double l2 = cross(b[0] - a[0], b[1] - a[1], x - a[0], y - a[1]) / area;  // d's weight
    const double l0 = 1 - l1 - l2;
    if (l0 < 0 || l1 < 0 || l2 < 0) continue;
    // The share of colour2: the corners 3 and 4 that this triangle holds.
    double share = 0;
    const double l[3] = {l0, l1, l2};
    for (int i = 0; i < 3; ++i) share += t[i] >= 2 ? l[i] : 0;
    out = lerp(c, c2, share);
    return true;
  }
  return false;
}

double cockpit_roof(double u) {
  constexpr double P = 0.27008557;
  const double arc = 0.305 - 0.028 * ((u - 0.58) / 0.36) * ((u - 0.58) / 0.36);
  if (u <= 0.085) return (P - 0.012 - 0.115) * (u / 0.085) + 0.115;
  if (u <= 0.178) return (P - 0.012) + 0.012 * ((u - 0.085) / 0.093);
  return arc;
}
double dash_edge(double u) { return 0.752 + 0.03 * ((u - 0.55) / 0.45) * ((u - 0.55) / 0.45); }

double rw_roof(double u) { return 0.215 + 0.06 * (2 * u - 1) * (2 * u - 1); }
double rw_bottom(double u) { return 0.665 - 0.025 * (2 * u - 1) * (2 * u - 1); }
double rw_pillar(double v) { return v < 0.2 ? 0.155 : 0.155 - 0.075 * std::min(2 * (v - 0.2), 1.0); }

// Every pixel of the box [x0, x1) x [y0, y1) that `want` gives a colour for.
template <class F>
void region(RefPicture& p, double x0, double y0, double x1, double y1, F want) {
  for (int y = std::max(0, int(std::floor(y0))); y < std::min(kInCarH, int(std::ceil(y1))); ++y)
    for (int x = std::max(0, int(std::floor(x0))); x < std::min(kInCarW, int(std::ceil(x1))); ++x) {
      uint32_t c;
      if (want(x, y, c)) p.set(x, y, c);
    }
}

double line_distance(double ax, double ay, double bx, double by, double x, double y) {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0);
  return std::hypot(ax + t * dx - x, ay + t * dy - y);
}

// A dial's face (its upper half, away from ticks, needle and hub) and its
// needle's solid core.
void dial(RefPicture& p, double cx, double cy, double r, double angle, double top_limit) {
  const double ca = std::cos(angle), sa = std::sin(angle);
  const double nx0 = cx - 0.14 * r * ca, ny0 = cy - 0.14 * r * sa, nx1 = cx + 0.84 * r * ca, ny1 = cy + 0.84 * r * sa;
  region(p, cx - r, cy - r, cx + r, cy, [&](int x, int y, uint32_t& c) {
    const double px = x + 0.5, py = y + 0.5;
    if (py > std::min(cy - 3, top_limit)) return false;
    const double rho = std::hypot(px - cx, py - cy);
    const double to_needle = line_distance(nx0, ny0, nx1, ny1, px, py);
    // Along the needle, between its hub and its tip: the solid stroke.
    const double along = (px - cx) * ca + (py - cy) * sa;
    if (to_needle < 0.45 && along > 0.2 * r && along < 0.8 * r) {
      c = 0xFF1C60FFu;
      return true;
    }
    if (rho < 0.2 * r || rho > 0.62 * r || to_needle < 3.5) return false;
    c = grey(16 - 9 * rho / r);  // 0x10 at the centre to 0x07 at the rim
    return true;
  });
}

void cockpit_picture(RefPicture& p, const Map& m, InCarScene s) {
  const double h = m.b.h;
  const Input in = input(s);
  // The mirror's opening, clear of its frame's stroke, and the windscreen.
  region(p, m.X(0.328125) + 6, m.Y(63.0 / 1080) + 6, m.X(0.671875) - 6, m.Y(207.0 / 1080) - 6,
         [](int, int, uint32_t& c) { return c = kInCarGame, true; });
  region(p, m.X(0.62), m.Y(0.33), m.X(0.95), m.Y(0.63), [](int, int, uint32_t& c) { return c = kInCarGame, true; });
  // The roof lining beside the mirror, 9 at the top to 24 at the roof line
  // (clear of the header lines).
  region(p, m.X(0.72), m.Y(0.01), m.X(0.95), m.Y(0.3), [&](int x, int y, uint32_t& c) {
    const double u = m.u_of(x), v = m.v_of(y), r = cockpit_roof(u);
    if (v > r - 0.025) return false;
    c = grey(9 + 15 * v / r);
    return true;
  });
  // The dashboard's face, 13 under its edge to 4 at the floor, clear of the wheel.
  const bool racing = s == InCarScene::kCockpitRacing;
  region(p, m.X(0.75), m.Y(0.76), m.X(0.97), m.Y(0.985), [&](int x, int y, uint32_t& c) {
    const double u = m.u_of(x), v = m.v_of(y), d = dash_edge(u);
    if (v < d + 0.012) return false;
    if (!racing && std::hypot(x + 0.5 - m.X(0.5), y + 0.5 - m.Y(1.1)) < 0.33 * h + 40) return false;
    c = lerp(0xFF0D0D0Du, 0xFF040404u, (v - d) / (1 - d));
    return true;
  });
  // The dials: the racing wheel's rim reaches up to about 0.73 of h.
  const double r = 0.05 * h, cy = m.Y(0.737), off = 1.45 * 0.062 * h;
  const double full = in.limit > 0 ? in.limit : 8000;
  const double top = racing ? cy - 0.0075 * h : cy;
  dial(p, m.X(0.5) - off, cy, r, 2.356194 + 4.712389 * std::clamp(in.rpm / full, 0.0, 1.0), top);
  dial(p, m.X(0.5) + off, cy, r, 2.356194 + 4.712389 * std::clamp(in.speed / 180.0, 0.0, 1.0), top);

  const double a = in.steer * 1.5708;
  if (!racing) {
    // The right spoke, turned with the wheel: its inner part between hub and rim.
    const double cx = m.X(0.5), wy = m.Y(1.1), rim = 0.33 * h;
    const double ex = cx + 0.96 * rim * std::cos(a), ey = wy + 0.96 * rim * std::sin(a);
    const double nx = -std::sin(a), ny = std::cos(a);
    const double q[4][2] = {{cx + 0.07 * h * nx, wy + 0.07 * h * ny},
                            {ex + 0.035 * h * nx, ey + 0.035 * h * ny},
                            {ex - 0.035 * h * nx, ey - 0.035 * h * ny},
                            {cx - 0.07 * h * nx, wy - 0.07 * h * ny}};
    region(p, cx, ey - 0.07 * h, ex + 0.07 * h, m.Y(1), [&](int x, int y, uint32_t& c) {
      const double px = x + 0.5 - cx, py = y + 0.5 - wy;
      const double along = px * std::cos(a) + py * std::sin(a), across = px * nx + py * ny;
      const double half = 0.07 * h - 0.035 * h * along / (0.96 * rim);
      if (along < 0.11 * h + 12 || along > rim - 0.023 * h - 12 || std::fabs(across) > half - 3) return false;
      return quad_colour(q, 0xFF161616u, 0xFF0E0E0Eu, x + 0.5, y + 0.5, c);
    });
    return;
  }
  // The racing wheel, straight: the amber top marker and the shift lights.
  const double cx = m.X(0.5), wy = m.Y(0.905), unit = 0.25 * h;
  region(p, cx - 0.045 * unit, wy - 0.6 * unit - 0.015 * h, cx + 0.045 * unit, wy - 0.6 * unit + 0.015 * h,
         [](int, int, uint32_t& c) { return c = 0xFF00C4FFu, true; });
  const uint32_t lit[10] = {0xFF46E628u, 0xFF46E628u, 0xFF46E628u, 0xFF46E628u, 0xFF14C8FFu,
                            0xFF14C8FFu, 0xFF14C8FFu, 0xFF282828u, 0xFF282828u, 0xFF282828u};
  for (int j = 0; j < 10; ++j) {
    const double lx = cx + unit * (-0.54 + 1.08 * j / 9), ly = wy - 0.3 * unit, lr = 0.011 * h - 3;
    region(p, lx - lr, ly - lr, lx + lr, ly + lr, [&](int x, int y, uint32_t& c) {
      if (std::hypot(x + 0.5 - lx, y + 0.5 - ly) > lr) return false;
      c = lit[j];
      return true;
    });
  }
}

void rear_picture(RefPicture& p, const Map& m, InCarScene s) {
  const double h = m.b.h;
  const bool cage = s == InCarScene::kRearCage;
  // The window between the pillars, above the head restraints.
  region(p, m.X(0.2), m.Y(0.2), m.X(0.8), m.Y(0.6), [&](int x, int y, uint32_t& c) {
    const double u = m.u_of(x), v = m.v_of(y);
    if (v < rw_roof(u) + 0.012 || v > rw_bottom(u) - 0.012) return false;
    return c = kInCarGame, true;
  });
  // The headliner, 8 at the top to 22 at the window's edge, round the brake light.
  region(p, m.X(0.25), m.Y(0.01), m.X(0.75), m.Y(0.3), [&](int x, int y, uint32_t& c) {
    const double u = m.u_of(x), v = m.v_of(y);
    if (v > rw_roof(u) - 0.012 || (u > 0.43 && u < 0.57 && v > 0.185)) return false;
    c = grey(8 + 14 * v / rw_roof(u));
    return true;
  });
  region(p, m.X(0.445), m.Y(0.196), m.X(0.555), m.Y(0.208), [&](int, int y, uint32_t& c) {
    c = lerp(0xFF080846u, 0xFF040428u, (m.v_of(y) - 0.193) / 0.018);
    return true;
  });
  // The pillars in their 24 bands of greys 14 to 22.
  auto pillar_grey = [](double v) {
    const double n = v / 0.9 * 24;
    const int j = std::min(23, int(n));
    auto g = [](int i) { return 14 + 171 * i / 512; };
    return grey(g(j) + (g(j + 1) - g(j)) * (n - j));
  };
  for (int side = 0; side < 2; ++side)
    region(p, side ? m.X(0.84) : m.X(0), m.Y(0.02), side ? m.X(1) : m.X(0.16), m.Y(0.88),
           [&](int x, int y, uint32_t& c) {
             const double u = m.u_of(x), v = m.v_of(y), edge = side ? 1 - u : u;
             if (edge < 0.01 || edge > rw_pillar(v) - 0.012) return false;
             c = pillar_grey(v);
             return true;
           });
  // The seat, darker without the cage.
  region(p, m.X(0.21), m.Y(0.87), m.X(0.79), m.Y(0.99), [&](int, int y, uint32_t& c) {
    const double t = (m.v_of(y) - 0.8) / 0.2;
    c = cage ? lerp(0xFF1E1E1Eu, 0xFF121212u, t) : lerp(0xFF101010u, 0xFF080808u, t);
    return true;
  });
  if (!cage)
    for (double cu : {0.31, 0.69})
      region(p, m.X(cu - 0.04), m.Y(0.63), m.X(cu + 0.04), m.Y(0.83), [&](int, int y, uint32_t& c) {
        c = lerp(0xFF1E1E1Eu, 0xFF0E0E0Eu, (m.v_of(y) - 0.62) / 0.22);
        return true;
      });
  // What crosses the glass, drawn over it: the heater wires, and the hoop's
  // top bar and the brace (their joints left unjudged).
  for (int i = 1; i <= 7; ++i) {
    const double v = 0.235 + 0.05 * i;
    p.line(float(m.X(rw_pillar(v) + 0.02)), float(m.Y(v)), float(m.X(1 - rw_pillar(v) - 0.02)), float(m.Y(v)),
           float(0.0016 * h), 0x463C5078u);
  }
  if (cage) {
    const double bar = 0.018 * h, top = 0.268064;
    p.line(float(m.X(0.19)), float(m.Y(top)), float(m.X(0.81)), float(m.Y(top)), float(bar), 0xFF343434u);
    p.line(float(m.X(0.19)), float(m.Y(top + 0.01)), float(m.X(0.82)), float(m.Y(0.92)), float(0.85 * bar),
           0xFF2E2E2Eu);
    p.line(float(m.X(0.19) - 0.0036 * h), float(m.Y(1)), float(m.X(0.205) - 0.0036 * h), float(m.Y(top + 0.02)),
           float(0.25 * bar), 0xA06E6E6Eu);
    for (double u : {0.19, 0.81})
      p.skip_box(float(m.X(u) - 2 * bar), float(m.Y(top) - 2 * bar), float(m.X(u) + 2 * bar),
                 float(m.Y(top) + 2 * bar));
  }
}

}  // namespace

const char* in_car_name(InCarScene s) {
  switch (s) {
    case InCarScene::kCockpitRoad: return "cockpit_road";
    case InCarScene::kCockpitRacing: return "cockpit_racing";
    case InCarScene::kRearRoad: return "rear_window";
    case InCarScene::kRearCage: return "rear_window_cage";
  }
  return "?";
}

std::vector<UiItem> in_car_items(InCarScene s, const InCarBox& box) {
  std::vector<UiItem> items(1);
  UiItem& game = items[0];
  game.kind = UiItem::kGradientRect;
  game.x1 = kInCarW, game.y1 = kInCarH;
  game.colour = game.colour2 = kInCarGame;
  const Input in = input(s);
  ta_controls_exec();
  cockpit_kit::telemetry(in.speed, in.rpm, in.shift, in.limit);
  const bool race_car = ta_player_race_car();
  if (!cockpit_scene(s)) {
    if ((s == InCarScene::kRearCage) != race_car) return {};
    ta_rear_window_build(items, box.x, box.y, box.w, box.h);
    return items;
  }
  const bool racing = s == InCarScene::kCockpitRacing;
  if (race_car && !racing) return {};
  cockpit_kit::settle_wheel(in.steer);
  ta_cockpit_build(items, box.x, box.y, box.w, box.h, in.steer);
  if (racing && !race_car) {
    items.resize(items.size() - 7);  // the road wheel's spokes, hub, rim, shadow, highlight and mark
    cockpit::racing_wheel(items, box.x, box.y, box.w, box.h, in.steer, ta_car_telemetry());
  }
  return items;
}

void in_car_check(const RasterFrame& got, InCarScene s, const InCarBox& box, int tolerance, const std::string& stem) {
  RefPicture want(kInCarW, kInCarH, kInCarGame);
  want.skip_box(0, 0, kInCarW, kInCarH);
  const Map m{box};
  // Beside a narrow box the game's picture is untouched.
  if (box.w < kInCarW)
    region(want, 0, 0, kInCarW, kInCarH, [&](int x, int, uint32_t& c) {
      if (x + 0.5 > box.x - 2 && x + 0.5 < box.x + box.w + 2) return false;
      return c = kInCarGame, true;
    });
  if (cockpit_scene(s))
    cockpit_picture(want, m, s);
  else
    rear_picture(want, m, s);

  const std::string dir = raster_picture_dir();
  raster_write_png(dir + "/" + stem + ".png", got);
  raster_write_png(dir + "/" + stem + "_expected.png", want.frame());
  raster_write_png(dir + "/" + stem + "_diff.png", raster_diff_picture(got, want, tolerance));
  const RasterDiff d = raster_compare(got, want, tolerance);
  EXPECT_GT(d.judged, size_t(100000)) << stem;
  EXPECT_EQ(d.differing, 0u) << stem << ": first at " << d.first_x << ", " << d.first_y << " got " << std::hex
                             << d.got << " want " << d.want;
}
