// One DirectInput game controller, normally a racing wheel with pedals: its
// steering, pedals, buttons and hat, and a force model computed each frame
// from the player car's telemetry in place of the game's rumble. Tuned by the
// [wheel] settings, read afresh every frame.
#pragma once
#include <cstdint>
#include <string>

#include "settings/bindings.h"  // kWheelAxisNames

struct WheelState {
  uint8_t connected = 0;  // a device is open and answered this frame
  uint8_t ffb = 0;        // force feedback is in use
  std::string name;
  float steer = 0;      // after the lock scaling, -1 .. 1
  float steer_raw = 0;  // as read (after inversion), -1 .. 1
  float gas = 0, brake = 0, clutch = 0;  // 0 released .. 1
  uint64_t buttons = 0;
  int32_t hat = -1;  // whole degrees, -1 centred
  float axes[8] = {};  // X, Y, Z, RX, RY, RZ, slider 0, slider 1, -1 .. 1
};

// One frame of force-feedback input.
struct WheelFfb {
  uint8_t active = 0;  // a race car is under control
  float speed = 0, lateral = 0, yaw = 0, load = 0, lat_load = 0, roughness = 0, front_angle = 0;
  int32_t impact_count = 0;
  float impact = 0, impact_side = 0;
  float motor_strong = 0, motor_weak = 0;
};

// `window` is the main window (HWND) the device is bound to.
void wheel_init(void* window);
void wheel_set_focus(bool focused);
void wheel_devices_changed();
void wheel_poll(WheelState& out);
void wheel_ffb(const WheelFfb& in);
void wheel_test_pulse(int direction);
void wheel_shutdown();

// The pieces, for tests. Whether a value is worth sending again after `last`
// (which may be "never sent").
bool wheel_constant_due(int32_t magnitude, int32_t last);
bool wheel_condition_due(float value, float last);
bool wheel_periodic_due(int32_t magnitude, int32_t last, int32_t period, int32_t last_period);
// Lifts a force past a geared wheel's dead zone: |f| becomes (1 - m) |f| + m
// (m the minimum force, 0 .. 0.5) unless it is tiny.
float wheel_lift(float f, float m);

// Forgets the interface, the device and the force model.
void wheel_reset_for_tests();
