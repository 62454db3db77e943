// The car-model driver: level of detail, scale shifts, the bounding-box cull
// and the choice of renderer, the overlay grey and the GTE state it leaves
// for the renderers. The view, the camera, the model file and its parts are
// synthetic; the GTE helpers are the game's, the renderers stand-ins.
#include "game/common/models/car_lib.h"
#include "game/common/maths/view_work.h"
#include "car_model_draw_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/common/lib_kit.h"
#include "settings/config.h"

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kW = kPolyWork;
constexpr uint32_t kCam = 0x80130000;
constexpr uint32_t kModel = 0x80140000;
constexpr uint32_t kTable = kModel + kModelLevels;
constexpr uint32_t kParts = 0x80141000;  // 0x100 apart
constexpr uint32_t kWrite = 0x800bfe7c;  // tamain's packet write pointer
constexpr uint32_t kTaosWrite = 0x8007a0d4;
constexpr uint32_t kPackets = 0x80120000;

uint32_t part(int i) { return kParts + 0x100 * uint32_t(i); }

void put_matrix(uint32_t at, std::initializer_list<int> m) {
  uint32_t i = 0;
  for (int v : m) sh(at + 2 * i++, uint32_t(v));
  sh(at + 18, 0);
}
void put_identity(uint32_t at) { put_matrix(at, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}); }

// What a renderer saw when the driver called it.
struct Seen {
  uint32_t part, work;
  uint32_t rt[5], tr[3], llm[5], rbk, gbk;
};

class CarModelDrawTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    a_ = std::make_unique<StandIn>(TA_SLOT(tamain_80072528), recorder(inside_));
    b_ = std::make_unique<StandIn>(TA_SLOT(tamain_800743a0), recorder(clipped_));
    sw(kW + kPwCamera, kCam);
    sw(kCam + kCamRatioSq, 4302);
    sh(kW + kPwWidth, 320);
    sh(kW + kPwHeight, 240);
    sh(kW + kPwNear, 10);
    for (uint32_t i = 0; i < 3; ++i) sw(kW + kPwEye + 4 * i, 0);
    put_identity(kW + kPwViewRot);
    // 90-degree side planes: x + z >= 0, z - x >= 0 inside; the same for y.
    put_matrix(kW + kPwHorizClip, {2896, 0, 2896, -2896, 0, 2896, 0, 0, 4096});
    put_matrix(kW + kPwVertClip, {0, 2896, 2896, 0, -2896, 2896, 0, 0, -4096});
    set_h(160);
    put_identity(kW + kPwModelRot);
    sw(kW + kPwOverlayMask, 0);
    sw(kWrite, kPackets);
    put_levels({1 << 30, 1 << 30, 1 << 30, 1 << 30}, 12);
    // The game's own levels: full-detail cars off.
    saved_full_detail_ = g_cfg.full_detail_cars;
    g_cfg.full_detail_cars = 0;
  }
  void TearDown() override {
    g_cfg.full_detail_cars = saved_full_detail_;
    a_.reset();
    b_.reset();
    LibTest::TearDown();
  }
  void set_h(uint32_t h) {
    gte_ctc2(cpu_, GTE_H, h);
    gte_ctc2(cpu_, GTE_OFX, 160 << 16);
    gte_ctc2(cpu_, GTE_OFY, 120 << 16);
  }
  // Levels with these thresholds; every part a box of +-100 at scale e.
  void put_levels(std::vector<int32_t> thresholds, int e) {
    sh(kTable + kLodCount, uint32_t(thresholds.size()));
    for (uint32_t i = 0; i < thresholds.size(); ++i) {
      sw(kTable + kLodLevels + kLodLevelSize * i, uint32_t(thresholds[i]));
      sw(kTable + kLodLevels + kLodLevelSize * i + 4, part(int(i)));
      sw(part(int(i)) + kPartVertices, 0x80150000 + 0x100 * i);
      sw(part(int(i)) + kPartNormals, 0x80158000 + 0x100 * i);
      for (uint32_t a = 0; a < 3; ++a) {
        sh(part(int(i)) + kPartBoxMin + 2 * a, uint32_t(-100));
        sh(part(int(i)) + kPartBoxMax + 2 * a, 100);
      }
      sh(part(int(i)) + kPartScale, uint32_t(e));
    }
  }
  void place(int32_t x, int32_t y, int32_t z) {
    sw(kW + kPwPlacement, uint32_t(x));
    sw(kW + kPwPlacement + 4, uint32_t(y));
    sw(kW + kPwPlacement + 8, uint32_t(z));
  }
  int32_t draw(uint32_t mode = 0) { return int32_t(guest_call(tamain_8006cb7c, {kW, kTable, mode}).v0); }

  static StandIn::Action recorder(std::vector<Seen>& seen) {
    return [&seen](CPU* cpu) {
      Seen s{cpu->a0(), cpu->a1(), {}, {}, {}, 0, 0};
      for (int i = 0; i < 5; ++i) s.rt[i] = gte_cfc2(cpu, GTE_RT + i);
      for (int i = 0; i < 3; ++i) s.tr[i] = gte_cfc2(cpu, GTE_TRX + i);
      for (int i = 0; i < 5; ++i) s.llm[i] = gte_cfc2(cpu, GTE_LLM + i);
      s.rbk = gte_cfc2(cpu, GTE_RBK);
      s.gbk = gte_cfc2(cpu, GTE_GBK);
      seen.push_back(s);
      sw(kW + kPwPacket, lw(kW + kPwPacket) + 40);  // one 40-byte packet
    };
  }
  CPU* cpu_ = &g_cpu;
  std::vector<Seen> inside_, clipped_;
  std::unique_ptr<StandIn> a_, b_;
  uint8_t saved_full_detail_ = 0;
};

