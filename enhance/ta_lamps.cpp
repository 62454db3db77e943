// Lamp flares as round discs. Each six-pointed star the game writes for a
// lamp becomes a disc of 18 segments in the same 392 bytes, shaded from the
// lamp's colour at the centre to black at the rim, sized from the star and
// narrowed by the widescreen scale. The records' ranges are kept for two
// frames so that the GPU can keep each disc centred on its lamp's precise
// position.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <utility>
#include <vector>

#include "enhance/exec_state.h"
#include "enhance/hud_packets.h"
#include "game/common/maths/view_work.h"
#include "game/hooks/course_objects.h"
#include "game/tamain/scene/course_objects.h"
#include "runtime/guest.h"
#include "runtime/pgxp.h"

namespace {

constexpr uint32_t kAddressMask = 0x00FFFFFF;
// Only whole records are rewritten, at most 64 of them.
constexpr uint32_t kMaxBytes = 64 * kStarBytes + kStarBytes - 1;
// The disc: twelve rim segments in the six quads, six in the triangles.
constexpr int kRimPoints = 18;
constexpr double kRadiusOfStar = 0.6;
constexpr int32_t kScreenLimit = 1023;
constexpr uint32_t kRimQuad = 0x3a000000;  // shaded, semi-transparent quad, black
constexpr uint32_t kCentreTri = 0x32000000;  // shaded, semi-transparent triangle
// In a quad the disc's centre is vertex 1, in a triangle vertex 0.
constexpr uint32_t kQuadsBytes = kStarGaps - kStarSpikes;

// A packet's vertex v: its colour word and its position word.
constexpr uint32_t colour_at(uint32_t packet, uint32_t v) { return packet + 4 + 8 * v; }
constexpr uint32_t position_at(uint32_t packet, uint32_t v) { return packet + 8 + 8 * v; }
constexpr uint32_t quad(uint32_t r, uint32_t q) { return r + kStarSpikes + kStarSpikeBytes * q; }
constexpr uint32_t triangle(uint32_t r, uint32_t t) { return r + kStarGaps + kStarGapBytes * t; }

struct Range {
  uint32_t start, end;
};

// The flare records of the frame being built and of the one shown; a list
// is kept in address order while its records come in that order, which a
// frame's drawing does, so that a lookup can halve it.
struct Ranges {
  std::vector<Range> list;
  bool ordered = true;

  void add(Range r) {
    if (!list.empty() && r.start < list.back().end) ordered = false;
    list.push_back(r);
  }
  void clear() {
    list.clear();
    ordered = true;
  }
  const Range* find(uint32_t a) const {
    if (ordered) {
      auto it = std::upper_bound(list.begin(), list.end(), a,
                                 [](uint32_t x, const Range& r) { return x < r.end; });
      return it != list.end() && it->start <= a ? &*it : nullptr;
    }
    for (const Range& r : list)
      if (r.start <= a && a < r.end) return &r;
    return nullptr;
  }
};

Ranges g_building, g_shown;

int32_t clamp_screen(double v) {
  const double r = std::round(v);
  return int32_t(r < -kScreenLimit ? -kScreenLimit : r > kScreenLimit ? kScreenLimit : r);
}

uint32_t position(int32_t x, int32_t y) { return (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16; }

// The colour's three bytes, each times 3 / 4.
uint32_t centre_colour(uint32_t c) {
  uint32_t out = 0;
  for (uint32_t b = 0; b < 24; b += 8) out |= (((c >> b) & 0xFF) * 3 / 4) << b;
  return out;
}

// Rewrites the star at r into a disc, unless it is black or smaller than
// half a pixel.
void rewrite(uint32_t r) {
  uint32_t best_sum = 0, best = 0;
  int32_t mx = 0, my = 0;
  bool first = true;
  for (uint32_t q = 0; q < 6; ++q)
    for (uint32_t v = 0; v < 4; ++v) {
      const uint32_t c = lw(colour_at(quad(r, q), v));
      const uint32_t sum = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
      if (first || sum > best_sum) {
        const uint32_t p = lw(position_at(quad(r, q), v));
        best_sum = sum, best = c & 0xFFFFFF;
        mx = int16_t(p), my = int16_t(p >> 16);
        first = false;
      }
    }
  double size = 0;
  for (uint32_t q = 0; q < 6; ++q) {
    const uint32_t p = lw(position_at(quad(r, q), 3));
    size += std::hypot(double(int16_t(p)) - mx, double(int16_t(p >> 16)) - my);
  }
  size /= 6;
  if (best_sum == 0 || size < 0.5) return;

  const uint32_t d = centre_colour(best);
  const uint32_t centre = position(clamp_screen(mx), clamp_screen(my));
  const double ry = kRadiusOfStar * size, rx = ry * pgxp_ws_scale();
  uint32_t rim[kRimPoints + 1];
  for (int k = 0; k <= kRimPoints; ++k) {
    const double a = k * 2 * std::numbers::pi / kRimPoints;
    rim[k] = position(clamp_screen(std::cos(a) * rx + mx), clamp_screen(std::sin(a) * ry + my));
  }
  for (uint32_t q = 0; q < 6; ++q) {
    const uint32_t p = quad(r, q);
    const uint32_t colours[4] = {kRimQuad, d, 0, 0};
    const uint32_t points[4] = {rim[2 * q], centre, rim[2 * q + 1], rim[2 * q + 2]};
    for (uint32_t v = 0; v < 4; ++v) {
      sw(colour_at(p, v), colours[v]);
      sw(position_at(p, v), points[v]);
    }
  }
  for (uint32_t t = 0; t < 6; ++t) {
    const uint32_t p = triangle(r, t);
    const uint32_t colours[3] = {d | kCentreTri, 0, 0};
    const uint32_t points[3] = {centre, rim[12 + t], rim[13 + t]};
    for (uint32_t v = 0; v < 3; ++v) {
      sw(colour_at(p, v), colours[v]);
      sw(position_at(p, v), points[v]);
    }
  }
}

}  // namespace

void hook_lamp_flares(CPU* cpu, NativeFn body) {
  const uint32_t pw = cpu->a0();
  const uint32_t s = lw(pw + kPwSecPacket);
  body(cpu);
  const uint32_t e = lw(pw + kPwSecPacket);
  const uint32_t n = e - s;
  if (s >= e || n > kMaxBytes || n % kStarBytes != 0) return;
  for (uint32_t r = s; r < e; r += kStarBytes) {
    rewrite(r);
    g_building.add({(r + kStarSpikes) & kAddressMask, (r + kStarBytes) & kAddressMask});
  }
}

void ta_lamps_commit() {
  std::swap(g_shown, g_building);
  g_building.clear();
}

uint32_t ta_lamp_packet(uint32_t packet) {
  const uint32_t a = packet & kAddressMask;
  const Range* r = g_shown.find(a);
  if (!r) r = g_building.find(a);
  if (!r) return 0xFFFFFFFFu;
  return a - r->start < kQuadsBytes ? 1 : 0;
}
