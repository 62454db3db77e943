// A race view's sky from its file in memory to the screen: the sky set-up
// binds a synthetic sky block (a flat triangle and a flat quadrilateral at
// depth H), the scene of the single view sets up the level race camera and
// runs the sky routine, whose renderer and horizon fill link their packets
// into the sky layer, and the run time's GPU draws that layer on the
// software renderer. Sections, objects, cars and particles are stand-ins.
// With an unturned camera a point (x, y, H) lands on (160 + x, 104 - y),
// and the horizon of a level camera is line 104: the expected picture is
// built from those, not from the code. Sky block and camera are synthetic.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_image.h"
#include "game/tamain/scene/scene_cells.h"
#include "race_scene_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "tests/game/common/models/render_kit.h"
#include "tests/game/tamain/scene/sky_kit.h"

namespace {

using namespace rk;

constexpr uint32_t kSkyBlock = 0x80140000, kSkyOt = 0x80130000, kBuffer = 0x80160000;
constexpr uint32_t kAbove = 0x20C08040, kBelow = 0x20206080;  // the fill's colour words
constexpr uint32_t kTriColour = 0x200000F8, kQuadColour = 0x2800F800;

uint16_t rgb15(uint32_t c) {
  return uint16_t(((c & 0xFF) >> 3) | (((c >> 8) & 0xFF) >> 3) << 5 | (((c >> 16) & 0xFF) >> 3) << 10);
}

class RaceSceneE2eTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    g_original_game = 0;
  }
  void TearDown() override {
    g_original_game = 0;
    RenderTest::TearDown();
  }

  // The sky block: seven vertices at depth 164, one flat triangle and one
  // flat quadrilateral in list 0 and list 1, no texture names.
  static void put_sky_block() {
    const uint32_t b = kSkyBlock;
    sw(b + kSkyFillAbove, kAbove);
    sw(b + kSkyFillBelow, kBelow);
    const int16_t verts[7][2] = {{-100, 60}, {-40, 60}, {-100, 90}, {20, 30}, {80, 30}, {20, -20}, {80, -20}};
    sw(b + kSkyVertexCount, 7);
    sh(b + kSkyCounts + 0, 1);
    sh(b + kSkyCounts + 2, 1);
    uint32_t at = b + kSkyVertexData;
    for (const auto& v : verts) {
      put_s16(at, {v[0], v[1], 164, 0});
      at += 8;
    }
    for (int list = 0; list < 2; ++list) {
      sw(at, 0 | 1 << 12);  // vertices 0, 1, flags 0
      sw(at + 4, 2);
      sw(at + 8, 4u << 24);
      sw(at + 12, kTriColour);
      at += 28;
      sw(at, 3 | 4 << 12);
      sw(at + 4, 5 | 6 << 12);
      sw(at + 8, 5u << 24);
      sw(at + 12, kQuadColour);
      at += 32;
    }
    sw(at, 0);  // no texture names
  }
};

TEST_F(RaceSceneE2eTest, TheSkyAndItsHorizonFillReachTheScreen) {
  put_sky_block();
  plant_fill_cases();
  StandIn names(TA_SLOT(tamain_80030e4c));
  guest_call(tamain_8001c498, {kSkyBlock});
  ASSERT_EQ(lw(kSkyModelCell), kSkyBlock);

  // The level race camera at the origin; the sky's layer empty.
  put_s16(kCamera0, {0, 0, 320, 240, 160, 104, 164, 48, 32});
  guest_call(tamain_8006b3c0, {kCamera0});
  put_mat(kCamera0 + kCamViewRot, kIdentity);
  sw(kActiveCamera, kCamera0);
  sw(kSkyOt, kEnd);
  sw(kSkyOt + 4, kSkyOt & kEnd);
  sw(kSkyLayerTable, kSkyOt);
  sw(kCourseLayerTable, 0x80131000);
  sw(kPrimBuffer + 4, kBuffer);
  sw(kPrimBuffer + 8, kBuffer + 0x10000);
  sw(kDrawnBuffer, 0);
  StandIn sections(TA_SLOT(tamain_80025098)), objects(TA_SLOT(tamain_8002f6b4));
  StandIn cars(TA_SLOT(tamain_80021da8)), particles(TA_SLOT(tamain_8002e658));

  guest_call(tamain_8002b8a0, {0});
  EXPECT_EQ(cars.calls().size(), 1u);
  EXPECT_EQ(lw(kPrimBuffer + 4), kBuffer + 48);  // the fill's two quadrilaterals

  gpu_gp0(0xE1000000);  // no dithering
  gpu_gp0(0xE3000000);
  gpu_gp0(0xE4000000 | 319 | 239 << 10);
  gpu_gp0(0xE5000000);
  gpu_dma_list((kSkyOt + 4) & 0x1FFFFF);

  // The triangle (60, 44), (120, 44), (60, 14): a band of a pixel round its
  // sloping edge and its sides is not judged (the GPU's edge rules).
  const uint16_t* vram = g_renderer->vram();
  int bad = 0, judged = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const double d = (y + 0.5) - (14 + (x + 0.5 - 60) / 2);  // below the sloping edge when positive
      const bool tri_in = x >= 61 && y <= 42 && d > 1.5;
      const bool tri_out = x < 59 || y > 45 || d < -1.5;
      uint16_t want;
      if (x >= 180 && x < 240 && y >= 74 && y < 124)
        want = rgb15(kQuadColour);
      else if (tri_in)
        want = rgb15(kTriColour);
      else if (!tri_out)
        continue;
      else
        want = rgb15(y < 104 ? kAbove : kBelow);
      ++judged;
      const uint16_t got = vram[y * kVramW + x];
      if (got != want && bad++ < 5) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << want;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_GT(judged, 320 * 240 - 500);  // the band is some 430 pixels
}

}  // namespace
