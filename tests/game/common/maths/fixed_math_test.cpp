// The integer maths utilities and the random-number routines: hand-worked
// cases, and integer models over seeded cases for the root and the dot product.
#include "fixed_math_test.routines.h"
#include "tests/game/common/maths/math_kit.h"

#include <cmath>
#include <random>

namespace {

class FixedMathTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    plant_bit_length_table();
  }
};

uint64_t div64(int64_t n, int64_t d) {
  CallResult r = guest_call(tamain_8001e4a8, {uint32_t(n), uint32_t(uint64_t(n) >> 32), uint32_t(d),
                                              uint32_t(uint64_t(d) >> 32)});
  return (uint64_t(r.v1) << 32) | r.v0;
}

TEST_F(FixedMathTest, SignedDivisionTruncatesTowardZeroAndPrintsOnceForZero) {
  EXPECT_EQ(int64_t(div64(7, -2)), -3);
  EXPECT_EQ(int64_t(div64(-7, 2)), -3);
  EXPECT_EQ(int64_t(div64(-7, -2)), 3);
  EXPECT_EQ(int64_t(div64(int64_t(1) << 40, 3)), (int64_t(1) << 40) / 3);
  EXPECT_EQ(int64_t(div64(-(int64_t(5) << 50), int64_t(7) << 33)),
            -(int64_t(5) << 50) / (int64_t(7) << 33));

  StandIn print(TA_SLOT(tamain_8008b840));
  EXPECT_EQ(div64(123456789, 0), 0u);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], 0x8008b924u);  // the diagnostic's format
  EXPECT_EQ(print.calls()[0][1], kKitRa);       // and the caller's return address
}

uint32_t root(uint32_t a, uint32_t frac) { return guest_call(tamain_8006af9c, {a, frac}).v0; }

TEST_F(FixedMathTest, SquareRootWithFractionBits) {
  const struct {
    uint32_t a, frac, q;
  } cases[] = {
      {0, 0, 0},
      {0, 12, 0},
      {1, 0, 1},
      {2, 0, 1},
      {4, 0, 2},
      {17, 0, 4},
      {0x7FFFFFFF, 0, 46340},
      {0xFFFFFFFF, 0, 65535},
      {0x80000000u, 0, 46340},
      {2, 12, 5792},
      {1, 12, 4096},
      {100, 8, 2560},
      {3, 6, 110},
  };
  for (const auto& c : cases) EXPECT_EQ(root(c.a, c.frac), c.q) << c.a << " " << c.frac;
}

TEST_F(FixedMathTest, SquareRootEqualsTheIntegerRootOfTheScaledRadicand) {
  std::mt19937 rng(0x5A17);
  for (int i = 0; i < 10000; ++i) {
    uint32_t a = rng() >> (rng() % 32);
    uint32_t f = rng() % 15;
    uint64_t n = uint64_t(a) << (2 * f);
    uint64_t q = uint64_t(std::sqrt(double(n)));
    while (q * q > n) --q;
    while ((q + 1) * (q + 1) <= n) ++q;
    ASSERT_EQ(root(a, f), uint32_t(q)) << a << " with " << f << " fraction bits";
  }
}

// A small synthetic arc-tangent set: entry r is r / 8, the base angles
// 0, 1,024, ... per octant and masks 0 or -1.
void plant_atan() {
  for (uint32_t r = 0; r <= 4096; ++r) sh(kAtan + 2 * r, r / 8);
  for (uint32_t o = 0; o < 8; ++o) {
    sh(kOctBase + 2 * o, 100 * o);
    sb(kOctMask + o, (o & 1) ? 0xFF : 0);
  }
}

TEST_F(FixedMathTest, AngleOfAVectorFoldsTheRatioIntoItsOctant) {
  plant_atan();
  // (x, y, octant, ratio): result = (atan[r] ^ mask[o]) + base[o], 16 bits
  const struct {
    int x, y;
    uint32_t o, r;
  } cases[] = {
      {100, 100, 0, 4096},  // equal magnitudes: entry 4,096
      {100, 50, 1, 2048},        {-100, 50, 5, 2048},
      {50, -100, 2, 2048},       {-32768, 0, 5, 0},  // |x| = 32,768 works
      {-32768, -32768, 6, 4096},
  };
  for (const auto& c : cases) {
    int32_t atan = int32_t(c.r / 8), mask = (c.o & 1) ? -1 : 0;
    int16_t want = int16_t((atan ^ mask) + int32_t(100 * c.o));
    EXPECT_EQ(guest_call(tamain_80072328, {uint32_t(c.x), uint32_t(c.y)}).v0,
              uint32_t(int32_t(want)))
        << c.x << "," << c.y;
  }
  // only the low 16 bits count: (5, 7), ratio 5 * 4,096 / 7 = 2,925 in octant 0
  EXPECT_EQ(guest_call(tamain_80072328, {0x12340005, 0xABCD0007}).v0, 2925u / 8);
}

