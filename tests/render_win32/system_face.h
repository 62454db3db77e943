// A face the system really has, for the device tests that draw text.
#pragma once
#include <string>
#include <vector>

#include "render/hud_font.h"

// Faces a Windows or wine system may have; the first that GDI really gives is used.
inline const std::vector<std::string> kSomeFaces = {"Tahoma", "Arial", "Segoe UI", "Bahnschrift",
                                                    "Liberation Sans", "DejaVu Sans"};

// The first of them that rasterises into a sound atlas, with that atlas; false when none does.
inline bool some_face(HudFont& f, std::string& face) {
  for (const std::string& name : kSomeFaces) {
    f = HudFont{};
    if (hud_font_raster({name}, false, f) && hud_font_analyse(f)) {
      face = name;
      return true;
    }
  }
  return false;
}
