// Two cars against each other: the builder's cars on the oval's flat first
// section, 60 frames of the simulation step entered through the run time
// at its address, with a vertical blank between frames. The contact
// driver runs for real with all its passes, the course's wall test and the
// step's placement; the stages of other areas stand in: the per-car loop
// gives each frame's step from the car's velocity, after the velocity
// integration's real pass (the car airborne, so that only the overlap push
// acts of it), the ground, attitude, order and progress passes do nothing.
// Every frame equals the model's run (tests/game/tamain/physics/gen_pairs.py); on top of
// that, from the tables in guest memory: no corner stays inside the other
// car's box for long.
#include "game/common/cars/fixed.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/physics/contact_tables.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race_cells.h"
#include "pair_e2e_test.routines.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/game/tamain/physics/contact_kit.h"

namespace {

namespace golden {
#include "tests/game/tamain/physics/pair_vectors.inc"
}

constexpr uint32_t kFrame = 0x80003200;  // the race logic's frame, planted
constexpr uint32_t kOval = 3;            // the course model's number

class PairEndToEnd : public PhysicsTest {
 protected:
  void start(const golden::RunCar (&cars)[2]) {
    course_test::plant_course_tables();
    course_test::parse_course(kOval);
    for (uint32_t n = 0; n < 2; ++n) {
      const golden::RunCar& r = cars[n];
      const uint32_t car = contact_car(n, r.position[0], r.position[1], r.yaw);
      car_[n] = car;
      sw(car + kObjSectionIndex, 0);
      put_s32(car + kObjPosition, {r.position[0], r.position[1], r.position[2]});
      put_s32(car + kObjVelocity, {r.velocity[0], r.velocity[1], r.velocity[2]});
      sw(car + kObjYawRate, 0);
      sw(car + kObjStepTime, uint32_t(golden::kRunStep));
      sh(car + kObjTimeFactor, 4096);
      sb(car + kObjContactOff, 0);
      sb(car + kObjDriveMode, 0);
      sb(car + kObjAirborne, 1);
      sb(car + kObjCountdownActive, 0);
      sh(car + kObjHoldTimer, 0);
      sb(car + kObjAiMode, 0);
      sw(car + kObjSideInverseMass, uint32_t(golden::kRunInverseMass));
      put_s32(car + kObjOverlapPush, {0, 0});
      for (uint32_t b : {1u, 0u}) sb(car + kObjCornerBank, b), put_body_corners(car);
      put_flat_axes(car, r.yaw);
    }
    guest_call(tamain_80061fd4);
    sh(kCarCount, 2);
    sh(kStartCount, 0);
    sw(kStepRate, uint32_t(golden::kRunRate));
    sw(kStepTime, uint32_t(golden::kRunStep));
    sw(kFrameStep, 2);
    sb(kRaceKind, 6);  // no race-kind pass
    plant(kFrame, [](CPU* cpu) {
      GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
      rt_call(cpu, 0x80052c10);
      f.leave();
    });
  }

  // Whether a corner of the other car lies inside car i's whole box, from
  // the current bank.
  bool overlapped(uint32_t i) const {
    const uint32_t car = car_[i], g = lw(kContactBank);
    const int32_t front = s32_at(car + kObjBodyFront), rear = s32_at(car + kObjBodyRear);
    const int32_t half = s16_at(car + kObjBodyWidth) / 2;
    for (uint32_t c = 0; c < 4; ++c) {
      const int32_t z = s32_at(pair_corner_entry(g, i, 0, c)), x = s32_at(pair_corner_entry(g, i, 0, c) + 4);
      if (lbu(pair_corner_flag(g, i, 0, c)) != 0 && -half < z && z < half && -rear < x && x < front) return true;
    }
    return false;
  }

