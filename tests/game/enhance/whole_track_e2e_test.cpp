// The whole track end to end on the game's own routines: the frame's
// primitive-buffer switch and the draw-sections driver entered at their
// addresses, the section renderers, the section transform and the lamp
// routine with their stubs, the ordering table sent by the GPU's
// linked-list walk to the software renderer.
//
// The course is synthetic, in the game's own coordinates: world positions
// in 32-bit units, each section's mesh in 16-bit model units of 256 world
// units from the 2^20 cell its centre lies in. The race camera looks
// straight down from 256 model units above flat ground (projection distance
// 256, 320 x 240 screen), so a ground point dx, dz model units from the eye
// lands at (160 + dx, 120 - dz). The eye sits 40 units left of a cell
// boundary and off the cells' grid in z: the blue section's mesh is counted
// from another cell than the red and green ones', and the transform's
// coarse and fine parts both matter. Each section has one lamp set in its ground beside its
// quad, whose flare falls on black.
//
// The camera's list holds the red section and the blue one as lamps only;
// the green one is in front but unlisted.
#include "whole_track_e2e_test.routines.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/scene/course_objects.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "formats/image_decode.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "tests/game/enhance/enhance_kit.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace cdk;

constexpr int32_t kUnit = 256;  // world units in a model unit
constexpr int32_t kCell = 0x00100000;
constexpr int32_t kEyeX = 4 * kCell - 40 * kUnit, kEyeY = 256 * kUnit, kEyeZ = 0x00123400;
constexpr uint32_t kRed = 0x0000F8, kGreen = 0x00F800, kBlue = 0xF80000;
constexpr uint32_t kLampColour = 0x40C0F0;
constexpr uint16_t kLampSize = 20;
constexpr int kWindow = 22;  // half the square a flare is looked for in

uint16_t rgb15(uint32_t c) {
  return uint16_t((c & 0xFF) >> 3 | ((c >> 8) & 0xFF) >> 3 << 5 | ((c >> 16) & 0xFF) >> 3 << 10);
}

// A section of the scene, in model units from the eye: its ground quad
// over [dx0, dx1) x [dz1, dz0) on the screen's axes, and its lamp, set in
// the ground beside it (lx, lz) at the quad's depth, on black.
struct Piece {
  int dx0, dz0, dx1, dz1;
  uint32_t colour;
  int lx, lz;
  int sx() const { return 160 + lx; }  // the flare's centre
  int sy() const { return 120 - lz; }
};
// red: quad (10, 20) - (70, 80), flare (40, 104); green: (100, 140) -
// (160, 200), flare (64, 200); blue: (200, 60) - (260, 120), flare (292, 116).
const Piece kPieces[3] = {
    {-150, 100, -90, 40, kRed, -120, 16},
    {-60, -20, 0, -80, kGreen, -96, -80},
    {40, 60, 100, 0, kBlue, 132, 4},
};

struct Frame {
  std::vector<uint16_t> vram;  // the 320 x 240 picture
  uint32_t start = 0, end = 0;  // the primitive buffer's write pointer before and after
  int delivered_in_body = 0;   // events taken while the driver ran
  uint64_t called = 0, cycles = 0, deadline = 0;  // the clock as it entered, and after it
};

// A recorder in the timers' event slot.
std::vector<uint64_t> g_delivered;
void timer_recorder(uint64_t due) { g_delivered.push_back(due); }

// What a flare left in the picture about its centre: the lit pixels, their
// brightness-weighted centre (pixel indices), and the share of their
// bounding box they fill.
struct Spot {
  int lit = 0;
  double mx = 0, my = 0, fill = 0;
  int w = 0, h = 0;
};

