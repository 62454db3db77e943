/*
 * Feeds a packed image through the game's own font set-up but writes glyph records straight into
 * guest tables, where blanking overwrites all 1,024 records and so must come before any single
 * glyph is planted.
 */
#include "tests/game/tamain/scene/hud_font_kit.h"

#include "hud_font_kit.routines.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/kit/guest_kit.h"

namespace {
constexpr uint32_t kFontPageCell = 0x800994d0;  // the font's page: none loaded yet
}  // namespace

void hud_font_upload(const std::vector<uint16_t>& img, uint32_t slot) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(img.data());
  const std::vector<uint8_t> raw(bytes, bytes + 2 * img.size());
  const std::vector<uint8_t> packed = files_test::lz_pack(raw);
  StandIn read(TA_SLOT(tamain_8006a1e4), [&](CPU* cpu) {
    put_bytes(cpu->a1(), packed.data(), packed.size());
    cpu->v0() = cpu->a1();
  });
  // A page left from an earlier upload could let the set-up skip its read; the count below checks
  // for exactly one.
  sb(kFontPageCell, 0xFF);
  guest_call(tamain_8006ecec, {slot});
  EXPECT_EQ(read.calls().size(), 1u);
}

void hud_glyphs_blank(uint32_t rows, uint8_t advance) {
  const std::vector<uint8_t> zero(128, 0);
  put_bytes(rows, zero.data(), zero.size());
  const uint8_t blank[8] = {0, 0, 0, 0, 0, 0, advance, 0};
  for (int s = 0; s < 4; ++s)
    for (uint32_t c = 0; c < 256; ++c) {
      // All codes share this one row, so a later write to it changes the kerning of every glyph.
      sw(kHudRowTables[s] + 4 * c, rows);
      put_bytes(kHudGlyphTables[s] + 8 * c, blank, 8);
    }
}

void hud_glyph(int size, char ch, int u, int v, int w, int h, int left, int top, int advance) {
  const uint8_t rec[8] = {uint8_t(u), uint8_t(v), uint8_t(w), uint8_t(h), uint8_t(left), uint8_t(top), uint8_t(advance), 0};
  // Where char is signed, code 0xE9 is -23; the cast makes it 233, offset 1,864, not an address
  // before the table.
  put_bytes(kHudGlyphTables[size] + 8 * uint8_t(ch), rec, 8);
}
