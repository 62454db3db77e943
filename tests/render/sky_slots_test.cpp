// The triangle and line slots' race replacements on a recording device, with
// the views the race hooks record: the HD sky once per display list, the
// ring-less sky, the HD hills, and the lines the in-car view keeps out of the
// picture.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "enhance/exec_state.h"
#include "game/hooks/car_physics.h"
#include "game/hooks/race_view.h"
#include "enhance/ta_race_view.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "runtime/gte.h"
#include "game/tamain/race/control_record.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/kit/course_names_kit.h"
#include "tests/render/fake_art.h"
#include "tests/render/recording_device.h"

namespace {

HdImage img(uintptr_t n) { return reinterpret_cast<HdImage>(n); }

uint32_t bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

constexpr uint32_t kEntry = 0x801F0000u;  // the ordering-table entry the sky was recorded for
constexpr uint32_t kView = 0x80100400u;   // the view record the sky was drawn with

void no_body(CPU*) {}

class SkyTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    delete d->sky.art;
    sky = new FakeArt();
    d->sky.art = sky;
    d->sky.ok = 1;
    g_cfg.hd_sky = 1, g_cfg.hd_hills = 1;
    g_dma_ot_entry = kEntry;
    g_dma_list_no = 5;
    g_dma_packet = 0;
    pgxp_set_ws_scale(0.8);
    pgxp_set_ws_active(true);
  }
  void TearDown() override {
    ta_sky_exec();
    plant_race_course("");
    ta_controls_exec();
    g_dma_ot_entry = 0;
    g_dma_list_no = 0;
    pgxp_set_ws_scale(1.0);
    pgxp_set_ws_active(false);
    RendererTest::TearDown();
  }
  // The view the sky's hook records as the game draws course `course`'s sky
  // into entry kEntry: looking along z, tilted so that the direction's z
  // changes across the screen, the middle row negated as the game keeps it.
  static void view(const char* course) {
    plant_race_course(course);
    const int16_t rot[9] = {4096, 0, 2048, 0, -4096, 0, 0, 0, 4096};
    for (uint32_t i = 0; i < 9; ++i) sh(kView + kPwViewRot + 2 * i, uint32_t(rot[i]));
    gte_ctc2(&g_cpu, GTE_H, 100);
    gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
    gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
    g_cpu.a0() = kView, g_cpu.a1() = kEntry;
    hook_sky(&g_cpu, no_body);
  }
  static RState sky_state(bool textured) {
    RState s = area_state(16, 8, 335, 247);
    s.precise = 1, s.perspective = 1, s.textured = textured;
    return s;
  }
  void sky_triangle(bool textured) {
    RVtx t[3] = {rv(40, 20), rv(200, 20), rv(40, 90)};
    d->triangle(t, sky_state(textured));
  }
  FakeArt* sky = nullptr;
};

TEST_F(SkyTest, HdSkyCoversTheDrawingAreaOncePerDisplayList) {
  view("alps");
  sky->names["sky_alps"] = img(7);
  sky_triangle(false);
  sky_triangle(false);
  ASSERT_EQ(d->verts.size(), 6u);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].kind, 5);
  EXPECT_EQ(d->batches[0].image, img(7));
  EXPECT_EQ(d->batches[0].scissor, (Scissor{16, 8, 336, 248}));
  // Corners (16, 8) and (336, 248) of the area: sx = -160 / (0.8 x 100) = -2 and
  // +2, sy = -1.2 and +1.2; d = sx (1, 0, 0.5) + sy (0, 1, 0) + (0, 0, 1).
  struct Corner {
    float x, y, dx, dy, dz;
  } want[6] = {{16, 8, -2, -1.2f, 0},  {336, 8, 2, -1.2f, 2},  {16, 248, -2, 1.2f, 0},
               {336, 8, 2, -1.2f, 2}, {336, 248, 2, 1.2f, 2}, {16, 248, -2, 1.2f, 0}};
  for (int i = 0; i < 6; ++i) {
    const HwVtx& v = d->verts[size_t(i)];
    EXPECT_EQ(v.x, want[i].x) << i;
    EXPECT_EQ(v.y, want[i].y) << i;
    EXPECT_FLOAT_EQ(v.u, want[i].dx) << i;
    EXPECT_FLOAT_EQ(v.v, want[i].dy) << i;
    EXPECT_EQ(v.box, bits(want[i].dz)) << i;
    EXPECT_EQ(v.w, 1.0f);
    EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    EXPECT_EQ(v.tex, (kTexHd | kTexRaw) << 22);
    EXPECT_EQ(v.win, 8u);
  }
  // Both game triangles were dropped, and counted as drawing.
  EXPECT_EQ(d->prims, 2);
  EXPECT_EQ(d->gte_prims, 0);
  // The next display list draws it again.
  g_dma_list_no = 6;
  sky_triangle(false);
  EXPECT_EQ(d->verts.size(), 12u);
  EXPECT_EQ(d->prims, 3);
}

