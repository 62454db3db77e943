// Full-detail cars and the precise section transform. The level and charge
// rules on recording bodies; the transform on the game's own routine over
// synthetic sections and views, its precise translation read back through
// a perspective transform and compared with an independent double model of
// the routine's translation in which the view's fine rotated offset is
// exact.
#include "detail_hooks_test.routines.h"
#include "enhance/ta_detail.h"
#include "game/hooks/course_objects.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "settings/config.h"
#include "runtime/gte.h"
#include "runtime/pgxp.h"
#include "runtime/sched.h"
#include "tests/game/enhance/enhance_kit.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kCarLod = 0x8006cc90, kObjectLod = 0x8002f388, kCarWheels = 0x80021d14;

int32_t g_level = 0;  // what the game's level choice answers
void lod_body(CPU* cpu) {
  cpu->cycles += 7;
  cpu->v0() = uint32_t(g_level);
}

class DetailTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    g_cfg.full_detail_cars = 1;
    g_cfg.pgxp = 1;
  }
};

TEST_F(DetailTest, ACarBodyIsDrawnAtItsFinestLevel) {
  struct Case {
    uint32_t ra;
    uint8_t full_detail;
    int32_t game, drawn, natural;
  } cases[] = {
      {kCarLod, 1, 2, 0, 2},     {kCarLod, 1, 0, 0, 0},  {kCarLod, 1, -1, -1, -1},
      {kCarLod, 0, 2, 2, 2},     {0x80021000, 1, 2, 2, 77},  // another caller: the game's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    g_cfg.full_detail_cars = c.full_detail;
    car_lod_natural = 77;
    g_level = c.game;
    g_cpu.ra() = c.ra;
    hook_model_lod(&g_cpu, lod_body);
    EXPECT_EQ(int32_t(g_cpu.v0()), c.drawn);
    EXPECT_EQ(car_lod_natural, c.natural);
  }
}

// The car draw: its body asks for the car body's level and spends 3,000
// cycles (plus the choice's 7).
uint64_t g_car_cycles = 3000;
int32_t g_car_deadline_frozen = 0;
void car_body(CPU* cpu) {
  g_car_deadline_frozen = g_freeze > 0;
  cpu->ra() = kCarLod;
  hook_model_lod(cpu, lod_body);
  cpu->cycles += g_car_cycles;
}

TEST_F(DetailTest, AFarCarIsChargedAThirdOfItsFullDetailDraw) {
  struct Case {
    uint8_t full_detail;
    int32_t game;
    uint64_t charged;
    bool frozen;
  } cases[] = {
      {1, 3, 1002, true},   // (3,000 + 7) / 3
      {1, 0, 3007, true},   // the game's own finest level: in full
      {1, -1, 3007, true},  // not drawn
      {0, 3, 3007, false},  // the body alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    g_cfg.full_detail_cars = c.full_detail;
    g_level = c.game;
    const uint64_t start = g_cpu.cycles;
    hook_car_draw(&g_cpu, car_body);
    EXPECT_EQ(g_cpu.cycles - start, c.charged);
    EXPECT_EQ(g_car_deadline_frozen, c.frozen);
    EXPECT_EQ(g_freeze, 0);
  }
}

uint32_t g_wheel_a2 = 0;
void wheel_body(CPU* cpu) { g_wheel_a2 = cpu->a2(); }

TEST_F(DetailTest, TheCarDrawsWheelsAreItsFinest) {
  struct Case {
    uint32_t ra;
    uint8_t full_detail;
    uint32_t model;
  } cases[] = {{kCarWheels, 1, 0}, {kCarWheels, 0, 2}, {0x80021d00, 1, 2}, {kObjectLod, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ra);
    g_cfg.full_detail_cars = c.full_detail;
    g_cpu.ra() = c.ra;
    g_cpu.a2() = 2;
    hook_wheel_lod(&g_cpu, wheel_body);
    EXPECT_EQ(g_wheel_a2, c.model);
  }
}

// ---------------------------------------------------------------------------
// The section transform.

constexpr uint32_t kPw = 0x1F800000;
constexpr uint32_t kSec = 0x80150000;
constexpr int32_t kH = 32;  // small: the read-back's screen point stays on the screen

int64_t floor_shift(int64_t v, uint32_t k) { return v >> k; }

struct Xform {
  int16_t view[9];  // the view matrix, 4.12
  int32_t eye[3];
  int32_t centre[3];
  int32_t extent;
};

