// Seeded random parts through both renderers (run under the sanitizers in
// the native build): random indices and words, every chain well formed and
// inside the packet buffer.
#include "render_fuzz_test.routines.h"
#include "tests/game/common/maths/math_kit.h"
#include "tests/game/common/models/render_kit.h"

#include <random>

namespace {

using namespace rk;

using RenderFuzzTest = RenderTest;

constexpr size_t kWords[8] = {4, 4, 6, 7, 7, 7, 9, 10};

// Walks every entry: each packet lies in the buffer, below the write pointer.
void expect_chains_inside() {
  const uint32_t end = packet_end();
  ASSERT_GE(end, kPackets);
  ASSERT_LE(end, kPacketsEnd);
  for (uint32_t k = 0; k < 4096; ++k) {
    uint32_t at = lw(kOt + 4 * k) & 0xFFFFFF;
    ASSERT_EQ(lw(kOt + 4 * k) >> 24, 0u);
    int guard = 0;
    while (at != kEnd) {
      uint32_t addr = 0x80000000u | at;
      ASSERT_GE(addr, kPackets) << "entry " << k;
      ASSERT_LT(addr, end) << "entry " << k;
      uint32_t tag = lw(addr);
      ASSERT_LE(addr + 4 + 4 * (tag >> 24), end);
      at = tag & 0xFFFFFF;
      ASSERT_LT(++guard, 200000);
    }
  }
}

TEST_F(RenderFuzzTest, RandomPartsStayInsideTheirBuffers) {
  std::mt19937 rng(20261217);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int part = 0; part < 2000; ++part) {
    SCOPED_TRACE(part);
    const bool b = part & 1;
    Scene s;
    // Renderer A is only handed parts inside the view; B also gets corners
    // behind the eye and beyond the screen.
    const int span = b ? 600 : 64, zlo = b ? -400 : 0, zhi = b ? 400 : 64;
    s.verts.resize(512);
    for (V3& v : s.verts) v = {r(-span, span), r(-span, span), r(zlo, zhi)};
    s.normals.resize(1024);
    for (V3& n : s.normals) n = {r(-4096, 4096), r(-4096, 4096), r(-4096, 4096)};
    s.view.mirror = r(0, 1) ? -1 : 0;
    s.view.overlay_mask = r(0, 1) ? 0x10000000 : 0;
    s.view.shift = r(0, 13);
    s.view.uv_offset = uint32_t(r(0, 7)) << 16;
    int n = r(0, 64);
    for (int i = 0; i < n; ++i) {
      Prim p{r(0, 7), {}};
      for (size_t w = 0; w < kWords[p.kind]; ++w) p.words.push_back(uint32_t(rng()));
      s.prims.push_back(p);
    }
    plant(s);
    guest_call(b ? tamain_800743a0 : tamain_80072528, {kPart, kPw});
    expect_chains_inside();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
