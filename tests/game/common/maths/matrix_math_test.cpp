// Matrix and vector routines, the model drawers' GTE helpers, the level
// chooser and the view planes with their normaliser: hand-worked cases, the
// model's goldens for the rotation from angles, and integer models of the
// full-precision transform over seeded cases.
#include "game/common/maths/view_work.h"
#include "matrix_math_test.routines.h"
#include "settings/config.h"
#include "runtime/gte.h"
#include "tests/game/common/maths/math_kit.h"

#include <random>

namespace golden {
#include "tests/game/common/maths/math_vectors.inc"
}

namespace {

using MatrixMathTest = LibTest;

constexpr uint32_t kA = 0x80100000, kB = 0x80100040, kOut = 0x80100080, kV = 0x801000C0;

TEST_F(MatrixMathTest, RotationFromAnglesMatchesTheModel) {
  plant_sine();
  guest_call(tamain_8006b114, {kOut, 0, 0, 0});
  EXPECT_EQ(get_mat(kOut), kIdentity);
  guest_call(tamain_8006b114, {kOut, 0, 1024, 0});
  EXPECT_EQ(s16_at(kOut + 10), 4096);  // m12
  EXPECT_EQ(s16_at(kOut + 4), 0);      // m02
  EXPECT_EQ(s16_at(kOut + 16), 0);     // m22
  for (const auto& c : golden::kRotationCases) {
    guest_call(tamain_8006b114, {kOut, uint32_t(c.alpha), uint32_t(c.beta), uint32_t(c.gamma)});
    Mat want;
    std::copy(c.m, c.m + 9, want.begin());
    ASSERT_EQ(get_mat(kOut), want) << c.alpha << " " << c.beta << " " << c.gamma;
  }
}

TEST_F(MatrixMathTest, TaosAndTamenuRotationsReadTheirOwnSineTables) {
  const struct {
    const uint8_t* sig;
    NativeFn fn;
    uint32_t table;
  } copies[] = {{taos_sig, taos_8002cec8, 0x8004fc10}, {tamenu_sig, tamenu_80032f6c, 0x80071274}};
  const auto& c = golden::kRotationCases[20];
  Mat want;
  std::copy(c.m, c.m + 9, want.begin());
  for (const auto& copy : copies) {
    plant_sine(copy.table);
    make_resident(copy.sig);
    guest_call(copy.fn, {kOut, uint32_t(c.alpha), uint32_t(c.beta), uint32_t(c.gamma)});
    EXPECT_EQ(get_mat(kOut), want) << std::hex << copy.table;
    for (uint32_t i = 0; i < 5120; ++i) sh(copy.table + 2 * i, 0);  // the next copy must not find it
  }
}

// tamenu's arcsine and angle extraction on its own tables (at tamenu's
// addresses; tamain's hold other values).
TEST_F(MatrixMathTest, TamenuArcsineAndAnglesReadTheirOwnTables) {
  constexpr uint32_t kTamenuArcsine = 0x80077578, kTamenuTest = 0x800754f8;
  make_resident(tamenu_sig);
  // Synthetic tables: tamenu's arcsine i -> i / 4, tamain's i -> i / 2;
  // tamenu's test entries non-zero below 4,000, tamain's all zero.
  for (uint32_t i = 0; i < 4096; ++i) {
    sh(kTamenuArcsine + 2 * i, i / 4);
    sh(kArcsine + 2 * i, i / 2);
    sh(kTamenuTest + 2 * i, i < 4000 ? 1 : 0);
    sh(kTest + 2 * i, 0);
  }
  const struct {
    uint32_t x, angle;
  } arcsines[] = {{400, 100}, {0xFE70, 0xFFFFFF9C}, {4096, 1024}, {0xEC78, 0xFFFFFC00}, {4095, 1023}};
  for (const auto& a : arcsines) EXPECT_EQ(guest_call(tamenu_8003ef60, {a.x}).v0, a.angle) << a.x;

  StandIn angle(TA_SLOT(tamenu_8003efe4), 77);
  put_mat(kA, {1, 2, 3, 4, 5, 400, 7, 100, 9});  // m12 = 400, |m21| = 100: a plain matrix
  guest_call(tamenu_8003714c, {kOut, kA});
  EXPECT_EQ(s16_at(kOut), 100);
  ASSERT_EQ(angle.calls().size(), 2u);
  EXPECT_EQ(s16_at(kOut + 2), 77);
  EXPECT_EQ(s16_at(kOut + 4), 77);
  put_mat(kA, {1, 2, 3, 4, 5, 400, 7, 4000, 9});  // degenerate in tamenu's table: gamma 0
  guest_call(tamenu_8003714c, {kOut, kA});
  EXPECT_EQ(angle.calls().size(), 3u);
  EXPECT_EQ(s16_at(kOut + 4), 0);
}

TEST_F(MatrixMathTest, TaosAnglesReadItsOwnTablesAndArcTangent) {
  // Synthetic tables at taos's addresses: arcsine i -> i / 2; the test table
  // marks |m21| = 100 plain and 200 degenerate. tamain's are left empty.
  constexpr uint32_t kTaosArcsine = 0x8006f750, kTaosTest = 0x8006d734;
  for (uint32_t i = 0; i < 4096; ++i) {
    sh(kTaosArcsine + 2 * i, i / 2);
    sh(kTaosTest + 2 * i, i == 100 ? 1 : 0);
  }
  StandIn angle(TA_SLOT(taos_80039008), 55), tamain_angle(TA_SLOT(tamain_80072328), 99);
  put_mat(kA, {1, 2, 3, 4, 5, 800, 7, 100, 9});
  guest_call(taos_800317b4, {kOut, kA});
  EXPECT_EQ(s16_at(kOut), 400);  // arcsine of m12 = 800
  ASSERT_EQ(angle.calls().size(), 2u);
  EXPECT_EQ(s16_at(kOut + 2), 55);
  EXPECT_EQ(s16_at(kOut + 4), 55);
  put_mat(kA, {1, 2, 3, 4, 5, 800, 7, 200, 9});
  guest_call(taos_800317b4, {kOut, kA});
  EXPECT_EQ(angle.calls().size(), 3u);  // degenerate: gamma 0, one arc-tangent
  EXPECT_EQ(s16_at(kOut + 4), 0);
  EXPECT_TRUE(tamain_angle.calls().empty());
}

TEST_F(MatrixMathTest, RotationAxesMatchTheModel) {
  plant_sine();
  for (const auto& c : golden::kAxesCases) {
    guest_call(tamain_8005efc8,
               {kA, kB, kOut, uint32_t(c.gamma), uint32_t(c.alpha), uint32_t(c.beta)});
    for (uint32_t i = 0; i < 3; ++i) {
      ASSERT_EQ(s16_at(kA + 2 * i), c.v0[i]) << i;
      ASSERT_EQ(s16_at(kB + 2 * i), c.v1[i]) << i;
      ASSERT_EQ(s16_at(kOut + 2 * i), c.v2[i]) << i;
    }
  }
}

TEST_F(MatrixMathTest, AnglesFromAMatrix) {
  // Synthetic tables: arcsine i -> i / 4, test entries non-zero below 4,000.
  for (uint32_t i = 0; i < 4096; ++i) {
    sh(kArcsine + 2 * i, i / 4);
    sh(kTest + 2 * i, i < 4000 ? 1 : 0);
  }
  StandIn angle(TA_SLOT(tamain_80072328), 0);
  const struct {
    int m12;
    int beta;
  } betas[] = {{4096, 1024}, {5000, 1024}, {-4096, -1024}, {-5000, -1024},
               {400, 100},   {-400, -100}, {0, 0},         {4095, 1023}};
  for (const auto& b : betas) {
    put_mat(kA, {0, 0, 0, 0, 0, int16_t(b.m12), 0, 0, 0});
    guest_call(tamain_8006c48c, {kOut, kA});
    EXPECT_EQ(s16_at(kOut), b.beta) << b.m12;
  }
  angle.result = 77;
  put_mat(kA, {1, 2, 3, 4, 5, 6, 7, 100, 9});  // |m21| = 100: a plain matrix
  size_t n = angle.calls().size();
  guest_call(tamain_8006c48c, {kOut, kA});
  ASSERT_EQ(angle.calls().size(), n + 2);
  EXPECT_EQ(angle.calls()[n][0], 4u);  // gamma from (m10, m11)
  EXPECT_EQ(angle.calls()[n][1], 5u);
  EXPECT_EQ(angle.calls()[n + 1][0], 3u);  // alpha from (m02, m22)
  EXPECT_EQ(angle.calls()[n + 1][1], 9u);
  EXPECT_EQ(s16_at(kOut + 2), 77);
  EXPECT_EQ(s16_at(kOut + 4), 77);
  for (int m21 : {4000, -4096, 4096, -32768}) {  // degenerate: gamma 0
    put_mat(kA, {1, -32768, 3, 4, 5, 6, 7, int16_t(m21), 9});
    n = angle.calls().size();
    guest_call(tamain_8006c48c, {kOut, kA});
    ASSERT_EQ(angle.calls().size(), n + 1) << m21;
    EXPECT_EQ(angle.calls()[n][0], 0xFFFF8000u);  // -(-32,768) kept to 16 bits
    EXPECT_EQ(angle.calls()[n][1], uint32_t(int32_t(int16_t(-m21))));
    EXPECT_EQ(s16_at(kOut + 4), 0);
  }
}

TEST_F(MatrixMathTest, TransposeAndProduct) {
  Mat m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  put_mat(kA, m);
  guest_call(tamain_80070a40, {kA, kA});
  EXPECT_EQ(get_mat(kA), (Mat{1, 4, 7, 2, 5, 8, 3, 6, 9}));

  Mat a = {4096, 0, 0, 0, 0, -4096, 0, 4096, 0},
      b = {100, 200, 300, -400, 500, 600, 700, 800, -900};
  put_mat(kA, a);
  put_mat(kB, b);
  guest_call(tamain_80070300, {kB, kA, kB});  // the output may be B
  EXPECT_EQ(get_mat(kB), (Mat{100, 200, 300, -700, -800, 900, -400, 500, 600}));
  put_mat(kA, {8192, 8192, 0, 0, 4096, 0, 0, 0, 4096});
  put_mat(kB, {20000, 0, 0, 20000, 0, 0, 0, 0, 0});
  guest_call(tamain_80070300, {kOut, kA, kB});
  EXPECT_EQ(s16_at(kOut), 32767);  // saturated by the GTE
}

TEST_F(MatrixMathTest, FullPrecisionTransformEqualsTheSixtyFourBitProduct) {
  std::mt19937 rng(0x6B2AC);
  for (int i = 0; i < 10000; ++i) {
    Mat m;
    for (auto& e : m) e = int16_t(int32_t(rng() % 8193) - 4096);
    int32_t p[3];
    for (auto& c : p) c = int32_t(rng());
    if (i % 4 == 0) p[i / 4 % 3] = (i & 8) ? INT32_MAX : INT32_MIN;
    put_mat(kA, m);
    put_s32(kV, {p[0], p[1], p[2]});
    guest_call(tamain_8006b2ac, {kOut, kA, kV});
    for (uint32_t r = 0; r < 3; ++r) {
      int64_t s =
          int64_t(m[3 * r]) * p[0] + int64_t(m[3 * r + 1]) * p[1] + int64_t(m[3 * r + 2]) * p[2];
      int64_t q = s >> 12;  // floor
      ASSERT_EQ(lw(kOut + 4 * r), uint32_t(uint64_t(q))) << "case " << i << " row " << r;
    }
  }
  put_mat(kA, kIdentity);
  put_s32(kV, {INT32_MAX, INT32_MIN, -1});
  guest_call(tamain_8006b2ac, {kOut, kA, kV});
  EXPECT_EQ(s32_at(kOut), INT32_MAX);
  EXPECT_EQ(s32_at(kOut + 4), INT32_MIN);
  EXPECT_EQ(s32_at(kOut + 8), -1);
}

TEST_F(MatrixMathTest, CameraOrientationChainsAnglesTransposeAndProduct) {
  constexpr uint32_t kCam = 0x80120000;
  StandIn angles(TA_SLOT(tamain_8006c48c)), transpose(TA_SLOT(tamain_80070a40)),
      product(TA_SLOT(tamain_80070300));
  guest_call(tamain_8006b3ec, {kCam, 0});
  ASSERT_EQ(angles.calls().size(), 1u);
  EXPECT_EQ(angles.calls()[0][0], kCam + kCamAngles);
  EXPECT_EQ(angles.calls()[0][1], kCam + kCamOrient);
  EXPECT_EQ(transpose.calls()[0][0], kCam + kCamViewRot);
  EXPECT_EQ(transpose.calls()[0][1], kCam + kCamOrient);
  EXPECT_TRUE(product.calls().empty());
  guest_call(tamain_8006b3ec, {kCam, 0x800bffb0});
  ASSERT_EQ(product.calls().size(), 1u);
  EXPECT_EQ(product.calls()[0][0], kCam + kCamViewRot);
  EXPECT_EQ(product.calls()[0][1], 0x800bffb0u);
  EXPECT_EQ(product.calls()[0][2], kCam + kCamViewRot);
}

TEST_F(MatrixMathTest, InterpolationsAndDifference) {
  put_s32(kA, {0, -100, 0x7FFFFFF0});
  put_s32(kB, {1000000, 100, -0x7FFFFFF0});
  guest_call(tamain_8006b088, {kOut, kA, kB, 4096});
  EXPECT_EQ(s32_at(kOut), 1000000);
  EXPECT_EQ(s32_at(kOut + 4), 100);
  guest_call(tamain_8006b088, {kOut, kA, kB, 2048});
  EXPECT_EQ(s32_at(kOut + 4), 0);
  EXPECT_EQ(lw(kOut + 8), 0x80000000u);  // Q - P wraps to 32, and so does the sum

  put_s16(kA, {4000, -2000, 100});
  put_s16(kB, {100, 2000, 50});
  guest_call(tamain_8006b224, {kOut, kA, kB, 2048});
  EXPECT_EQ(s16_at(kOut), 4098);                              // the short way through a full turn
  EXPECT_EQ(s16_at(kOut + 2), -2000 + ((-96 * 2048) >> 12));  // 4,000 is -96 in 12 bits
  EXPECT_EQ(s16_at(kOut + 4), 75);

  put_s32(kA, {5, INT32_MIN, 0});
  put_s32(kB, {7, 1, 0});
  guest_call(tamain_8006b454, {kA, kA, kB});
  EXPECT_EQ(s32_at(kA), -2);
  EXPECT_EQ(s32_at(kA + 4), INT32_MAX);
}

TEST_F(MatrixMathTest, ScalingIntoSixteenBitsAndNormalisation) {
  const struct {
    int64_t x, y, z;
    int ox, oy, oz;
    int32_t s;
  } scales[] = {
      {1, 0, 0, 4096, 0, 0, -12},
      {100000, -50000, 0, 6250, -3125, 0, 4},
      {0, 0, 0, 0, 0, 0, -13},
      {-8191, 3, 0, -8191, 3, 0, 0},
      {INT32_MIN, 0, 1, -8192, 0, 0, 18},  // |m| has bit 31: the counter sees one leading one
  };
  for (const auto& c : scales) {
    put_s32(kA, {c.x, c.y, c.z});
    EXPECT_EQ(int32_t(guest_call(tamain_8006b48c, {kOut, kA}).v0), c.s) << c.x;
    EXPECT_EQ(s16_at(kOut), c.ox);
    EXPECT_EQ(s16_at(kOut + 2), c.oy);
    EXPECT_EQ(s16_at(kOut + 4), c.oz);
  }

  put_s16(kA, {3, 4, 0});
  EXPECT_EQ(guest_call(tamain_8006b510, {kOut, kA}).v0, 5u);
  EXPECT_EQ(s16_at(kOut), 2457);
  EXPECT_EQ(s16_at(kOut + 2), 3276);
  EXPECT_EQ(s16_at(kOut + 4), 0);
  put_s16(kA, {0, 0, 0});
  put_s16(kOut, {9, 9, 9});
  EXPECT_EQ(guest_call(tamain_8006b510, {kOut, kA}).v0, 0u);
  EXPECT_EQ(get_mat(kOut)[0] | get_mat(kOut)[1] | get_mat(kOut)[2], 0);
  put_s16(kA, {-2, 0, 0});
  EXPECT_EQ(guest_call(tamain_8006b510, {kA, kA}).v0, 2u);
  EXPECT_EQ(s16_at(kA), -4096);
}

// The model drawers' helpers.

TEST_F(MatrixMathTest, ScalerSaturatesAndShifterKeepsSixteenBits) {
  put_mat(kA, kIdentity);
  guest_call(tamain_800708c8, {kOut, kA, 0xFFFFF000});  // -4,096
  EXPECT_EQ(get_mat(kOut), (Mat{-4096, 0, 0, 0, -4096, 0, 0, 0, -4096}));
  put_mat(kA, {-32768, 100, 0, 0, 4096, 0, 0, 0, 2});
  guest_call(tamain_800708c8, {kA, kA, 0xABCDF000});  // in place; only the low half counts
  EXPECT_EQ(get_mat(kA), (Mat{32767, -100, 0, 0, -4096, 0, 0, 0, -2}));
  EXPECT_EQ(gte_cfc2(&g_cpu, 0) & 0xFFFF, 0x8000u);  // the source stays loaded

  Mat m = {1, -1, 0x4001, 2, 3, -32768, 7, 8, 9};
  put_mat(kA, m);
  guest_call(tamain_80070988, {kOut, kA, 0});
  EXPECT_EQ(get_mat(kOut), m);
  guest_call(tamain_80070988, {kOut, kA, uint32_t(-2)});
  EXPECT_EQ(get_mat(kOut), (Mat{4, -4, 4, 8, 12, 0, 28, 32, 36}));
  guest_call(tamain_80070988, {kOut, kA, 1});
  EXPECT_EQ(get_mat(kOut), (Mat{0, -1, 0x2000, 1, 1, -16384, 3, 4, 4}));
}

TEST_F(MatrixMathTest, VectorRotationAndMirroredCopy) {
  put_mat(kA, {0, -4096, 0, 4096, 0, 0, 0, 0, -4096});
  put_s16(kV, {100, 200, 300});
  guest_call(tamain_80070aec, {kOut, kA, kV});
  EXPECT_EQ(s16_at(kOut), -200);
  EXPECT_EQ(s16_at(kOut + 2), 100);
  EXPECT_EQ(s32_at(kOut + 4), -300);  // z as a word

  put_mat(kA, {1, 2, 3, 4, 0, 1, 7, 8, 9});
  guest_call(tamain_800715d0, {kOut, kA});
  EXPECT_EQ(get_mat(kOut), (Mat{1, 2, 3, -4, 0, -1, 7, 8, 9}));
  put_mat(kA, {1, 2, 3, -32768, 5, -6, 7, 8, 9});
  guest_call(tamain_800715d0, {kA, kA});
  EXPECT_EQ(get_mat(kA), (Mat{1, 2, 3, -32768, -5, 6, 7, 8, 9}));
}

TEST_F(MatrixMathTest, ClipPlaneLoaderFillsTheLightMatrices) {
  for (uint32_t i = 0; i < 10; ++i) sw(kPolyWork + kPwHorizClip + 4 * i, 0x10001 * (i + 1));
  guest_call(tamain_8006eb3c, {kPolyWork});
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(gte_cfc2(&g_cpu, GTE_LLM + i) & 0xFFFF, uint32_t(i + 1));
    if (i < 4) {  // the last register reads back its low half only
      EXPECT_EQ(gte_cfc2(&g_cpu, GTE_LLM + i), 0x10001u * uint32_t(i + 1));
    }
    EXPECT_EQ(gte_cfc2(&g_cpu, GTE_LCM + i) & 0xFFFF, uint32_t(i + 6));
  }
}

