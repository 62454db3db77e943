// The whole track end to end through the run time: the draw-sections
// driver's scene of the course-draw kit (a camera 256 units above flat
// ground looking straight down, a ground point (x, 0, z) at (160 + x,
// 120 - z)), the frame's primitive-buffer switch and the driver entered at
// their addresses, the inside section renderer, the ordering table sent by
// the GPU's linked-list walk to the software renderer. Three sections: the
// camera's list holds the first and the third as lamps only; the second is
// in front but unlisted. The section transform and the lamp drawing stand
// in as in the driver's own end-to-end test.
#include "whole_track_e2e_test.routines.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "formats/image_decode.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "runtime/renderer.h"
#include "tests/game/enhance/enhance_kit.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

using namespace cdk;

constexpr int kEyeY = 256;
constexpr uint32_t kRed = 0x0000F8, kGreen = 0x00F800, kBlue = 0xF80000;

uint16_t rgb15(uint32_t c) {
  return uint16_t((c & 0xFF) >> 3 | ((c >> 8) & 0xFF) >> 3 << 5 | ((c >> 16) & 0xFF) >> 3 << 10);
}

struct Frame {
  std::vector<uint16_t> vram;  // the 320 x 240 picture
  Table table;
  std::vector<uint32_t> packets;  // the primitive buffer from its start to the write pointer
  uint32_t start = 0, end = 0;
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
    overhead_view(kEyeY, 48, 32);
    for (uint32_t i = 0; i < 3; ++i) sw(kPw + kPwFarColour + 4 * i, 0);
    for (uint32_t i = 0; i < 4096; ++i) sh(kFogTable + 2 * i, 0);
    transform_ = std::make_unique<StandIn>(TA_SLOT(tamain_80026e78),
                                           [](CPU* cpu) { course_transform(cpu, kEyeY); });
    lamps_ = std::make_unique<StandIn>(TA_SLOT(tamain_800267b4));
  }
  void TearDown() override {
    transform_.reset();
    lamps_.reset();
    EnhanceTest::TearDown();
  }
  // A flat quad on the ground over the plan rectangle, in its own section.
  CourseSection flat(int x0, int z0, int x1, int z1, uint32_t colour) {
    const int v = int(verts_.size());
    verts_.push_back({x0, z0, 0});
    verts_.push_back({x1, z0, 0});
    verts_.push_back({x1, z1, 0});
    verts_.push_back({x0, z1, 0});
    CourseSection s{std::min(x0, x1), std::min(z0, z1), std::max(x0, x1), std::max(z0, z1), 0, 10,
                    {{2, {sec_w0(v, v + 1, v + 2), sec_w1(v + 3), 0x28000000 | colour}}}};
    return s;
  }
  // Plants the course, switches the frame's primitive buffer and draws the
  // main view through the driver; the picture, table and packets.
  Frame draw() {
    verts_.clear();
    std::vector<CourseSection> secs = {flat(-150, 100, -90, 40, kRed), flat(-60, -20, 0, -80, kGreen),
                                       flat(40, 60, 100, 0, kBlue)};
    for (uint32_t i = 0; i < secs.size(); ++i) secs[i].groups = 1u << i;
    plant_course(secs, verts_, {});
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
    guest_call_at(0x80025098, {kPw, kOt, 0});
    f.end = lw(kPrimWritePtr);
    gpu_gp0(0xE3000000);
    gpu_gp0(0xE4000000 | 319 | 239 << 10);
    gpu_gp0(0xE5000000);
    gpu_dma_list((kOt + 4 * (kOtEntries - 1)) & 0x1FFFFF);
    f.table = read_table();
    for (uint32_t a = f.start; a < f.end && a < f.start + 0x1000; a += 4) f.packets.push_back(lw(a));
    const uint16_t* vram = g_renderer->vram();
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) f.vram.push_back(vram[y * kVramW + x]);
    return f;
  }
  static int count(const Frame& f, uint32_t colour) {
    return int(std::count(f.vram.begin(), f.vram.end(), rgb15(colour)));
  }

  std::vector<V3> verts_;
  std::unique_ptr<StandIn> transform_, lamps_;
};

TEST_F(WholeTrackE2eTest, OffOrInPreservationTheGameDrawsItsOwnList) {
  g_original_game = 1;
  const Frame plain = draw();
  EXPECT_EQ(plain.start, kCoursePrims);
  EXPECT_EQ(count(plain, kRed), 60 * 60);
  EXPECT_EQ(count(plain, kGreen), 0);
  EXPECT_EQ(count(plain, kBlue), 0);  // lamps only
  g_original_game = 0;
  g_cfg.full_track = 0;
  const Frame off = draw();
  EXPECT_EQ(off.vram, plain.vram);
  EXPECT_TRUE(off.table == plain.table);
  EXPECT_EQ(off.packets, plain.packets);
  EXPECT_EQ(off.end, plain.end);
}

TEST_F(WholeTrackE2eTest, TheWholeTrackDrawsEverySectionFromTheExtensionRam) {
  g_original_game = 0;
  g_cfg.full_track = 1;
  const Frame f = draw();
  EXPECT_EQ(f.start, 0x80a00000u);
  EXPECT_GT(f.end, f.start);
  EXPECT_EQ(lhu(0x80800000), 3u);  // the camera's list, then section 1
  // Every quad where its corners say: red over (10, 20) - (70, 80), green
  // over (100, 140) - (160, 200), blue (whole now) over (200, 60) - (260, 120).
  const std::vector<uint16_t>& v = f.vram;
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      uint16_t want = 0;
      if (x >= 10 && x < 70 && y >= 20 && y < 80) want = rgb15(kRed);
      if (x >= 100 && x < 160 && y >= 140 && y < 200) want = rgb15(kGreen);
      if (x >= 200 && x < 260 && y >= 60 && y < 120) want = rgb15(kBlue);
      if (v[size_t(y * 320 + x)] != want && wrong++ < 8)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << v[size_t(y * 320 + x)] << ", expected " << want;
    }
  EXPECT_EQ(wrong, 0);
  // The picture, for a person to look at, in the test pictures' folder, where
  // the build has a PNG codec.
  if (!image_decode_available()) return;
  std::vector<uint8_t> rgba;
  for (uint16_t p : v) {
    for (int shift : {0, 5, 10}) rgba.push_back(uint8_t(((p >> shift) & 31) << 3));
    rgba.push_back(255);
  }
  std::error_code ec;
  std::filesystem::create_directories(TA_TEST_PICTURES, ec);
  EXPECT_TRUE(hd_write_png(std::string(TA_TEST_PICTURES) + "/whole_track_e2e.png", rgba, 320, 240));
}

}  // namespace
