// The race HUD's course map and tyre display: for the HD HUD, the map's
// outline smoothed from the course's own section chain (built once a
// course), its place and the cars' dots, and the tyre display's place with
// one level a wheel; the game's map and tyre primitives are then unlinked.
// With the game's own HUD, an extra course without a map loses only its
// map picture.
#include <cmath>

#include "enhance/ta_hud_capture.h"
#include "frontend/arcade_courses.h"
#include "game/hooks/hud.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "render/render_d3d11.h"
#include "runtime/guest.h"

namespace {

using namespace ta_hud;

constexpr uint32_t kAddressMask = 0x00FFFFFF;
constexpr uint32_t kMostMapSpan = 16384, kMostTyreSpan = 4096;
constexpr uint32_t kFewestSections = 2, kMostSections = 1024;
// Course units to map pixels (the float of bits 0x35230000); z runs up.
constexpr float kMapScale = 6.0722232e-07f;
constexpr float kMapRight = 32, kMapDown = 48;  // the map's point from the element's corner
constexpr uint32_t kMostSteps = 16;

std::vector<float> raw;               // the chain's points while an outline is built
std::vector<uint32_t> noted;          // packets to unlink, 24-bit addresses

bool is_noted(uint32_t packet) {
  const uint32_t a = packet & kAddressMask;
  for (uint32_t v : noted)
    if (v == a) return true;
  return false;
}

bool span_ok(uint32_t p0, uint32_t p1, uint32_t most) { return p1 > p0 && p1 - p0 <= most; }

// Uniform Catmull-Rom through the raw points, each segment in steps of at
// most half a map pixel (1 to 16); an open chain ends on its last point.
void smooth(const std::vector<float>& p, bool closed, std::vector<float>& out) {
  const int n = int(p.size() / 2);
  auto at = [&](int i) {
    i = closed ? (i % n + n) % n : (i < 0 ? 0 : i > n - 1 ? n - 1 : i);
    return &p[size_t(2 * i)];
  };
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const float *q0 = at(i - 1), *q1 = at(i), *q2 = at(i + 1), *q3 = at(i + 2);
    const float dx = q2[0] - q1[0], dy = q2[1] - q1[1];
    float steps = std::ceil(2.0f * std::sqrt(dx * dx + dy * dy));
    if (!(steps >= 1)) steps = 1;
    if (steps > kMostSteps) steps = kMostSteps;
    const int m = int(steps);
    for (int k = 0; k < m; ++k) {
      const float t = float(k) / float(m), t2 = t * t, t3 = t2 * t;
      for (int c = 0; c < 2; ++c)
        out.push_back(0.5f * (2 * q1[c] + (q2[c] - q0[c]) * t + (2 * q0[c] - 5 * q1[c] + 4 * q2[c] - q3[c]) * t2 +
                              (-q0[c] + 3 * q1[c] - 3 * q2[c] + q3[c]) * t3));
    }
  }
  if (!closed) {
    out.push_back(p[size_t(2 * n - 2)]);
    out.push_back(p[size_t(2 * n - 1)]);
  }
}

// The outline of the course whose section table is `table`, rebuilt only
// when the course changed; false when it has none.
bool outline(uint32_t table, uint32_t count, uint32_t first) {
  const uint32_t key = lw(first + kSecPlanePoint);
  if (path.table == table && path.first == first && path.key == key && path.count == count)
    return !path.points.empty();
  path.table = table, path.first = first, path.key = key, path.count = count;
  path.points.clear();
  path.closed = false;
  raw.clear();
  uint32_t sec = first;
  for (uint32_t taken = 1;; ++taken) {
    raw.push_back(float(int32_t(lw(sec + kSecPlanePoint))) * kMapScale);
    raw.push_back(float(int32_t(lw(sec + kSecPlanePoint + 8))) * -kMapScale);
    const uint32_t next = lw(sec + kSecNext);
    if (next == first) {
      path.closed = true;
      break;
    }
    if (!hud_in_ram(next) || taken == count) break;
    sec = next;
  }
  if (raw.size() >= 6) smooth(raw, path.closed, path.points);
  return !path.points.empty();
}