TEST_F(SkyTest, TexturedSkyTrianglesGoOnlyWhenTheRingHasItsOwnImage) {
  struct Case {
    const char* course;
    const char* name;
    const char* noring;
  } cases[] = {
      {"ringed", "sky_ringed", "noring_ringed"},  // both images: only the HD sky is left
      {"plain", "sky_plain", nullptr},            // sky alone: the textured triangles over it
  };
  for (const Case& c : cases) {
    view(c.course);
    sky->names.clear();
    sky->names[c.name] = img(7);
    if (c.noring) sky->names[c.noring] = img(8);
    g_dma_list_no += 1;
    sky_triangle(false);
    sky_triangle(true);
    sky_triangle(true);
    if (c.noring) {
      EXPECT_EQ(d->verts.size(), 6u);
      EXPECT_EQ(d->prims, 3);
      EXPECT_EQ(d->gte_prims, 0);
    } else {
      ASSERT_EQ(d->verts.size(), 6u + 2 * 3);
      ASSERT_EQ(d->batches.size(), 2u);
      EXPECT_EQ(d->batches[0].image, img(7));
      EXPECT_EQ(d->batches[1].image, nullptr);  // the game's own texture, after the sky
      EXPECT_EQ(d->verts[6].tex >> 22 & kTexTextured, kTexTextured);
      EXPECT_EQ(d->gte_prims, 2);
    }
    d->flush();
    d->prims = d->gte_prims = 0;
  }
}

class HillTest : public SkyTest {
 protected:
  void SetUp() override {
    SkyTest::SetUp();
    view("alps");  // no HD sky image: the hills are asked for
    sky->names[kHill] = img(9);
  }
  static RState hill_state(int depth) {
    RState s = sky_state(true);
    s.depth = depth;
    s.page_x = 640, s.page_y = 256, s.clut_x = 320, s.clut_y = 480;
    s.uv_min_u = 16, s.uv_min_v = 32, s.uv_max_u = 47, s.uv_max_v = 95;
    return s;
  }
  void hill_triangle(const RState& s) {
    RVtx t[3] = {rv(40, 20, 128, 128, 128, 16, 32), rv(80, 20, 128, 128, 128, 32, 32),
                 rv(40, 60, 128, 128, 128, 16, 64)};
    d->triangle(t, s);
  }
  bool asked_hill() const {
    return std::any_of(sky->asked.begin(), sky->asked.end(),
                       [](const std::string& n) { return n.rfind("hill_", 0) == 0; });
  }
  static constexpr const char* kHill = "hill_alps_p640_256_c320_480_d0_16_32_47_95";
};

