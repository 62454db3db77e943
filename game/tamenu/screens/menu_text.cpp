// The career screens' own text layer: the menu font's four sizes, the text
// colour at the menus' brightness, strings measured and drawn a glyph
// sprite each, thousands separators in a number, a centred line, the shaded
// and the pulsing shaded box of the highlights, and the text image the page
// engine's two-byte text is drawn into.
#include "game/common/text/glyph.h"
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/screens/pulse_state.h"
#include "game/tamenu/screens/text_image.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <initializer_list>

namespace {

constexpr uint32_t kWidthRoom = 2056;  // the width routine's run buffer, terminator included
constexpr uint32_t kWidthRun = kWidthRoom - 1;  // bytes of a run it measures
constexpr uint32_t kFullStopGap = 6;            // after a 'p' or 'P'
constexpr uint32_t kLineBox = 16;               // the centred line's height
constexpr uint32_t kShadeColour = 0x02000000;   // semi-transparent flat polygon
constexpr uint32_t kShadeMode = 0x40;           // background minus foreground
constexpr uint32_t kGrey = 0x010101;

bool wide_lead(uint32_t c) { return c >= kWideFirst && c <= kWideLast; }

// The pair spacing of c followed by n in the spacing table `spacing`.
uint32_t pair_spacing(uint32_t spacing, uint32_t c, uint32_t n) {
  return (lw(lw(spacing + 4 * c) + 4 * (n >> 3)) >> (4 * (n & 7))) & 0xF;
}

}  // namespace

// selects the menu font size a0 (0 to 3; any other changes nothing): its
// glyph and spacing tables, palette and line height into its record; sizes 2
// and 3 take the current text colour over from the first record
void tamenu_8001ac3c(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t size = cpu->a0();
  if (size >= kMenuFontSizeCount) return;
  charge(cpu, 14);
  const MenuFontSize& s = kMenuFontSizes[size];
  if (s.record == kMenuFont2) sw(kMenuFont2 + kTextColour, lw(kMenuFont + kTextColour));
  sh(s.record + kTextSize, size);
  sw(s.record + kTextGlyphs, s.glyphs);
  sw(s.record + kTextKerning, s.spacing);
  sh(s.record + kTextPitch, s.height);
  sh(s.record + kTextSizeClut, lhu(s.record + kTextClut) + s.clut_plus);
}

// the text colour a0 (0x00BBGGRR) of both menu font records, each channel
// scaled by the brightness in tenths; the sprite command above it stays
void tamenu_8001ad54(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t colour = cpu->a0(), b = lw(kMenuBrightness);
  uint32_t scaled = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const int32_t product = int32_t(((colour >> shift) & 0xFF) * b * 10);
    scaled |= (uint32_t(product / 100) & 0xFF) << shift;
  }
  for (uint32_t record : {kMenuFont, kMenuFont2})
    sw(record + kTextColour, (lw(record + kTextColour) & ~kColourMask) | scaled);
}

// v0 = the width in pixels of the string a1 in the first record's size:
// each run of single characters as the font measures it, each run of
// two-byte characters its bytes times half the size's character width; 0
// for no string. A run is measured out of a buffer of its own, so one longer
// than the buffer is measured up to its room.
void tamenu_8001b074(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 2088, .ra_at = 2080, .s_at = 2072, .s_count = 2}> f(cpu);
  const uint32_t run = f.sp() + 16;
  cpu->s(0) = cpu->a1();
  const uint32_t size = lhu(kMenuFont + kTextSize);
  const uint32_t half = (size < kMenuFontSizeCount ? kWideWidths[size] : 0) / 2;
  uint32_t width = 0;
  if (cpu->s(0) != 0) {
    uint32_t at = cpu->s(0);
    while (lbu(at) != 0) {
      const bool wide = wide_lead(lbu(at));
      uint32_t n = 0, skipped = 0;
      while (lbu(at) != 0 && wide_lead(lbu(at)) == wide) {
        const uint32_t bytes = wide && lbu(at + 1) != 0 ? 2 : 1;
        for (uint32_t k = 0; k < bytes; ++k, ++at) {
          if (n < kWidthRun)
            sb(run + n++, lbu(at));
          else
            ++skipped;
        }
        loop_edge(cpu, 10, 0x8001b074);
      }
      sb(run + n, 0);
      if (skipped != 0)
        rt_log(0, "menu text at %08x: a run of %u bytes measured to its first %u", cpu->s(0),
               n + skipped, n);
      cpu->s(1) = at;
      if (wide)
        width += n * half;
      else
        width += CALL_RA(tamenu_8003261c, kCallRa, kMenuFont, run);
      at = cpu->s(1);
    }
  }
  f.leave();
  ret(cpu, width);
}

