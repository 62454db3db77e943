// The wheels: palette exchange packet, wheel rotation and position, the wheel
// itself and the four-wheel driver. The view is plain: the view matrix
// loads as the identity, the camera at the origin, H 256 and the screen
// centre (160, 120), so that a point p of a wheel at (0, 0, D) lands where
// rk::project puts (p, D); the winding values come from those screen points
// by the normal-clip formula, not from the routines. Tables, models and
// records are synthetic.
#include "game/common/models/car_lib.h"
#include "game/common/maths/view_work.h"
#include "car_wheels_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/gte.h"
#include "runtime/services.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "tests/game/common/models/car_wheels_kit.h"

#include <utility>

namespace {

using namespace cwk;

// ---------------------------------------------------------------------------
// Palette exchange.

TEST_F(CarWheelsTest, PaletteSwapIsOnePacketOfThreeCopiesLinkedIntoTheEntry) {
  constexpr uint32_t kEntry = 0x80140000;
  sw(kEntry, 0x12345678);  // top byte kept, low 24 bits the old link
  const uint32_t v0 = guest_call(tamain_8006d12c, {kEntry, 0x0100, 0x01FF0120}).v0;
  EXPECT_EQ(v0, kPk + 52);
  EXPECT_EQ(lw(kWriteCell), kPk + 52);
  EXPECT_EQ(lw(kEntry), 0x12000000u | (kPk & 0xFFFFFF));
  // Table 0x100 + 194 = 450: line 450 >> 6 = 7, x (450 & 63) x 16 = 32.
  const uint32_t a = 7 << 16 | 32, b = 7 << 16 | 48, spot = 0x01FF0120;
  const uint32_t want[13] = {0x0C345678, 0x80000000, a,    spot, 0x00010010, 0x80000000, b,
                             a,          0x00010010, 0x80000000, spot, b,  0x00010010};
  for (uint32_t i = 0; i < 13; ++i) EXPECT_EQ(lw(kPk + 4 * i), want[i]) << "word " << i;
  // Any table id: count 12, 52 bytes.
  guest_call(tamain_8006d12c, {kEntry, 0xFFC0, 0});
  EXPECT_EQ(lw(kPk + 52) >> 24, 12u);
  EXPECT_EQ(lw(kWriteCell), kPk + 104);
}

TEST_F(CarWheelsTest, TwoPaletteSwapsOfOnePairLeaveVramAsItWas) {
  ASSERT_NE(g_renderer, nullptr);
  // Two ordering-table entries in a row, the second ending the list.
  constexpr uint32_t kE1 = 0x80140000, kE2 = 0x80140004;
  sw(kE1, kE2 & 0xFFFFFF);
  sw(kE2, 0x00FFFFFF);
  // Colour tables 450 (x 32, line 7) and 451 (x 48): 1 .. 16 and 101 .. 116.
  gpu_gp0(0xA0000000);
  gpu_gp0(7 << 16 | 32);
  gpu_gp0(1 << 16 | 32);
  for (uint32_t i = 0; i < 32; i += 2) {
    uint32_t lo = i < 16 ? 1 + i : 101 + i - 16, hi = lo + 1;
    gpu_gp0(lo | hi << 16);
  }
  auto pixel = [](int x, int y) { return g_renderer->vram()[y * 1024 + x]; };
  guest_call(tamain_8006d12c, {kE1, 256, 0x01FF0120});
  gpu_dma_list(kE1 & 0x1FFFFF);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(pixel(32 + i, 7), 101 + i) << i;
    EXPECT_EQ(pixel(48 + i, 7), 1 + i) << i;
  }
  sw(kE1, kE2 & 0xFFFFFF);
  sw(kE2, 0x00FFFFFF);
  guest_call(tamain_8006d12c, {kE1, 256, 0x01FF0120});
  guest_call(tamain_8006d12c, {kE2, 256, 0x01FF0120});
  gpu_dma_list(kE1 & 0x1FFFFF);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(pixel(32 + i, 7), 101 + i) << "two more swaps: " << i;
    EXPECT_EQ(pixel(48 + i, 7), 1 + i) << i;
  }
}

// ---------------------------------------------------------------------------
// Wheel rotation and position.

