// The course drawn end to end through the draw-sections driver: the real
// view set-up from a camera 256 units above flat ground looking straight
// down (projection distance 256, screen 320 x 240), the driver entered by
// rt_call at its address, its bounding test, the inside and the clipping
// section renderers, the clip kernels and the subdivision with clip codes,
// the ordering table sent by the GPU's linked-list walk to the software
// renderer. The section transform stands in: it loads the section matrix
// the driver left in the view record and the translation (0, 0, 256), so a
// ground point (x, 0, z) lands exactly at (160 + x, 120 - z) and the
// expected picture comes from the corners. The lamp drawing stands in too.
#include "draw_sections_e2e_test.routines.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "settings/config.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "runtime/renderer.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <memory>
#include <vector>

namespace {

using namespace cdk;

constexpr int kEyeY = 256;
constexpr uint16_t kClutX = 320, kClutY = 256, kPageX = 640;
constexpr uint32_t kClut = (kClutX >> 4) | (kClutY << 6);
constexpr uint32_t kPage = kPageX / 64;  // 4-bit texels, y base 0

uint16_t rgb15(uint32_t c) {
  return uint16_t((c & 0xFF) >> 3 | ((c >> 8) & 0xFF) >> 3 << 5 | ((c >> 16) & 0xFF) >> 3 << 10);
}

class DrawSectionsE2eTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    make_resident(tamain_sig);
    ASSERT_NE(g_renderer, nullptr);
    pgxp_reset();
    pgxp_set_ws_active(false);
    // The game's own lists (the whole track's run is its own test's).
    saved_full_track_ = g_cfg.full_track;
    g_cfg.full_track = 0;
    // The clip planes 48 and 32 pixels beyond the screen, as the race
    // camera's.
    overhead_view(kEyeY, 48, 32);
    for (uint32_t i = 0; i < 3; ++i) sw(kPw + kPwFarColour + 4 * i, 0);
    for (uint32_t i = 0; i < 4096; ++i) sh(kFogTable + 2 * i, 0);  // no depth cue
    transform_ = std::make_unique<StandIn>(TA_SLOT(tamain_80026e78),
                                           [](CPU* cpu) { course_transform(cpu, kEyeY); });
    lamps_ = std::make_unique<StandIn>(TA_SLOT(tamain_800267b4));
    // A 64 x 64 4-bit texture and its palette (synthetic).
    std::vector<uint16_t> tex(16 * 64);
    for (int v = 0; v < 64; ++v)
      for (int u = 0; u < 64; ++u)
        tex[size_t(v * 16 + u / 4)] |= uint16_t(texel(u, v) << (4 * (u & 3)));
    for (int k = 0; k < 16; ++k) palette_[k] = uint16_t(0x0400 | (k + 1) | (31 - k) << 5);
    g_renderer->vram_write(kPageX, 0, 16, 64, tex.data(), false, false);
    g_renderer->vram_write(kClutX, kClutY, 16, 1, palette_, false, false);
    const std::vector<uint16_t> black(320 * 240, 0);
    g_renderer->vram_write(0, 0, 320, 240, black.data(), false, false);
  }
  void TearDown() override {
    transform_.reset();
    lamps_.reset();
    g_cfg.full_track = saved_full_track_;
    LibTest::TearDown();
  }
  static int texel(int u, int v) { return (u * 3 + v * 5 + (u >> 3)) & 15; }

  // Plants the course, draws the main view through the driver's address
  // and sends the table to the GPU; gives the driver's result.
  uint32_t draw(std::vector<CourseSection>& secs) {
    for (uint32_t i = 0; i < secs.size(); ++i) secs[i].groups = 1u << i;
    // Descriptor 0: the texture above, its corners (0, 0), (64, 0), (64,
    // 64), (0, 64), the near set always.
    const uint32_t set[3] = {0 | kClut << 16, 64 | kPage << 16, (64 | 64 << 8) | (64 << 8) << 16};
    plant_course(secs, verts_, {{0, {set[0], set[1], set[2]}, {set[0], set[1], set[2]}}});
    const uint32_t mask = guest_call_at(0x80025098, {kPw, kOt, 0}).v0;
    gpu_gp0(0xE3000000);
    gpu_gp0(0xE4000000 | 319 | 239 << 10);
    gpu_gp0(0xE5000000);
    gpu_dma_list((kOt + 4 * (kOtEntries - 1)) & 0x1FFFFF);
    return mask;
  }
  // A quad's four vertices on the ground over the plan rectangle, in the
  // order a, b, c, d (d opposite b); gives the first one's index.
  int quad(int x0, int z0, int x1, int z1) {
    const int first = int(verts_.size());
    verts_.push_back({x0, z0, 0});
    verts_.push_back({x1, z0, 0});
    verts_.push_back({x1, z1, 0});
    verts_.push_back({x0, z1, 0});
    return first;
  }

  std::vector<V3> verts_;
  uint16_t palette_[16];
  uint8_t saved_full_track_ = 0;
  std::unique_ptr<StandIn> transform_, lamps_;
};