class WholeTrackE2eTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    pgxp_reset();
    pgxp_set_ws_active(false);
    // A 4:3 picture: the track's frame would otherwise narrow the next one.
    g_cfg.widescreen = 0;
    saved_timers_ = g_event_handlers[EV_TIMERS];
    g_event_handlers[EV_TIMERS] = timer_recorder;
    g_delivered.clear();
    // The race camera over the eye, its view set up by the game.
    overhead_view(kEyeY, 48, 32);
    sw(kCourseCamera + kCamPos, uint32_t(kEyeX));
    sw(kCourseCamera + kCamPos + 8, uint32_t(kEyeZ));
    guest_call(tamain_8006b3c0, {kCourseCamera});
    guest_call(tamain_80070428, {kPw, kCourseCamera});
    for (uint32_t i = 0; i < 3; ++i) sw(kPw + kPwFarColour + 4 * i, 0);
    for (uint32_t i = 0; i < 4096; ++i) sh(kFogTable + 2 * i, 0);
  }
  void TearDown() override {
    g_event_handlers[EV_TIMERS] = saved_timers_;
    sched_cancel(EV_TIMERS);
    EnhanceTest::TearDown();
  }

  // Plants the course, switches the frame's primitive buffer and draws the
  // main view through the driver; an event falls due `event_in` cycles into
  // the driver when it is not 0.
  Frame draw(uint64_t event_in = 0) {
    std::vector<V3> verts;
    std::vector<CourseSection> secs;
    int32_t origin_x[3], origin_z[3];
    for (uint32_t i = 0; i < 3; ++i) {
      const Piece& p = kPieces[i];
      // The section's centre and the cell its mesh is counted from.
      const int32_t cx = kEyeX + (p.dx0 + p.dx1) / 2 * kUnit, cz = kEyeZ + (p.dz0 + p.dz1) / 2 * kUnit;
      origin_x[i] = cx & int32_t(kMeshOrigin), origin_z[i] = cz & int32_t(kMeshOrigin);
      auto mx = [&](int d) { return (kEyeX + d * kUnit - origin_x[i]) / kUnit; };
      auto mz = [&](int d) { return (kEyeZ + d * kUnit - origin_z[i]) / kUnit; };
      const int v = int(verts.size());
      verts.push_back({mx(p.dx0), mz(p.dz0), 0});
      verts.push_back({mx(p.dx1), mz(p.dz0), 0});
      verts.push_back({mx(p.dx1), mz(p.dz1), 0});
      verts.push_back({mx(p.dx0), mz(p.dz1), 0});
      // The prism: the quad and the lamp.
      auto wx = [](int d) { return kEyeX + d * kUnit; };
      auto wz = [](int d) { return kEyeZ + d * kUnit; };
      const int x0 = std::min({p.dx0, p.dx1, p.lx}), x1 = std::max({p.dx0, p.dx1, p.lx});
      const int z0 = std::min({p.dz0, p.dz1, p.lz}), z1 = std::max({p.dz0, p.dz1, p.lz});
      CourseSection s{wx(x0), wz(z0), wx(x1), wz(z1), 0, 10 * kUnit,
                      {{2, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3), 0x28000000 | p.colour}}}};
      s.lamps = 1;
      s.groups = 1u << i;
      secs.push_back(s);
    }
    plant_course(secs, verts, {});
    for (uint32_t i = 0; i < 3; ++i) {
      const Piece& p = kPieces[i];
      const uint32_t s = course_section(i);
      sw(s + kSecCentre, uint32_t(kEyeX + (p.dx0 + p.dx1) / 2 * kUnit));
      sw(s + kSecCentre + 4, 0);
      sw(s + kSecCentre + 8, uint32_t(kEyeZ + (p.dz0 + p.dz1) / 2 * kUnit));
      sw(s + kSecExtent, uint32_t(80 * kUnit));
      // The lamp after the polygon records: its point (x, z, y), size,
      // facing straight up, colour.
      const uint32_t lamp = lw(s + kSecMesh + kPmLamps);
      const int px = (kEyeX + p.lx * kUnit - origin_x[i]) / kUnit, pz = (kEyeZ + p.lz * kUnit - origin_z[i]) / kUnit;
      const int words[8] = {px, pz, 0, kLampSize, 0, 0, 4096, 0};
      for (uint32_t k = 0; k < 8; ++k) sh(lamp + kLightPoint + 2 * k, uint32_t(words[k]));
      sw(lamp + kLightColour, kLampColour);
    }
    sh(kCourseList, 2);
    sh(kCourseList + 2, 0);
    sh(kCourseList + 4, 2 | kModeLampsOnly << kEntryModeShift);
    // The game's two buffers in main RAM, as the race sets them up.
    sw(kPrimBuffer + kPrimSize, 0x20000);
    sw(kPrimBuffer + kPrimStarts, kCoursePrims);
    sw(kPrimBuffer + kPrimStarts + 4, kCoursePrims + 0x20000);
    for (uint32_t a = 0; a < 0x10000; a += 4) sw(0x80a00000 + a, 0);
    const std::vector<uint16_t> black(320 * 240, 0);
    g_renderer->vram_write(0, 0, 320, 240, black.data(), false, false);

    guest_call_at(0x8007029c, {0});
    Frame f;
    f.start = lw(kPrimWritePtr);
    g_delivered.clear();
    f.called = g_cpu.cycles;
    if (event_in != 0) sched_at(EV_TIMERS, g_cpu.cycles + event_in);
    guest_call_at(0x80025098, {kPw, kOt, 0});
    f.delivered_in_body = int(g_delivered.size());
    f.cycles = g_cpu.cycles;
    f.deadline = g_cpu.deadline;
    f.end = lw(kPrimWritePtr);
    gpu_gp0(0xE3000000);
    gpu_gp0(0xE4000000 | 319 | 239 << 10);
    gpu_gp0(0xE5000000);
    gpu_dma_list((kOt + 4 * (kOtEntries - 1)) & 0x1FFFFF);
    const uint16_t* vram = g_renderer->vram();
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) f.vram.push_back(vram[y * kVramW + x]);
    return f;
  }

  static bool near_flare(int x, int y) {
    for (const Piece& p : kPieces)
      if (std::abs(x - p.sx()) <= kWindow && std::abs(y - p.sy()) <= kWindow) return true;
    return false;
  }
  // Every pixel outside the flares' squares is its quad's colour or black,
  // as the quads drawn give; a few wrong ones are named.
  static void expect_quads(const Frame& f, const std::vector<bool>& drawn) {
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        if (near_flare(x, y)) continue;
        uint16_t want = 0;
        for (size_t i = 0; i < 3; ++i) {
          const Piece& p = kPieces[i];
          if (drawn[i] && x >= 160 + p.dx0 && x < 160 + p.dx1 && y >= 120 - p.dz0 && y < 120 - p.dz1)
            want = rgb15(p.colour);
        }
        const uint16_t got = f.vram[size_t(y * 320 + x)];
        if (got != want && wrong++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << want;
      }
    EXPECT_EQ(wrong, 0);
  }
  static Spot spot(const Frame& f, const Piece& p) {
    Spot s;
    double weight = 0;
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    for (int y = std::max(0, p.sy() - kWindow); y <= std::min(239, p.sy() + kWindow); ++y)
      for (int x = std::max(0, p.sx() - kWindow); x <= std::min(319, p.sx() + kWindow); ++x) {
        const uint16_t v = f.vram[size_t(y * 320 + x)];
        if (v == 0) continue;
        const double b = (v & 31) + (v >> 5 & 31) + (v >> 10 & 31);
        ++s.lit;
        weight += b;
        s.mx += b * x, s.my += b * y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    if (s.lit == 0) return s;
    s.mx /= weight, s.my /= weight;
    s.w = x1 - x0 + 1, s.h = y1 - y0 + 1;
    s.fill = double(s.lit) / (s.w * s.h);
    return s;
  }
  // A flare about its lamp. The polygons about the vertex at the lamp's
  // projection cover the pixels about it alike but for the coverage rule's
  // half pixel towards the top left, so their weighted centre lies within a
  // few tenths of a pixel of the vertex or up to half a pixel up and left of
  // it. A disc is round and fills about pi/4 of its box; a star is not
  // round: its box is as tall as its points reach, and narrower by their
  // cos 30 degrees across.
  static Spot expect_flare(const Frame& f, size_t i, bool disc) {
    SCOPED_TRACE(i);
    const Piece& p = kPieces[i];
    const Spot s = spot(f, p);
    EXPECT_GT(s.lit, 20);
    if (s.lit == 0) return s;
    EXPECT_NEAR(s.mx, p.sx() - 0.25, 0.4);
    EXPECT_NEAR(s.my, p.sy() - 0.25, 0.4);
    EXPECT_LT(s.w, 2 * kWindow);  // the whole flare inside the square
    EXPECT_LT(s.h, 2 * kWindow);
    if (disc) {
      EXPECT_LE(std::abs(s.w - s.h), 1);
      EXPECT_GT(s.fill, 0.75);
    } else {
      EXPECT_GE(std::abs(s.w - s.h), 3);
    }
    return s;
  }
  // The disc is sized from its star: its rim 0.6 of the star's points out
  // (the rim itself black, so within a pixel or two less).
  static void expect_disc_of(const Spot& disc, const Spot& star) {
    const double rim = 0.6 * std::max(star.w, star.h);
    EXPECT_LE(disc.h, rim + 1);
    EXPECT_GE(disc.h, rim - 2.5);
  }
  static void expect_no_flare(const Frame& f, size_t i) { EXPECT_EQ(spot(f, kPieces[i]).lit, 0) << i; }

  static void write_png(const Frame& f, const std::string& name) {
    if (!image_decode_available()) return;
    std::vector<uint8_t> rgba;
    for (uint16_t p : f.vram) {
      for (int shift : {0, 5, 10}) rgba.push_back(uint8_t(((p >> shift) & 31) << 3));
      rgba.push_back(255);
    }
    std::error_code ec;
    std::filesystem::create_directories(TA_TEST_PICTURES, ec);
    EXPECT_TRUE(hd_write_png(std::string(TA_TEST_PICTURES) + "/" + name, rgba, 320, 240));
  }

  EventHandler saved_timers_ = nullptr;
};

