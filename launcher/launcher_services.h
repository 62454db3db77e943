// What start-up asks of the launcher window and the release check, and what
// the window asks of the program around it.
#pragma once
#include "launcher/update.h"

#include <cstdint>
#include <string>

// A game pad as XInput reports it: the button word, the triggers 0 to 255 and
// the sticks -32768 to 32767, up positive.
struct HostPad {
  uint16_t buttons = 0;
  uint8_t lt = 0, rt = 0;
  int16_t lx = 0, ly = 0, rx = 0, ry = 0;
};
// The console-style HID pad and the racing wheel as the last input poll left
// them: what the settings pages' binding capture reads of them.
struct HostHidPad {
  bool connected = false;
  uint32_t buttons = 0;      // bit 0 cross, 1 circle, 2 square, 3 triangle ... 15 right
  float l2 = 0, r2 = 0;      // 0 .. 1
  float lx = 0, ly = 0, rx = 0, ry = 0;  // -1 .. 1, up positive
};
struct HostWheel {
  bool connected = false;
  uint64_t buttons = 0;
  int hat = -1;        // degrees clockwise from up, -1 centred
  float axes[8] = {};  // x, y, z, rx, ry, rz, slider 0, slider 1: -1 .. 1
};

// The launcher never names the host: the window and the settings pages call
// through this one record, which the host fills in at start-up. Until then
// there are no pads, keys or wheel, the clock stands still, the disc search
// begins in the current folder, the game window stays a window and neither
// restarts nor quits.
struct LauncherHostServices {
  // The game pad at user index `index` (0 to 3); false when no pad answers there.
  bool (*pad)(int index, HostPad& pad);
  // The folder the program was started from: where the disc search begins.
  const std::string& (*startup_folder)();
  // For the settings pages: whether a racing wheel is connected, and its
  // name; a short push of the rim to the left (-1) or right (+1).
  bool (*wheel)(std::string& name);
  void (*wheel_pulse)(int direction);
  // For the binding capture: the virtual key is down now; its name in the
  // settings' key syntax (empty for none); the HID pad and the wheel; a
  // millisecond clock; whether the game window has the keyboard focus.
  bool (*key_down)(int vk);
  std::string (*key_name)(int vk);
  void (*hid_pad)(HostHidPad& out);
  void (*wheel_input)(HostWheel& out);
  uint64_t (*ms)();
  bool (*focused)();
  // For the settings pages: the game window's borderless full screen, read
  // and set; the game started again (false when it could not be); the
  // program asked to quit.
  bool (*fullscreen)();
  void (*set_fullscreen)(bool on);
  bool (*restart_game)();
  void (*request_quit)();
};

extern LauncherHostServices g_launcher_host;

// Whether game.disc names a usable image (launcher.cpp).
bool launcher_disc_ready();
// Records the image the start-up found to be the wrong disc.
void launcher_disc_rejected(const std::string& disc);
// The launcher window (launcher_win32.cpp); true when the game is to start.
// It shows the image game.disc names, else one the search finds.
bool run_launcher(const std::string& settings_file, const UpdateInfo* offer);
// Whether this build has the window (the build without one plays at once).
bool launcher_has_window();