TEST_F(DrawSectionsE2eTest, InsideCrossingBeyondAndLampsOnly) {
  const uint32_t red = 0x0000F8, green = 0x00F800, blue = 0xF80000, white = 0xF8F8F8,
                 grey = 0x808080;
  std::vector<CourseSection> secs(6);
  // 0, wholly inside: a flat quad over (10, 20) - (70, 80).
  int v = quad(-150, 100, -90, 40);
  secs[0] = {-150, 40, -90, 100, 0, 10, {{2, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3), 0x28000000 | red}}}};
  // 1, across the left bound: a flat quad 1,300 pixels wide, beyond the
  // GPU's, over (-1,240, 120) - (60, 180), to the flat kernel.
  v = quad(-1400, 0, -100, -60);
  secs[1] = {-1400, -60, -100, 0, 0, 10, {{2, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3), 0x28000000 | green}}}};
  // 2, its prism across the right bound: a textured quad over (280, 30) -
  // (344, 94), texel for pixel, to the subdivision.
  v = quad(120, 90, 184, 26);
  secs[2] = {120, 26, 260, 90, 0, 10, {{6, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3, 0), 0x2D000000 | grey}}}};
  // 3, across the near plane: a wall at x = 40 from the ground to 400, its
  // upper corners behind the eye, Gouraud-shaded in one colour, to the
  // shaded kernel.
  v = int(verts_.size());
  verts_.push_back({40, -40, 0});
  verts_.push_back({40, -80, 0});
  verts_.push_back({40, -80, 400});
  verts_.push_back({40, -40, 400});
  secs[3] = {30, -80, 50, -40, 0, 400,
             {{4, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3), 0x38000000 | blue, blue, blue, blue}}}};
  // 4, beyond the right bound by its prism: its quad, on the screen, is
  // never drawn.
  v = quad(-60, -80, -20, -110);
  secs[4] = {1000, -110, 1100, -80, 0, 10, {{2, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3), 0x28000000 | white}}}};
  // 5, lamps only: only its lamps are drawn.
  v = quad(-60, 90, -20, 60);
  secs[5] = {-60, 60, -20, 90, 0, 10, {{2, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3), 0x28000000 | white}}}, 3, 2};

  // Spies on the routines on the way, each running the real one.
  std::vector<uint32_t> clipped, whole;
  StandIn crossing(TA_SLOT(tamain_80011da0), [&clipped](CPU* cpu) {
    clipped.push_back(cpu->a1());
    tamain_80011da0(cpu);
  });
  StandIn inside(TA_SLOT(tamain_80010154), [&whole](CPU* cpu) {
    whole.push_back(cpu->a1());
    tamain_80010154(cpu);
  });
  StandIn flat(TA_SLOT(tamain_80068c78), [](CPU* cpu) { tamain_80068c78(cpu); });
  StandIn shaded(TA_SLOT(tamain_8006921c), [](CPU* cpu) { tamain_8006921c(cpu); });
  StandIn shaded_textured(TA_SLOT(tamain_8006982c), [](CPU* cpu) { tamain_8006982c(cpu); });
  StandIn lamps_only(TA_SLOT(tamain_8002720c), [](CPU* cpu) { tamain_8002720c(cpu); });

  EXPECT_EQ(draw(secs), 0x3Fu);
  EXPECT_EQ(clipped, (std::vector<uint32_t>{course_section(1), course_section(2), course_section(3)}));
  EXPECT_EQ(whole, (std::vector<uint32_t>{course_section(0)}));
  EXPECT_EQ(flat.calls().size(), 1u);
  EXPECT_EQ(shaded.calls().size(), 1u);
  EXPECT_TRUE(shaded_textured.calls().empty());  // the textured quad subdivided instead
  ASSERT_EQ(lamps_only.calls().size(), 1u);
  EXPECT_EQ(lamps_only.calls()[0][1], course_section(5));
  // Every drawn section transformed, section 5 too; its lamps drawn, and
  // those of the other four (none).
  EXPECT_EQ(transform_->calls().size(), 5u);
  ASSERT_EQ(lamps_->calls().size(), 5u);
  EXPECT_EQ(lamps_->calls().back()[2], 2u);

  const uint16_t* vram = g_renderer->vram();
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = vram[y * kVramW + x];
      auto fail = [&](const char* what, int want) {
        if (wrong++ < 8)
          ADD_FAILURE() << what << " (" << x << ", " << y << "): " << got << ", expected " << want;
      };
      auto expect = [&](const char* what, uint16_t want) {
        if (got != want) fail(what, want);
      };
      if (x >= 10 && x < 70 && y >= 20 && y < 80) {
        expect("inside", rgb15(red));
      } else if (x < 60 && y >= 120 && y < 180) {
        expect("left kernel", rgb15(green));
      } else if (x >= 280 && y >= 30 && y < 94) {
        expect("texel", palette_[texel(x - 280, y - 30)]);
      } else if (x >= 200 && x < 242 && y >= 158) {
        // The wall from (200, 160) - (200, 200) on the ground to the near
        // plane (view depth 129, 127 above the ground): a pixel at x has
        // the scale s = (x - 160) / 40 and lies between 120 + 40 s and
        // 120 + 80 s. Pixels within 1.5 of an edge are not judged.
        const double s = (x + 0.5 - 160) / 40, near = 40.0 * 256 / 129 + 160;
        const double top = 120 + 40 * s, bottom = 120 + 80 * s;
        const double py = y + 0.5, px = x + 0.5;
        const bool in = px > 201.5 && px < near - 1.5 && py > top + 1.5 && py < bottom - 1.5;
        const bool out = px < 198.5 || px > near + 1.5 || py < top - 1.5 || py > bottom + 1.5;
        if (in) expect("wall", rgb15(blue));
        if (out) expect("nothing", 0);
      } else {
        expect("nothing", 0);
      }
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
