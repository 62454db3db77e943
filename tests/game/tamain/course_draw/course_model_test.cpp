// Seeded course scenes through both renderers against the kit's model:
// every kind in both families, facing either way, depths across the shift
// and the cap, biases, flags, depth-cue factors and far colours, texture
// sets on either side of their thresholds, and areas on either side of
// every subdivision threshold; sections with their billboards, in both
// passes.
#include "course_model_test.routines.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <random>

namespace {

using namespace cdk;

using CourseModelTest = CourseDrawTest;

// A random scene of `n` polygons, each on corners of its own.
Scene random_scene(std::mt19937& rng, Family family, int n) {
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Scene s;
  s.family = family;
  s.pass = r(0, 1);
  s.view.shift = family == Family::kSection ? r(0, 3) : r(0, 16);
  for (uint16_t& f : s.cue) f = uint16_t(r(0, 4096));
  for (int& c : s.far) c = r(0, 4095);
  // Sizes on either side of the thresholds: triangles 800 and 1,152 and
  // quads 1,568, 2,048 and 3,136 in doubled screen area.
  static const int kScales[] = {6, 14, 20, 24, 28, 34, 40, 48, 64, 90, 130, 180};
  for (int i = 0; i < n; ++i) {
    // Textured kinds, the ones subdivided, twice as often; most polygons near.
    const int kind = r(0, 1) ? r(5, 6) : r(1, 8), corners = kind % 2 ? 3 : 4;
    const int scale = kScales[r(0, 11)], cx = r(-60, 60), cy = r(-60, 60);
    const int depth = r(0, 3) ? r(-40, 300) : r(300, 3000);
    const int base = int(s.verts.size());
    for (int c = 0; c < corners; ++c) {
      // Round the outline, either way, a little out of shape.
      const int sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
      s.verts.push_back(
          {cx + sx[c] * scale / 2 + r(-3, 3), cy + sy[c] * scale / 2 + r(-3, 3), depth + r(0, 30)});
    }
    int a = base, b = base + 1, c = base + 2, d = base + 3;
    if (r(0, 1)) std::swap(b, corners == 4 ? d : c);  // the other turning sense
    if (corners == 3 && r(0, 1))
      c = base + 3, s.verts.push_back({cx - scale / 2, cy + scale / 2, depth});
    const bool one_sided = r(0, 1), flag = r(0, 3) == 0, far = r(0, 1);
    if (family == Family::kSection) {
      const int texture = r(0, 7);
      s.polys.push_back(
          section_poly(kind, sec_w0(a, b, c, r(0, 3), one_sided), sec_w1(d, texture, flag)));
      s.polys.back().words[0] |= uint32_t(r(0, 3)) << 29;  // bits no one reads
    } else {
      s.polys.push_back(object_poly(kind, obj_w0(a, b, c, far, one_sided), obj_w1(d, flag)));
      s.polys.back().words[1] |= uint32_t(r(0, 0x3FFFFF)) << 11;
    }
    auto& w = s.polys.back().words;
    w[2] = (uint32_t(rng()) & 0x00FFFFFF) | (w[2] & 0xFF000000u);
    if (r(0, 1)) w[2] |= 0x02000000;  // semi-transparent
    if (family == Family::kObject && kind >= 5) {
      w[3] = uint32_t(rng());
      w[4] = uint32_t(rng());
      w[5] = uint32_t(rng());
    }
  }
  for (int i = 0; i < 8; ++i)
    s.textures.push_back({uint16_t(r(0, 6000)),
                          {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())},
                          {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())}});
  if (family == Family::kSection) {
    s.half_sin = r(-2048, 2048);
    s.half_cos = r(-2048, 2048);
    for (int i = r(0, 4); i > 0; --i)
      s.billboards.push_back({r(-100, 100), r(-100, 100), r(-40, 600), r(0, 7), r(4, 80), r(4, 80),
                              (uint32_t(rng()) & 0x00FFFFFF) | 0x2C000000u});
    s.lamps = r(0, 3);
  }
  return s;
}

TEST_F(CourseModelTest, SeededScenesMatchTheModel) {
  std::mt19937 rng(75);
  size_t packets = 0;
  for (int scene = 0; scene < 120; ++scene) {
    SCOPED_TRACE(scene);
    Scene s = random_scene(rng, scene & 1 ? Family::kObject : Family::kSection, 24);
    packets += rk::count(run_and_compare(s));
    if (HasFailure()) return;
  }
  EXPECT_GT(packets, 120u * 12);
}

}  // namespace
