// A track section drawn end to end: the section renderer reached through
// rt_call, its ordering table sent by the GPU's linked-list walk to the
// software renderer. The transform stand-in loads the identity and the
// translation (0, 0, H): a vertex (x, y, 0) lands exactly at (160 + x,
// 120 + y), so the expected picture comes from the corners, not from the
// renderers.
#include "course_draw_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <cmath>
#include <functional>

namespace {

using namespace cdk;

constexpr uint16_t kClutX = 320, kClutY = 256, kPageX = 640;
constexpr uint32_t kClut = (kClutX >> 4) | (kClutY << 6);
constexpr uint32_t kPage = kPageX / 64;  // 4-bit texels, y base 0

class CourseDrawE2eTest : public CourseDrawTest {
 protected:
  void SetUp() override {
    CourseDrawTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
  }
};

uint16_t rgb15(uint32_t c) {
  return uint16_t((c & 0xFF) >> 3 | ((c >> 8) & 0xFF) >> 3 << 5 | ((c >> 16) & 0xFF) >> 3 << 10);
}

TEST_F(CourseDrawE2eTest, SectionShowsItsColoursAndItsTexture) {
  // A 64 x 64 4-bit texture and its palette (synthetic).
  auto texel = [](int u, int v) { return (u * 3 + v * 5 + (u >> 3)) & 15; };
  std::vector<uint16_t> tex(16 * 64);
  for (int v = 0; v < 64; ++v)
    for (int u = 0; u < 64; ++u)
      tex[size_t(v * 16 + u / 4)] |= uint16_t(texel(u, v) << (4 * (u & 3)));
  uint16_t palette[16];
  for (int k = 0; k < 16; ++k) palette[k] = uint16_t(0x0400 | (k + 1) | (31 - k) << 5);
  g_renderer->vram_write(kPageX, 0, 16, 64, tex.data(), false, false);
  g_renderer->vram_write(kClutX, kClutY, 16, 1, palette, false, false);

  Scene s;
  s.verts = {{-150, -100, 0}, {-90, -100, 0}, {-90, -40, 0}, {-150, -40, 0},  // flat quad
             {-120, 20, 0},   {-40, 20, 0},   {-120, 90, 0},                  // Gouraud triangle
             {10, -32, 0},    {74, -32, 0},   {74, 32, 0},   {10, 32, 0}};    // textured quad
  const uint32_t u0v0 = 0, u64v0 = 64, u64v64 = 64 | 64 << 8, u0v64 = 64 << 8;
  s.textures = {{0, {u0v0 | kClut << 16, u64v0 | kPage << 16, u64v64 | u0v64 << 16}, {0, 0, 0}}};
  const uint32_t red = 0x0000F8, grey = 0x808080;
  s.polys = {{2, {sec_w0(0, 1, 2), sec_w1(3), 0x28000000 | red}},
             {3, {sec_w0(4, 5, 6), sec_w1(0), 0x30000000 | 0x008000, 0x5A0080F8, 0x5A008000}},
             {6, {sec_w0(7, 8, 9), sec_w1(10), 0x2D000000 | grey}}};  // raw-textured
  plant(s);
  // The ordering table as the game clears it: each entry on to the one
  // before, the last sent first.
  sw(kOt, kEnd);
  for (uint32_t k = 1; k < kOtEntries; ++k) sw(kOt + 4 * k, (kOt + 4 * (k - 1)) & 0x00FFFFFF);
  guest_call_at(0x80010154, {kPw, kSection, 0});
  // the texture's doubled area 8,192: split in four, each of 2,048 again,
  // pieces of 512 written: sixteen quads, no filler (every midpoint exact)
  EXPECT_EQ(packet_end(s), kPackets + 24 + 28 + 16 * 40);

  gpu_gp0(0xE3000000);
  gpu_gp0(0xE4000000 | 319 | 239 << 10);
  gpu_gp0(0xE5000000);
  gpu_dma_list((kOt + 4 * (kOtEntries - 1)) & 0x1FFFFF);

  const uint16_t* vram = g_renderer->vram();
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = vram[y * kVramW + x];
      auto fail = [&](const char* what, int want) {
        if (wrong++ < 8)
          ADD_FAILURE() << what << " (" << x << ", " << y << "): " << got << ", expected " << want;
      };
      if (x >= 10 && x < 70 && y >= 20 && y < 80) {
        if (got != rgb15(red)) fail("flat quad", rgb15(red));
      } else if (x >= 170 && x < 234 && y >= 88 && y < 152) {
        if (got != palette[texel(x - 170, y - 88)]) fail("texel", palette[texel(x - 170, y - 88)]);
      } else {
        // The Gouraud triangle (40, 140), (120, 140), (40, 210): red rising
        // from 0 at x = 40 to 248 at x = 120; grey-green elsewhere. Pixels
        // within a pixel of its long edge are not judged.
        const double edge = (x + 0.5 - 40) / 80 + (y + 0.5 - 140) / 70;
        const bool inside = x >= 40 && y >= 140 && edge < 1 - 1.5 / 70;
        const bool outside = x < 40 || y < 140 || edge > 1 + 1.5 / 70;
        if (inside) {
          const int r5 = got & 31, g5 = (got >> 5) & 31, b5 = (got >> 10) & 31;
          const double want = 248.0 * (x - 40) / 80 / 8;
          if (std::abs(r5 - want) > 1.01 || g5 != 16 || b5 != 0) fail("shaded", int(want));
        } else if (outside && got != 0) {
          fail("nothing", 0);
        }
      }
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
