/*
 * Prepares car records for placement tests and answers the queries placement makes. Tests fill a
 * record, lay a Body over it and set the public answers of PlacementStandIns before the guest
 * call; its lambdas read those answers at call time and note the arguments they got. Snapshots
 * taken before and after with record_bytes go to changed, which shows the bytes written.
 */
#include "tests/game/tamain/cars/start_kit.h"

#include "game/tamain/course/course_query.h"

namespace start_test {

void fill_record(uint32_t i, uint8_t mark) {
  const uint32_t r = kCars + kCarSize * i;
  for (uint32_t k = 0; k < kCarSize; ++k) sb(r + k, mark);
}

std::vector<uint8_t> record_bytes(uint32_t i) { return get_bytes(kCars + kCarSize * i, kCarSize); }

// Offsets come out in ascending order. A byte rewritten with its old value is not seen, so the
// fill mark should differ from expected results.
std::vector<uint32_t> changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  std::vector<uint32_t> out;
  for (uint32_t k = 0; k < before.size() && k < after.size(); ++k)
    if (before[k] != after[k]) out.push_back(k);
  return out;
}

void put_body(uint32_t car, const Body& b) {
  sw(car + kObjBodyFront, uint32_t(b.front));
  sw(car + kObjBodyRear, uint32_t(b.rear));
  sh(car + kObjBodyWidth, uint32_t(b.width));
  sh(car + kObjFrontAxleArm, uint32_t(b.front_arm));
  sh(car + kObjRearAxleArm, uint32_t(b.rear_arm));
  // The wheelbase and track are sums, so they cannot disagree with the arms and half tracks: 4,915
  // + 5,325 = 10,240 by default.
  sh(car + kObjWheelbase, uint32_t(b.front_arm + b.rear_arm));
  sh(car + kObjTrackWidth, uint32_t(b.half_front + b.half_rear));
  sh(car + kObjCgFraction, uint32_t(b.cg));
  sh(car + kObjFrontHalfTrack, uint32_t(b.half_front));
  sh(car + kObjRearHalfTrack, uint32_t(b.half_rear));
  sh(car + kObjHeightMean, uint32_t(b.height_mean));
  for (uint32_t j = 0; j < 2; ++j) {
    const uint32_t s = car + kObjSuspension + kAxleSuspensionSize * j;
    sh(s + kSuspExtensionOffset, b.ext[j]);
    sh(s + kSuspStaticDeflection, b.defl[j]);
    sw(s + kSuspPreload, uint32_t(b.preload[j]));
  }
  sw(car + kObjSprungLoadFront, uint32_t(b.sprung[0]));
  sw(car + kObjSprungLoadRear, uint32_t(b.sprung[1]));
}

PlacementStandIns::PlacementStandIns(bool real_angle)
    : start_(TA_SLOT(tamain_800210ec),
             [this](CPU* cpu) {
               sw(cpu->a3(), found_section);
               cpu->v0() = start_height;
             }),
      distance_(TA_SLOT(tamain_80023f74),
                [this](CPU* cpu) {
                  const uint32_t p = cpu->a1();
                  distance_asked.push_back({cpu->a0(), int32_t(lw(p)), int32_t(lw(p + 4)), int32_t(lw(p + 8))});
                  cpu->v0() = distance;
                }),
      wheel_(TA_SLOT(tamain_80025a2c),
             [this](CPU* cpu) {
               const uint32_t p = cpu->a0();
               wheel_asked.push_back({lhu(p + kPosSection), int32_t(lw(p + kPosPoint)),
                                      int32_t(lw(p + kPosPoint + 4)), int32_t(lw(p + kPosPoint + 8))});
               // The question is recorded first, so size - 1 is this call's index. Answers repeat
               // every four calls: the fifth gets wheels[0] again.
               const WheelAnswer& w = wheels[(wheel_asked.size() - 1) % 4];
               sb(p + kPosSurfaceKind, w.miss ? kNoSurfaceKind : w.kind);
               sb(p + kPosSurfaceA, w.miss ? kNoSurfaceA : w.a);
               sb(p + kPosSurfaceB, w.miss ? 0 : w.b);
               sw(p + kPosHeight, w.miss ? kNoSurface : uint32_t(w.height));
             }) {
  if (real_angle) return;
  angle_ = std::make_unique<StandIn>(TA_SLOT(tamain_8007176c), [this](CPU* cpu) {
    const size_t n = angle_asked.size();
    angle_asked.push_back({int32_t(cpu->a0()), int32_t(cpu->a1())});
    // Negative angles are sign-extended to the full register, so -1 returns 0xFFFFFFFF.
    cpu->v0() = n < angles.size() ? uint32_t(int32_t(angles[n])) : 0;
  });
}

}  // namespace start_test
