// A course object drawn end to end: the objects' body reached through
// rt_call draws a one-placement group whose one-level model has no polygons
// and one raw-textured billboard without depth cue, face on; its ordering
// table goes by the GPU's linked-list walk to the software renderer. The
// near object's GTE takes a model point (x, y, 0) to (160 + x / 16,
// 120 - y / 16), so the 1,600 x 1,200 billboard on the base point (0, 0, 0)
// covers x 110..209, y 45..119, which the expected picture is built from.
#include "course_objects_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "tests/game/tamain/scene/object_kit.h"

#include <memory>

namespace {

using namespace object_kit;

constexpr uint16_t kClutX = 320, kClutY = 256, kPageX = 640;
constexpr uint32_t kClut = (kClutX >> 4) | (kClutY << 6);
constexpr uint32_t kPage = kPageX / 64;  // 4-bit texels
constexpr uint16_t kTexel = 0x1234 & 0x7FFF;

using CourseObjectsE2eTest = ObjectTest;

TEST_F(CourseObjectsE2eTest, BillboardShowsItsTexelInsideTheModelsRectangle) {
  ASSERT_NE(g_renderer, nullptr);
  std::vector<uint16_t> tex(16 * 64, 0x5555);  // every texel index 5
  uint16_t palette[16] = {};
  palette[5] = kTexel;
  g_renderer->vram_write(kPageX, 0, 16, 64, tex.data(), false, false);
  g_renderer->vram_write(kClutX, kClutY, 16, 1, palette, false, false);

  ObjectScene s;
  s.billboards = {{0, 0, 0, 1, 1600, 1200, 0x2D808080,
                   {0 | kClut << 16, 63 | kPage << 16, (63u << 8) | (63u | 63u << 8) << 16}}};
  plant_scene(s);
  // The ordering table as the game clears it: each entry on to the one
  // before, the last sent first.
  sw(kOt, kEnd);
  for (uint32_t k = 1; k < kOtEntries; ++k) sw(kOt + 4 * k, (kOt + 4 * (k - 1)) & 0x00FFFFFF);
  StandIn plain(TA_SLOT(tamain_800150a4), [](CPU* cpu) { cpu->r[R_V0] = cpu->a1(); });
  guest_call_at(0x8002f6b4, {kPw, 0});
  ASSERT_EQ(plain.calls().size(), 1u);

  gpu_gp0(0xE3000000);
  gpu_gp0(0xE4000000 | 319 | 239 << 10);
  gpu_gp0(0xE5000000);
  gpu_dma_list((kOt + 4 * (kOtEntries - 1)) & 0x1FFFFF);

  const uint16_t* vram = g_renderer->vram();
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t want = x >= 110 && x < 210 && y >= 45 && y < 120 ? kTexel : 0;
      const uint16_t got = vram[y * kVramW + x];
      if (got != want && wrong++ < 8)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << want;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