// The view record as the draw-sections driver leaves it, and the section.
void plant(const Xform& x) {
  static constexpr uint32_t kOrder[9] = {0, 2, 1, 3, 5, 4, 6, 8, 7};
  for (uint32_t i = 0; i < 9; ++i) {
    sh(kPw + kPwViewRot + 2 * i, uint32_t(x.view[i]));
    const int32_t m = x.view[kOrder[i]];
    sh(kPw + kPwSecMatrix + 2 * i, uint32_t(i / 3 == 1 ? -m : m));
  }
  for (uint32_t i = 0; i < 3; ++i) {
    sw(kPw + kPwEye + 4 * i, uint32_t(x.eye[i]));
    sw(kPw + kPwEyeHigh + 4 * i, uint32_t(x.eye[i]) & 0xFFF00000);
    int64_t sum = 0;
    for (uint32_t j = 0; j < 3; ++j) sum += int64_t(x.view[3 * i + j]) * ((uint32_t(x.eye[j]) & 0xFFFFF) >> 8);
    sw(kPw + kPwEyeLow + 4 * i, uint32_t(sum >> 12));
    sw(kSec + kSecCentre + 4 * i, uint32_t(x.centre[i]));
  }
  sw(kSec + kSecExtent, uint32_t(x.extent));
}

// The routine's translation in doubles: its integer terms as it forms them,
// the coarse term's division by 2^k exact, and the fine rotated offset of
// the eye exact instead of rounded.
void model(const Xform& x, uint32_t* k_out, double e[3]) {
  auto sq = [](int64_t v) { return v * v; };
  uint64_t sum = uint64_t(sq(int64_t(x.centre[0]) - x.eye[0]) + sq(int64_t(x.centre[1]) - x.eye[1]) +
                          sq(int64_t(x.centre[2]) - x.eye[2]) + sq(x.extent));
  uint32_t k = 0;
  while (sum > (uint64_t(1) << 46)) sum >>= 2, ++k;
  *k_out = k;
  static constexpr uint32_t kOrder[9] = {0, 2, 1, 3, 5, 4, 6, 8, 7};
  int64_t m[9];
  for (uint32_t i = 0; i < 9; ++i) m[i] = (i / 3 == 1 ? -1 : 1) * int64_t(x.view[kOrder[i]]);
  // The section's fine position in model order x, z, y.
  const int64_t f[3] = {(x.centre[0] >> 8) & 0xFFF, (x.centre[2] >> 8) & 0xFFF, (x.centre[1] >> 8) & 0xFFF};
  for (uint32_t i = 0; i < 3; ++i) {
    int64_t a = 0, b = 0, c = 0;
    double low = 0;
    for (uint32_t j = 0; j < 3; ++j) {
      a += (int64_t(int16_t(m[3 * i + j])) >> k) * f[j];
      b += m[3 * i + j] * f[j];
      const int64_t high = int64_t(int32_t(uint32_t(x.centre[j]) - (uint32_t(x.eye[j]) & 0xFFF00000)));
      c += int64_t(x.view[3 * i + j]) * (high >> 20);
      low += x.view[3 * i + j] * double(uint32_t(x.eye[j]) & 0xFFFFF) / 256.0 / 4096.0;
    }
    const double fine = double(floor_shift(b >> 12, k) - (a >> 12));
    const double coarse = (double(c) - low) / double(1u << k);
    e[i] = i == 1 ? fine - coarse : fine + coarse;
  }
}

class SectionXformTest : public DetailTest {
 protected:
  void SetUp() override {
    DetailTest::SetUp();
    gte_reset();
    for (int i = 0; i < 5; ++i) pgxp_new_frame();
    pgxp_set_ws_active(false);
  }
  // The translation the GTE's perspective transform now uses for the
  // section's origin: its depth, and x and y from the screen point.
  static void read_translation(double t[3]) {
    gte_ctc2(&g_cpu, GTE_OFX, 0);
    gte_ctc2(&g_cpu, GTE_OFY, 0);
    gte_ctc2(&g_cpu, GTE_H, uint32_t(kH));
    gte_mtc2(&g_cpu, GTE_VXY0, 0);
    gte_mtc2(&g_cpu, GTE_VZ0, 0);
    gte_cmd(&g_cpu, 0x00080001);  // RTPS, shifted
    const PgxpVert& v = g_gte.sxy_shadow[2];
    t[2] = v.w;
    t[0] = double(v.x) * v.w / kH;
    t[1] = double(v.y) * v.w / kH;
  }
  static int32_t tr(int i) { return int32_t(lw(kPw + kPwTrCopy + 4 * uint32_t(i))); }
};

