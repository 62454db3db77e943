/*
 * Fills guest memory with what the physics tests need: one car's record from a CarSetup, and the
 * tables looked up by drive layout. build_car returns the address of the CarObject inside the
 * record, which is what the object's field offsets count from. The two plant functions don't touch
 * a car. They write tables shared by all cars, so one call serves however many cars a test builds,
 * in either order.
 */
#include "tests/game/tamain/car_builder.h"

#include "game/tamain/physics/dynamics_data.h"

uint32_t build_car(uint32_t i, const CarSetup& s, int driver_kind) {
  const uint32_t record = kCars + kCarSize * i, car = record + kCarObject;
  // Clears from the record's start, not the CarObject's, so rebuilding car i keeps nothing of the
  // earlier one and fields not written below read 0.
  for (uint32_t at = 0; at < kCarSize; at += 4) sw(record + at, 0);
  EXPECT_LE(s.engine_torque.xs.size(), 16u) << "the engine curve holds 16 points";
  put_long_curve(car + kObjEngineTorqueCurve, car + kObjEngineTorqueCurve + kCurveSize,
                 s.engine_torque);
  sh(car + kObjRevLimitRpm, s.rev_limit_rpm);
  sh(car + kObjIdleRpm, s.idle_rpm);
  sw(car + kObjEngineDragCoeff, uint32_t(s.engine_drag_coeff));
  sw(car + kObjBodyMass, s.body_mass);
  // j is the axle, 0 front and 1 rear; halfword fields step by 2, word fields by 4.
  for (uint32_t j = 0; j < 2; ++j) {
    const uint32_t curve = car + kObjGripCurve + kObjGripCurveStride * j;
    EXPECT_LE(s.grip[j].xs.size(), 12u) << "a grip curve holds 12 points";
    put_short_curve(curve, curve + kCurveSize, s.grip[j]);
    sh(car + kObjWheelRadius + 2 * j, uint32_t(s.wheel_radius[j]));
    sh(car + kObjWheelRadiusInverse + 2 * j, uint32_t(s.wheel_radius_inverse[j]));
    sh(car + kObjAxleInertia + 2 * j, uint32_t(s.axle_inertia[j]));
    sh(car + kObjAxleMass + 2 * j, uint32_t(s.axle_mass[j]));
    sw(car + kObjBrakeGain + 4 * j, uint32_t(s.brake_gain[j]));
  }
  sb(car + kObjDriveLayout, s.drive_layout);
  sb(car + kObjGearCount, s.gear_count);
  sw(car + kObjCouplingGain, uint32_t(s.coupling_gain));
  // All eight slots are written whatever gear_count says; by default slot 0 is reverse, 1 to 5 the
  // gears, and 6 and 7 hold 0.
  for (uint32_t g = 0; g < 8; ++g) {
    sw(car + kObjGearTorqueRatio + 4 * g, uint32_t(s.gear_torque_ratio[g]));
    sw(car + kObjGearRatio + 4 * g, uint32_t(s.gear_ratio[g]));
    sw(car + kObjGearDriveGain + 4 * g, uint32_t(s.gear_drive_gain[g]));
  }
  sw(car + kObjEngineRevGain, uint32_t(s.engine_rev_gain));
  sh(car + kObjClutchCapacityShift, uint32_t(s.clutch_capacity_shift));
  sh(car + kObjClutchCapacity, uint32_t(s.clutch_capacity));
  sw(car + kObjExtraBrakeGain, uint32_t(s.extra_brake_gain));
  for (uint32_t w = 0; w < kWheels; ++w) {
    sb(obj_wheel(car, w) + kWbContact, 1);
    sh(obj_wheel(car, w) + kWbLoadScale, 4096);
  }
  sh(car + kObjTimeFactor, 4096);
  sh(car + kObjRpm, s.idle_rpm);
  sb(car + kObjDriverKind, uint32_t(driver_kind));
  return car;
}

void plant_drive_layouts() {
  // Each array is indexed by layout. Layouts 3 and 4 differ only in their splits: 4 uses the plain
  // rear split while engaging and the sensing one once engaged.
  const uint32_t roles[kDriveLayouts] = {kRolesRear, kRolesFront, kRolesFrontCoupled,
                                         kRolesRearCoupled, kRolesRearCoupled};
  const uint32_t engaged[kDriveLayouts] = {kSplitRear, kSplitFront, kSplitViscous, kSplitGain,
                                           kSplitSensing};
  const uint32_t clutch_axle[kDriveLayouts] = {kClutchAxleRear, kClutchAxleFront, kClutchAxleFront,
                                               kClutchAxleRear, kClutchAxleRear};
  const uint32_t engaging[kDriveLayouts] = {kSplitRear, kSplitFront, kSplitViscous, kSplitGain,
                                            kSplitRear};
  for (uint32_t l = 0; l < kDriveLayouts; ++l) {
    sw(kLayoutRoles + 4 * l, roles[l]);
    sw(kLayoutEngagedSplit + 4 * l, engaged[l]);
    sw(kLayoutClutchAxle + 4 * l, clutch_axle[l]);
    sw(kLayoutEngagingSplit + 4 * l, engaging[l]);
  }
}

void plant_gearbox_tables() {
  for (uint32_t l = 0; l < kDriveLayouts; ++l) {
    // Layout 2 takes the engine's speed from the front axle, yet its upshift waits on all wheels,
    // as for 3 and 4.
    sw(kLayoutEngineAxle + 4 * l, l == 1 || l == 2 ? kEngineAxleFront : kEngineAxleRear);
    sw(kLayoutUpshiftWheels + 4 * l, l == 1 ? kUpshiftFront : l >= 2 ? kUpshiftAll : kUpshiftRear);
  }
}