  // The model's frames; returns the longest run of frames with a corner
  // inside a box, and the frames with contact.
  template <size_t N>
  std::pair<int, int> run(const golden::RunFrame (&rows)[N]) {
    static_assert(N == golden::kRunFrames);
    int longest = 0, inside = 0, touched = 0;
    for (uint32_t f = 0; f < N; ++f) {
      guest_call_at(kFrame);
      run_vblanks(1);
      SCOPED_TRACE(testing::Message() << "frame " << f);
      for (uint32_t n = 0; n < 2; ++n) {
        const golden::RunCarFrame& m = rows[f].car[n];
        const uint32_t car = car_[n];
        SCOPED_TRACE(testing::Message() << "car " << n);
        for (uint32_t k = 0; k < 3; ++k) {
          EXPECT_EQ(s32_at(car + kObjPosition + 4 * k), m.position[k]) << "position " << k;
          EXPECT_EQ(s32_at(car + kObjVelocity + 4 * k), m.velocity[k]) << "velocity " << k;
        }
        EXPECT_EQ(s16_at(car + kObjBodyYaw), m.yaw);
        EXPECT_EQ(s16_at(car + kObjContactLevel), m.contact_level);
        EXPECT_EQ(lbu(car + kObjStepMark), m.step_mark);
        EXPECT_EQ(s32_at(car + kObjOverlapPush), m.push[0]);
        EXPECT_EQ(s32_at(car + kObjOverlapPush + 4), m.push[1]);
        const uint32_t bank = lbu(car + kObjCornerBank);
        for (uint32_t c = 0; c < 4; ++c)
          EXPECT_EQ(corner_of(car, bank, c), (Corner{m.corners[2 * c], m.corners[2 * c + 1]})) << "corner " << c;
      }
      if (s16_at(car_[0] + kObjContactLevel) != 0) ++touched;
      inside = overlapped(0) || overlapped(1) ? inside + 1 : 0;
      longest = std::max(longest, inside);
      if (HasFailure()) break;
    }
    return {longest, touched};
  }

  uint32_t car_[2] = {};
  StandIn loop_{TA_SLOT(tamain_80052174), [](CPU* cpu) {
                  using physics::step_mul;
                  for (uint32_t i = 0; i < cpu->a1(); ++i) {
                    const uint32_t car = car_object(i), step = step_vector(i);
                    const int32_t dt = s32_at(car + kObjStepTime);
                    sw(kDynamicsStep, uint32_t(dt));
                    cpu->r[R_A0] = car;
                    tamain_8005d440(cpu);
                    for (uint32_t k = 0; k < 3; ++k)
                      sw(step + kSvPosition + 4 * k, uint32_t(step_mul(dt, s32_at(car + kObjVelocity + 4 * k))));
                    sw(step + kSvYaw, uint32_t(step_mul(dt, s32_at(car + kObjYawRate))));
                  }
                }};
  StandIn wheels_{TA_SLOT(tamain_8005f6fc)}, lookups_{TA_SLOT(tamain_8005fa64)};
  StandIn ground_{TA_SLOT(tamain_8005fafc)}, body_{TA_SLOT(tamain_8005284c)};
  StandIn order_{TA_SLOT(tamain_80065348)}, progress_{TA_SLOT(tamain_80057d80)};
};

// Head-on at 30 m/s: they touch, take the impulse that leaves them the
// common speed along the face's normal plus the separating speed, and part.
TEST_F(PairEndToEnd, HeadOnCarsTouchAndSeparate) {
  start(golden::kRunStarts[0]);
  const auto [longest, touched] = run(golden::kRun0);
  EXPECT_GT(touched, 0);
  EXPECT_LE(longest, 30);
  EXPECT_FALSE(overlapped(0) || overlapped(1));
  // moving apart: the second car ahead of the first along its heading
  const int32_t dx = s32_at(car_[1] + kObjVelocity) - s32_at(car_[0] + kObjVelocity);
  const int32_t dz = s32_at(car_[1] + kObjVelocity + 4) - s32_at(car_[0] + kObjVelocity + 4);
  const int32_t px = s32_at(car_[1] + kObjPosition) - s32_at(car_[0] + kObjPosition);
  const int32_t pz = s32_at(car_[1] + kObjPosition + 4) - s32_at(car_[0] + kObjPosition + 4);
  EXPECT_GT(int64_t(dx) * px + int64_t(dz) * pz, 0);
}

// Placed overlapping and standing: the overlap push parts them.
TEST_F(PairEndToEnd, OverlappingCarsArePushedApart) {
  start(golden::kRunStarts[1]);
  const auto [longest, touched] = run(golden::kRun1);
  EXPECT_GT(longest, 0);
  EXPECT_LE(longest, 30);
  EXPECT_FALSE(overlapped(0) || overlapped(1));
}

}  // namespace