// In Preservation, or with the whole track off, the game's own list: the
// red quad, and only the lamps of the blue section; stars in Preservation,
// discs with the enhancements on.
TEST_F(WholeTrackE2eTest, OffOrInPreservationTheGameDrawsItsOwnList) {
  g_original_game = 1;
  const Frame plain = draw();
  EXPECT_EQ(plain.start, kCoursePrims);
  expect_quads(plain, {true, false, false});
  const Spot stars[2] = {expect_flare(plain, 0, false), expect_flare(plain, 2, false)};
  expect_no_flare(plain, 1);
  g_original_game = 0;
  g_cfg.full_track = 0;
  const Frame off = draw();
  EXPECT_EQ(off.start, kCoursePrims);
  EXPECT_EQ(off.end, plain.end);  // the same packets, the flares rewritten in place
  expect_quads(off, {true, false, false});
  expect_disc_of(expect_flare(off, 0, true), stars[0]);
  expect_disc_of(expect_flare(off, 2, true), stars[1]);
  expect_no_flare(off, 1);
}

// With the enhancements on, and in Preservation+ (which keeps the whole
// track but not the discs): every section drawn from the extension RAM's
// buffer, each lamp's flare about it.
TEST_F(WholeTrackE2eTest, TheWholeTrackDrawsEverySectionFromTheExtensionRam) {
  struct Case {
    int32_t level;
    bool discs;
    const char* png;
  } cases[] = {{2, false, "whole_track_e2e_preservation_plus.png"}, {0, true, "whole_track_e2e.png"}};
  Spot stars[3];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    g_original_game = c.level;
    g_cfg.full_track = 1;
    const Frame f = draw();
    EXPECT_EQ(f.start, 0x80a00000u);
    EXPECT_GT(f.end, f.start);
    EXPECT_EQ(lhu(0x80800000), 3u);  // the camera's list, then section 1
    expect_quads(f, {true, true, true});
    for (size_t i = 0; i < 3; ++i) {
      const Spot s = expect_flare(f, i, c.discs);
      if (c.discs)
        expect_disc_of(s, stars[i]);
      else
        stars[i] = s;
    }
    write_png(f, c.png);
  }
}

// An event falling due while the whole track is drawn waits for the end of
// the drawing and is taken at the next back edge after it; in Preservation
// the game's own drawing takes it on the way.
TEST_F(WholeTrackE2eTest, EventsDueWhileTheTrackIsDrawnComeAtTheThaw) {
  struct Case {
    int32_t level;
    int in_body;
  } cases[] = {{0, 0}, {2, 0}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    g_original_game = c.level;
    g_cfg.full_track = 1;
    const Frame f = draw(40);
    ASSERT_GT(f.cycles, f.called + 40);  // due before the drawing ended
    EXPECT_EQ(f.delivered_in_body, c.in_body);
    if (c.in_body == 0) {
      EXPECT_LE(f.deadline, f.cycles);  // due now
      loop_edge(&g_cpu, 4, 0x80025098);
      ASSERT_EQ(g_delivered.size(), 1u);
      EXPECT_EQ(g_delivered[0], f.called + 40);
    }
    expect_quads(f, {true, c.level != 1, c.level != 1});
  }
}

}  // namespace
