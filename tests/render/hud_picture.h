// The HD race HUD checked as a picture, shared by the recording device's
// test and the Direct3D 11 device's: three synthetic capture frames (a race
// frame with lap, position, times, the tachometer, a map with three dots,
// the tyres and a result bar; a results frame with three rows and the
// result buttons; a licence test's frame with the tachometer and the column
// of target times with their gold, silver and bronze cups), built for a
// 640 x 360 output over a plain backdrop, and the pictures they must give,
// painted from the HUD's own coordinates and colours.
#pragma once
#include <string>
#include <vector>

#include "render/hud_overlay.h"
#include "render/ui_item.h"
#include "tests/render/overlay_raster.h"

constexpr int kHudPictureW = 640, kHudPictureH = 360;

enum class HudPicture { kRace, kResults, kLicence };

// The stem of the frame's picture files: "hud_race", "hud_results", "hud_licence".
std::string hud_picture_stem(HudPicture which);

// Plants the frame's capture records (and the race's car count).
void hud_picture_plant(HudPicture which);
// The backdrop, then the HUD built for the whole 640 x 360 output (mode 2).
std::vector<UiItem> hud_picture_items(const HudOverlay& overlay);
// Checks a drawn frame against the expected picture: judged pixels within
// `tolerance`, every text inked where it belongs, the map's dots in their
// colours. Both pictures and their comparison are written as PNG files
// named after `stem`.
void hud_picture_check(HudPicture which, const HudOverlay& overlay, const RasterFrame& got,
                       int tolerance, const std::string& stem);
// The capture back to a fresh start.
void hud_picture_forget();