TEST_F(CarWheelsTest, WheelMatrixStretchesTheThirdColumnThenTurnsItByTheCar) {
  // The car a quarter turn about y: R x W takes W's third row, its second,
  // and minus its first.
  const Mat car = {0, 0, 4096, 0, 4096, 0, -4096, 0, 0};
  const struct {
    Mat wheel;
    uint32_t factor;
    Mat want;
  } cases[] = {
      // 45 degrees about x, half width: the third column 2,896 x 0.5 = 1,448.
      {{4096, 0, 0, 0, 2896, -2896, 0, 2896, 2896}, 2048, {0, 2896, 1448, 0, 2896, -1448, -4096, 0, 0}},
      // Twice the width of -32,768 saturates at -32,768; 4,096 x 2 = 8,192.
      {{4096, 0, 10, 0, 4096, -32768, 0, 0, 4096}, 8192, {0, 0, 8192, 0, 4096, -32768, -4096, 0, -20}},
  };
  for (const auto& c : cases) {
    put_mat(kPw + kPwModelRot, car);
    put_mat(kPw + kPwWheelRot, c.wheel);
    guest_call(tamain_8006d1c0, {kPw, c.factor});
    EXPECT_EQ(get_mat(kPw + kPwWheelRot), c.want) << c.factor;
  }
}

TEST_F(CarWheelsTest, WheelPositionTurnsTheOffsetAtFullPrecisionAndAddsTheCar) {
  put_s32(kPw + kPwPlacement, {100000, -2000, 5});
  put_mat(kPw + kPwModelRot, {0, 0, 4096, 0, 4096, 0, -4096, 0, 0});
  guest_call(tamain_8006d22c, {kPw, 10, uint32_t(-3), 100});
  // (160, -48, 1600) turned: (1600, -48, -160).
  EXPECT_EQ(s32_at(kPw + kPwWheel), 101600);
  EXPECT_EQ(s32_at(kPw + kPwWheel + 4), -2048);
  EXPECT_EQ(s32_at(kPw + kPwWheel + 8), -155);
  // 16 x 32,767 = 524,272 is past 16 bits and comes out whole; only the low
  // half of each argument counts (0x10005 is 5).
  put_mat(kPw + kPwModelRot, kIdentity);
  guest_call(tamain_8006d22c, {kPw, 0x7FFF, 0xFFFF8000, 0x10005});
  EXPECT_EQ(s32_at(kPw + kPwWheel), 100000 + 524272);
  EXPECT_EQ(s32_at(kPw + kPwWheel + 4), -2000 - 524288);
  EXPECT_EQ(s32_at(kPw + kPwWheel + 8), 5 + 80);
}

// ---------------------------------------------------------------------------
// The wheel.

// A square that faces the view with the orientation flag 0 (its edge
// anticlockwise on the screen).
constexpr Quad kFront = {{{-50, -50, 0, 0}, {-50, 50, 0, 0}, {50, 50, 0, 0}, {50, -50, 0, 0}}};

TEST_F(CarWheelsTest, WheelShiftsFollowTheDistanceAndTheScale) {
  const struct {
    int32_t dz;
    uint32_t scale;
    int depth_shift, matrix_shift;
    int eye_z;  // of the shifted offset, through the scaled transpose
  } cases[] = {
      {1000, 4096, 0, 0, -1000},       // top bits 9 and 12: q = 13
      {30000, 4096, 1, 1, -15000},     // top bit 14: q = 14
      {0, 4096, 0, 0, 0},              // the camera at the wheel: the scale alone
      {0, 0x4000, 2, 0, 0},            // scale top bit 14 at d = 0: F = 14 - 12
      {0x3000000, 4096, 12, 12, -12288},
      {1000, 0x1234, 0, 0, -1000},     // top bit 12: the scale as it is
  };
  for (const auto& c : cases) {
    set_wheel_at(0, 0, c.dz, kIdentity);
    plant_wheel_model({});
    guest_call(tamain_8006d2a4_orig, {kPw, c.scale, 0});
    SCOPED_TRACE(c.dz);
    EXPECT_EQ(s32_at(kPw + kPwOffset + 8), c.dz);
    EXPECT_EQ(s16_at(kPw + kPwDepthShift), c.depth_shift);
    EXPECT_EQ(s16_at(kPw + kPwMatrixShift), c.matrix_shift);
    EXPECT_EQ(s16_at(kPw + kPwOffsetShifted + 4), int16_t(c.dz >> c.depth_shift));
    // The eye: the shifted offset through the transpose scaled by -S' / 4,096.
    EXPECT_EQ(s32_at(kPw + kPwEyeModel + 4), int32_t((int64_t(c.eye_z) * norm_scale(c.scale)) >> 12));
  }
}