TEST_F(FixedMathTest, AngleOfTheNullVectorReadsNoTable) {
  for (uint32_t r = 0; r <= 4096; ++r) sh(kAtan + 2 * r, 0x7777);  // a read would show
  for (uint32_t o = 0; o < 8; ++o) sh(kOctBase + 2 * o, 0x1111);
  EXPECT_EQ(guest_call(tamain_80072328, {0x10000, 0xFFFF0000}).v0, 0u);
}

TEST_F(FixedMathTest, WideAngleScalesBothComponentsDownToFourteenBits) {
  StandIn angle(TA_SLOT(tamain_80072328), 0xFFFF8001);
  const struct {
    uint32_t x, y, sx, sy;
  } cases[] = {
      {0x40000000, 0, 8192, 0},        // z = 1: both shifted right by 17
      {0xC0000000, 0x100, 0xC000, 0},  // negative: its one's complement sets the count
      {1000, -2000u, 1000, uint32_t(-2000) & 0xFFFF},  // already small: unchanged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guest_call(tamain_8007176c, {c.x, c.y}).v0, 0xFFFF8001u);
    EXPECT_EQ(angle.calls().back()[0], c.sx);
    EXPECT_EQ(angle.calls().back()[1], c.sy);
  }
}

TEST_F(FixedMathTest, DotProductIsTheExactSumShiftedByTwelve) {
  put_s32(0x80100000, {0x40000000, 0, 0});
  put_s16(0x80100020, {4, 0, 0});
  EXPECT_EQ(guest_call(tamain_8006e9ac, {0x80100000, 0x80100020}).v0, 0x100000u);

  std::mt19937 rng(0xD07);
  for (int i = 0; i < 10000; ++i) {
    int32_t v[3];
    int16_t w[3];
    int64_t sum = 0;
    for (int k = 0; k < 3; ++k) {
      v[k] = int32_t(rng());
      w[k] = int16_t(rng());
      sum += int64_t(v[k]) * w[k];
    }
    put_s32(0x80100000, {v[0], v[1], v[2]});
    put_s16(0x80100020, {w[0], w[1], w[2]});
    ASSERT_EQ(guest_call(tamain_8006e9ac, {0x80100000, 0x80100020}).v0,
              uint32_t(uint64_t(sum >> 12)));
  }
}

TEST_F(FixedMathTest, RotationAxesOfZeroAnglesAreTheUnitAxes) {
  plant_sine();
  guest_call(tamain_8005efc8, {0x80100000, 0x80100010, 0x80100020, 0, 0, 0});
  EXPECT_EQ(get_mat(0x80100010)[0], 4096);  // a1 = (4,096, 0, 0)
  EXPECT_EQ(s16_at(0x80100012), 0);
  EXPECT_EQ(s16_at(0x80100002), 4096);  // a0 = (0, 4,096, 0)
  EXPECT_EQ(s16_at(0x80100000), 0);
  EXPECT_EQ(s16_at(0x80100024), 4096);  // a2 = (0, 0, 4,096)
  EXPECT_EQ(s16_at(0x80100020), 0);
}

// The random numbers and small set-ups.

TEST_F(FixedMathTest, GeneratorStepsSeventeenTimesPlusSeventeen) {
  const uint32_t seeds[][2] = {{0, 17}, {17, 306}, {306, 5219}, {0xFFFFFFFF, 0}};
  for (auto s : seeds) {
    sw(0x80100000, s[0]);
    EXPECT_EQ(guest_call(tamain_8006c2fc, {0x80100000}).v0, s[1]);
    EXPECT_EQ(lw(0x80100000), s[1]);
  }
}

TEST_F(FixedMathTest, SeedMixesFourReadingsOfRootCounterTwo) {
  // Find how far the counter runs during the call, then start it so that
  // the four readings are 1.
  sh(0x1F801120, 0);
  guest_call(tamain_8006c294);
  uint32_t ran = lhu(0x1F801120);
  sh(0x1F801120, (1 - ran) & 0xFFFF);
  EXPECT_EQ(guest_call(tamain_8006c294).v0, 0x41041u);
}

