// The first runs in which cars move: the builder's car against the walls of
// the course model's synthetic courses, 300 frames of the simulation step
// entered through the run time at its address, with a vertical blank
// between frames. The contact code runs for real with the course's wall
// test (section walls and edge crossings, the GTE, the 64-bit division)
// and the step's placement; the stages of other areas stand in: the
// per-car loop gives each frame's step from the car's velocity and yaw rate
// (held, as the dynamics and the lateral stages that would change them are
// not run), the ground, attitude, order and progress passes do nothing
// (the contact weights stay as built), and the pair passes visit nothing
// for one car. Every frame's velocity, position, yaw, scrape, contact_level
// and corners equal the model's run (tests/game/tamain/physics/gen_physics.py); on top
// of that, checked here from the course's own walls in guest memory: no corner ever lies beyond a wall
// line (by more than the wall test's mesh unit), and after a hit the
// ground-plane velocity lies along the wall.
#include "contact_e2e_test.routines.h"
#include "game/common/cars/fixed.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race_cells.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/game/tamain/physics/contact_kit.h"

#include <cstdlib>
#include <vector>

namespace {

namespace golden {
#include "tests/game/tamain/physics/contact_vectors.inc"
}

constexpr uint32_t kFrame = 0x80003200;  // the race logic's frame, planted

// A wall line of the course: P and Q, the normal toward the road, in course
// units.
struct Wall {
  int64_t px, pz, qx, qz, nx, nz;
};

// The walls of section `index` and of its two neighbours: those the car's
// wall test sees.
std::vector<Wall> walls_near(uint32_t index) {
  const uint32_t table = lw(kSectionTableCell), s = lw(table + kStSections + 4 * index);
  std::vector<Wall> out;
  for (uint32_t sec : {s, lw(s + kSecNext), lw(s + kSecPrev)}) {
    if (sec == 0) continue;
    const int64_t ox = int32_t(lw(sec + kSecCentre) & kMeshOrigin), oz = int32_t(lw(sec + kSecCentre + 8) & kMeshOrigin);
    const uint32_t edges = lw(sec + kSecEdges), verts = lw(sec + kSecMesh + kMeshVertices);
    for (uint32_t e = 0; e < lw(edges); ++e) {
      const uint32_t entry = edges + kEdgeEntries + kEdgeBytes * e, pq = lw(entry + kEdgeVertices);
      const uint32_t p = verts + kVertexBytes * (pq & 0xffff), q = verts + kVertexBytes * (pq >> 16);
      out.push_back({ox + 256 * s16_at(p), oz + 256 * s16_at(p + 2), ox + 256 * s16_at(q), oz + 256 * s16_at(q + 2),
                     s16_at(entry + kEdgeNormal), s16_at(entry + kEdgeNormal + 2)});
    }
  }
  return out;
}

// Whether a corner (physics units) lies beyond the wall: alongside it, on
// the side away from the road by more than the wall test's resolution (a
// mesh unit: it sees a movement that ends on the wall's line in mesh units
// as not crossing it), and nearer than a car's length (the far side of a
// course's other walls is no concern).
bool beyond(const Wall& w, Corner c) {
  const int64_t x = 16 * int64_t(c[0]) - w.px, z = 16 * int64_t(c[1]) - w.pz;
  const int64_t ex = w.qx - w.px, ez = w.qz - w.pz;
  const int64_t along = x * ex + z * ez, length2 = ex * ex + ez * ez;
  if (along < 0 || along > length2) return false;
  const int64_t side = x * w.nx + z * w.nz;  // 4,096 x the distance
  const int64_t mesh_unit = int64_t(1) << kMeshUnitShift;
  return side < -4096 * mesh_unit && -side < 4096 * 16 * 5000;
}

class ContactEndToEnd : public PhysicsTest {
 protected:
  void start(const golden::RunStart& r) {
    course_test::plant_course_tables();
    course_test::parse_course(r.course);
    car_ = contact_car(0, r.position[0], r.position[1], r.yaw);
    sw(car_ + kObjBodyFront, uint32_t(golden::kRunFront));
    sw(car_ + kObjBodyRear, uint32_t(golden::kRunRear));
    sh(car_ + kObjBodyWidth, uint32_t(golden::kRunWidth));
    sb(car_ + kObjDriverKind, uint32_t(golden::kRunDriverKind));
    sw(car_ + kObjSectionIndex, uint32_t(r.section));
    put_s32(car_ + kObjPosition, {r.position[0], r.position[1], r.position[2]});
    put_s32(car_ + kObjVelocity, {r.velocity[0], r.velocity[1], r.velocity[2]});
    sw(car_ + kObjYawRate, uint32_t(r.yaw_rate));
    sw(car_ + kObjStepTime, uint32_t(golden::kRunStepTime));
    // the race start's corners, in both banks; its axes and ground frame
    for (uint32_t b : {1u, 0u}) sb(car_ + kObjCornerBank, b), put_body_corners(car_);
    put_flat_axes(car_, r.yaw);
    sh(kCarCount, 1);
    sh(kStartCount, 0);
    sw(kStepRate, uint32_t(golden::kRunRate));
    sw(kFrameStep, 2);
    sb(kRaceKind, 6);  // no race-kind pass
    plant(kFrame, [](CPU* cpu) {
      GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
      rt_call(cpu, 0x80052c10);
      f.leave();
    });
    walls_ = walls_near(uint32_t(r.section));
    ASSERT_FALSE(walls_.empty());
  }