TEST_F(CarWheelsTest, WheelQuadLandsWhereTheModelProjectsIt) {
  // Two distances: (0, 0, 1,000) draws the quad as it is; at 30,000 the
  // depth shift 1 and matrix shift 1 halve it about (0, 0, 15,000).
  for (int32_t dz : {1000, 30000}) {
    const Quad q = {{{-50, -40, 0, 0x0102}, {-50, 50, 0, 0x0304}, {60, 50, 0, 0x0506}, {60, -40, 0, 0x0708}}};
    set_wheel_at(0, 0, dz, kIdentity);
    plant_wheel_model({q});
    sh(kPw + kPwWheelClut, 0x7FC1);
    sh(kPw + kPwWheelPage, 0x0025);
    guest_call(tamain_8006d2a4_orig, {kPw, 4096, 0});
    const int div = dz == 1000 ? 1 : 2, tz = dz / div;
    rk::Screen s[4];
    uint32_t sum = 0;
    for (int k = 0; k < 4; ++k) {
      s[k] = rk::project(view(tz), {q.p[k].x / div, q.p[k].y / div, q.p[k].z / div});
      sum += s[k].z;
    }
    const uint32_t entry = rk::kOt + 4 * ((sum << (div - 1)) >> 15);
    SCOPED_TRACE(dz);
    ASSERT_EQ(lw(kWriteCell), kPk + 40);
    EXPECT_EQ(lw(entry) & 0xFFFFFF, kPk & 0xFFFFFF);
    const uint32_t want[10] = {0x09000000 | rk::kEnd, 0x2D000000, rk::xy(s[0]), 0x7FC10102,
                               rk::xy(s[1]),          0x00250304, rk::xy(s[3]), 0x0708,
                               rk::xy(s[2]),          0x0506};
    for (uint32_t i = 0; i < 10; ++i)
      EXPECT_EQ(i == 7 || i == 9 ? lhu(kPk + 4 * i) : lw(kPk + 4 * i), want[i]) << "word " << i;
  }
}

TEST_F(CarWheelsTest, WheelQuadFacingFollowsTheOrientationFlag) {
  // Flag 0 keeps a quad when c1 <= 0 or c2 >= 0; flag -1 when c1 >= 0 or
  // c2 <= 0 (c1 on p1, p2, p0; c2 on p2, p0, p3).
  const Quad shapes[] = {
      {{{-50, -50, 0, 0}, {50, -50, 0, 0}, {50, 50, 0, 0}, {-50, 50, 0, 0}}},   // screen clockwise
      {{{-50, -50, 0, 0}, {-50, 50, 0, 0}, {50, 50, 0, 0}, {50, -50, 0, 0}}},   // the other way
      {{{-50, -50, 0, 0}, {50, -50, 0, 0}, {-50, 50, 0, 0}, {50, 50, 0, 0}}},   // twisted
      {{{-50, -50, 0, 0}, {50, 50, 0, 0}, {50, -50, 0, 0}, {-50, 50, 0, 0}}},   // twisted the other way
      {{{-50, -50, 0, 0}, {0, 0, 0, 0}, {50, 50, 0, 0}, {-50, 50, 0, 0}}},      // c1 = 0
  };
  int kept[2] = {0, 0};
  for (int mirror : {0, -1}) {
    for (const Quad& q : shapes) {
      set_wheel_at(0, 0, 1000, kIdentity);
      sh(kPw + kPwMirror, uint32_t(mirror));
      plant_wheel_model({q});
      guest_call(tamain_8006d2a4_orig, {kPw, 4096, 0});
      rk::Screen s[4];
      for (int k = 0; k < 4; ++k) s[k] = rk::project(view(1000), {q.p[k].x, q.p[k].y, 0});
      const int64_t c1 = nclip(s[1], s[2], s[0]), c2 = nclip(s[2], s[0], s[3]);
      const bool keep = mirror == 0 ? (c1 <= 0 || c2 >= 0) : (c1 >= 0 || c2 <= 0);
      EXPECT_EQ(lw(kWriteCell), keep ? kPk + 40 : kPk) << mirror << ": " << c1 << ", " << c2;
      kept[-mirror] += keep;
    }
  }
  EXPECT_GT(kept[0], 0);
  EXPECT_LT(kept[0], 5);
  EXPECT_GT(kept[1], 0);
  EXPECT_LT(kept[1], 5);
}

