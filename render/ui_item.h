// One vector element of an overlay, in output pixels (origin top left, y
// down), as every overlay builder hands it to the overlay drawer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct UiItem {
  enum Kind : uint8_t {
    kGradientRect = 0,  // (x0, y0)-(x1, y1), colour at the top, colour2 at the bottom
    kRoundRect = 1,     // corners as 0, corner radius `size`, vertical gradient
    kDisc = 2,          // centre (x0, y0), radius `size`; colour centre, colour2 rim
    kText = 3,          // anchor (x0, y0), cap height `size`, `mode` alignment
    kLine = 4,          // (x0, y0) to (x1, y1), width `size`
    kStroke = 5,        // polyline `points`, width `size`, closed when mode is 1
    kDot = 6,           // centre (x0, y0), radius `size`, ring of width `outline`
    kQuad = 7,          // four corners in `points`, edge feather `outline`
  };
  Kind kind = kGradientRect;  // other values draw nothing
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float size = 0;
  uint32_t colour = 0, colour2 = 0;  // 0xAABBGGRR
  int32_t mode = 0;  // text: <0 left edge at x0, 0 centred, >0 right edge; stroke: 1 closed
  float shadow = 0;
  float outline = 0;
  uint32_t outline_colour = 0xFF000000u;
  std::string text;
  std::vector<float> points;  // x, y pairs
};

// The in-game overlay of this frame (panels, toasts, the save notice).
extern std::vector<UiItem> g_ui;
