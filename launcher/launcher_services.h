// What start-up asks of the launcher window and the release check, and what
// the window asks of the program around it.
#pragma once
#include "launcher/update.h"

#include <cstdint>
#include <string>

// The launcher never names the host: the window calls through this one
// record, which the host fills in at start-up. Until then there are no pads
// and the disc search begins in the current folder.
struct LauncherHostServices {
  // The buttons and left stick of the game pad at user index `index` (0 to 3);
  // false when no pad answers there.
  bool (*pad)(int index, uint32_t& buttons, int& stick_x, int& stick_y);
  // The folder the program was started from: where the disc search begins.
  const std::string& (*startup_folder)();
  // For the settings pages: whether a racing wheel is connected, and its
  // name; a short push of the rim to the left (-1) or right (+1).
  bool (*wheel)(std::string& name);
  void (*wheel_pulse)(int direction);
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