// The race camera's view in PolyWork and the GTE, for the visibility test.
class VisibilityTest : public MatrixMathTest {
 protected:
  void SetUp() override {
    MatrixMathTest::SetUp();
    constexpr uint32_t kCam = 0x80120000;
    put_s16(kCam, {0, 0, 320, 240, 160, 104, 164, 0, 0});
    guest_call(tamain_8006b3c0, {kCam});
    guest_call(tamain_80079230, {kPolyWork, kCam});
    guest_call(tamain_8006eb3c, {kPolyWork});
    for (int i = 0; i < 5; ++i) gte_ctc2(&g_cpu, GTE_RT + i, (i & 1) ? 0 : 0x1000);  // identity
    guest_call(tamain_8006a5dc, {kPolyWork, 0});
    gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
    gte_ctc2(&g_cpu, GTE_OFY, 104u << 16);
    gte_ctc2(&g_cpu, GTE_H, 164);
  }
  // The eight corners of a box.
  CallResult box(int x0, int y0, int z0, int x1, int y1, int z1) {
    uint32_t at = 0x80130000;
    for (int i = 0; i < 8; ++i) {
      put_s16(at + 8 * uint32_t(i), {(i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0, 0});
    }
    return guest_call(tamain_8006eb94, {kPolyWork, at, 8});
  }
};

TEST_F(VisibilityTest, BoxesAgainstThePlanesAndTheScreen) {
  CallResult in = box(-100, -100, 1000, 100, 100, 1200);
  EXPECT_EQ(in.v0, 0u);
  EXPECT_EQ(in.v1, 0u);

  CallResult behind = box(-100, -100, 10, 100, 100, 50);  // all nearer than 83
  EXPECT_EQ(behind.v1 & 1, 1u);
  EXPECT_EQ(behind.v0 & 0xFFFF, behind.v1);
  EXPECT_EQ((behind.v0 >> 16) & 1, 1u);

  CallResult straddle = box(-1200, -50, 1000, -900, 50, 1100);  // across the left plane
  EXPECT_EQ((straddle.v0 >> 16) & 2, 2u);
  EXPECT_EQ(straddle.v1 & 2, 0u);
  EXPECT_EQ(straddle.v1, 0u);

  // A screen limit narrower than the view: a box right of it but inside the
  // right plane is invisible through the screen code alone.
  put_s16(kPolyWork + kPwWidth, {200});
  CallResult right = box(300, -20, 1000, 400, 20, 1050);
  EXPECT_EQ(right.v1, 4u);
  EXPECT_EQ(right.v0 >> 16, 0u);
}

TEST_F(VisibilityTest, AFailedProjectionCountsInTheUnionOnly) {
  uint32_t at = 0x80130000;
  put_s16(at, {-100, -100, 1000, 0});
  put_s16(at + 8, {30000, 0, 100, 0});  // projects far off the screen: overflow
  CallResult r = guest_call(tamain_8006eb94, {kPolyWork, at, 2});
  EXPECT_EQ((r.v0 >> 16) & 32, 32u);
  EXPECT_EQ(r.v1 & 0x3E, 0u);  // the first point is visible, and no screen code from the second

  // Both points right of a narrowed screen, but the failed one has no screen
  // code: the set stays visible.
  put_s16(kPolyWork + kPwWidth, {200});
  put_s16(at, {300, 0, 1000, 0});
  r = guest_call(tamain_8006eb94, {kPolyWork, at, 1});
  EXPECT_EQ(r.v1, 4u);
  r = guest_call(tamain_8006eb94, {kPolyWork, at, 2});
  EXPECT_EQ(r.v1, 0u);
  EXPECT_EQ(r.v0 >> 16, 36u);  // outside the right plane, failed projection

  r = guest_call(tamain_8006eb94, {kPolyWork, at, 0});
  EXPECT_EQ(r.v0, 0xFFFFFFFFu);
  EXPECT_EQ(r.v1, 0xFFFFFFFFu);
}

// Level of detail and view planes.

TEST_F(MatrixMathTest, LevelChooserComparesTheScaledSquaredDistance) {
  constexpr uint32_t kTable = 0x80140000;
  put_s16(kTable, {3, 0});
  put_s32(kTable + 4, {100, 0x80200000, 400, 0x80210000, 900, 0x80220000});
  auto level = [&](int64_t x, int64_t y, int64_t z, uint32_t scale) {
    put_s32(kV, {x, y, z});
    return int32_t(guest_call(tamain_80070810, {kTable, kV, scale}).v0);
  };
  // scale 0x10000: v = ((x >> 14)^2 + ...) in units of 2^14
  EXPECT_EQ(level(9 << 14, 0, 0, 0x10000), 0);
  EXPECT_EQ(level(10 << 14, 0, 0, 0x10000), 1);  // equal to a threshold: next level
  EXPECT_EQ(level(0, -(20 << 14), 0, 0x10000), 2);
  EXPECT_EQ(level(0, 0, 30 << 14, 0x10000), -1);  // beyond the last
  EXPECT_EQ(level(0, 0, 30 << 14, 0x20000), 2);   // a larger scale keeps finer levels
  EXPECT_EQ(level(0, 0, 30 << 14, 15), 0);        // k = -1: any distance is negative
  EXPECT_EQ(level(0, 0, 0, 15), 0);
  put_s16(kTable, {0});
  EXPECT_EQ(level(0, 0, 0, 0x10000), -1);

  // The entry runs the body in every preservation mode until the port's
  // level patch is written.
  put_s16(kTable, {3});
  int saved = g_original_game;
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    EXPECT_EQ(level(10 << 14, 0, 0, 0x10000), 1) << mode;
  }
  g_original_game = saved;

