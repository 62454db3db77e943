// The menus' text: the big text, a string drawn glyph by glyph with pair
// kerning and a letter spacing, and its widths; the big text two pixels
// lower for the frames that ask for it; numbers in fixed digit cells;
// fixed-pitch letters centred in their cells; a number scaled by 1000/1014
// as text; short strings such as times laid out letter by letter from a
// table; and the skip of a fixed seven-character prefix.
#include "game/common/sdk/clib/clib.h"
#include "game/common/text/glyph.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"

#include <initializer_list>

namespace {

constexpr uint32_t kPrefixLength = 7;
constexpr uint32_t kLayoutLetters = 9;  // the fixed-layout text's table length

// The big text's pair value of (c, n): four bits of c's row of 16 words,
// the word by the following code without its bit 7.
uint32_t big_kerning(uint32_t rows, uint32_t c, uint32_t n) {
  uint32_t row = lw(rows + 4 * c);
  return (lw(row + 4 * ((n >> 3) % kKerningRowWords)) >> (4 * (n & 7))) & 15;
}

// The numbers' cells by font size: a digit, a minus sign, anything else.
struct Cells {
  int32_t digit, minus, other;
};
Cells cells_of(int32_t size) {
  if (size == 1) return {7, 7, 3};
  if (size == 2) return {8, 8, 4};
  return {13, 9, 5};
}
bool is_digit(uint32_t c) { return c - '0' < 10; }

}  // namespace

namespace menu {

// The big text's glyphs: the string (stack +16) at (a2, a3) with the text
// state a0 into the entry a1, the letter spacing (stack +20) added to every
// advance; the glyphs linked right behind the run's draw-mode packet, so
// they reach the GPU last character first. v0 = the last advance step (the
// draw-mode packet for an empty string).
void glyph_run(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  const uint32_t t = cpu->a0(), entry = cpu->a1();
  uint32_t x = cpu->a2();
  const uint32_t y = cpu->a3();
  uint32_t s = arg<4>(cpu);
  const uint32_t spacing = arg<5>(cpu);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t run = lib_call(cpu, lib.text->run_packet, t, entry);
  const uint32_t write_at = lib.frame->prim_buffer + kPrimWrite;
  const uint32_t glyphs = lw(t + kTextGlyphs), rows = lw(t + kTextKerning);
  const uint32_t colour = lw(t + kTextColour), clut = lhu(t + kTextSizeClut);
  uint32_t w = lw(write_at);
  uint32_t last = run;
  uint32_t c = lbu(s);
  while (c != 0) {
    const uint32_t g = glyphs + kGlyphBytes * c;
    if (lbu(g + kGlyphHeight) != 0) {
      prim_link(run, w, kGlyphSpriteWords);
      put_glyph_sprite(w, colour, x, y, g, clut);
      w += kGlyphSpriteBytes;
    }
    const uint32_t n = lbu(++s);
    last = lbu(g + kGlyphAdvance) - big_kerning(rows, c, n) + spacing;
    x += last;
    c = n;
    loop_edge(cpu, 34, 0x8003a730);
  }
  sw(write_at, w);
  f.leave();
  ret(cpu, last);
}
TA_LIB_COPIES(menu::glyph_run, tamain_8003a730, taos_8001f034);

// The big text: the string a3 at (a1, a2) into the entry a0 in the current
// font, colour and sprite command, with the letter spacing at stack +16.
void big_string(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 10);
  const uint32_t spacing = arg<4>(cpu);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  lib_call(cpu, lib.glyph_run, lib.text->text_state, cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), spacing);
  f.leave();
}
TA_LIB_COPIES(menu::big_string, tamain_8003a874_orig, taos_8001f178_orig);

// The big text's width: the string a1 in font size a0 drawn with the letter
// spacing a2, the text width's one pixel a character replaced by it.
void spaced_width(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 12);
  const uint32_t size = cpu->a0(), s = cpu->a1(), spacing = cpu->a2();
  uint32_t n = 0;
  while (lbu(s + n) != 0) {
    ++n;
    loop_edge(cpu, 4, 0x8003a8bc);
  }
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t w = lib_call(cpu, lib.text_width, size, s);
  f.leave();
  ret(cpu, w + (spacing - 1) * n);
}
TA_LIB_COPIES(menu::spaced_width, tamain_8003a8bc, taos_8001f1c0);

// The shifted big text: the big text two pixels lower with no spacing, only
// in a frame whose screen has set the flag to 1. The HD capture finds the
// caller's own return address at sp + 24 of this frame.
void shifted_text(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  if (int8_t(lbu(lib.picture_request)) == 1)
    lib_call_ra(cpu, lib.big_text, lib.shifted_text_ra, cpu->a0(), cpu->a1(), cpu->a2() + 2, cpu->a3(), 0u);
  f.leave();
}
TA_LIB_COPIES(menu::shifted_text, tamain_80035e08, taos_80014764);

// The width of a size-2 big text without spacing.
void title_width(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.spaced_width, 2u, cpu->a0(), 0u);
  f.leave();
}
TA_LIB_COPIES(menu::title_width, tamain_80035f44, taos_800148a0);