TEST_F(CarModelDrawTest, ShiftsBringThePositionIntoThirteenBits) {
  const struct {
    int32_t x, e;
    uint32_t s, k;
    int16_t shifted;
  } cases[] = {
      {0x100000, 12, 7, 7, 8192},   // b = 20, v = 20
      {0x100000, 20, 8, 0, 4096},   // v = e + 1 = 21
      {-0x100000, 12, 7, 7, -8192}, // the magnitude decides
      {0, 12, 0, 0, 0},             // b = -1: v = 13
      {0, 20, 8, 0, 0},             // s = e - 12
  };
  for (const auto& c : cases) {
    put_levels({1 << 30}, c.e);
    place(c.x, 0, 0);
    draw();
    EXPECT_EQ(lhu(kW + kPwDepthShift), c.s) << c.x << " e " << c.e;
    EXPECT_EQ(lhu(kW + kPwMatrixShift), c.k) << c.x << " e " << c.e;
    EXPECT_EQ(int16_t(lhu(kW + kPwOffsetShifted)), c.shifted) << c.x << " e " << c.e;
    EXPECT_EQ(lw(kW + kPwOffset), uint32_t(c.x));
  }
}

TEST_F(CarModelDrawTest, SquaredDistanceAgainstTheViewPicksTheLevel) {
  // r = (0, 0, 0x100000): (r >> 14)^2 = 4,096; 16,777,216 / 4,302 = 3,899;
  // 4,096 x 3,899 >> 12 = 3,899.
  place(0, 0, 0x100000);
  put_levels({4624, 1 << 30}, 20);  // stored distance 0x110000: (0x110000 >> 14)^2
  EXPECT_EQ(draw(), 0);
  put_levels({3899, 1 << 30}, 20);  // not below 3,899: the next level
  EXPECT_EQ(draw(), 1);
  put_levels({3899, 3899}, 20);     // none
  EXPECT_EQ(draw(), -1);
  ASSERT_EQ(inside_.size(), 2u);
  EXPECT_EQ(inside_[0].part, part(0));
  EXPECT_EQ(inside_[1].part, part(1));
  EXPECT_TRUE(clipped_.empty());
}

