// What the renderer's composition asks of the race enhancements: the sky
// course, the in-car cockpit and rear view, and the HD race HUD. The builders
// append UiItems for the picture viewport (x, y, w, h in output pixels); they
// read the car and the race themselves.
#pragma once
#include <vector>

#include "render/hud_overlay.h"
#include "render/ui_item.h"

// The current course's sky name ("sky_" + the course's file stem), or null.
const char* ta_sky_course_stem();
// The driver is looking back in the interior view.
bool ta_interior_looking_back();
// The cockpit of the in-car view, `steer` being the player's steering (-1
// full left to 1 full right); the wheel follows it smoothly over frames.
void ta_cockpit_build(std::vector<UiItem>& items, float x, float y, float w, float h, float steer);
// The rear window of the in-car view while the driver looks back, with a
// roll cage in a race car.
void ta_rear_window_build(std::vector<UiItem>& items, float x, float y, float w, float h);
// Appends the HD race HUD; false: nothing to draw.
bool ta_hud_build(std::vector<UiItem>& items, const HudOverlay& overlay, float x, float y, float w,
                  float h, int style);
