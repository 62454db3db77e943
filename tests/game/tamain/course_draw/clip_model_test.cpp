// Seeded scenes through the clipping renderers against the kit's model:
// every kind in both families, polygons reaching behind the eye, in front
// of the near distance, past every screen edge and beyond the GPU's size
// limits, facing either way with and without a failed projection, in both
// passes; and the inside and clipping renderers alike where no polygon is
// near any limit.
#include "clip_model_test.routines.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <random>
#include <string>

namespace {

using namespace cdk;

using ClipModelTest = CourseDrawTest;

// A random polygon of kind 1..8 into s, its corners around (cx, cy) at
// depth z (view space, before the translation tz) with a spread.
void add_polygon(std::mt19937& rng, Scene& s, int kind, int cx, int cy, int z, int spread,
                 int dz) {
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int corners = kind % 2 ? 3 : 4;
  const int base = int(s.verts.size());
  const int sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  for (int c = 0; c < corners; ++c)
    s.verts.push_back({cx + sx[c] * spread + r(-spread / 4, spread / 4),
                       cy + sy[c] * spread + r(-spread / 4, spread / 4), z + r(-dz, dz)});
  int a = base, b = base + 1, c = base + 2, d = base + 3;
  if (r(0, 1)) std::swap(b, corners == 4 ? d : c);  // the other turning sense
  const bool one_sided = r(0, 1), flag = r(0, 3) == 0, far = r(0, 1);
  if (s.family == Family::kSection) {
    s.polys.push_back(
        section_poly(kind, sec_w0(a, b, c, r(0, 3), one_sided), sec_w1(d, r(0, 7), flag)));
  } else {
    s.polys.push_back(object_poly(kind, obj_w0(a, b, c, far, one_sided), obj_w1(d, flag)));
  }
  auto& w = s.polys.back().words;
  w[2] = (uint32_t(rng()) & 0x00FFFFFF) | (w[2] & 0xFF000000u);
  if (s.family == Family::kObject && kind >= 5)
    for (int i = 3; i < 6; ++i) w[size_t(i)] = uint32_t(rng());
}

void add_textures(std::mt19937& rng, Scene& s) {
  for (int i = 0; i < 8; ++i)
    s.textures.push_back({uint16_t(rng() % 6000),
                          {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())},
                          {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())}});
}

Scene clipping_scene(std::mt19937& rng, Family family, int n) {
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Scene s;
  s.family = family;
  s.clipping = true;
  s.pass = r(0, 1);
  s.view.shift = family == Family::kSection ? r(0, 3) : r(0, 16);
  for (uint16_t& f : s.cue) f = uint16_t(r(0, 4096));
  for (int& c : s.far) c = r(0, 4095);
  static const int kSpreads[] = {4, 10, 16, 24, 40, 120, 300, 600, 1500, 3000};
  for (int i = 0; i < n; ++i) {
    // Depths from behind the eye (-256) to far off; most polygons near.
    const int z = r(0, 2) ? r(-400, 300) : r(300, 4000);
    const int spread = kSpreads[r(0, 9)];
    add_polygon(rng, s, r(0, 1) ? r(5, 6) : r(1, 8), r(-400, 400), r(-300, 300), z, spread,
                r(0, 1) ? 0 : r(10, 400));
  }
  add_textures(rng, s);
  if (family == Family::kSection) {
    for (int i = r(0, 2); i > 0; --i)
      s.billboards.push_back({r(-100, 100), r(-100, 100), r(-40, 600), r(0, 7), r(4, 80), r(4, 80),
                              (uint32_t(rng()) & 0x00FFFFFF) | 0x2C000000u});
    s.lamps = r(0, 2);
  }
  return s;
}

TEST_F(ClipModelTest, SeededScenesMatchTheModel) {
  std::mt19937 rng(104);
  size_t packets = 0, handed = 0;
  for (int scene = 0; scene < 100; ++scene) {
    SCOPED_TRACE(scene);
    Scene s = clipping_scene(rng, scene & 1 ? Family::kObject : Family::kSection, 24);
    packets += rk::count(run_and_compare(s));
    handed += handoffs().size();
    if (HasFailure()) return;
  }
  EXPECT_GT(packets, 100u * 6);
  EXPECT_GT(handed, 100u);
}

TEST_F(ClipModelTest, InsideAndClippingRenderersAgreeFarFromEveryLimit) {
  // Small polygons well inside the screen and beyond the near distance:
  // nothing for the clipping renderers to clip, no area for either to
  // subdivide.
  std::mt19937 rng(1104);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int scene = 0; scene < 60; ++scene) {
    SCOPED_TRACE(scene);
    Scene s;
    s.family = scene & 1 ? Family::kObject : Family::kSection;
    s.pass = r(0, 1);
    for (uint16_t& f : s.cue) f = uint16_t(r(0, 4096));
    for (int& c : s.far) c = r(0, 4095);
    for (int i = 0; i < 24; ++i)
      add_polygon(rng, s, r(1, 8), r(-100, 100), r(-70, 70), r(0, 600), r(3, 8), r(0, 20));
    add_textures(rng, s);
    plant(s);
    draw(s);
    const Table inside = read_table();
    const uint32_t end = packet_end(s);
    s.clipping = true;
    plant(s);
    draw(s);
    std::string why;
    EXPECT_TRUE(rk::same(read_table(), inside, &why)) << why;
    EXPECT_EQ(packet_end(s), end);
    EXPECT_TRUE(handoffs().empty());
    EXPECT_GT(rk::count(inside), 10u);
  }
}

}  // namespace
