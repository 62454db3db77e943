// A car's placement through the real frame conversion, vector difference
// and GTE: the identity worked out by hand, rotated and extreme frames
// against the physics model (tests/game/tamain/physics/gen_physics.py), a car at rest, the
// wheels' sound sum and the GTE's registers as the routine leaves them. The
// angles' routine stands in: its own tests cover it.
#include "game/tamain/car_record.h"
#include "placement_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <array>

namespace {

namespace golden {
#include "tests/game/tamain/physics/simstep_vectors.inc"
}

constexpr uint32_t kI = 3;  // car 3, not the first record
constexpr uint32_t kRec = kCars + kCarSize * kI;

// Wheel w's lateral, longitudinal, vertical and world values lie here; its point height,
// suspension extension and sound level lie in the separate block that obj_wheel gives.
uint32_t wheel_point(uint32_t w) { return car_object(kI) + kObjWheelPoint + kCarWheelStep * w; }

std::array<int32_t, 3> words(uint32_t at) {
  return {s32_at(at), s32_at(at + 4), s32_at(at + 8)};
}

std::array<int16_t, 9> matrix(uint32_t at) {
  std::array<int16_t, 9> m;
  for (uint32_t k = 0; k < 9; ++k) m[k] = s16_at(at + 2 * k);
  return m;
}

// Copies a golden C array into a std::array, because EXPECT_EQ on two raw arrays would compare
// their addresses and not their elements.
template <size_t N, typename T>
std::array<T, N> arr(const T (&v)[N]) {
  std::array<T, N> a;
  for (size_t k = 0; k < N; ++k) a[k] = v[k];
  return a;
}

// A frame is three position words followed, from byte 12, by three axes of three halfwords each,
// kObjAxisStride apart. The car and its ground point share this layout.
void put_frame(uint32_t at, const int32_t (&p)[3], const int16_t (&axes)[3][3]) {
  put_s32(at, {p[0], p[1], p[2]});
  for (uint32_t r = 0; r < 3; ++r)
    put_s16(at + 12 + kObjAxisStride * r, {axes[r][0], axes[r][1], axes[r][2]});
}

// Writes only what the placement reads. The results of an earlier call stay in the object, which
// lets a second put_car and place() measure the movement since the first.
void put_car(const golden::PlacementCar& c) {
  const uint32_t car = car_object(kI);
  put_frame(car + kObjPosition, c.position, c.axes);
  put_frame(car + kObjGroundPoint, c.ground_point, c.ground_axes);
  sw(car + kObjPlacementOffset, uint32_t(c.offset));
  for (uint32_t w = 0; w < 4; ++w) {
    sh(wheel_point(w) + kWheelLateral, uint32_t(c.wheel_offsets[w][0]));
    sh(wheel_point(w) + kWheelLongitudinal, uint32_t(c.wheel_offsets[w][1]));
    sh(obj_wheel(car, w) + kWbPointHeight, uint32_t(c.heights[w][0]));
    sh(obj_wheel(car, w) + kWbSuspExtension, uint32_t(c.heights[w][1]));
  }
}

void expect_out(const golden::PlacementOut& o) {
  const uint32_t car = car_object(kI);
  EXPECT_EQ(words(car + kObjPlacementPosition), arr(o.position));
  EXPECT_EQ(matrix(car + kObjPlacementMatrix), arr(o.matrix));
  EXPECT_EQ(words(car + kObjGroundPlacementPosition), arr(o.ground_position));
  EXPECT_EQ(matrix(car + kObjGroundPlacementMatrix), arr(o.ground_matrix));
  for (uint32_t w = 0; w < 4; ++w) {
    EXPECT_EQ(words(wheel_point(w) + kWheelWorld), arr(o.wheels[w])) << "wheel " << w;
    EXPECT_EQ(s16_at(wheel_point(w) + kWheelVertical), o.heights[w]) << "wheel " << w;
  }
  EXPECT_EQ(words(car + kObjPlacementMove), arr(o.move));
}

class Placement : public PhysicsTest {
 protected:
  // The routine takes the car's record, while the inputs and nearly all results checked here lie
  // in the car object of the same index.
  static void place() { guest_call(tamain_80020dc8, {kRec}); }
  // The angles' routine: it must see the matrix already converted.
  StandIn angles_{TA_SLOT(tamain_8006c48c), [this](CPU* cpu) {
                    // Copied during the call: a look at the object after place() could not tell
                    // whether the matrix was ready when the angles were asked for.
                    matrix_seen_ = matrix(cpu->a1());
                  }};
  std::array<int16_t, 9> matrix_seen_{};
};

// 1.0 with 12 fraction bits, so a unit axis leaves a length as it is once the product is shifted
// down.
constexpr int16_t kUnit = 4096;
// axis_long, axis_lat, axis_up of a car facing along the second ground axis.
constexpr int16_t kIdentityAxes[3][3] = {{0, kUnit, 0}, {kUnit, 0, 0}, {0, 0, kUnit}};

TEST_F(Placement, IdentityAxesGiveSixteenTimesThePositionMovedBackByTheOffset) {
  // In order: position, axes, ground point, ground axes, offset (50), wheel offsets, heights. The
  // ground point differs from the position in every component, so a mix-up of the two frames would
  // show.
  golden::PlacementCar c = {{1000, -2000, 300}, {}, {1010, -1990, 280}, {}, 50, {}, {}};
  for (uint32_t r = 0; r < 3; ++r)
    for (uint32_t k = 0; k < 3; ++k) c.axes[r][k] = c.ground_axes[r][k] = kIdentityAxes[r][k];
  const int16_t lateral[4] = {-700, 700, -720, 720}, along[4] = {1300, 1300, -1100, -1100};
  for (uint32_t w = 0; w < 4; ++w) {
    c.wheel_offsets[w][0] = lateral[w], c.wheel_offsets[w][1] = along[w];
    // The point heights run from -200 to -197, so each wheel has its own result and a wrong wheel
    // index is noticed.
    c.heights[w][0] = int16_t(-200 + w), c.heights[w][1] = 40;
  }
  put_car(c);
  // The section index is set in the object and expected in the record, the one result here that is
  // read from there.
  sw(car_object(kI) + kObjSectionIndex, 17);
  place();

  const uint32_t car = car_object(kI);
  EXPECT_EQ(s32_at(kRec + kCarSection), 17);
  // (16 x, 16 h, 16 y - 16 x 50)
  EXPECT_EQ(words(car + kObjPlacementPosition), (std::array<int32_t, 3>{16000, 4800, -32000 - 800}));
  // The ground point goes through the same steps with the same offset: 16 x 1010, 16 x 280 and 16
  // x -1990 - 800 = -32640. Height moves from third place to second.
  EXPECT_EQ(words(car + kObjGroundPlacementPosition), (std::array<int32_t, 3>{16160, 4480, -31840 - 800}));
  EXPECT_EQ(matrix(car + kObjPlacementMatrix), kIdentity);
  EXPECT_EQ(matrix_seen_, kIdentity);
  for (uint32_t w = 0; w < 4; ++w) {
    // The vertical is the point height less the suspension extension: wheel 0 gives -200 - 40 =
    // -240, and its world height is then 4800 - 16 x 240 = 960.
    const int32_t height = -200 + int32_t(w) - 40;
    EXPECT_EQ(s16_at(wheel_point(w) + kWheelVertical), height);
    EXPECT_EQ(words(wheel_point(w) + kWheelWorld),
              (std::array<int32_t, 3>{16000 + 16 * lateral[w], 4800 + 16 * height, -32800 + 16 * along[w]}))
        << "wheel " << w;
  }
  // One call per placement, not one per wheel, with the angles' destination first and the matrix
  // second.
  ASSERT_EQ(angles_.calls().size(), 1u);
  EXPECT_EQ(angles_.calls()[0][0], car + kObjPlacementAngles);
  EXPECT_EQ(angles_.calls()[0][1], car + kObjPlacementMatrix);
  // The GTE as the last wheel left it: vector 0 and the raw products.
  EXPECT_EQ(gte_mfc2(&g_cpu, GTE_VXY0), uint32_t(uint16_t(720)) | uint32_t(uint16_t(-197 - 40)) << 16);
  EXPECT_EQ(int16_t(gte_mfc2(&g_cpu, GTE_VZ0)), -1100);
  // The products are still unshifted: 4096 x 720 = 2949120, where the shift by 12 would give back
  // 720.
  EXPECT_EQ(int32_t(gte_mfc2(&g_cpu, GTE_MAC1)), 4096 * 720);
  EXPECT_EQ(int32_t(gte_mfc2(&g_cpu, GTE_MAC2)), 4096 * (-197 - 40));
  EXPECT_EQ(int32_t(gte_mfc2(&g_cpu, GTE_MAC3)), 4096 * -1100);
}

TEST_F(Placement, RotatedAndExtremeFramesTwiceAsTheModelPlacesThem) {
  int n = 0;
  for (const golden::PlacementCase& c : golden::kPlacementCases) {
    SCOPED_TRACE(n++);
    // The next call takes these words as the previous placement. Zeroing them makes the first
    // movement equal the new position; otherwise each case would depend on the one before it.
    for (uint32_t i = 0; i < 12; i += 4) sw(car_object(kI) + kObjPlacementPosition + i, 0);
    put_car(c.first);
    place();
    expect_out(c.out_first);
    // No zeroing here: the second expected movement is measured from where the first call placed
    // the car.
    put_car(c.second);
    place();
    expect_out(c.out_second);
    EXPECT_EQ(matrix_seen_, arr(c.out_second.matrix));
  }
}

TEST_F(Placement, ACarAtRestHasNoMovementFromTheSecondCallOn) {
  put_car(golden::kPlacementCases[0].first);
  // A value that is not zero shows that the old position is really saved and subtracted, which a
  // start from 0 would hide in the movement.
  for (uint32_t i = 0; i < 12; i += 4) sw(car_object(kI) + kObjPlacementPosition + i, 0x1234);
  place();
  const auto placed = words(car_object(kI) + kObjPlacementPosition);
  EXPECT_EQ(words(car_object(kI) + kObjPreviousPlacement), (std::array<int32_t, 3>{0x1234, 0x1234, 0x1234}));
  EXPECT_EQ(words(car_object(kI) + kObjPlacementMove),
            (std::array<int32_t, 3>{placed[0] - 0x1234, placed[1] - 0x1234, placed[2] - 0x1234}));
  // The inputs are unchanged, so the position is worked out afresh to the same words and the
  // difference drops to 0. A position that built up from call to call would fail here.
  for (int k = 0; k < 2; ++k) {
    place();
    EXPECT_EQ(words(car_object(kI) + kObjPlacementPosition), placed);
    EXPECT_EQ(words(car_object(kI) + kObjPlacementMove), (std::array<int32_t, 3>{0, 0, 0}));
  }
}

TEST_F(Placement, TheWheelsSoundSumIsThirtyTwoTimesTheirLevels) {
  // The largest sum, 4 x 255 x 32 = 32640, still fits a signed halfword. The last case adds up to
  // 256 before scaling, which a sum kept in a byte would turn into 0.
  const struct {
    uint8_t levels[4];
    int16_t sum;
  } cases[] = {{{255, 255, 255, 255}, 32640}, {{1, 2, 3, 4}, 320}, {{0, 0, 0, 0}, 0}, {{200, 0, 0, 56}, 8192}};
  for (const auto& c : cases) {
    for (uint32_t w = 0; w < 4; ++w) sb(obj_wheel(car_object(kI), w) + kWbWheelSound, c.levels[w]);
    place();
    EXPECT_EQ(s16_at(car_object(kI) + kObjWheelSoundSum), c.sum);
  }
}

}  // namespace