// A view turned by yaw about the vertical and tilted a little, 4.12.
Xform random_xform(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(-1, 1);
  const double yaw = unit(rng) * std::numbers::pi, pitch = unit(rng) * 0.3;
  const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  const double rows[9] = {cy, 0, -sy, sy * sp, cp, cy * sp, sy * cp, -sp, cy * cp};
  Xform x{};
  for (int i = 0; i < 9; ++i) x.view[i] = int16_t(std::lround(rows[i] * 4096));
  const double dist = std::exp(std::uniform_real_distribution<double>(std::log(3e4), std::log(6e7))(rng));
  for (int i = 0; i < 3; ++i) {
    x.eye[i] = int32_t(unit(rng) * 3e8);
    // Ahead of the view, somewhat to a side.
    x.centre[i] = x.eye[i] + int32_t(dist * (rows[6 + i] + 0.3 * unit(rng)));
  }
  x.extent = int32_t(std::abs(unit(rng)) * 20000);
  return x;
}

TEST_F(SectionXformTest, ThePreciseTranslationIsTheRoutinesWithTheExactLowPart) {
  std::mt19937 rng(2604);
  int near = 0, compared = 0;
  for (int n = 0; n < 1000; ++n) {
    SCOPED_TRACE(n);
    const Xform x = random_xform(rng);
    plant(x);
    guest_call(tamain_80026e78, {kPw, kSec});
    uint32_t k;
    double e[3];
    model(x, &k, e);
    ASSERT_EQ(lhu(kPw + kPwSecScale), k);
    // Off the screen the perspective transform keeps no precise record.
    if (tr(2) < 64 || tr(2) > 30000 || std::abs(tr(0)) > 16 * tr(2) || std::abs(tr(1)) > 16 * tr(2)) continue;
    ++compared;
    double t[3];
    read_translation(t);
    for (int i = 0; i < 3; ++i) {
      // A precise value refines the integer one: within a unit of the
      // model, and of the routine's own translation by less than the
      // rounding of the fine offset (at most 1 + sqrt 3) over 2^k.
      EXPECT_LT(std::abs(t[i] - e[i]), 1.0 + 5e-7 * std::abs(e[i])) << "row " << i;
      EXPECT_LT(std::abs(t[i] - tr(i)), (1 + std::sqrt(3.0)) / double(1u << k) + 1e-2) << "row " << i;
      // At k = 0 they agree to the read-back's float rounding.
      if (k == 0) {
        EXPECT_NEAR(t[i], e[i], 0.01 + 5e-7 * std::abs(e[i])) << "row " << i;
      }
    }
    near += k == 0;
  }
  EXPECT_GT(compared, 600);
  EXPECT_GT(near, 100);
}

TEST_F(SectionXformTest, NoPreciseTranslationForAFarScaleOrAnUnknownRecord) {
  std::mt19937 rng(9);
  Xform x = random_xform(rng);
  // The eye's fine z half a unit off its rounded one; the section's mesh
  // origin 2 M units ahead.
  x.eye[0] = 0x02345678, x.eye[1] = 0x01000000, x.eye[2] = 0x12300080;
  x.centre[0] = x.eye[0] + 3000, x.centre[1] = x.eye[1], x.centre[2] = 0x12501000;
  for (int i = 0; i < 9; ++i) x.view[i] = i % 4 == 0 ? 4096 : 0;
  struct Case {
    const char* what;
    void (*spoil)();
    bool precise;
  } cases[] = {
      {"as the driver left it", [] {}, true},
      {"the middle rotated offset one off", [] { sw(kPw + kPwEyeLow + 4, lw(kPw + kPwEyeLow + 4) + 1); }, false},
      {"geometry correction off", [] { g_cfg.pgxp = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gte_reset();
    plant(x);
    c.spoil();
    guest_call(tamain_80026e78, {kPw, kSec});
    g_cfg.pgxp = 1;
    double t[3];
    read_translation(t);
    EXPECT_EQ(t[2] != tr(2), c.precise) << t[2];
  }
  // A shift of 16 or more, as the body leaves it.
  gte_reset();
  plant(x);
  g_cpu.a0() = kPw;
  g_cpu.a1() = kSec;
  hook_object_xform(&g_cpu, [](CPU* cpu) {
    tamain_80026e78_orig(cpu);
    sh(kPw + kPwSecScale, 16);
  });
  double t[3];
  read_translation(t);
  EXPECT_EQ(t[2], tr(2));
}

TEST_F(SectionXformTest, PreservationPlusKeepsItAndPreservationDoesNot) {
  std::mt19937 rng(10);
  Xform x = random_xform(rng);
  x.eye[0] = 0x02345678, x.eye[1] = 0x01000000, x.eye[2] = 0x12300080;
  x.centre[0] = x.eye[0] + 3000, x.centre[1] = x.eye[1] + 700, x.centre[2] = 0x12501000;
  for (int i = 0; i < 9; ++i) x.view[i] = i % 4 == 0 ? 4096 : 0;
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    g_original_game = level;
    gte_reset();
    plant(x);
    guest_call(tamain_80026e78, {kPw, kSec});
    double t[3];
    read_translation(t);
    EXPECT_EQ(t[2] != tr(2), level != 1);
  }
}

}  // namespace