  // 300 frames against the model's rows; returns the frames with a hit.
  template <size_t N>
  int run(const golden::RunFrame (&rows)[N]) {
    static_assert(N == golden::kRunFrames);
    int hits = 0;
    for (uint32_t f = 0; f < N; ++f) {
      guest_call_at(kFrame);
      run_vblanks(1);
      const golden::RunFrame& m = rows[f];
      SCOPED_TRACE(testing::Message() << "frame " << f);
      for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(s32_at(car_ + kObjPosition + 4 * k), m.position[k]) << "position " << k;
        EXPECT_EQ(s32_at(car_ + kObjVelocity + 4 * k), m.velocity[k]) << "velocity " << k;
      }
      EXPECT_EQ(s16_at(car_ + kObjBodyYaw), m.yaw);
      EXPECT_EQ(int8_t(lbu(car_ + kObjScrape)), m.scrape);
      EXPECT_EQ(s16_at(car_ + kObjContactLevel), m.contact_level);
      EXPECT_EQ(s16_at(car_ + kObjHitTimer), m.hit_timer);
      EXPECT_EQ(lbu(car_ + kObjWallHit), m.wall_hit);
      const uint32_t bank = lbu(car_ + kObjCornerBank);
      for (uint32_t c = 0; c < 4; ++c) {
        const Corner at = corner_of(car_, bank, c);
        EXPECT_EQ(at, (Corner{m.corners[2 * c], m.corners[2 * c + 1]})) << "corner " << c;
        for (const Wall& w : walls_) EXPECT_FALSE(beyond(w, at)) << "corner " << c << " beyond a wall";
      }
      if (lbu(car_ + kObjWallHit) != 0) {
        ++hits;
        const int64_t tx = s16_at(car_ + kObjHitTangent), tz = s16_at(car_ + kObjHitTangent + 2);
        const int64_t vx = s32_at(car_ + kObjVelocity), vz = s32_at(car_ + kObjVelocity + 4);
        // each component rounded by less than a unit: |v x t| < |tx| + |tz|
        EXPECT_LT(std::llabs(vx * tz - vz * tx), std::llabs(tx) + std::llabs(tz)) << "velocity off the wall";
      }
      if (HasFailure()) return hits;
    }
    return hits;
  }

  uint32_t car_ = 0;
  std::vector<Wall> walls_;
  BodyCorners corners_;
  StandIn loop_{TA_SLOT(tamain_80052174), [](CPU* cpu) {
                  using physics::step_mul;
                  for (uint32_t i = 0; i < cpu->a1(); ++i) {
                    const uint32_t car = car_object(i), step = step_vector(i);
                    const int32_t dt = s32_at(car + kObjStepTime);
                    sw(kDynamicsStep, uint32_t(dt));
                    for (uint32_t k = 0; k < 3; ++k)
                      sw(step + kSvPosition + 4 * k, uint32_t(step_mul(dt, s32_at(car + kObjVelocity + 4 * k))));
                    sw(step + kSvYaw, uint32_t(step_mul(dt, s32_at(car + kObjYawRate))));
                  }
                }};
  StandIn pair_corners_{TA_SLOT(tamain_800621fc)}, crossings_{TA_SLOT(tamain_80062b4c)};
  StandIn resolve_{TA_SLOT(tamain_80062ce0)}, refresh_{TA_SLOT(tamain_800644ec)}, push_{TA_SLOT(tamain_8006496c)};
  StandIn wheels_{TA_SLOT(tamain_8005f6fc)}, lookups_{TA_SLOT(tamain_8005fa64)};
  StandIn ground_{TA_SLOT(tamain_8005fafc)}, body_{TA_SLOT(tamain_8005284c)};
  StandIn order_{TA_SLOT(tamain_80065348)}, progress_{TA_SLOT(tamain_80057d80)};
};

// Straight at the open course's barrier, a little to the right: the front
// corners stop at it with the forward speed gone, the car slides right
// along it to the road's edge and stops there too.
TEST_F(ContactEndToEnd, DrivenStraightAtAWall) {
  start(golden::kRunStarts[0]);
  EXPECT_EQ(run(golden::kRun0), 2);
  EXPECT_GT(corners_.calls(), 0u);
  EXPECT_EQ(s32_at(car_ + kObjVelocity), 0);
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 4), 0);
  EXPECT_EQ(lbu(car_ + kObjStepMark) & 1, 0u);  // the last frame met no wall
  EXPECT_EQ(pair_corners_.calls().size(), golden::kRunFrames);
}

// Along the oval's outer wall at 3.5 degrees, turning into it: each hit
// keeps the speed along the wall and scrapes.
TEST_F(ContactEndToEnd, SlidingAlongAWallAtAShallowAngle) {
  start(golden::kRunStarts[1]);
  EXPECT_GE(run(golden::kRun1), 2);
  EXPECT_GT(int8_t(lbu(car_ + kObjScrape)), 0);
}

}  // namespace
