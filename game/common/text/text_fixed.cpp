// Fixed-pitch text: a cursor and a pitch in the text state, a text run
// started into an entry, and characters drawn one by one at the cursor, each
// glyph linked after the one before so that a run reaches the GPU in output
// order; strings either as they are or through the C library's format
// engine, whose output routine is the character entry.
#include "game/hooks/text.h"
#include "game/common/text/glyph.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace text {

// draws the character a0 (its low byte) at the cursor plus the pitch offset,
// linked after the run's last glyph, and moves the offset on by the pitch,
// with a picture or not; v0 = 0, so the format engine goes on
void put_char(CPU* cpu, const TextLib& lib) {
  charge(cpu, 30);
  const uint32_t t = lib.text_state;
  const uint32_t g = lw(t + kTextGlyphs) + kGlyphBytes * (cpu->a0() & 0xFF);
  const uint32_t offset = lhu(t + kTextPitchOffset);
  if (lbu(g + kGlyphHeight) != 0) {
    uint32_t p = prim_take(lib.frame->prim_buffer, kGlyphSpriteBytes);
    prim_link(lw(t + kTextLink), p, kGlyphSpriteWords);
    uint32_t x = lhu(t + kTextCursorX) + lbu(g + kGlyphLeft) + offset;
    put_glyph_sprite(p, lw(t + kTextColour), x, lhu(t + kTextCursorY), g, lhu(t + kTextSizeClut));
    sw(t + kTextLink, p);
  }
  sh(t + kTextPitchOffset, offset + lhu(t + kTextPitch));
  ret(cpu, 0);
}
TA_LIB_COPIES(text::put_char, tamain_8006c55c_orig);

// places the cursor at (a0, a1), the pitch offset back at 0
void set_cursor(CPU* cpu, const TextLib& lib) {
  charge(cpu, 6);
  const uint32_t t = lib.text_state;
  sh(t + kTextCursorX, cpu->a0());
  sh(t + kTextCursorY, cpu->a1());
  sh(t + kTextPitchOffset, 0);
}
TA_LIB_COPIES(text::set_cursor, tamain_8006c644_orig);

// the fixed-pitch step a0, until the next font size chooses its own
void set_pitch(CPU* cpu, const TextLib& lib) {
  charge(cpu, 3);
  sh(lib.text_state + kTextPitch, cpu->a0());
}
TA_LIB_COPIES(text::set_pitch, tamain_8006c664);

// starts a text run into the entry a0: its draw-mode packet, which the
// run's first glyph follows; v0 = the packet
void start_run(CPU* cpu, const TextLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t p = lib_call(cpu, lib.run_packet, lib.text_state, cpu->a0());
  sw(lib.text_state + kTextLink, p);
  ret(cpu, p);
  f.leave();
}
TA_LIB_COPIES(text::start_run, tamain_8006c674);

// prints the format a3 with the arguments from sp + 16 as a text run into
// the entry a0 from (a1, a2), character by character; v0 = the number of
// characters
void print(CPU* cpu, const TextLib& lib) {
  charge(cpu, 14);
  const uint32_t home = cpu->sp();
  sw(home + 12, cpu->a3());  // the format and the stack arguments: one list
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t x = cpu->a1(), y = cpu->a2();
  lib_call(cpu, lib.start_run, cpu->a0());
  lib_call(cpu, lib.cursor_entry, x, y);
  ret(cpu, lib_call(cpu, lib.clib->format_engine, lib.putc_at, lw(home + 12), home + 16));
  f.leave();
}
TA_LIB_COPIES(text::print, tamain_8006c6a8);

// draws the string a3 as a text run into the entry a0 from (a1, a2),
// character by character
void draw_fixed(CPU* cpu, const TextLib& lib) {
  charge(cpu, 14);
  const uint32_t home = cpu->sp();
  sw(home + 12, cpu->a3());
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t x = cpu->a1(), y = cpu->a2();
  uint32_t s = cpu->a3();
  lib_call(cpu, lib.start_run, cpu->a0());
  lib_call(cpu, lib.cursor_entry, x, y);
  for (uint32_t ch = lbu(s); ch != 0; ch = lbu(++s)) {
    lib_call(cpu, lib.putc_entry, ch);
    loop_edge(cpu, 7, 0x8006c700);
  }
  f.leave();
}
TA_LIB_COPIES(text::draw_fixed, tamain_8006c700);

}  // namespace text

// The character's entry: the HUD text capture notes the glyph it draws.
void tamain_8006c55c(CPU* cpu) {
  hook_stub(cpu, hook_text_putc, TA_FN(tamain_8006c55c_orig), HookGate::kOffInBothModes);
}

// The cursor's entry: its hook only runs it.
void tamain_8006c644(CPU* cpu) {
  hook_stub(cpu, hook_text_cursor, TA_FN(tamain_8006c644_orig), HookGate::kOffInBothModes);
}