TEST_F(FixedMathTest, BytePairMapGivesTheSignedValueOfTheFirstMatch) {
  const uint8_t map[] = {2, 5, 10, 7, 0xFF, 5, 99};  // the third pair lies beyond the count
  put_bytes(0x80100000, map, sizeof map);
  const struct { uint32_t key, v; } cases[] = {{7, 0xFFFFFFFF}, {5, 10}, {6, 0}, {0x105, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(guest_call(tamain_8006c344, {c.key, 0x80100000}).v0, c.v) << c.key;
  sb(0x80100000, 0);
  EXPECT_EQ(guest_call(tamain_8006c344, {5, 0x80100000}).v0, 0u);
}

TEST_F(FixedMathTest, ArchiveSettingIsLookedUpByItsKey) {
  StandIn lookup(TA_SLOT(tamain_8007bbec), 0x80123456);
  EXPECT_EQ(guest_call(tamain_8006c398, {1, 2}).v0, 0x80123456u);
  ASSERT_EQ(lookup.calls().size(), 1u);
  EXPECT_EQ(lookup.calls()[0][0], 0x8008e160u);
}

TEST_F(FixedMathTest, LoadParametersAreStoredAtTheirWidths) {
  sw(0x800c00f8, 0xAAAAAAAA);
  EXPECT_EQ(
      guest_call(tamain_8006c3bc, {0x80110000, 0x8008b968, 0x8008b974, 0x12345, 0xBEEF000E}).v0,
      14u);
  EXPECT_EQ(lw(0x800c0104), 0x80110000u);
  EXPECT_EQ(lw(0x800c00fc), 0x8008b968u);
  EXPECT_EQ(lw(0x800c010c), 0x8008b974u);
  EXPECT_EQ(lhu(0x800c00f8), 0x2345u);
  EXPECT_EQ(lhu(0x800c00fa), 14u);
}

// taos's and tamenu's copies find the arc-tangent table and the octant block
// in their images by their contents. The angles, worked out by hand from the
// tables: straight ahead 0, a quarter turn to the right 1,024, behind 2,048,
// to the left 3,072; the diagonals take entry 4,096 (512): (1, 1) octant 0
// gives 512, (1, -1) octant 2 gives (512 ^ -1) + 2,049 = 1,536, (-1, 1)
// octant 4 gives -513 + 1 = -512, (-1, -1) octant 6 gives 2,560.
struct AngleCase {
  int32_t x, y, angle;
};
constexpr AngleCase kAngles[] = {{0, 100, 0},     {100, 0, 1024},    {0, -100, 2048},   {-100, 0, 3072},
                                 {100, 100, 512}, {100, -100, 1536}, {-100, 100, -512}, {-100, -100, 2560}};

TEST_F(FixedMathTest, TaosAndTamenuFindTheirAngleTablesByTheirContents) {
  struct Copy {
    NativeFn fn;
    uint32_t atan, octants;
  } copies[] = {{taos_80039008, 0x80061000, 0x80052780}, {tamenu_8003efe4, 0x80071000, 0x8005a784}};
  for (const Copy& c : copies) {
    for (uint32_t a = 0x80050000; a < 0x80080000; a += 4) sw(a, 0);  // the other copy's gone
    plant_arc_tangent(c.atan, c.octants, c.octants + 8);
    for (const AngleCase& k : kAngles)
      EXPECT_EQ(int32_t(guest_call(c.fn, {uint32_t(k.x), uint32_t(k.y)}).v0), k.angle) << k.x << ", " << k.y;
    // (3, 7): octant 0, ratio 3 x 4,096 / 7 = 1,755, the table's entry.
    EXPECT_EQ(guest_call(c.fn, {3, 7}).v0, uint32_t(lhu(c.atan + 2 * 1755)));
  }
  // A table whose entries are cut to the unit below is found as well: entry
  // 1,755 is 652 x atan(0.4285) = 66.0..., 66 either way; entry 6 (0.955) is 0.
  for (uint32_t a = 0x80050000; a < 0x80080000; a += 4) sw(a, 0);
  plant_arc_tangent(0x80062000, 0x80052780, 0x80052788);
  for (uint32_t r = 0; r <= 4096; ++r)
    sh(0x80062000 + 2 * r, uint32_t(std::floor(std::atan(r / 4096.0) * 4096.0 / (2 * 3.14159265358979323846) + 1e-9)));
  EXPECT_EQ(lhu(0x80062000 + 2 * 6), 0u);
  EXPECT_EQ(guest_call(taos_80039008, {6, 4096}).v0, 0u);
  EXPECT_EQ(guest_call(taos_80039008, {3, 7}).v0, uint32_t(lhu(0x80062000 + 2 * 1755)));
  EXPECT_EQ(guest_call(taos_80039008, {uint32_t(-100), uint32_t(-100)}).v0, 2560u);
}

using FixedMathDeathTest = FixedMathTest;

TEST_F(FixedMathDeathTest, AnArcTangentTableOffByAnEntryIsNotTaken) {
  plant_arc_tangent(0x80061000, 0x80052780, 0x80052788);
  sh(0x80061000 + 2 * 2000, lhu(0x80061000 + 2 * 2000) + 2);  // two units off
  EXPECT_EXIT(guest_call(taos_80039008, {3, 7}), ::testing::ExitedWithCode(1),
              "arc-tangent table: 0 tables of the angles of 0 to 1 in 80010000-80075778");
}

TEST_F(FixedMathDeathTest, TwoOctantBlocksStopTheProgram) {
  plant_arc_tangent(0x80071000, 0x8005a784, 0x8005a78c);
  plant_arc_tangent(0x80071000, 0x80040000, 0x80040008);
  EXPECT_EXIT(guest_call(tamenu_8003efe4, {3, 7}), ::testing::ExitedWithCode(1), "octant tables: 2 blocks");
}

}  // namespace
