// Machines without GDI: a fixed synthetic font stands in for the system's, so
// that the atlas, its metrics and every text layout come out the same on every
// run. Each glyph is a block of full coverage: capitals and digits from row 48
// to the baseline at 140, lower case from the x-height at 76, ascenders from
// 44, descenders to 168; punctuation smaller.
#include <cstring>

#include "render/hud_font.h"
#include "runtime/log.h"

namespace {

int32_t width_of(char c) {
  if (c == ' ') return 38;
  if (std::strchr("il.,:;'!|`", c)) return 34;
  if (std::strchr("fjrt()[]{}\"-", c)) return 50;
  if (std::strchr("mwMW@%", c)) return 124;
  if (c >= '0' && c <= '9') return 84;
  if (c >= 'A' && c <= 'Z') return 96;
  return 80;
}

// Inked rows [top, bottom) of a glyph's block, in cell rows after the font's offset.
void rows_of(char c, int& top, int& bottom) {
  top = 48, bottom = 140;
  if (c >= 'a' && c <= 'z') {
    top = std::strchr("bdfhklt", c) ? 44 : 76;
    if (std::strchr("gjpqy", c)) bottom = 168;
  } else if (std::strchr(".,:;", c)) {
    top = 120;
  } else if (std::strchr("-=+~", c)) {
    top = 84, bottom = 100;
  } else if (std::strchr("'\"`^", c)) {
    bottom = 76;
  } else if (c == '_') {
    top = 150, bottom = 158;
  }
}

}  // namespace

bool hud_font_raster(const std::vector<std::string>& faces, bool italic, HudFont& out) {
  (void)italic;  // the stand-in font is upright in both variants
  if (faces.empty()) return false;
  rt_log(16, "HD HUD font: %s", faces.front().c_str());
  int32_t widths[95];
  for (int c = 32; c <= 126; ++c) widths[c - 32] = width_of(char(c));
  HudGlyphRec fresh[127] = {};
  std::memcpy(out.glyphs, fresh, sizeof fresh);
  int placed = hud_font_pack(widths, out.glyphs);
  out.pixels.assign(size_t(kAtlasSize) * kAtlasSize, 0);
  for (int c = 33; c < 32 + placed; ++c) {
    const HudGlyphRec& g = out.glyphs[c];
    int top, bottom;
    rows_of(char(c), top, bottom);
    // Side bearings of 4 pixels, as a real face leaves them.
    int left = g.x + kCellMargin + 4, right = g.x + kCellMargin + g.advance - 4;
    for (int y = g.y + top; y < g.y + bottom; ++y)
      std::memset(&out.pixels[size_t(y) * kAtlasSize + size_t(left)], 255, size_t(right - left));
  }
  return true;
}
