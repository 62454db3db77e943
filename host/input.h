// The host's input chain: keyboard, XInput pads, the HID console pad and the
// wheel merged into one pad state, the [input] bindings over it, the emulated
// console pad's report with its rumble, and the fixed menu vocabulary of the
// program's own panels. Main thread only.
#pragma once
#include "frontend/menu_input.h"
#include "host/hidpad.h"
#include "host/wheel.h"

#include <cstdint>
#include <string>

// Reads and merges every device; once per frame.
void input_poll();
// The main window gained or lost the keyboard focus.
void input_set_focus(bool focused);
bool input_focused();
// The kind of pad last used: 0 none yet, 1 Xbox style (XInput or wheel), 2 console style.
int input_active_pad_type();
const HidPadState& input_hid_state();
const WheelState& input_wheel_state();
// The binding name of a virtual key ("A", "7", "ENTER" ...), empty for none.
std::string input_key_name(int vk);
// The value of the binding input.<name>, -1 .. 1.
float binding(const std::string& name);
// One wheel control named without its "wheel." prefix.
float wheel_source(const std::string& name);

// The emulated pad's report for console port `port` (0 the first): 4 bytes
// digital, 8 analog, the single byte 0xFF for no pad.
void input_pad_report(int port, uint8_t* out, int capacity, int* count);
// The game's two motor bytes for the pad in port 1.
void input_pad_motors(uint8_t small, uint8_t large);
// This frame's rumble, trigger effects and light bar (0xBBGGRR).
void input_set_rumble(float low, float high, const TriggerFx& left, const TriggerFx& right,
                      uint32_t light);
// Stops the rumble and closes the HID pad and the wheel.
void input_shutdown();

// Rumble asked for by the game: strong 0 .. 1, weak 0 or 1.
extern float g_motor_strong, g_motor_weak;
// Race controls, rewritten by every report of port 1: gas and brake 0 .. 1
// (0 without analogue triggers), the wheel's steering, and in analog mode the
// stick steering after dead zone and curve.
extern float g_trig_gas, g_trig_brake;
extern bool g_wheel_active;
extern float g_wheel_steer;
extern bool g_pad_steer_active;
extern float g_pad_steer;

// This frame's menu input (frontend/menu_input.h).
void input_menu_state(MenuInput& out);
// Esc or F1 went down (not an auto-repeat).
void input_keyboard_toggle();
// The buttons and panel keys down now read as released to the game until let go.
void input_suppress_until_release();

// Forgets the pads, the wheel and all input state (focus back on).
void input_reset_for_tests();
