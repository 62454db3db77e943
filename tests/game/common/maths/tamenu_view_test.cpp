// tamenu's 3D view matrices and model file cells (tamain's and taos's cells
// poisoned): the arc sine's ends, the rotation matrix from three angles and
// the angles read back through the run time's GTE against the model's
// goldens (gen_view_vectors.py, synthetic tables), and the car model load's
// parameters, archive table and skipped second load.
#include "tamenu_view_test.routines.h"
#include "game/common/maths/sine_tables.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <array>
#include <memory>

namespace {

#include "tests/game/common/maths/view_vectors.inc"

constexpr uint32_t kSine = kTamenuSineTable, kArcsine = 0x80077578, kTest = 0x800754f8;
constexpr uint32_t kMatrix = 0x801d0000, kAngles = 0x801d0100;

int16_t s16(uint32_t v) { return int16_t(v); }

// The model's synthetic tables (gen_view_vectors.py).
void plant_tables() {
  for (uint32_t i = 0; i < 5120; ++i) {
    uint32_t a = i & 4095, x = a & 2047;
    int32_t v = int32_t(x * (2048 - x) / 256);
    sh(kSine + 2 * i, uint32_t(a & 2048 ? -v : v));
  }
  for (uint32_t i = 0; i < 4096; ++i) {
    sh(kArcsine + 2 * i, i / 4);
    sh(kTest + 2 * i, i >= 4000 ? 0 : 1 + i % 7);
  }
}

class TamenuView : public TamenuLibTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // the tables lie over them
  void SetUp() override {
    TamenuLibTest::SetUp();
    plant_tables();
  }
};

TEST_F(TamenuView, TheArcSineEndsAtAQuarterTurn) {
  for (uint32_t i = 0; i < 4096; ++i) sh(kArcsine + 2 * i, 0x7777);  // never read past the ends
  for (int32_t x : {4096, 4097, 20000, 32767})
    EXPECT_EQ(s16(guest_call(tamenu_8003ef60, {uint32_t(x)}).v0), 1024) << x;
  for (int32_t x : {-4096, -4097, -20000, -32768})
    EXPECT_EQ(s16(guest_call(tamenu_8003ef60, {uint32_t(x)}).v0), -1024) << x;
  plant_tables();
  EXPECT_EQ(s16(guest_call(tamenu_8003ef60, {4095}).v0), 1023);
  EXPECT_EQ(s16(guest_call(tamenu_8003ef60, {uint32_t(-8)}).v0), -2);
  EXPECT_EQ(s16(guest_call(tamenu_8003ef60, {0x10010}).v0), 4);  // only the low 16 bits
}

std::array<int16_t, 9> matrix_of(uint32_t a, uint32_t b, uint32_t g) {
  guest_call(tamenu_80032f6c, {kMatrix, a, b, g});
  std::array<int16_t, 9> m{};
  for (uint32_t i = 0; i < 9; ++i) m[i] = s16(lhu(kMatrix + 2 * i));
  return m;
}

TEST_F(TamenuView, AnglesOneTurnApartGiveOneMatrix) {
  for (uint32_t a : {0u, 300u, 1024u, 3000u})
    EXPECT_EQ(matrix_of(a, 700, 2100), matrix_of(a + 4096, 700 + 8192, 2100 + 4096)) << a;
}

// The vector angle is a routine of its own, with tables of its own (tested
// with them beside tamain's); the stand-in the model uses: the 16-bit value
// of 3 x + 5 y.
std::unique_ptr<StandIn> angle_stand_in() {
  return std::make_unique<StandIn>(TA_SLOT(tamenu_8003efe4), [](CPU* cpu) {
    cpu->v0() = uint32_t(int32_t(s16(3 * uint32_t(s16(cpu->a0())) + 5 * uint32_t(s16(cpu->a1())))));
  });
}

TEST_F(TamenuView, MatricesAndAnglesOfSeededTriplesEqualTheModel) {
  auto angle = angle_stand_in();
  for (size_t k = 0; k < std::size(kViewVectors); ++k) {
    const ViewVector& v = kViewVectors[k];
    std::array<int16_t, 9> m = matrix_of(v.a, v.b, v.g);
    for (uint32_t i = 0; i < 9; ++i) ASSERT_EQ(m[i], v.m[i]) << "triple " << k << " m" << i;
    guest_call(tamenu_8003714c, {kAngles, kMatrix});
    for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(s16(lhu(kAngles + 2 * i)), v.back[i]) << "triple " << k << " angle " << i;
  }
}

TEST_F(TamenuView, AnglesOfSeededMatricesEqualTheModel) {
  auto angle = angle_stand_in();
  for (size_t k = 0; k < std::size(kAngleVectors); ++k) {
    const AngleVector& v = kAngleVectors[k];
    for (uint32_t i = 0; i < 9; ++i) sh(kMatrix + 2 * i, uint32_t(v.m[i]));
    guest_call(tamenu_8003714c, {kAngles, kMatrix});
    for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(s16(lhu(kAngles + 2 * i)), v.out[i]) << "matrix " << k << " angle " << i;
  }
}

// --- the car model file's cells

constexpr uint32_t kParams = 0x800a8634;  // the model load's parameters, 24 bytes
constexpr uint32_t kIndexBase = 0x8007125c, kGameDataNames = 0x800a88ee;

TEST_F(TamenuView, TheModelFileParametersGoToTamenusCells) {
  const uint32_t v0 = guest_call(tamenu_80032e90, {0x80056000, 0x80056100, 0x80056200, 0x10001, 0xBEEF0010}).v0;
  EXPECT_EQ(v0, 0x10u);                  // the fifth argument, 16 bits
  EXPECT_EQ(lw(0x800a8640), 0x80056000u);  // file name
  EXPECT_EQ(lw(0x800a8638), 0x80056100u);
  EXPECT_EQ(lw(0x800a8648), 0x80056200u);
  EXPECT_EQ(lhu(0x800a8634), 1u);        // 16 bits of a3
  EXPECT_EQ(lhu(0x800a8636), 0x10u);
  sh(kGameDataNames, 0xFFFE);
  guest_call(tamenu_80032a04, {1});
  EXPECT_EQ(lw(kIndexBase), 0xFFFFFFFEu);  // the name count, signed
  guest_call(tamenu_80032a04, {0});
  EXPECT_EQ(lw(kIndexBase), 0u);
}

TEST_F(TamenuView, TheArchiveTableLoadKeepsTheLoadersResult) {
  StandIn load(TA_SLOT(tamenu_80031010), 0x800824cc);
  sw(kParams + 12, 0x80056000);
  guest_call(tamenu_80032ec4, {0x800824cc, 16384});
  ASSERT_EQ(load.calls().size(), 1u);
  EXPECT_EQ(load.calls()[0][0], 0x80056000u);  // the name
  EXPECT_EQ(load.calls()[0][1], 0x800a8644u);  // the start sector's cell
  EXPECT_EQ(load.calls()[0][2], 0x800824ccu);
  EXPECT_EQ(load.calls()[0][3], 16384u);
  EXPECT_EQ(lw(0x800a863c), 0x800824ccu);
}

TEST_F(TamenuView, TheModelFileNameIsTheValueOfTamenusSetting) {
  StandIn value(TA_SLOT(tamenu_8004592c), 0x80057000);
  EXPECT_EQ(guest_call(tamenu_80032e6c).v0, 0x80057000u);
  ASSERT_EQ(value.calls().size(), 1u);
  EXPECT_EQ(value.calls()[0][0], 0x80055c90u);  // the key text in tamenu's data
}

}  // namespace
