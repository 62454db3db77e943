// taos's card dialog on the software renderer: the menu tests' synthetic
// font (tests/game/tamain/menus/menu_font_kit.h: solid glyphs of their own
// widths, the space none, no pairs) at taos's font tables and text state,
// size 2 selected, its page of white texels in VRAM; and a frame's ordering table
// as the frame links the dialog's three entries (the panel's E + 16000
// first, the requester's picture's E + 16, the dialog's own E last) behind a
// drawing area over the top 320 x 256, which the GPU then draws.
#pragma once

#include "game/common/text/glyph.h"
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "tests/game/tamain/menus/menu_font_kit.h"

#include <cstdint>
#include <vector>

namespace taos_dialog {

constexpr uint32_t kPrimWrite = 0x8007a0d4;  // taos's PrimBuffer +4
constexpr uint32_t kPackets = 0x80140000;
constexpr uint32_t kOt = 0x80130000, kArea = 0x80138000;
constexpr int kW = 320, kH = 256;
// The font's pair rows, one zeroed row a size that every code shares, high
// in the heap and clear of the screen system's areas (0x8015f02c to
// 0x8018902c), which a run with the game's own screen set-up fills with its
// ordering tables and packets.
constexpr uint32_t kFontRows = 0x801ef000;

inline void plant_font() {
  namespace mf = menu_font;
  const TextLib& t = kTaosTextLib;
  for (uint32_t size = 0; size < 4; ++size)
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t row = kFontRows + mf::kRowBytes * size;
      sw(t.kerning_tables[size] + 4 * c, row);
      if (c == 0)
        for (uint32_t k = 0; k < mf::kRowBytes; k += 4) sw(row + k, 0);
      const mf::Glyph g = c >= 0x20 ? mf::glyph_of(c) : mf::Glyph{0, 0, 0, 0, 0, 0};
      const uint8_t rec[8] = {g.u, g.v, g.w, g.h, 0xEE, g.top, g.advance, 0xEE};
      put_bytes(t.glyph_tables[size] + kGlyphBytes * c, rec, 8);
    }
  sw(t.text_state + kTextGlyphs, t.glyph_tables[2]);
  sw(t.text_state + kTextKerning, t.kerning_tables[2]);
  sh(t.text_state + kTextClut, mf::kClut);
  sh(t.text_state + kTextPage, mf::kPage);
  sw(t.text_state + kTextColour, mf::kColourWord);
  sh(t.text_state + kTextSizeClut, mf::kClut + 128);
  sh(t.text_state + kTextSize, 2);
  sw(kPrimWrite, kPackets);
  std::vector<uint16_t> white(256 * 256, 0x7FFF);
  g_renderer->vram_write(640, 0, 256, 256, white.data(), false, false);
}

// A fresh frame: the packets from kPackets, the three entries linked and
// empty; E, the entry the dialog is given.
inline uint32_t begin_frame() {
  sw(kPrimWrite, kPackets);
  const uint32_t e = kOt, pic = kOt + 16, panel = kOt + 16000;
  sw(e, 0x00FFFFFF);
  sw(pic, e & 0xFFFFFF);
  sw(panel, pic & 0xFFFFFF);
  sw(kArea, 3u << 24 | (panel & 0xFFFFFF));
  sw(kArea + 4, 0xE3000000);                       // top left (0, 0)
  sw(kArea + 8, 0xE4000000 | 255u << 10 | 319u);  // bottom right (319, 255)
  sw(kArea + 12, 0xE5000000);                      // no offset
  return e;
}

// The frame drawn over a background of `background`.
inline void show(uint16_t background) {
  std::vector<uint16_t> bg(kW * kH, background);
  g_renderer->vram_write(0, 0, kW, kH, bg.data(), false, false);
  gpu_dma_list(kArea & 0x1FFFFF);
}

inline uint16_t pixel(int x, int y) { return uint16_t(g_renderer->vram()[y * kVramW + x] & 0x7FFF); }

}  // namespace taos_dialog