// draws the string a3 at (a1, a2) into the ordering-table entry a0 with the
// first menu font record: a sprite for each glyph that has a picture, then
// the font's draw mode, which the GPU meets first
void tamenu_8001b280(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t t = kMenuFont;
  uint32_t x = cpu->a1();
  const uint32_t y = cpu->a2();
  uint32_t at = cpu->a3();
  const uint32_t glyphs = lw(t + kTextGlyphs), spacing = lw(t + kTextKerning);
  for (uint32_t c = lbu(at); c != 0;) {
    const uint32_t g = glyphs + kGlyphBytes * c;
    if (lbu(g + kGlyphHeight) != 0) {
      charge(cpu, 24);
      const uint32_t p = prim_take(kTamenuPrimBuffer, kGlyphSpriteBytes);
      prim_link(cpu->s(0), p, kGlyphSpriteWords);
      put_glyph_sprite(p, lw(t + kTextColour), x, y, g, lhu(t + kTextSizeClut));
    }
    const uint32_t n = lbu(++at);
    x += lbu(g + kGlyphAdvance) + 1;
    if (!wide_lead(n) && c < 0x80) {
      x -= pair_spacing(spacing, c, n);
      if ((c | 0x20) == 'p' && n == '.') x += kFullStopGap;
    }
    c = n;
    loop_edge(cpu, 30, 0x8001b280);
  }
  CALL_RA(tamenu_8001b22c, kCallRa, t, cpu->s(0));
  f.leave();
}

// copies the decimal string a1 to a0 with a comma before each group of
// three digits from the right; v0 = the commas put in (0 for fewer than
// four digits), -1 for no string, which writes nothing
void tamenu_8001b6b4(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t out = cpu->a0(), in = cpu->a1();
  if (in == 0) {
    ret(cpu, uint32_t(-1));
    return;
  }
  uint32_t len = 0;
  while (lbu(in + len) != 0) {
    ++len;
    loop_edge(cpu, 4, 0x8001b6b4);
  }
  const uint32_t digits = lbu(in) == '-' ? len - 1 : len;
  uint32_t commas = 0;
  if (digits >= 4) commas = digits / 3 - (digits % 3 == 0 ? 1 : 0);
  uint32_t o = len + commas, left = commas;
  for (uint32_t from_end = 0; from_end <= len; ++from_end) {
    sb(out + o--, lbu(in + len - from_end));
    if (from_end != 0 && from_end % 3 == 0 && left != 0) {
      sb(out + o--, ',');
      --left;
    }
    loop_edge(cpu, 10, 0x8001b6b4);
  }
  ret(cpu, commas);
}

// prints the string a3 in size 0 and the colour a2 centred in the box a1
// (int16 x0, y0, x1, y1) into the ordering-table entry a0
void tamenu_800186dc(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a3();
  const uint32_t colour = cpu->a2();
  CALL_RA(tamenu_8001ac3c, kCallRa, 0u);
  CALL_RA(tamenu_8001ad54, kCallRa, colour);
  const int32_t w = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, cpu->s(2)));
  const int32_t x0 = int16_t(lhu(cpu->s(1))), y0 = int16_t(lhu(cpu->s(1) + 2));
  const int32_t x1 = int16_t(lhu(cpu->s(1) + 4)), y1 = int16_t(lhu(cpu->s(1) + 6));
  const int32_t x = x0 + ((x1 - x0 - w) >> 1), y = y0 + ((y1 - y0 - int32_t(kLineBox)) >> 1);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(x), uint32_t(y), cpu->s(2));
  f.leave();
}