TEST_F(CarWheelsTest, WheelDepthIndexStaysInsideTheTable) {
  // Offset 0x3000000: F = 12, the points at depth 12,288 (the matrix shift
  // 12), 4 x 12,288 << 12 >> 15 = 6,144: entry 4,095. Offset 0x30000000:
  // F = 16, the sum shifted past bit 31: entry 0, not below the table. The
  // quad is a point, so that it faces neither way.
  const Quad q = {};
  for (auto [dz, entry] : {std::pair{0x3000000, 4095u}, std::pair{0x30000000, 0u}}) {
    set_wheel_at(0, 0, dz, kIdentity);
    plant_wheel_model({q});
    guest_call(tamain_8006d2a4_orig, {kPw, 4096, 0});
    ASSERT_EQ(lw(kWriteCell), kPk + 40) << dz;
    EXPECT_EQ(lw(rk::kOt + 4 * entry) & 0xFFFFFF, kPk & 0xFFFFFF) << dz;
  }
}

TEST_F(CarWheelsTest, WheelDropsQuadsTheGteCannotProjectAndCountZeroWritesNothing) {
  // A corner behind the eye: the error flag drops the quad; the next one is drawn
  // where the first would have been.
  const Quad behind = {{{-50, -50, 0, 0}, {-50, 50, -2000, 0}, {50, 50, 0, 0}, {50, -50, 0, 0}}};
  const Quad fine = kFront;
  set_wheel_at(0, 0, 1000, kIdentity);
  plant_wheel_model({behind, fine});
  guest_call(tamain_8006d2a4_orig, {kPw, 4096, 0});
  EXPECT_EQ(lw(kWriteCell), kPk + 40);
  EXPECT_EQ(lw(kPk + 8), rk::xy(rk::project(view(1000), {-50, -50, 0})));

  set_wheel_at(0, 0, 1000, kIdentity);
  plant_wheel_model({});
  guest_call(tamain_8006d2a4_orig, {kPw, 4096, 0});
  EXPECT_EQ(lw(kWriteCell), kPk);
  EXPECT_EQ(lw(kPk), 0u);
}

TEST_F(CarWheelsTest, WheelReadsTheModelOfItsLevel) {
  const Quad q = kFront;
  set_wheel_at(0, 0, 1000, kIdentity);
  plant_wheel_model({q, q, q}, 3);  // level 3: three quads; levels 0-2 none
  guest_call(tamain_8006d2a4_orig, {kPw, 4096, 0});
  EXPECT_EQ(lw(kWriteCell), kPk);
  guest_call(tamain_8006d2a4_orig, {kPw, 4096, 3});
  EXPECT_EQ(lw(kWriteCell), kPk + 120);
}

TEST_F(CarWheelsTest, WheelStubRunsTheBodyInEveryMode) {
  const Quad q = kFront;
  const int saved = g_original_game;
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    set_wheel_at(0, 0, 1000, kIdentity);
    plant_wheel_model({q});
    guest_call(tamain_8006d2a4, {kPw, 4096, 0});
    EXPECT_EQ(lw(kWriteCell), kPk + 40) << mode;
  }
  g_original_game = saved;
}

TEST_F(CarWheelsTest, TaosAndTamenuWheelsReadTheirOwnTableAndWritePointer) {
  const struct {
    const uint8_t* sig;
    NativeFn body;
    uint32_t table, write;
  } copies[] = {{taos_sig, taos_800382e0, 0x8006d720, 0x8007a0d4},
                {tamenu_sig, tamenu_8003dcc8, 0x8007490c, 0x800a84c4}};
  for (const auto& c : copies) {
    make_resident(c.sig);
    set_wheel_at(0, 0, 1000, kIdentity);
    plant_wheel_model({kFront}, 0, c.table);
    sw(c.write, kPk + 0x100);
    guest_call(c.body, {kPw, 4096, 0});
    EXPECT_EQ(lw(c.write), kPk + 0x100 + 40) << std::hex << c.write;
    EXPECT_EQ(lw(kWriteCell), kPk);
    EXPECT_EQ(lw(kPk + 0x100 + 8), rk::xy(rk::project(view(1000), {-50, -50, 0})));
  }
}

