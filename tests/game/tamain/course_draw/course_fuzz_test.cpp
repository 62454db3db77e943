// Seeded random records through both renderers (under the sanitizers in
// the native build): any words, corner indices at their fields' maxima,
// any flags, shifts, factors and billboards. Every write stays inside the
// primitive buffer and the ordering table (and the work record and the
// stack), and every chain is well formed.
#include "course_fuzz_test.routines.h"
#include "runtime/mem.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <cstring>
#include <random>

namespace {

using namespace cdk;

using CourseFuzzTest = CourseDrawTest;

constexpr uint32_t kRam = 0x80000000, kRamBytes = 0x200000;

// What a draw may write: the ordering table, the primitive buffer and the
// routines' stack frames.
bool writable(uint32_t a) {
  return (a >= kOt && a < kOt + 4 * kOtEntries) || (a >= kPackets && a < kPacketsEnd) ||
         (a >= kKitSp - 256 && a < kKitSp);
}

void expect_chains_inside(const Scene& s) {
  const uint32_t end = packet_end(s);
  ASSERT_GE(end, kPackets);
  ASSERT_LE(end, kPacketsEnd);
  for (uint32_t k = 0; k < kOtEntries; ++k) {
    ASSERT_EQ(lw(kOt + 4 * k) >> 24, 0u);
    uint32_t at = lw(kOt + 4 * k) & 0xFFFFFF;
    for (int guard = 0; at != kEnd; ++guard) {
      const uint32_t addr = 0x80000000u | at, tag = lw(addr);
      ASSERT_GE(addr, kPackets) << "entry " << k;
      ASSERT_LE(addr + 4 + 4 * (tag >> 24), end) << "entry " << k;
      ASSERT_LT(guard, 100000);
      at = tag & 0xFFFFFF;
    }
  }
}

TEST_F(CourseFuzzTest, RandomRecordsWriteOnlyTheirBuffers) {
  std::mt19937 rng(2075);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int records = 0;
  for (int scene = 0; scene < 200; ++scene) {
    SCOPED_TRACE(scene);
    Scene s;
    s.family = scene & 1 ? Family::kObject : Family::kSection;
    s.pass = r(0, 1);
    s.view.shift = r(0, 0xFFFF);
    s.verts.resize(1024);
    for (V3& v : s.verts) v = {r(-64, 64), r(-64, 64), r(0, 64)};
    for (uint16_t& f : s.cue) f = uint16_t(rng());
    for (int& c : s.far) c = int(rng());
    for (int i = 0; i < 10; ++i, ++records) {
      Poly p{r(1, 8), {}};
      for (int w = 0; w < 9; ++w) p.words.push_back(uint32_t(rng()));
      if (r(0, 3) == 0)
        p.words[0] |= 0x3FFFFFFF, p.words[1] |= 0x3FF;  // every index at its maximum
      s.polys.push_back(p);
    }
    for (int i = r(0, 24); i > 0; --i)
      s.textures.push_back({uint16_t(rng()),
                            {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())},
                            {uint32_t(rng()), uint32_t(rng()), uint32_t(rng())}});
    if (s.family == Family::kSection) {
      s.half_sin = int16_t(rng());
      s.half_cos = int16_t(rng());
      for (int i = r(0, 3); i > 0; --i)
        s.billboards.push_back({r(-64, 64), r(-64, 64), r(-64, 64), int16_t(rng()), int16_t(rng()),
                                int16_t(rng()), uint32_t(rng())});
      s.lamps = r(0, 2);
    }
    plant(s);
    const std::vector<uint8_t> before(g_ram, g_ram + kRamBytes);
    draw(s);
    for (uint32_t i = 0; i < kRamBytes; i += 64) {
      if (std::memcmp(before.data() + i, g_ram + i, 64) == 0) continue;
      for (uint32_t j = i; j < i + 64; ++j) {
        if (before[j] != g_ram[j]) {
          ASSERT_TRUE(writable(kRam + j)) << std::hex << kRam + j;
        }
      }
    }
    expect_chains_inside(s);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(records, 2000);
}

}  // namespace
