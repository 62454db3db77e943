// The text state's set-up and its glyph sprite template: the sprite command
// with its transparency flags, and the colour every string drawn afterwards
// takes.
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"
#include "runtime/guest.h"

namespace text {

// sets the glyph sprites' command up: 0x64 with the flags a0 (2
// semi-transparent, 1 raw texture); v0 = the command
void set_command(CPU* cpu, const TextLib& lib) {
  charge(cpu, 4);
  uint32_t command = (kGlyphCommand | cpu->a0()) & 0xFF;
  sb(lib.text_state + kTextCommand, command);
  ret(cpu, command);
}
TA_LIB_COPIES(text::set_command, tamain_8006c840, taos_8002b554);

// sets the glyph sprites' colour to a0 (0x00BBGGRR), their command kept
void set_colour(CPU* cpu, const TextLib& lib) {
  charge(cpu, 7);
  uint32_t at = lib.text_state + kTextColour;
  sw(at, (lw(at) & ~kColourMask) | (cpu->a0() & kColourMask));
}
TA_LIB_COPIES(text::set_colour, tamain_8006c854, taos_8002b568);

// builds the text state for the font uploaded to texture-page slot a0: the
// font's glyphs in font size 1, opaque glyph sprites in the neutral colour
void setup(CPU* cpu, const TextLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.upload_font, lib.text_state, cpu->a0(), lib.glyph_work);
  lib_call(cpu, lib.font_size, 1);
  sb(lib.text_state + kTextCommand, kGlyphCommand);
  uint32_t at = lib.text_state + kTextColour;
  sw(at, (lw(at) & ~kColourMask) | kNeutral);
  f.leave();
}
TA_LIB_COPIES(text::setup, taos_8002c240, taend_80012ce8);

}  // namespace text