// The course's section table and first section, when the map can be built.
bool course_chain(uint32_t& table, uint32_t& count, uint32_t& first) {
  table = lw(kSectionTableCell);
  if (!hud_in_ram(table)) return false;
  count = lhu(table + kStCount);
  if (count < kFewestSections || count > kMostSections) return false;
  first = lw(table + kStSections);
  return hud_in_ram(first);
}

// The game's map drawn unchanged, but for an extra course without a map,
// which loses its map picture and keeps the dots.
void map_as_game(CPU* cpu, NativeFn body, uint32_t p0) {
  const uint32_t entry = cpu->a0();
  const bool usable = hud_in_ram(entry);
  const uint32_t before = usable ? lw(entry) : 0;
  body(cpu);
  const uint32_t p1 = hud_prim_pointer();
  building.ranges.push_back({p0 & kAddressMask, p1 & kAddressMask});
  if (!arcade_course_without_map() || !usable || !span_ok(p0, p1, kMostMapSpan)) return;
  noted.clear();
  hud_walk_span(p0, p1, kMostMapSpan, [](uint32_t a, uint32_t tag) {
    if (hud_sprite(a, tag)) noted.push_back(a & kAddressMask);
    return true;
  });
  hud_unlink(entry, before, is_noted);
}

}  // namespace

void hook_hud_map(CPU* cpu, NativeFn body) {
  hud_edge_shift(cpu);
  const uint32_t p0 = hud_prim_pointer();
  const uint32_t entry = cpu->a0();
  uint32_t table, count, first;
  if (!g_ta_hud_on || !hud_in_ram(entry) || !course_chain(table, count, first) || !outline(table, count, first)) {
    map_as_game(cpu, body, p0);
    return;
  }
  const float x = float(int32_t(cpu->a1())), y = float(int32_t(cpu->a2()));
  const uint32_t before = lw(entry);
  body(cpu);
  const uint32_t p1 = hud_prim_pointer();
  building.ranges.push_back({p0 & kAddressMask, p1 & kAddressMask});
  if (!span_ok(p0, p1, kMostMapSpan)) return;
  const size_t dots = building.dots.size();
  bool seen = false;
  noted.clear();
  hud_walk_span(p0, p1, kMostMapSpan, [&](uint32_t a, uint32_t tag) {
    if (hud_sprite(a, tag)) {
      noted.push_back(a & kAddressMask);
      seen = true;
    } else if (hud_flat_quad(a, tag)) {
      noted.push_back(a & kAddressMask);
      const uint32_t colour = lw(a + 4) & 0xFFFFFF;
      if (colour == 0) return true;
      const QuadBounds q = hud_quad_bounds(a);
      building.dots.push_back({(float(q.x0) + float(q.x1)) / 2, (float(q.y0) + float(q.y1)) / 2, colour});
    }
    return true;
  });
  if (!seen) {
    building.dots.resize(dots);
    return;
  }
  hud_unlink(entry, before, is_noted);
  building.drawn = true;
  building.map_shown = true;
  building.map_x = x + kMapRight;
  building.map_y = y + kMapDown;
}

void hook_hud_tyres(CPU* cpu, NativeFn body) {
  hud_edge_shift(cpu);
  const float x = float(int32_t(cpu->a1())), y = float(int32_t(cpu->a2()));
  const uint32_t p0 = hud_prim_pointer();
  const uint32_t entry = cpu->a0(), car = cpu->a3();
  const uint32_t before = hud_in_ram(entry) ? lw(entry) : 0;
  body(cpu);
  const uint32_t p1 = hud_prim_pointer();
  building.ranges.push_back({p0 & kAddressMask, p1 & kAddressMask});
  if (!hud_in_ram(entry) || !g_ta_hud_on || !span_ok(p0, p1, kMostTyreSpan) || !hud_in_ram(car)) return;
  noted.clear();
  hud_walk_span(p0, p1, kMostTyreSpan, [](uint32_t a, uint32_t tag) {
    if (hud_sprite(a, tag) || hud_flat_quad(a, tag)) noted.push_back(a & kAddressMask);
    return true;
  });
  hud_unlink(entry, before, is_noted);
  Tyres& t = building.tyres;
  t.valid = true;
  t.x = x, t.y = y;
  for (uint32_t w = 0; w < 4; ++w) t.level[w] = float(int8_t(lbu(obj_wheel(car + kCarObject, w) + kWbWorkLevel)));
  building.drawn = true;
}
