// What the run time asks of the layers above it (the enhancements, the HD
// front end, the input chain). The run time never names those layers: it
// calls through this one record, which the host fills in at start-up. Until
// then every entry is a harmless default (nothing to reset, no filter takes
// the pad, no HUD or lamp ranges), so the run time also runs alone.
#pragma once
#include <cstdint>

struct RuntimeServices {
  // An executable switch has loaded the executable whose resident module is
  // `resident`: the per-executable state above the run time starts again.
  void (*exec_switched)(const char* resident);
  // Once per vertical blank, after the game's own handlers.
  void (*vblank)();

  // The GPU's questions about the packet it draws (its guest address).
  // The packet lies in one of the race HUD's drawing ranges.
  bool (*hud_packet)(uint32_t packet);
  // The anchoring vertex of a lamp polygon (0 or 1), 0xFFFFFFFF outside every lamp range.
  uint32_t (*lamp_packet)(uint32_t packet);
  // The current HD screen shows the game's 3D car showroom.
  bool (*showroom_screen)();

  // The filters through which the redrawn screens and the settings pages take
  // over the pad's two button bytes (active low) before the game reads them;
  // each returns whether it took them.
  bool (*custom_race_pad)(uint16_t& buttons);  // active-high word
  bool (*title_pad)(uint8_t& lo, uint8_t& hi);
  bool (*options_pages_pad)(uint8_t& lo, uint8_t& hi);
  bool (*garage_pad)(uint8_t& lo, uint8_t& hi);
  bool (*collection_pad)(uint8_t& lo, uint8_t& hi);
  // The screen up takes circle as back.
  bool (*circle_is_back)();
  // The pad's two motors as the game drives them (small: 0 or 0xFF).
  void (*pad_motors)(uint8_t small, uint8_t large);
};

// The defaults: what the run time does with nothing above it.
RuntimeServices runtime_default_services();
extern RuntimeServices g_rt_services;

// Preservation modes: 0 enhanced, 1 Preservation (every enhancement off),
// 2 Preservation+ (off, but races keep resolution, 16:9, the whole track and
// geometry correction). Set by the settings; read by every hook stub and by
// the pad.
extern int32_t g_original_game;
