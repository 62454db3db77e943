// The player's car as the host's rumble, trigger effects and force feedback,
// the renderer and the cockpit read it.
#pragma once
#include <cstdint>

// All fields 0 and `valid` false while no race controls ran in the last 8
// frames; the motion values (from `along`) are 0 until the car is set up.
struct CarTelemetry {
  bool valid;
  float speed, rpm;
  float rpm_shift;  // the triggers buzz from here to the limit under throttle
  float rpm_limit;
  uint32_t gear;    // 0: no gear engaged
  float throttle, brake;  // 0..1
  float steer;            // -1..1, as the player gives it
  // Motion: the planar motion along and across the car's direction, its yaw
  // rate and accelerations per second, the vertical acceleration, the
  // steering's feel, and the hits counted since the executable started.
  float along, across, yaw_rate, accel_along, accel_across, vert_accel, steer_feel;
  uint32_t hit_count;
  float hit_size, hit_side;
};

CarTelemetry ta_car_telemetry();