TEST_F(CarModelDrawTest, DetailModeOverridesTheChosenLevel) {
  StandIn chooser(TA_SLOT(tamain_80070810), 3);
  place(0, 0, 1000);
  const struct {
    uint32_t chosen, mode;
    int32_t level;
  } cases[] = {{3, 0, 3}, {3, 1, 0}, {3, 2, 2}, {3, 7, 2}, {0xFFFFFFFF, 0, -1}, {0xFFFFFFFF, 1, -1},
               {0xFFFFFFFF, 2, -1}};
  size_t drawn = 0;
  for (const auto& c : cases) {
    chooser.result = c.chosen;
    EXPECT_EQ(draw(c.mode), c.level) << c.chosen << " mode " << c.mode;
    if (c.level >= 0) {
      ASSERT_EQ(inside_.size(), ++drawn);
      EXPECT_EQ(inside_.back().part, part(c.level));
    }
  }
  EXPECT_EQ(inside_.size(), 4u);
  // the chooser's call site, which its hook recognises, and its arguments
  for (const auto& call : chooser.calls()) {
    EXPECT_EQ(call.ra, 0x8006cc90u);
    EXPECT_EQ(call[0], kTable);
    EXPECT_EQ(call[1], kW + kPwOffset);
    EXPECT_EQ(call[2], 4302u << 4);
  }
}

TEST_F(CarModelDrawTest, BoundingBoxCullsOrChoosesTheRenderer) {
  enum Result { kNone, kInside, kClipped };
  const struct {
    const char* what;
    int32_t x, z;
    uint32_t h;
    Result r;
  } cases[] = {
      {"in front", 0, 1000, 160, kInside},
      {"behind the near limit", 0, -1000, 160, kNone},
      {"across the left plane", -1000, 1000, 160, kClipped},
      {"inside the planes, off the right edge", 700, 1000, 320, kNone},
  };
  for (const auto& c : cases) {
    inside_.clear();
    clipped_.clear();
    set_h(c.h);
    place(c.x, 0, c.z);
    sw(kWrite, kPackets);
    int32_t level = draw();
    EXPECT_EQ(level, c.r == kNone ? -1 : 0) << c.what;
    EXPECT_EQ(inside_.size(), c.r == kInside ? 1u : 0u) << c.what;
    EXPECT_EQ(clipped_.size(), c.r == kClipped ? 1u : 0u) << c.what;
    EXPECT_EQ(lw(kWrite), c.r == kNone ? kPackets : kPackets + 40) << c.what;
  }
}

TEST_F(CarModelDrawTest, OverlayGreyFallsWithDistance) {
  // camera +28 = 4,302: t = 68,832, d = (268 x 2,560) >> 8 = 2,680
  const struct {
    int32_t dist, damping;
    uint32_t grey;
  } cases[] = {
      {100000, 0, 64},   // 596 -> f 11 -> 69, clamped
      {300000, 0, 46},   // 1,789 -> f 34
      {500000, 0, 22},   // 2,984 -> f 58
      {686080, 0, 0},    // D >> 8 = 2,680: q 4,096, f 80
      {900000, 0, 0},    // beyond: negative, clamped
      {300000, 2048, 23},
      {100000, 4096, 0},
      {100000, 5000, 0},
  };
  sw(kW + kPwOverlayMask, 0x10000000);
  sh(kW + kPwOverlayShift, 6);
  put_levels({1 << 30}, 20);
  for (const auto& c : cases) {
    place(0, 0, c.dist);
    sh(kW + kPwOverlayDamping, uint32_t(c.damping));
    ASSERT_EQ(draw(), 0) << c.dist;
    EXPECT_EQ(lw(kW + kPwOverlayTriCmd), 0x26000000u | c.grey * 0x010101u) << c.dist << " g " << c.damping;
    EXPECT_EQ(lw(kW + kPwOverlayQuadCmd), 0x2E000000u | c.grey * 0x010101u) << c.dist << " g " << c.damping;
  }
}

