// The renderers' packets drawn by the run time's GPU and software renderer:
// identity rotation, translation (0, 0, H) and screen offset (160, 120), so
// that a vertex (x, y, 0) lands at (160 + x, 120 + y). The expected pictures
// come from those coordinates, not from the renderers.
#include "render_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "tests/game/common/maths/math_kit.h"
#include "tests/game/common/models/render_kit.h"

#include <functional>

namespace {

using namespace rk;

constexpr uint16_t kClutX = 320, kClutY = 256, kPageX = 640;
constexpr uint32_t kClut = (kClutX >> 4) | (kClutY << 6);
constexpr uint32_t kPage = kPageX / 64;  // 4-bit texels, y base 0

class RenderE2eTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
  }
  // Draws the table through the GPU's linked-list walk, drawing area
  // (0, 0)-(319, 239), drawing offset 0.
  void draw() {
    gpu_gp0(0xE3000000);
    gpu_gp0(0xE4000000 | 319 | 239 << 10);
    gpu_gp0(0xE5000000);
    gpu_dma_list(kOt & 0x1FFFFF);
  }
  // Every pixel of the screen area against what it should be.
  void expect_picture(const std::function<uint16_t(int, int)>& want) {
    const uint16_t* vram = g_renderer->vram();
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        uint16_t got = vram[y * kVramW + x], w = want(x, y);
        if (got != w && wrong++ < 5) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
      }
    EXPECT_EQ(wrong, 0);
  }
};

Scene rectangle(int x0, int y0, int x1, int y1, int kind, uint32_t colour) {
  Scene s;
  s.verts = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  s.normals = {{0, 0, 0}};
  s.prims = {make_prim(kind, {0, 1, 2, 3})};
  s.prims[0].words[3] = colour;
  return s;
}

uint16_t rgb15(uint32_t c) { return uint16_t((c & 0xFF) >> 3 | ((c >> 8) & 0xFF) >> 3 << 5 | ((c >> 16) & 0xFF) >> 3 << 10); }

TEST_F(RenderE2eTest, FlatQuadFillsItsRectangle) {
  Scene s = rectangle(-40, -30, 40, 30, 1, 0x284080F8);
  plant(s);
  guest_call(tamain_80072528, {kPart, kPw});
  draw();
  const uint16_t c = rgb15(0x4080F8);
  expect_picture([&](int x, int y) { return x >= 120 && x < 200 && y >= 90 && y < 150 ? c : 0; });
}

TEST_F(RenderE2eTest, SubdividedTexturedQuadShowsItsTexture) {
  // a 64 x 64 4-bit texture and its palette (synthetic)
  auto texel = [](int u, int v) { return (u * 3 + v * 5 + (u >> 3)) & 15; };
  std::vector<uint16_t> tex(16 * 64);
  for (int v = 0; v < 64; ++v)
    for (int u = 0; u < 64; ++u) tex[size_t(v * 16 + u / 4)] |= uint16_t(texel(u, v) << (4 * (u & 3)));
  uint16_t palette[16];
  for (int k = 0; k < 16; ++k) palette[k] = uint16_t(0x0400 | (k + 1) | (31 - k) << 5);
  g_renderer->vram_write(kPageX, 0, 16, 64, tex.data(), false, false);
  g_renderer->vram_write(kClutX, kClutY, 16, 1, palette, false, false);

  Scene s = rectangle(-32, -32, 32, 32, 5, 0x2D808080);  // raw-textured quadrilateral
  auto& w = s.prims[0].words;
  w[4] = kClut << 16 | 0 | 0 << 8;      // corner 0: (0, 0)
  w[5] = kPage << 16 | 64 | 0 << 8;     // corner 1: (64, 0)
  w[6] = (64 | 64 << 8) | (0 | 64 << 8) << 16;  // corner 2: (64, 64), corner 3: (0, 64)
  plant(s);
  guest_call(tamain_80072528, {kPart, kPw});
  Table t = read_table();
  // doubled area 8,192: split, pieces of 2,048 split again, pieces of 512
  // written; every midpoint exact, so no filler
  ASSERT_EQ(count(t), 16u);
  for (const Packet& p : t.begin()->second) EXPECT_EQ(p.words.size(), 9u);
  draw();
  expect_picture([&](int x, int y) {
    if (x < 128 || x >= 192 || y < 88 || y >= 152) return uint16_t(0);
    return palette[texel(x - 128, y - 88)];
  });
}

TEST_F(RenderE2eTest, RectangleBeyondTheLeftLimitIsClipped) {
  // left edge at x = -1,200: screen -1,040, beyond what the GTE can give, so
  // renderer B hands it to the flat kernel; the planes lie 48 pixels outside
  // the screen's sides and 56 outside its top and bottom
  Scene s = rectangle(-1200, -50, 100, 50, 1, 0x28FF2010);
  s.view.planes[0][0] = 2048, s.view.planes[0][2] = 1664;
  s.view.planes[1][0] = -2048, s.view.planes[1][2] = 1664;
  s.view.planes[2][1] = 2048, s.view.planes[2][2] = 1408;
  s.view.planes[3][1] = -2048, s.view.planes[3][2] = 1408;
  plant(s);
  guest_call(tamain_800743a0, {kPart, kPw});
  ASSERT_EQ(count(read_table()), 1u);
  draw();
  const uint16_t c = rgb15(0xFF2010);
  expect_picture([&](int x, int y) { return x < 260 && y >= 70 && y < 170 ? c : 0; });
}

}  // namespace
