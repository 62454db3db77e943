// The card dialog's lines: the requester's drawing called under the
// dialog, the message lines' text style, and the one- and two-line
// messages centred on the dialog. The HD card screens know the lines by the
// return addresses of their text calls, so each call passes its own.
#include "game/common/cards/card_code.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/text/text_lib.h"

namespace {

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kLineSize = 2;
constexpr uint32_t kGlyphsSemi = 2;
constexpr int32_t kCentre = 160, kFirstLine = 114, kSecondLine = 130;

// A call's return address in this copy, given as the race executable's.
uint32_t ra(const CardCode& lib, uint32_t tamain_ra) { return tamain_ra - lib.code_shift; }

}  // namespace

namespace card {

// calls the routine a0 with a1, a2, a3 and the fifth argument as its
// four; v0 = its
void call_drawing(CPU* cpu, const CardCode& lib) {
  charge(cpu, 8);
  const uint32_t routine = cpu->a0(), fourth = arg<4>(cpu);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  cpu->a0() = cpu->a1();
  cpu->a1() = cpu->a2();
  cpu->a2() = cpu->a3();
  cpu->a3() = fourth;
  cpu->ra() = ra(lib, 0x8003d8e0);
  rt_call(cpu, routine);
  f.leave();
}
TA_LIB_COPIES(card::call_drawing, tamain_8003d8bc, taos_80014ac0);

// the message lines' style at brightness a0: font size 2, semi-transparent
// glyphs, grey at half the brightness
void line_style(CPU* cpu, const CardCode& lib) {
  charge(cpu, 10);
  const uint32_t b = cpu->a0();
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const TextLib& text = *lib.menu->text;
  lib_call_ra(cpu, text.font_size, ra(lib, 0x8003d908), kLineSize);
  lib_call_ra(cpu, text.set_command, ra(lib, 0x8003d910), kGlyphsSemi);
  lib_call_ra(cpu, text.set_colour, ra(lib, 0x8003d920), ((b >> 1) & 0xFF) * kGrey);
  f.leave();
}
TA_LIB_COPIES(card::line_style, tamain_8003d8f0, taos_80014af4);

// one message line, the text a3 centred on the dialog at (a1, a2) into the
// entry a0, brightness the fifth argument
void message_line(CPU* cpu, const CardCode& lib) {
  charge(cpu, 16);
  const uint32_t entry = cpu->a0(), txt = cpu->a3(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  lib_call_ra(cpu, lib.line_style, ra(lib, 0x8003d960), b);
  const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->title_width, ra(lib, 0x8003d968), txt));
  lib_call_ra(cpu, lib.menu->shifted_text, ra(lib, 0x8003d984), entry, uint32_t(x + kCentre - (w >> 1)),
              uint32_t(y + kFirstLine), txt);
  f.leave();
}
TA_LIB_COPIES(card::message_line, tamain_8003d930, taos_80014b34);

// two message lines: a3 and the fifth argument, one under the other, each
// centred on the dialog at (a1, a2) into the entry a0, brightness the sixth
void message_pair(CPU* cpu, const CardCode& lib) {
  charge(cpu, 24);
  const uint32_t entry = cpu->a0(), first = cpu->a3(), second = arg<4>(cpu), b = arg<5>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  lib_call_ra(cpu, lib.line_style, ra(lib, 0x8003d9d8), b);
  int32_t w = int32_t(lib_call_ra(cpu, lib.menu->title_width, ra(lib, 0x8003d9e0), first));
  lib_call_ra(cpu, lib.menu->shifted_text, ra(lib, 0x8003d9fc), entry, uint32_t(x + kCentre - (w >> 1)),
              uint32_t(y + kFirstLine), first);
  w = int32_t(lib_call_ra(cpu, lib.menu->title_width, ra(lib, 0x8003da04), second));
  lib_call_ra(cpu, lib.menu->shifted_text, ra(lib, 0x8003da20), entry, uint32_t(x + kCentre - (w >> 1)),
              uint32_t(y + kSecondLine), second);
  f.leave();
}
TA_LIB_COPIES(card::message_pair, tamain_8003d9a0, taos_80014ba4);

}  // namespace card
