// The whole game's composed frames (game_run::composed(), the frame a player
// sees) checked where the HD screens place what they draw, worked out from
// the screens' own layout rules, not from a picture the code made:
// - the chrome of the front end's screens and of the career's HD pages, on
//   the 1920 x 1080 design canvas scaled to the output (its 16:9 area the
//   whole 1280 x 720 frame, scale 2/3): the header's accent bar, the quad
//   (B - 18, 52), (B - 6, 52), (B - 22, 140), (B - 34, 140) with B = 96, and
//   the footer's first slanted bar, 14 wide from x = 96 at y = h - 50,
//   shifted 10 to the right at y = h - 74; both in the accent orange from
//   0xff1c70ff at the top to 0xff0a40d6 at the bottom;
// - the HD race HUD's tachometer: a dial band of radius 35.5 game pixels,
//   7 wide, round the dial's centre, opaque black from the scale's start at
//   (1399 / 4096) of a turn (screen y down) towards its red zone, the scale
//   marks reaching radius 38.75, all scaled by s = h / 240 of the picture.
#pragma once

#include "tests/game/game_disc_run.h"
#include "tests/render/overlay_raster.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace whole_game_hd {

constexpr float kDesign = 720.0f / 1080.0f;  // output pixels a design unit

inline int red(uint32_t c) { return int(c & 0xFF); }
inline int green(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blue(uint32_t c) { return int((c >> 16) & 0xFF); }

// Between the accent's top (ff, 70, 1c) and bottom (d6, 40, 0a) colours,
// with a few steps of rounding either way.
inline bool accent(uint32_t c) {
  return red(c) >= 0xd0 && green(c) >= 0x38 && green(c) <= 0x78 && blue(c) <= 0x24;
}

// What is wrong with the frame's header and footer: "" when the accent bar
// and the footer's first bar are there, and the frame beside them is not
// the accent.
inline std::string chrome_fault(const RasterFrame& f) {
  if (f.w != 1280 || f.h != 720) return "no composed frame of 1280 x 720";
  auto at = [&f](float x, float y) { return f.at(int(x * kDesign), int(y * kDesign)); };
  // The accent bar at its middle height, y = 96: its edges there run from
  // x = 70 to 82 (B - 26 to B - 14).
  if (!accent(at(76, 96))) return "no header accent bar at (76, 96)";
  if (accent(at(56, 96)) || accent(at(100, 96))) return "the header's accent runs wider than its bar";
  // The footer's first bar at y = h - 62: from x = 101 to 115.
  const float fy = 1080 - 62;
  if (!accent(at(108, fy))) return "no footer bar at (108, h - 62)";
  if (accent(at(88, fy))) return "the footer's accent starts left of its bar";
  return "";
}

// The tachometer's dial in `hud` (the composed frame), against `picture`
// (the game's picture alone, composed without the overlays): the pixels the
// overlays changed in the frame's right half are the dial's (the HUD pulls
// the tachometer to the right edge), so their leftmost and topmost give the
// band's outer edge at 180 and 270 degrees and so the centre; along the
// band's middle from 130 to 250 degrees, most pixels are the band's black
// (the scale marks cross it). "" when so.
inline std::string dial_fault(const RasterFrame& hud, const RasterFrame& picture) {
  if (hud.px.empty() || hud.w != picture.w || hud.h != picture.h) return "no composed frame";
  const float s = float(hud.h) / 240;
  int left = hud.w, top = hud.h, right = -1;
  for (int y = 0; y < hud.h; ++y)
    for (int x = hud.w / 2; x < hud.w; ++x)
      if (hud.at(x, y) != picture.at(x, y)) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
      }
  if (right < 0) return "the overlays changed nothing in the frame's right half";
  const float outer = (35.5f + 3.5f) * s;  // the band's outer edge
  const float cx = float(left) + outer, cy = float(top) + outer;
  // Right of the centre the scale ends at 325 degrees: cos 325 = 0.819.
  const float reach = float(right) - cx;
  if (reach < 0.7f * outer || reach > 0.95f * outer)
    return "the dial's right reach is " + std::to_string(reach) + " pixels, not 0.82 of its radius";
  int black = 0, n = 0;
  constexpr float kPi = 3.14159265358979f;
  for (int deg = 130; deg <= 250; deg += 2, ++n) {
    const float a = float(deg) * kPi / 180;
    const int x = int(std::lround(cx + 35.5f * s * std::cos(a))), y = int(std::lround(cy + 35.5f * s * std::sin(a)));
    if (x < 0 || y < 0 || x >= hud.w || y >= hud.h) continue;
    const uint32_t c = hud.at(x, y);
    if (red(c) < 40 && green(c) < 40 && blue(c) < 40) ++black;
  }
  if (black * 10 < n * 7) return "the dial band is black at " + std::to_string(black) + " of " + std::to_string(n) + " places";
  return "";
}

// The run's stages checked: those named in `chrome` show the HD screens'
// header and footer, those in `dial` the HD HUD's dial; a named stage the
// run did not take is a fault too.
inline std::vector<std::string> stage_faults(std::initializer_list<const char*> chrome,
                                             std::initializer_list<const char*> dial) {
  std::vector<std::string> faults;
  auto each = [&faults](std::initializer_list<const char*> names, bool hud) {
    for (const char* name : names) {
      bool seen = false;
      for (const game_run::Stage& st : game_run::stages()) {
        if (st.name != name) continue;
        seen = true;
        const std::string f = hud ? dial_fault(st.frame, st.picture) : chrome_fault(st.frame);
        if (!f.empty()) faults.push_back(st.name + ": " + f);
      }
      if (!seen) faults.push_back(std::string(name) + ": no such stage");
    }
  };
  each(chrome, false);
  each(dial, true);
  return faults;
}

}  // namespace whole_game_hd
