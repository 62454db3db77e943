// A car's placement for the frame: what the scene, the cameras, the car
// drawing and the engine sound read of it. The physics frame in course
// coordinates, moved back along the car's forward axis, the four wheel
// points turned by the GTE, the frame's movement and the wheels' sound sum.
#include "game/common/maths/gte_ops.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"

namespace {

// The rotation registers (the placement matrix) times vector 0 without the
// fraction shift; turned(i) is component i of the product in placement units.
void turn(CPU* cpu) { gte_cmd(cpu, gte_ops::kRotV0Raw); }
uint32_t turned(CPU* cpu, int i) { return sra(gte_ops::mac(cpu, 1 + i), 8); }

constexpr uint32_t kWheelSoundScale = 32;

}  // namespace

// the placement of the car a0 (its CarRecord) from its physics state: the
// section, the previous position kept, position and matrix in course
// coordinates with their angles, the ground frame likewise, both moved back
// by placement_offset along the forward axis, the wheel points, the
// movement of the frame and 32 x the wheels' sound levels
void tamain_80020dc8(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t rec = cpu->a0(), car = rec + kCarObject;
  sw(rec + kCarSection, lw(car + kObjSectionIndex));
  for (uint32_t i = 0; i < 12; i += 4) sw(car + kObjPreviousPlacement + i, lw(car + kObjPlacementPosition + i));
  CALL_RA(tamain_80020d58, kCallRa, car + kObjPlacementPosition, car + kObjPosition);
  CALL_RA(tamain_80020d58, kCallRa, car + kObjGroundPlacementPosition, car + kObjGroundPoint);
  CALL_RA(tamain_8006c48c, kCallRa, car + kObjPlacementAngles, car + kObjPlacementMatrix);

  charge(cpu, 40);
  gte_ops::load_matrix(cpu, car + kObjPlacementMatrix);
  gte_mtc2(cpu, GTE_VXY0, 0);
  gte_mtc2(cpu, GTE_VZ0, 0 - lw(car + kObjPlacementOffset));
  turn(cpu);
  for (int i = 0; i < 3; ++i) {
    const uint32_t d = turned(cpu, i), at = 4 * uint32_t(i);
    sw(car + kObjPlacementPosition + at, lw(car + kObjPlacementPosition + at) + d);
    sw(car + kObjGroundPlacementPosition + at, lw(car + kObjGroundPlacementPosition + at) + d);
  }

  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t point = car + kObjWheelPoint + kCarWheelStep * w, wheel = obj_wheel(car, w);
    sh(point + kWheelVertical, lhu(wheel + kWbPointHeight) - lhu(wheel + kWbSuspExtension));
    gte_lwc2(cpu, GTE_VXY0, point + kWheelLateral);
    gte_lwc2(cpu, GTE_VZ0, point + kWheelLongitudinal);
    turn(cpu);
    for (int i = 0; i < 3; ++i) {
      const uint32_t at = 4 * uint32_t(i);
      sw(point + kWheelWorld + at, lw(car + kObjPlacementPosition + at) + turned(cpu, i));
    }
    loop_edge(cpu, 22, 0x80020dc8);
  }

  CALL_RA(tamain_8006b454, kCallRa, car + kObjPlacementMove, car + kObjPlacementPosition,
          car + kObjPreviousPlacement);
  charge(cpu, 12);
  uint32_t sound = 0;
  for (uint32_t w = 0; w < kWheels; ++w) sound += lbu(obj_wheel(car, w) + kWbWheelSound);
  sh(car + kObjWheelSoundSum, kWheelSoundScale * sound);
  f.leave();
}
