// What the renderer's composition asks of the race enhancements: the sky
// course, the rear view and the HD race HUD.
#pragma once
#include <vector>

#include "render/hud_overlay.h"
#include "render/ui_item.h"

// The current course's sky name ("sky_" + the course's file stem), or null.
const char* ta_sky_course_stem();
// The driver is looking back in the interior view.
bool ta_interior_looking_back();
// Appends the HD race HUD for the picture viewport; false: nothing to draw.
bool ta_hud_build(std::vector<UiItem>& items, const HudOverlay& overlay, float x, float y, float w,
                  float h, int style);

// STAND-IN test control, goes with the stand-in: the sky stem answered
// (null: none). Tests only.
void ta_sky_standin_stem(const char* stem);