TEST_F(CarModelDrawTest, RenderersGetTheModelTransformAndTheOverlayMatrix) {
  place(0, 0, 1000);
  sh(kW + kPwOverlayShift, 6);
  sh(kW + kPwOverlayCentre, 64);
  sh(kW + kPwOverlayCentre + 2, uint32_t(-5));
  sw(kW + kPwOverlayTriCmd, 0xDEADBEEF);
  // No overlay: the light matrix stays the horizontal clip planes, the
  // overlay commands as they were.
  ASSERT_EQ(draw(), 0);
  ASSERT_EQ(inside_.size(), 1u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(inside_[0].llm[i], lw(kW + kPwHorizClip + 4 * uint32_t(i)));
  EXPECT_EQ(lw(kW + kPwOverlayTriCmd), 0xDEADBEEFu);
  // The model-to-view rotation, the middle row negated for the GTE's y.
  const Seen s = inside_[0];
  EXPECT_EQ(s.rt[0], 4096u);
  EXPECT_EQ(s.rt[2], 0xF000u);  // m11 = -4,096
  EXPECT_EQ(s.rt[4], 4096u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.rt[i], lw(kW + kPwRotCopy + 4 * uint32_t(i)));
  EXPECT_EQ(s.tr[0], 0u);
  EXPECT_EQ(s.tr[2], 1000u);
  EXPECT_EQ(lw(kW + kPwTrCopy + 8), 1000u);
  EXPECT_EQ(s.part, part(0));
  EXPECT_EQ(s.work, kW);
  EXPECT_EQ(lw(kW + kPwPart), part(0));
  EXPECT_EQ(lw(kW + kPwVertices), 0x80150000u);
  EXPECT_EQ(lw(kW + kPwNormals), 0x80158000u);
  // The eye in model axes: minus the position.
  EXPECT_EQ(lhu(kW + kPwEyeModel), 0u);
  EXPECT_EQ(lw(kW + kPwEyeModel + 4), uint32_t(-1000));

  // Overlay on, normal view: 4,096 >> 6 = 64 with the middle row negated;
  // mirrored view: as it is.
  sw(kW + kPwOverlayMask, 0x10000000);
  for (int mirror : {0, -1}) {
    sh(kW + kPwMirror, uint32_t(mirror));
    ASSERT_EQ(draw(), 0);
    const Seen o = inside_.back();
    EXPECT_EQ(o.llm[0], 64u) << mirror;
    EXPECT_EQ(o.llm[2], mirror == 0 ? 0xFFC0u : 64u) << mirror;
    EXPECT_EQ(o.llm[4], 64u) << mirror;
    EXPECT_EQ(o.rbk, 64u);
    EXPECT_EQ(o.gbk, uint32_t(-5));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(o.rt[i], s.rt[i]) << "the rotation is reloaded";
  }
}

TEST_F(CarModelDrawTest, ArcadeCopyUsesItsOwnWritePointerAndRenderer) {
  std::vector<Seen> taos_seen;
  StandIn taos_a(TA_SLOT(taos_80031f88), recorder(taos_seen));
  place(0, 0, 1000);
  sw(kTaosWrite, kPackets + 0x1000);
  EXPECT_EQ(int32_t(guest_call(taos_8002d20c, {kW, kTable, 0}).v0), 0);
  ASSERT_EQ(taos_seen.size(), 1u);
  EXPECT_TRUE(inside_.empty());
  EXPECT_EQ(lw(kTaosWrite), kPackets + 0x1000 + 40);
  EXPECT_EQ(lw(kWrite), kPackets);
}

TEST_F(CarModelDrawTest, ZeroViewScaleTrapsInTheOverlayDivisionAndGoesOn) {
  // camera +28 = 0: d = 0, the processor's quotient -1 for D >> 8 << 12 >= 0,
  // so f = -1 and the grey 4,096 x 81 >> 12 = 81, clamped to 64
  sw(kCam + kCamRatioSq, 0);
  sw(kW + kPwOverlayMask, 0x10000000);
  put_levels({1 << 30}, 12);
  place(0, 0, 1000);
  EXPECT_EQ(draw(), 0);
  EXPECT_EQ(last_log_line(), "break at 8006cb7c (ignored)");
  EXPECT_EQ(lw(kW + kPwOverlayTriCmd), 0x26404040u);
  EXPECT_EQ(inside_.size(), 1u);
}

// taos's car view draws through its own copy: the level chooser called
// directly (tamain's chooser hook never acts), its own renderers and write
// pointer.
class TaosCarViewTest : public CarModelDrawTest {
 protected:
  void SetUp() override {
    CarModelDrawTest::SetUp();
    taos_a_ = std::make_unique<StandIn>(TA_SLOT(taos_80031f88), recorder(inside_));
    taos_b_ = std::make_unique<StandIn>(TA_SLOT(taos_80033e00), recorder(clipped_));
    tamain_chooser_ = std::make_unique<StandIn>(TA_SLOT(tamain_80070810), 3);
    sw(kTaosWrite, kPackets);
  }
  void TearDown() override {
    EXPECT_TRUE(tamain_chooser_->calls().empty());
    EXPECT_TRUE(a_->calls().empty() && b_->calls().empty()) << "tamain's renderers";
    taos_a_.reset();
    taos_b_.reset();
    tamain_chooser_.reset();
    CarModelDrawTest::TearDown();
  }
  int32_t draw_taos(uint32_t mode) { return int32_t(guest_call(taos_8002d20c, {kW, kTable, mode}).v0); }
  std::unique_ptr<StandIn> taos_a_, taos_b_, tamain_chooser_;
};

TEST_F(TaosCarViewTest, OverrideDrawsLevelZeroOrTwoButNeverPastTheLastThreshold) {
  // (0, 0, 0x100000): the scaled squared distance is 3,899 (see above), so
  // the chooser takes level 1 of these.
  place(0, 0, 0x100000);
  put_levels({3899, 1 << 30, 1 << 30, 1 << 30}, 20);
  const struct {
    uint32_t mode;
    int32_t level;
  } cases[] = {{0, 1}, {1, 0}, {2, 2}, {5, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(draw_taos(c.mode), c.level) << c.mode;
    ASSERT_FALSE(inside_.empty());
    EXPECT_EQ(inside_.back().part, part(c.level)) << c.mode;
  }
  const size_t drawn = inside_.size();
  put_levels({3899, 3899, 3899, 3899}, 20);  // beyond the last level
  for (uint32_t mode : {0u, 1u, 2u}) EXPECT_EQ(draw_taos(mode), -1) << mode;
  EXPECT_EQ(inside_.size(), drawn);
  EXPECT_TRUE(clipped_.empty());
  EXPECT_EQ(lw(kTaosWrite), kPackets + 40 * drawn);
}

TEST_F(TaosCarViewTest, GreyLayerOffLeavesTheGreyWordsAndTheLightMatrix) {
  place(0, 0, 100000);
  sw(kW + kPwOverlayMask, 0);
  sw(kW + kPwOverlayTriCmd, 0x11111111);
  sw(kW + kPwOverlayQuadCmd, 0x22222222);
  ASSERT_EQ(draw_taos(1), 0);
  EXPECT_EQ(lw(kW + kPwOverlayTriCmd), 0x11111111u);
  EXPECT_EQ(lw(kW + kPwOverlayQuadCmd), 0x22222222u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(inside_[0].llm[i], lw(kW + kPwHorizClip + 4 * uint32_t(i)));
}

TEST_F(TaosCarViewTest, GreyFadesToZeroAndStaysWithinZeroTo64) {
  // t = 4,302 << 4: divisor ((t >> 8) x 2,560) >> 8 = 2,680; the distance d
  // gives q = ((d >> 8) << 12) / 2,680, e = 80 - (80 q >> 12), and the fade u
  // the grey (u e) >> 12.
  const struct {
    int32_t dist, fade;
    uint32_t grey;
  } cases[] = {
      {100000, 0, 64},     // q 596, e 69: clamped
      {300000, 2048, 23},  // q 1,789, e 46: 2,048 x 46 >> 12
      {900000, 0, 0},      // q 5,372, e -24: clamped
      {100000, 4096, 0},   // u 0
      {100000, 4097, 0},   // above full: u 0
      {100000, 30000, 0},
  };
  sw(kW + kPwOverlayMask, 1);
  put_levels({1 << 30}, 20);
  for (const auto& c : cases) {
    place(0, 0, c.dist);
    sh(kW + kPwOverlayDamping, uint32_t(c.fade));
    ASSERT_EQ(draw_taos(1), 0) << c.dist;
    EXPECT_EQ(lw(kW + kPwOverlayTriCmd), 0x26000000u | c.grey * 0x010101u) << c.dist << " fade " << c.fade;
    EXPECT_EQ(lw(kW + kPwOverlayQuadCmd), 0x2E000000u | c.grey * 0x010101u) << c.dist << " fade " << c.fade;
  }
  // the mirrored draw keeps the light matrix's middle row
  sh(kW + kPwOverlayShift, 6);
  sh(kW + kPwMirror, uint32_t(-1));
  ASSERT_EQ(draw_taos(1), 0);
  EXPECT_EQ(inside_.back().llm[2], 64u);
}

}  // namespace
