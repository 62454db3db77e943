// What start-up asks of the launcher window and the release check.
#pragma once
#include "launcher/update.h"

#include <string>

// Whether game.disc names a usable image (launcher.cpp).
bool launcher_disc_ready();
// Records the image the start-up found to be the wrong disc.
void launcher_disc_rejected(const std::string& disc);
// The launcher window (launcher_win32.cpp); true when the game is to start.
// It shows the image game.disc names, else one the search finds.
bool run_launcher(const std::string& settings_file, const UpdateInfo* offer);
// Whether this build has the window (the build without one plays at once).
bool launcher_has_window();
