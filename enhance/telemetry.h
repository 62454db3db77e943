// The player's car as the host's rumble and force feedback read it.
#pragma once
#include <cstdint>

struct CarTelemetry {
  bool valid;
  float speed, rpm;
  float limit1, limit2;  // engine limits: the rev-limit vibration starts at limit1
  uint32_t gear;         // 0: no gear engaged
  float throttle, brake, steering;
  // Motion values, handed to the wheel's force feedback in this order.
  float m_speed, m_lateral, m_yaw, m_load, m_lat_load, m_roughness, m_front_angle;
  int32_t m_impact_count;
  float m_impact, m_impact_side;
};

CarTelemetry ta_car_telemetry();
