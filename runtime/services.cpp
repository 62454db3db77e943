/*
 * Builds a callback record whose entries do nothing or decline, and starts the global record from
 * it.
 */
#include "runtime/services.h"

int32_t g_original_game = 0;

RuntimeServices runtime_default_services() {
  // Starts with indeterminate pointers, so a member added to the record needs its line here.
  RuntimeServices s;
  s.exec_switched = [](const char*) {};
  s.vblank = [] {};
  s.hud_packet = [](uint32_t) { return false; };
  // 0 and 1 are both real vertex numbers.
  s.lamp_packet = [](uint32_t) { return 0xFFFFFFFFu; };
  s.showroom_screen = [] { return false; };
  s.custom_race_pad = [](uint16_t&) { return false; };
  s.title_pad = [](uint8_t&, uint8_t&) { return false; };
  s.options_pages_pad = [](uint8_t&, uint8_t&) { return false; };
  s.garage_pad = [](uint8_t&, uint8_t&) { return false; };
  s.collection_pad = [](uint8_t&, uint8_t&) { return false; };
  s.circle_is_back = [] { return false; };
  s.pad_motors = [](uint8_t, uint8_t) {};
  return s;
}

RuntimeServices g_rt_services = runtime_default_services();
