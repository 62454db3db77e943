// A car from its model in memory to the screen: the race's first car pass
// measures and lists the car, the car-draw body sets its paint palette, the
// car-model driver loads the view and hands the part to renderer A, and the
// run time's GPU draws the ordering table on the software renderer. The car
// sits at depth H on the view axis, so a model point (x, y, 0) lands exactly
// on (160 + x, 120 + y); the expected picture comes from that, not from the
// code. Texture, palettes, car and camera are synthetic.
#include "game/common/models/car_lib.h"
#include "game/common/cars/race_entry.h"
#include "race_car_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/gte.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "tests/game/common/models/race_car_kit.h"
#include "tests/game/common/models/render_kit.h"

#include <vector>

namespace {

using namespace rk;

constexpr uint32_t kModel = 0x801C0000, kCam = 0x801D0000;
constexpr uint16_t kClutX = 320, kClutY = 256, kPageX = 640;
constexpr uint32_t kClut = (kClutX >> 4) | (kClutY << 6);
constexpr uint32_t kPage = kPageX / 64;
constexpr uint32_t kPaint = 3;  // the race entry's palette: 3 x 16 pixels on from the model's own

class RaceCarE2eTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    plant_bit_length_table();
  }
  void draw() {
    gpu_gp0(0xE3000000);
    gpu_gp0(0xE4000000 | 319 | 239 << 10);
    gpu_gp0(0xE5000000);
    gpu_dma_list(kOt & 0x1FFFFF);
  }
};

TEST_F(RaceCarE2eTest, FirstPassDrawsTheCarsTexturedQuadThroughItsPaintPalette) {
  auto texel = [](int u, int v) { return (u * 3 + v * 5 + (u >> 3)) & 15; };
  std::vector<uint16_t> tex(16 * 64);
  for (int v = 0; v < 64; ++v)
    for (int u = 0; u < 64; ++u) tex[size_t(v * 16 + u / 4)] |= uint16_t(texel(u, v) << (4 * (u & 3)));
  uint16_t wrong[16], paint[16];
  for (int k = 0; k < 16; ++k) {
    wrong[k] = 0x7C00;  // the model's own palette: not the one to show
    paint[k] = uint16_t(0x0400 | (k + 1) | (31 - k) << 5);
  }
  g_renderer->vram_write(kPageX, 0, 16, 64, tex.data(), false, false);
  g_renderer->vram_write(kClutX, kClutY, 16, 1, wrong, false, false);
  g_renderer->vram_write(kClutX + 16 * kPaint, kClutY, 16, 1, paint, false, false);

  // One face-on raw-textured quadrilateral, 64 x 64 around the origin.
  Scene s;
  s.verts = {{-32, -32, 0}, {32, -32, 0}, {32, 32, 0}, {-32, 32, 0}};
  s.normals = {{0, 0, 0}};
  s.prims = {make_prim(5, {0, 1, 2, 3})};
  auto& w = s.prims[0].words;
  w[3] = 0x2D808080;
  w[4] = kClut << 16 | 0 | 0 << 8;
  w[5] = kPage << 16 | 64 | 0 << 8;
  w[6] = (64 | 64 << 8) | (0 | 64 << 8) << 16;
  plant(s);
  // Its part's box and scale, one level of detail.
  const int16_t low[3] = {-32, -32, 0}, high[3] = {32, 32, 0};
  for (uint32_t i = 0; i < 3; ++i) {
    sh(kPart + kPartBoxMin + 2 * i, uint32_t(low[i]));
    sh(kPart + kPartBoxMax + 2 * i, uint32_t(high[i]));
  }
  sh(kPart + kPartScale, 12);  // model units are world units
  sh(kModel + kModelLevels, 1);
  sw(kModel + kModelFirstLevel, 1u << 30);
  sw(kModel + kModelFirstLevel + 4, kPart);

  put_face_on_view(kCam);
  sw(0x800b6368, kOt);
  sw(0x800bfe7c, kPackets);

  // Car 0 of one, at depth H.
  put_car_ahead(kModel);
  const uint32_t c = kCars;
  sh(kRaceEntries + kEntryClutSlot, kPaint);  // added to the palette field: x / 16 in its low bits

  // Below the body: the camera tests and the wheels' and second pass's
  // routines, which draw nothing here.
  StandIn view_test(TA_SLOT(tamain_8001e39c)), rides(TA_SLOT(tamain_8001e410)), follows(TA_SLOT(tamain_8001e468));
  StandIn scale(TA_SLOT(tamain_8006d1c0)), position(TA_SLOT(tamain_8006d22c)), wheel(TA_SLOT(tamain_8006d2a4));
  StandIn second(TA_SLOT(tamain_8006d668));

  guest_call(tamain_80021da8, {kPw});
  EXPECT_EQ(lw(0x8008f3b0), c);
  EXPECT_EQ(lw(c + kCarDistance), 256u);
  EXPECT_EQ(wheel.calls().size(), 4u);
  EXPECT_EQ(second.calls().size(), 1u);
  EXPECT_EQ(lw(0x800bfe7c), lw(kPw + kPwPacket));
  EXPECT_GT(lw(0x800bfe7c), kPackets);
  draw();
  EXPECT_EQ(screen_mismatches([&](int x, int y) -> uint16_t {
              bool in = x >= 128 && x < 192 && y >= 88 && y < 152;
              return in ? paint[texel(x - 128, y - 88)] : 0;
            }),
            0);
}

}  // namespace
