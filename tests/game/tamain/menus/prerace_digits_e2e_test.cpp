// The digit-sprite value from its record to the screen: 12.34 with a unit
// drawn by the value drawer through the real sprite and draw-mode packets
// into an ordering-table entry, which the GPU draws from the real graphics
// library's state onto the software renderer. The digit texture (4-bit,
// on the page the drawer's draw mode names), its colour table and the
// sprite entries are synthetic. The picture is composed from the sprite
// rectangles the drawing rules place and the modulation of a grey of
// 255 / 2.
#include "prerace_digits_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/renderer.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kOt = 0x80140000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
constexpr uint32_t kSprites = 0x80092378, kSpriteUnits = 0x8008d91c;
constexpr uint16_t kBackground = 0x0421;
constexpr int kPageX = 512, kClutX = 0, kClutY = 480, kH = 14;

// Sprite s of the test's texture: its u and width (v 0, 14 rows).
struct Shape {
  int u, w;
};
Shape shape_of(int s) {  // 0-9 the digits, 10 the point, 11 the unit
  return s < 10 ? Shape{16 * s, 10} : s == 10 ? Shape{160, 4} : Shape{176, 8};
}
int texel(int s, int i, int j) { return (i + 2 * j + s) % 5 == 0 ? 0 : 1 + (3 * i + j + s) % 15; }
uint16_t clut_colour(int k) { return k == 0 ? 0 : uint16_t((2 * k) | (31 - k) << 5 | (k + 10) << 10); }
uint16_t modulated(uint16_t c) {  // each component x 127 >> 7
  auto m = [](uint32_t v) { return uint16_t(std::min<uint32_t>(31, (v * 127) >> 7)); };
  return uint16_t(m(c & 31) | m((c >> 5) & 31) << 5 | m((c >> 10) & 31) << 10);
}

class PreraceDigitsE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
    // The texture: 256 texels wide, four to a halfword, on page (512, 0).
    std::vector<uint16_t> tex(64 * kH, 0);
    for (int s = 0; s < 12; ++s) {
      const Shape sh_ = shape_of(s);
      for (int j = 0; j < kH; ++j)
        for (int i = 0; i < sh_.w; ++i) {
          const int u = sh_.u + i;
          tex[size_t(j * 64 + u / 4)] |= uint16_t(texel(s, i, j) << (4 * (u % 4)));
        }
    }
    g_renderer->vram_write(kPageX, 0, 64, kH, tex.data(), false, false);
    std::vector<uint16_t> clut(16);
    for (int k = 0; k < 16; ++k) clut[size_t(k)] = clut_colour(k);
    g_renderer->vram_write(kClutX, kClutY, 16, 1, clut.data(), false, false);
    const uint32_t clut_id = uint32_t(kClutY << 6 | kClutX >> 4);
    auto entry = [&](uint32_t e, int s) {
      const Shape sh_ = shape_of(s);
      sw(kSprites + 16 * e + 8, uint32_t(kH) << 16 | uint32_t(sh_.w));
      sw(kSprites + 16 * e + 12, clut_id << 16 | uint32_t(sh_.u));
    };
    for (int d = 0; d < 10; ++d) entry(17 + uint32_t(d), d);
    entry(27, 10);
    entry(12, 11);
    sw(kSpriteUnits + 4 * 2, 0x80043b08);  // kind 2: sprite 12 at the value's end
  }
};

TEST_F(PreraceDigitsE2eTest, TwelvePointThreeFourWithAUnitMatchesTheComposedPicture) {
  sw(kWrite, kPackets);
  sw(kOt, 0x00FFFFFF);
  sw(kOt + 4, kOt & 0xFFFFFF);
  guest_call(tamain_800439d8, {kOt, 200, 100, 255, 1234, 2, 2});
  guest_call(tamain_8006f478, {kOt + 4, 0, 0, 319u | 239u << 10});

  std::vector<uint16_t> bg(320 * 240, kBackground);
  g_renderer->vram_write(0, 0, 320, 240, bg.data(), false, false);
  gpu_dma_list((kOt + 4) & 0x1FFFFF);

  // The unit at x 200, the digits from 190 leftwards 14 apart, the point
  // 4 right of where it starts and 6 wide.
  std::vector<uint16_t> want = bg;
  auto put = [&](int s, int x, int y) {
    const Shape sh_ = shape_of(s);
    for (int j = 0; j < kH; ++j)
      for (int i = 0; i < sh_.w; ++i) {
        const int k = texel(s, i, j);
        if (k != 0) want[size_t((y + j) * 320 + x + i)] = modulated(clut_colour(k));
      }
  };
  put(11, 200, 100);
  put(4, 190, 100);
  put(3, 176, 100);
  put(10, 166, 100);
  put(2, 156, 100);
  put(1, 142, 100);

  const uint16_t* vram = g_renderer->vram();
  int bad = 0, lit = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = vram[y * kVramW + x], w = want[size_t(y * 320 + x)];
      if (w != kBackground) ++lit;
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_GT(lit, 300);
}

}  // namespace
