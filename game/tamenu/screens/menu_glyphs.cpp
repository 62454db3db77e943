// The career menus' captions, glyph by glyph: a character's sprite from the
// menu font's glyph table chained after the caption's last one, the
// caption's draw-mode packet, and the widths of the four font sizes.
#include "game/common/text/glyph.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/engine/text_state.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kGpuStatus = 0x1f801814;
constexpr uint32_t kDithering = 0x200;
constexpr uint32_t kDrawModeCommand = 0xE1000000;
constexpr uint32_t kComma = ',';
constexpr uint32_t kCommaStep = 10;  // the string drawer takes 6 back before a comma
constexpr uint32_t kCommaWidth = 4;
constexpr uint32_t kCellMargin = 2;  // a character advances by its cell width less this
constexpr uint32_t kSizes = 4;
constexpr uint32_t kWidthSteps[kSizes] = {14, 24, 18, 18};
constexpr uint32_t kSizeSteps[kSizes] = {16, 24, 18, 18};

}  // namespace

// draws the character a0 in the menu font after the caption's last glyph
// and moves the running offset on (a character without a picture too); v0 = 0
void tamenu_8001ab1c(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t t = kMenuFont, c = cpu->a0() & 0xFF;
  const uint32_t step = c == kComma ? kCommaStep : lhu(t + kTextPitch) - kCellMargin;
  const uint32_t g = lw(t + kTextGlyphs) + kGlyphBytes * c;
  const uint32_t offset = lhu(t + kTextPitchOffset);
  if (lbu(g + kGlyphHeight) != 0) {
    charge(cpu, 30);
    const uint32_t p = prim_take(kTamenuPrimBuffer, kGlyphSpriteBytes);
    prim_link(lw(t + kTextLink), p, kGlyphSpriteWords);
    const uint32_t x = lhu(t + kTextCursorX) + offset + lbu(g + kGlyphLeft);
    put_glyph_sprite(p, lw(t + kTextColour), x, lhu(t + kTextCursorY), g, lhu(t + kTextSizeClut));
    sw(t + kTextLink, p);
  }
  sh(t + kTextPitchOffset, offset + step);
  ret(cpu, 0);
}

// v0 = the character step of the font size a0 (0 for no such size); called
// by address only
void tamenu_8001ae38(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t size = cpu->a0();
  ret(cpu, size < kSizes ? kSizeSteps[size] : 0);
}

// v0 = the width in pixels of the string a1 in the font size a0: a step a
// character, 4 a comma; 0 for no string or no such size
void tamenu_8001aee0(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t size = cpu->a0(), s = cpu->a1();
  if (s == 0 || size >= kSizes) {
    ret(cpu, 0);
    return;
  }
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = s;
  cpu->s(1) = kWidthSteps[size];
  const uint32_t n = CALL_RA(tamenu_800458ac, kCallRa, cpu->s(0));
  uint32_t width = 0;
  for (uint32_t i = 0; i < n; ++i) {
    width += lbu(cpu->s(0) + i) == kComma ? kCommaWidth : cpu->s(1);
    loop_edge(cpu, 8, 0x8001aee0);
  }
  ret(cpu, width);
  f.leave();
}

// appends the draw-mode packet of the font a0's texture page, with the
// dithering the GPU reports now, at the head of the entry a1
void tamenu_8001b22c(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t font = cpu->a0(), entry = cpu->a1();
  const uint32_t status = lw(kGpuStatus);
  const uint32_t p = prim_take(kTamenuPrimBuffer, 8);
  prim_link(entry, p, 1);
  sw(p + 4, kDrawModeCommand | (status & kDithering) | lhu(font + kTextPage));
}