TEST_F(HillTest, OnlyFourBitTexturesAreLookedUp) {
  struct Case {
    int depth;
    int hills;  // video.hd_hills
    bool hill;
  } cases[] = {{0, 1, true}, {1, 1, false}, {2, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    sky->asked.clear();
    g_cfg.hd_hills = c.hills;
    hill_triangle(hill_state(c.depth));
    EXPECT_EQ(asked_hill(), c.hill) << c.depth << " " << c.hills;
    ASSERT_EQ(d->batches.size(), 1u);
    if (c.hill) {
      EXPECT_EQ(d->batches[0].image, img(9));
      EXPECT_EQ(d->prims, 1);
      EXPECT_EQ(d->gte_prims, 0);
      // u from 16 .. 47 and v from 32 .. 95 become 0 .. 1 of the image.
      EXPECT_FLOAT_EQ(d->verts[1].u, 0.5f);
      EXPECT_FLOAT_EQ(d->verts[1].v, 0.0f);
      EXPECT_FLOAT_EQ(d->verts[2].v, 0.5f);
      EXPECT_EQ(d->verts[0].x, 40.0f);
    } else {
      EXPECT_EQ(d->batches[0].image, nullptr) << c.depth;
      EXPECT_EQ(d->verts[0].tex >> 22 & kTexTextured, kTexTextured);
      EXPECT_EQ(d->verts[1].u, 32.0f);
      EXPECT_EQ(d->gte_prims, 1);
    }
    d->flush();
    d->prims = d->gte_prims = 0;
  }
}

TEST_F(HillTest, BlendOfTheHillFollowsTheGamesTransparency) {
  struct Case {
    int semi, blend, raw;
    uint32_t win;
    int kind;
  } cases[] = {
      {0, 2, 0, 0, 5}, {1, 0, 0, 1, 5}, {1, 1, 0, 2, 2},
      {1, 2, 0, 3, 3}, {1, 3, 1, 4, 2},
  };
  // Page 640 / 64 = 10, page y 256 sets bit 4, palette x 320 / 16 = 20 at bit 7,
  // palette y 480 at bit 13.
  const uint32_t page = 10u | 1u << 4 | 20u << 7 | 480u << 13;
  for (const Case& c : cases) {
    RState s = hill_state(0);
    s.semi = uint8_t(c.semi), s.blend = c.blend, s.raw = uint8_t(c.raw);
    hill_triangle(s);
    ASSERT_EQ(d->batches.size(), 1u);
    EXPECT_EQ(d->batches[0].kind, c.kind) << c.semi << " " << c.blend;
    EXPECT_EQ(d->verts[0].win, c.win);
    EXPECT_EQ(d->verts[0].tex, page | (kTexHd | (c.raw ? kTexRaw : 0)) << 22);
    d->flush();
  }
}

// The in-car view as the race hooks leave it: this frame's camera run on a
// planted camera record that follows the player's car, and this frame's
// controls; or neither since an executable switch.
class InCarLineTest : public SkyTest {
 protected:
  void in_car(bool active) {
    ta_controls_exec();
    if (!active) return;
    g_cfg.interior_view = 1;
    g_cpu.cycles = 40 * kFrameCycles;
    const uint32_t cam = 0x80100000;
    for (uint32_t a = cam; a < cam + 264; a += 4) sw(a, 0);
    sw(cam + kCamTarget, kCars);
    g_cpu.a0() = cam;
    hook_race_camera(&g_cpu, no_body);
    g_cpu.a1() = kControlA, g_cpu.a2() = 1;
    hook_car_controls(&g_cpu, no_body);
    ASSERT_TRUE(ta_interior_active(nullptr));
  }
};

TEST_F(InCarLineTest, SmallAreasKeepTheirLinesOutOfTheTarget) {
  struct Case {
    bool interior;
    int right, bottom;  // of an area from (0, 0)
    bool drawn;
  } cases[] = {
      {true, 139, 49, false},  // 140 x 50: the in-car view's little picture
      {true, 140, 49, true},   // 141 wide
      {true, 139, 50, true},   // 51 high
      {false, 139, 49, true},
  };
  for (const Case& c : cases) {
    in_car(c.interior);
    RState s = area_state(0, 0, c.right, c.bottom);
    s.precise = 1;
    const size_t draws = dev->draws.size();
    d->line(rv(2, 5, 255, 255, 255), rv(30, 5, 255, 255, 255), s);
    d->flush();
    EXPECT_EQ(dev->draws.size(), draws + (c.drawn ? 1 : 0)) << c.right << "x" << c.bottom;
    // The software image gets the line either way.
    EXPECT_NE(d->vram()[5 * 1024 + 10], 0) << c.right << "x" << c.bottom;
  }
}

}  // namespace