// The numeric string a3 at (a1, a2) into the entry a0: digits and minus
// signs centred in the cells of font size stack +16 (on the digit's cell
// either way), anything else drawn at the pen and then stepped over.
void numeric_text(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0(), y = cpu->a2();
  int32_t x = int32_t(cpu->a1());
  uint32_t s = cpu->a3();
  const uint32_t size = arg<4>(cpu);
  const Cells cells = cells_of(int32_t(size));
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 20, .s_count = 5}> f(cpu);
  const uint32_t one = f.sp() + 16;
  sb(one + 1, 0);
  for (uint32_t c = lbu(s); c != 0; c = lbu(++s)) {
    sb(one, c);
    const int32_t w = int32_t(lib_call(cpu, lib.text_width, size, one));
    int32_t at = x;
    if (is_digit(c)) {
      x += cells.digit;
      at = x - ((w + cells.digit) >> 1);
    } else if (c == '-') {
      x += cells.minus;
      at = x - ((w + cells.digit) >> 1);
    } else {
      x += cells.other;
    }
    lib_call(cpu, lib.draw_text, entry, uint32_t(at), y, one);
    loop_edge(cpu, 30, 0x80036030);
  }
  f.leave();
}
TA_LIB_COPIES(menu::numeric_text, tamain_80036030, taos_8001498c);

// The fixed-pitch text: the string a3 from (a1, a2) into the entry a0, each
// letter centred in its cell of stack +16 pixels, measured in font size
// stack +20, drawn one at a time from the one-character string.
void pitch_text(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 16);
  const uint32_t entry = cpu->a0(), y = cpu->a2();
  int32_t x = int32_t(cpu->a1());
  uint32_t s = cpu->a3();
  const int32_t cell = int32_t(arg<4>(cpu));
  const uint32_t size = arg<5>(cpu);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  for (uint32_t c = lbu(s); c != 0; c = lbu(++s)) {
    sb(lib.one_char, c);
    const int32_t w = int32_t(lib_call(cpu, lib.text_width, size, lib.one_char));
    lib_call_ra(cpu, lib.draw_text, lib.pitch_letter_ra, entry, uint32_t(x + ((cell - w) >> 1)), y, lib.one_char);
    x += cell;
    loop_edge(cpu, 20, 0x8003a924);
  }
  f.leave();
}
TA_LIB_COPIES(menu::pitch_text, tamain_8003a924, taos_8001e114);

// Writes a1 x 1000 / 1014 in decimal at a0, without leading zeros, and the
// suffix a2 behind it.
void scaled_number(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 50);
  uint32_t at = cpu->a0();
  const uint32_t suffix = cpu->a2();
  int32_t v = int32_t(quot_s(cpu->a1() * 1000, 1014));
  bool written = false;
  for (int32_t unit : {1000, 100, 10}) {
    const int32_t d = v / unit;
    if (unit == 1000 ? d > 0 : written || d != 0) {
      sb(at++, uint32_t('0' + d));
      v -= d * unit;
      written = true;
    }
  }
  sb(at++, uint32_t('0' + v));
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clib->strcpy, at, suffix);
  f.leave();
}
TA_LIB_COPIES(menu::scaled_number, tamain_8003a9d8, taos_8001e1c8);

// The fixed-layout text: the string a3 from (a1, a2) into the entry a0, at
// most nine letters, each the layout's advance after the one before (the
// second layout when the string starts with a digit and a minus sign), a 1
// two pixels right of its place; each letter drawn from the one-character
// string, the terminator written there too.
void layout_text(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0(), y = cpu->s(2) = cpu->a2(), s = cpu->s(3) = cpu->a3();
  int32_t x = int32_t(cpu->s(1) = cpu->a1());
  const uint32_t one = lib.one_char;
  const bool dash = lib_call_ra(cpu, lib.digit_dash, lib.layout_form_ra, s) == 1;
  const uint32_t advances = lib.layout_advances[dash ? 1 : 0];
  for (uint32_t k = 0; k < kLayoutLetters; ++k) {
    const uint32_t c = lbu(s + k);
    sb(one, c);
    if (c == 0) break;
    lib_call_ra(cpu, lib.draw_text, lib.layout_letter_ra, entry, uint32_t(c == '1' ? x + 2 : x), y, one);
    x += int8_t(lbu(advances + k));
    loop_edge(cpu, 14, 0x8003ab48);
  }
  f.leave();
}
TA_LIB_COPIES(menu::layout_text, tamain_8003ab48, taos_8001e338_orig);

// v0 = the string a0 past its fixed seven-character prefix when it has it,
// else a0.
void prefix_skip(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 10);
  const uint32_t s = cpu->a0();
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t d = lib_call(cpu, lib.strncmp, s, lib.prefix, kPrefixLength);
  f.leave();
  ret(cpu, d == 0 ? s + kPrefixLength : s);
}
TA_LIB_COPIES(menu::prefix_skip, tamain_80035264, taos_80013bc0);

}  // namespace menu

// the numeric string a1's width in the digit cells of font size a0
void tamain_80035f88(CPU* cpu) {
  charge(cpu, 12);
  const Cells cells = cells_of(int32_t(cpu->a0()));
  int32_t w = 0;
  for (uint32_t s = cpu->a1(), c = lbu(s); c != 0; c = lbu(++s)) {
    w += is_digit(c) ? cells.digit : c == '-' ? cells.minus : cells.other;
    loop_edge(cpu, 10, 0x80035f88);
  }
  ret(cpu, uint32_t(w));
}
TA_COPIES(tamain_80035f88, taos_800148e4);
