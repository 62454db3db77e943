// Seeded random records through the renderers (under the sanitizers in
// the native build): any words, corner indices at their fields' maxima,
// any flags, shifts, factors and billboards; the clipping renderers with
// the clip kernels on vertices far off the screen and behind the eye; and
// the draw-sections driver on random lists, prisms and sections. Every
// write stays inside the primitive buffer and the ordering table (and the
// work record and the stack), and every chain is well formed.
#include "course_fuzz_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "runtime/mem.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"
#include "settings/config.h"

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

using namespace cdk;

// The game's own lists: the whole track, which adds every section in front
// of the view, off.
class CourseFuzzTest : public CourseDrawTest {
 protected:
  void SetUp() override {
    CourseDrawTest::SetUp();
    saved_full_track_ = g_cfg.full_track;
    g_cfg.full_track = 0;
  }
  void TearDown() override {
    g_cfg.full_track = saved_full_track_;
    CourseDrawTest::TearDown();
  }
  uint8_t saved_full_track_ = 0;
};

constexpr uint32_t kRam = 0x80000000, kRamBytes = 0x200000;

// What a draw may write: the ordering table, the primitive buffer from
// `packets` and the routines' stack frames.
bool writable(uint32_t a, uint32_t packets, uint32_t packets_end, uint32_t stack) {
  return (a >= kOt && a < kOt + 4 * kOtEntries) || (a >= packets && a < packets_end) ||
         (a >= kKitSp - stack && a < kKitSp);
}

// Every byte of RAM changed since `before` writable, or in one of the
// words `cells`.
void expect_writes_inside(const std::vector<uint8_t>& before, uint32_t packets,
                          uint32_t packets_end, uint32_t stack,
                          std::initializer_list<uint32_t> cells = {}) {
  for (uint32_t i = 0; i < kRamBytes; i += 64) {
    if (std::memcmp(before.data() + i, g_ram + i, 64) == 0) continue;
    for (uint32_t j = i; j < i + 64; ++j) {
      if (before[j] == g_ram[j]) continue;
      bool cell = false;
      for (uint32_t c : cells) cell |= kRam + j >= c && kRam + j < c + 4;
      ASSERT_TRUE(cell || writable(kRam + j, packets, packets_end, stack)) << std::hex << kRam + j;
    }
  }
}

// Every chain of the table inside the primitive buffer from `packets` up
// to the write pointer `end`, each entry's chain ending where the clearing
// left it: at kEnd, or when `linked` at the entry before.
void expect_chains_inside(uint32_t packets, uint32_t packets_end, uint32_t end, bool linked) {
  ASSERT_GE(end, packets);
  ASSERT_LE(end, packets_end);
  for (uint32_t k = 0; k < kOtEntries; ++k) {
    ASSERT_EQ(lw(kOt + 4 * k) >> 24, 0u);
    const uint32_t last = linked && k > 0 ? (kOt + 4 * (k - 1)) & 0xFFFFFF : kEnd;
    uint32_t at = lw(kOt + 4 * k) & 0xFFFFFF;
    for (int guard = 0; at != last; ++guard) {
      const uint32_t addr = 0x80000000u | at, tag = lw(addr);
      ASSERT_GE(addr, packets) << "entry " << k;
      ASSERT_LE(addr + 4 + 4 * (tag >> 24), end) << "entry " << k;
      ASSERT_LT(guard, 100000);
      at = tag & 0xFFFFFF;
    }
  }
}

// n random records of random kinds (up to `kinds`), a quarter with every
// index at its field's maximum.
std::vector<Poly> random_polys(std::mt19937& rng, int n, int kinds = 8) {
  std::vector<Poly> out;
  for (int i = 0; i < n; ++i) {
    Poly p{std::uniform_int_distribution<int>(1, kinds)(rng), {}};
    for (int w = 0; w < 9; ++w) p.words.push_back(uint32_t(rng()));
    if (rng() % 4 == 0) p.words[0] |= 0x3FFFFFFF, p.words[1] |= 0x3FF;
    out.push_back(p);
  }
  return out;
}

std::vector<Descriptor> random_textures(std::mt19937& rng, int n) {
  std::vector<Descriptor> out;
  for (int i = 0; i < n; ++i)
    out.push_back({uint16_t(rng()),
                   {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())},
                   {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())}});
  return out;
}

