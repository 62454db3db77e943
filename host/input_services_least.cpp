// Least stand-ins for the input chain until its devices land: no pad, no
// menu input, no rumble. Replaced whole by the input chain's own files.
#include "host/input_services.h"

void input_poll() {}
void input_menu_state(MenuInput& out) { out = MenuInput{}; }
void input_set_rumble(float, float, const TriggerFx&, const TriggerFx&, uint32_t) {}
void input_suppress_until_release() {}
void input_set_focus(bool) {}
void input_keyboard_toggle() {}
void input_shutdown() {}
void input_pad_report(int, uint8_t*, int, int* count) { *count = 0; }
void hidpad_devices_changed() {}
void wheel_init(void*) {}
void wheel_devices_changed() {}
void wheel_ffb(const WheelFfb&) {}