  make_resident(taos_sig);
  put_s32(kV, {10 << 14, 0, 0});
  EXPECT_EQ(guest_call(taos_80031ab8, {kTable, kV, 0x10000}).v0, 1u);
}

TEST_F(MatrixMathTest, NormaliserScalesTheDoubledVector) {
  const struct {
    int x, y, ox, oy;
    uint32_t len;
  } cases[] = {
      {3, 4, 2457, 3276, 5120}, {-32768, -32768, -2896, -2896, 46340},
      {1, 1, 2896, 2896, 5792}, {5, 0, 4096, 0, 5120},
      {0, -7, 0, -4096, 7168},  {0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    put_s16(kA, {c.x, c.y});
    EXPECT_EQ(guest_call(tamain_80070c94, {kA, kA}).v0, c.len) << c.x << "," << c.y;
    EXPECT_EQ(s16_at(kA), c.ox);
    EXPECT_EQ(s16_at(kA + 2), c.oy);
  }
}

TEST_F(MatrixMathTest, ViewPlanesFromTheCameraRectangle) {
  constexpr uint32_t kCam = 0x80120000;
  put_s16(kCam, {160, 0, 320, 240, 160, 104, 164, 0, 0});  // centre on the left edge
  guest_call(tamain_8007a02c, {kCam});
  EXPECT_EQ(s16_at(kCam + kCamHorizClip), 4096);
  EXPECT_EQ(s16_at(kCam + kCamHorizClip + 2), 0);
  EXPECT_EQ(s16_at(kCam + kCamHorizClip + 4), 0);
  EXPECT_EQ(get_mat(kCam + kCamHorizClip)[8], 4096);
  guest_call(tamain_8007a0f0, {kCam});
  EXPECT_EQ(get_mat(kCam + kCamVertClip)[8], -4096);
  EXPECT_EQ(get_mat(kCam + kCamVertClip)[0], 0);
}

TEST_F(MatrixMathTest, RowScalingInPlaceEqualsIntoAnother) {
  Mat m = {4096, -4096, 32767, 100, 200, 300, -1, 2, -3000};
  put_mat(kA, m);
  put_s16(kV, {2048, 8192, 4096});
  guest_call(tamain_80070754, {kOut, kA, kV});
  EXPECT_EQ(get_mat(kOut), (Mat{2048, -2048, 16383, 200, 400, 600, -1, 2, -3000}));
  EXPECT_EQ(lhu(kOut + 18), 0xFFFFu);  // the sign of [2][2]
  guest_call(tamain_80070754, {kA, kA, kV});
  EXPECT_EQ(get_mat(kA), get_mat(kOut));
  put_s16(kV, {4096, 16384, 4096});
  put_mat(kA, {0, 0, 0, 10000, 0, 0, 0, 0, 5});
  guest_call(tamain_80070754, {kA, kA, kV});
  EXPECT_EQ(s16_at(kA + 6), 32767);  // saturated
  EXPECT_EQ(lhu(kA + 18), 0u);
}

}  // namespace
