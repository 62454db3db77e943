// The arcade executable's list screens without a redraw of their own
// (options, replay theatre and its card screen, the two-player battle's car
// screen), redrawn from the text, boxes and sprites the game drew.
#pragma once
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"

void text_screen(FeCanvas& c);

// Where the captured game text went, in output pixels: a game point (gx, gy)
// lies at (cx + (gx - 160) k, (gy - 44) k + 230 s).
struct TextPanelLayout {
  float k = 0;   // output pixels per game pixel
  float cx = 0;  // x of the game's column 160
  float s = 0;   // the canvas scale
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the panel; all 0 when none was drawn
};

// The game's captured strings and boxes as an HD page on `image` under
// `small_title`: the game's own screen title as the page title (else
// `fallback_title`), its rows and boxes on a panel in the front end's colours.
TextPanelLayout text_panel(FeCanvas& c, const std::vector<FeString>& strings, const std::vector<FeBox>& boxes,
                           const char* small_title, const char* image, const std::string& fallback_title);
// The same, for the settings pages' own rows.
TextPanelLayout fe_text_panel(FeCanvas& c, const std::vector<FeString>& strings, const std::vector<FeBox>& boxes,
                              const char* small_title, const char* image, const std::string& fallback_title);