// ---------------------------------------------------------------------------
// The four-wheel driver.

struct DriverCalls {
  StandIn rotation, stretch, position, wheel;
  DriverCalls(NativeFn& r, NativeFn& s, NativeFn& p, NativeFn& w)
      : rotation(r), stretch(s), position(p), wheel(w) {}
};

void plant_model_set(uint32_t set, int front_size) {
  for (uint32_t i = 0; i < 4; ++i)
    put_s16(set + kModelWheelOffsets + 8 * i, {100 + int(i), 20 + int(i), 300 + int(i), 0});
  put_s16(set + kModelFrontWidth, {200, front_size, 300, 256});
}

TEST_F(CarWheelsTest, WheelDriverStepsEachWheelThroughItsCopies) {
  constexpr uint32_t kSet = 0x80150000;
  plant_model_set(kSet, 400);
  for (int exe = 0; exe < 3; ++exe) {
    SCOPED_TRACE(exe == 0 ? "tamain" : exe == 1 ? "taos" : "tamenu");
    DriverCalls c = exe == 1   ? DriverCalls(TA_SLOT(taos_8002cec8), TA_SLOT(taos_800381fc),
                                             TA_SLOT(taos_80038268), TA_SLOT(taos_800382e0))
                    : exe == 2 ? DriverCalls(TA_SLOT(tamenu_80032f6c), TA_SLOT(tamenu_8003dbe4),
                                             TA_SLOT(tamenu_8003dc50), TA_SLOT(tamenu_8003dcc8))
                               : DriverCalls(TA_SLOT(tamain_8006b114), TA_SLOT(tamain_8006d1c0),
                                             TA_SLOT(tamain_8006d22c), TA_SLOT(tamain_8006d2a4));
    const NativeFn drivers[3] = {tamain_8007144c, taos_8002d7bc, tamenu_80033860};
    guest_call(drivers[exe], {kPw, kSet, 100, 50, 7});
    ASSERT_EQ(c.wheel.calls().size(), 4u);
    // Front: factor 200 x 4,096 / 400 = 2,048, steering 50 +- 1,024, x 100 +- 100;
    // rear: 300 x 4,096 / 256 = 4,800, +- 1,024 alone, x +- 150. Odd wheels
    // turn the spin the other way.
    const struct {
      int a, c, factor, x, scale;
    } want[4] = {{1074, 100, 2048, 200, 6400}, {-974, -100, 2048, 1, 6400},
                 {1024, 100, 4800, 252, 4096}, {-1024, -100, 4800, -47, 4096}};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.rotation.calls()[i][0], kPw + kPwWheelRot);
      EXPECT_EQ(c.rotation.calls()[i][1], uint32_t(want[i].a));
      EXPECT_EQ(c.rotation.calls()[i][2], 7u);
      EXPECT_EQ(c.rotation.calls()[i][3], uint32_t(want[i].c));
      EXPECT_EQ(c.stretch.calls()[i][1], uint32_t(want[i].factor));
      EXPECT_EQ(c.position.calls()[i][1], uint32_t(want[i].x));
      EXPECT_EQ(c.position.calls()[i][2], uint32_t(20 + i));
      EXPECT_EQ(c.position.calls()[i][3], uint32_t(300 + i));
      EXPECT_EQ(c.wheel.calls()[i][0], kPw);
      EXPECT_EQ(c.wheel.calls()[i][1], uint32_t(want[i].scale));
      EXPECT_EQ(c.wheel.calls()[i][2], 0u);
    }
  }
}

TEST_F(CarWheelsTest, WheelDriverOnAZeroTyreSizeBreaksAndGoesOn) {
  constexpr uint32_t kSet = 0x80150000;
  plant_model_set(kSet, 0);
  DriverCalls c(TA_SLOT(tamain_8006b114), TA_SLOT(tamain_8006d1c0), TA_SLOT(tamain_8006d22c),
                TA_SLOT(tamain_8006d2a4));
  guest_call(tamain_8007144c, {kPw, kSet, 0, 0, 0});
  EXPECT_EQ(c.wheel.calls().size(), 4u);
  EXPECT_EQ(last_log_line(), "break at 8007144c (ignored)");
}

}  // namespace