// the box between the corners a1 darkened by the grey level a2 into the
// ordering-table entry a0: a semi-transparent polygon whose subtracting
// draw mode the GPU meets first
void tamenu_8001b810(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_80031edc, kCallRa, cpu->s(0), cpu->a1(), kShadeColour | cpu->a2() * kGrey);
  CALL_RA(tamenu_800327b0, kCallRa, cpu->s(0), kShadeMode);
  f.leave();
}

// the shaded box over the corners a1 into the entry a0 at the level of the
// pulse state a2 (0: the default one), which then moves a step on, turning
// at 100 and at 0
void tamenu_8001b85c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a2() != 0 ? cpu->a2() : kDefaultPulseState;
  const uint32_t st = cpu->s(0);
  if (lbu(st + kPulseStateStep) == 0) {
    sb(st + kPulseStateStep, kPulseDefaultStep);
    sh(st + kPulseStateDirection, uint32_t(-1));
    sb(st + kPulseStateLevel, kPulseTop);
  }
  CALL_RA(tamenu_8001b810, kCallRa, cpu->a0(), cpu->a1(), lbu(st + kPulseStateLevel));
  const uint32_t step = lbu(st + kPulseStateStep);
  const int32_t direction = int16_t(lhu(st + kPulseStateDirection));
  uint32_t level = (lbu(st + kPulseStateLevel) + uint32_t(int32_t(step) * direction)) & 0xFF;
  if (level > kPulseTop) {
    sh(st + kPulseStateDirection, uint32_t(-1));
    level = kPulseTop;
  }
  if (level < step) {
    sh(st + kPulseStateDirection, 1);
    level = 0;
  }
  sb(st + kPulseStateLevel, level);
  f.leave();
}

// sets up the text image in the VRAM rectangle a0 (int16 x, y, width,
// height) with its palette at a1 (y << 16 | x): the pixel buffer cleared,
// the sprite record made for a 64 x 256 image there, the palette uploaded
void tamenu_80023828(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  const uint32_t w = lhu(cpu->s(0) + 4), h = lhu(cpu->s(0) + 6);
  uint32_t halves = w * h;
  if (halves > kTextImagePixelBytes / 2) {
    rt_log(0, "text image %u x %u: cleared to its buffer's %u halfwords", w, h,
           kTextImagePixelBytes / 2);
    halves = kTextImagePixelBytes / 2;
  }
  for (uint32_t i = 0; i < halves; ++i) {
    sh(kTextImagePixels + 2 * i, 0);
    loop_edge(cpu, 4, 0x80023828);
  }
  CALL_RA(tamenu_80034b74, kCallRa, kTextImage);
  sw(kTextImage + kTextImageWorkA, kTextImageWork);
  sw(kTextImage + kTextImageWorkB, kTextImageWork);
  sw(kTextImage + kTextImageBuffer, kTextImagePixels);
  const uint32_t px = cpu->s(1) & 0xFFFF, py = cpu->s(1) >> 16;
  sh(kTextImage + kTextImageClut, (py << 6) | (px >> 4));
  const uint32_t desc = f.sp() + 16;
  sh(desc, lhu(cpu->s(0)));
  sh(desc + 2, lhu(cpu->s(0) + 2));
  sh(desc + 4, kTextImageW);
  sh(desc + 6, kTextImageH);
  CALL_RA(tamenu_80034bb4, kCallRa, kTextImage, desc);
  sh(desc, px);
  sh(desc + 2, py);
  sh(desc + 4, kTextImageColours);
  sh(desc + 6, 1);
  CALL_RA(tamenu_8004b0e8, kCallRa, desc, kTextImagePalette);
  CALL_RA(tamenu_8004ae3c, kCallRa, 0u);
  f.leave();
}

// v0 = the text image's sprite record
void tamenu_8002393c(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, kTextImage);
}
