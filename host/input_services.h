// What the host frame and window call of the input chain (devices, menus,
// rumble, force feedback). The records keep the input chain's own layout.
#pragma once
#include <cstdint>

// One frame of menu navigation, each field 0 or 1.
struct MenuInput {
  uint8_t up, down, left, right;
  uint8_t accept, back, toggle, key_toggle, select_held;
};

// One adaptive-trigger effect. kind 0 off, 1 continuous resistance, 2 vibration.
struct TriggerFx {
  int32_t kind = 0;
  int32_t start = 0;
  int32_t strength = 1;
  int32_t frequency = 0;
};

// One frame of wheel force-feedback input.
struct WheelFfb {
  uint8_t active;
  float speed, lateral, yaw, load, lat_load, roughness, front_angle;
  int32_t impact_count;
  float impact, impact_side;
  float motor_strong, motor_weak;
};

void input_poll();
void input_menu_state(MenuInput& out);
void input_set_rumble(float low, float high, const TriggerFx& left, const TriggerFx& right, uint32_t light);
void input_suppress_until_release();
void input_set_focus(bool focused);
void input_keyboard_toggle();
void input_shutdown();
void input_pad_report(int port, uint8_t* out, int capacity, int* count);
void hidpad_devices_changed();
void wheel_init(void* window);
void wheel_devices_changed();
void wheel_ffb(const WheelFfb& in);