// A random scene of either family; `far`: drawn by the clipping renderer,
// its vertices reaching far off the screen and behind the eye.
Scene random_scene(std::mt19937& rng, int scene, bool far) {
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Scene s;
  s.family = scene & 1 ? Family::kObject : Family::kSection;
  s.clipping = far;
  s.pass = r(0, 1);
  s.view.shift = r(0, 0xFFFF);
  s.verts.resize(1024);
  const int side = far ? 3000 : 64, low = far ? -600 : 0, high = far ? 600 : 64;
  for (V3& v : s.verts) v = {r(-side, side), r(-side, side), r(low, high)};
  for (uint16_t& f : s.cue) f = uint16_t(rng());
  for (int& c : s.far) c = int(rng());
  s.polys = random_polys(rng, far ? 6 : 10);
  s.textures = random_textures(rng, r(0, 24));
  if (s.family == Family::kSection) {
    s.half_sin = int16_t(rng());
    s.half_cos = int16_t(rng());
    for (int i = r(0, 3); i > 0; --i)
      s.billboards.push_back({r(-64, 64), r(-64, 64), r(-64, 64), int16_t(rng()), int16_t(rng()),
                              int16_t(rng()), uint32_t(rng())});
    s.lamps = r(0, 2);
  }
  return s;
}

void draw_and_check(const Scene& s, uint32_t stack) {
  plant(s);
  const std::vector<uint8_t> before(g_ram, g_ram + kRamBytes);
  draw(s);
  expect_writes_inside(before, kPackets, kPacketsEnd, stack);
  expect_chains_inside(kPackets, kPacketsEnd, packet_end(s), false);
}

TEST_F(CourseFuzzTest, RandomRecordsWriteOnlyTheirBuffers) {
  std::mt19937 rng(2075);
  for (int scene = 0; scene < 200; ++scene) {
    SCOPED_TRACE(scene);
    draw_and_check(random_scene(rng, scene, false), 256);
    if (HasFatalFailure()) return;
  }
}

TEST_F(CourseFuzzTest, ClippingRenderersAndKernelsWriteOnlyTheirBuffers) {
  real_kernels();
  std::mt19937 rng(104);
  for (int scene = 0; scene < 200; ++scene) {
    SCOPED_TRACE(scene);
    draw_and_check(random_scene(rng, scene, true), 1024);
    if (HasFatalFailure()) return;
  }
}

// The driver on random lists (any modes, now and then past the cap of 64)
// of random sections with random prisms, in either pass, in a zoomed
// replay or not. Textured polygons, which subdivide, are kept few enough
// for the primitive buffer.
TEST_F(CourseFuzzTest, DriverOnRandomListsWritesOnlyItsBuffers) {
  real_kernels();
  std::mt19937 rng(8025);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int scene = 0; scene < 100; ++scene) {
    SCOPED_TRACE(scene);
    overhead_view(r(50, 3000), r(0, 64), r(0, 64));
    for (uint32_t i = 0; i < 4096; ++i) sh(kFogTable + 2 * i, uint32_t(rng()));
    const int n = r(1, 24);
    std::vector<uint32_t> entries(size_t(r(0, 3) == 0 ? r(60, 80) : r(0, 2 * n)));
    for (uint32_t& e : entries) e = uint32_t(r(0, n - 1)) | uint32_t(r(0, 3)) << kEntryModeShift;
    std::vector<int> listed(size_t(n), 0);
    for (uint32_t e : entries) ++listed[e & kEntryIndexMask];
    std::vector<V3> verts(1024);
    for (V3& v : verts) v = {r(-3000, 3000), r(-3000, 3000), r(-600, 600)};
    std::vector<CourseSection> secs(static_cast<size_t>(n));
    int textured_draws = 0;
    for (int i = 0; i < n; ++i) {
      CourseSection& c = secs[size_t(i)];
      c.x0 = r(-3000, 3000), c.x1 = c.x0 + r(0, 3000);
      c.z0 = r(-3000, 3000), c.z1 = c.z0 + r(0, 3000);
      c.low = r(-1000, 1000), c.high = c.low + r(0, 3000);
      const int polys = r(0, 4);
      const bool textured = textured_draws + polys * listed[size_t(i)] <= 6;
      c.polys = random_polys(rng, polys, textured ? 8 : 4);
      if (textured) textured_draws += polys * listed[size_t(i)];
      c.lamps = r(0, 2);
      c.groups = uint32_t(rng());
    }
    plant_course(secs, verts, random_textures(rng, 24));
    sh(kCourseList, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) sh(kCourseList + 2 + 2 * uint32_t(i), entries[i]);
    sw(kReplay, uint32_t(r(0, 1)));
    if (r(0, 1)) sh(kPw + kPwH, kReplayWholeH);
    uint32_t want = 0;
    for (uint32_t e : entries) want |= secs[e & kEntryIndexMask].groups;

    const std::vector<uint8_t> before(g_ram, g_ram + kRamBytes);
    EXPECT_EQ(guest_call(tamain_80025098, {kPw, kOt, uint32_t(r(0, 1))}).v0, want);
    expect_writes_inside(before, kCoursePrims, kCoursePrimsEnd, 2048, {kPrimWritePtr});
    expect_chains_inside(kCoursePrims, kCoursePrimsEnd, lw(kPrimWritePtr), true);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
