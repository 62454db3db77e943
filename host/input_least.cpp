// The motor half of the input chain; the rest of it comes with the devices.
#include "host/input.h"

float g_motor_strong = 0, g_motor_weak = 0;

void input_pad_motors(uint8_t small, uint8_t large) {
  g_motor_strong = float(large) / 255.0f;
  g_motor_weak = small ? 1.0f : 0.0f;
}
