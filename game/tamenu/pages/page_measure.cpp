// The pointer's hit tests on a link box's rectangle and on an image map's
// areas, and the measuring of a table cell's contents before the table is
// laid out: each text a line of its characters, the line records moving the
// position as they will when drawn.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kOpEnd = 0x80;
constexpr uint32_t kOpBreak = 14, kOpValue = 53;
constexpr uint32_t kLeadByte = 0x80;  // a byte this high begins a two-byte character

int32_t s16(uint32_t v) { return int16_t(v & 0xFFFF); }
uint32_t pos(uint32_t x, uint32_t y) { return (y & 0xFFFF) << 16 | (x & 0xFFFF); }

}  // namespace

// v0 = 1 when the point (a2, a3) lies in the rectangle at a0 (x | y << 16)
// of the size a1 (w | h << 16), its right and bottom edges left out; the two
// words go to the caller's argument area, where their halves are read
void tamenu_8002c7fc(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t sp = cpu->sp();
  sw(sp, cpu->a0());
  sw(sp + 4, cpu->a1());
  const int32_t x = s16(lhu(sp)), y = s16(lhu(sp + 2)), w = s16(lhu(sp + 4)), h = s16(lhu(sp + 6));
  const int32_t px = int32_t(cpu->a2()), py = int32_t(cpu->a3());
  ret(cpu, x <= px && px < x + w && y <= py && py < y + h ? 1 : 0);
}

// v0 = 1 when the point (a2, a3) lies in the area a0 moved by the map's
// origin a1: a circle holds its edge, a rectangle leaves out its right and
// bottom edges, any other shape holds nothing
void tamenu_8002c860(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t area = cpu->a0(), origin = cpu->a1();
  const int32_t ox = s16(origin), oy = s16(origin >> 16);
  const int32_t px = int32_t(cpu->a2()), py = int32_t(cpu->a3());
  const uint32_t shape = lw(area + kAreaShape), g0 = lw(area + kAreaValues), g1 = lw(area + kAreaValues + 4);
  uint32_t hit = 0;
  if (shape == kShapeCircle) {
    charge(cpu, 16);
    const uint32_t dx = uint32_t(px) - (g1 & 0xFFFF) - uint32_t(ox);
    const uint32_t dy = uint32_t(py) - (g1 >> 16) - uint32_t(oy);
    const uint32_t r = uint32_t(s16(g0));
    hit = int32_t(dx * dx + dy * dy) <= int32_t(r * r) ? 1 : 0;
  } else if (shape == kShapeRect) {
    charge(cpu, 18);
    hit = s16(g0) + ox <= px && px < s16(g1) + ox && s16(g0 >> 16) + oy <= py && py < s16(g1 >> 16) + oy;
  }
  ret(cpu, hit);
}

// measures the element list from the node a1: (widest x) | (final y << 16)
// into the word a0; v0 = a0
void tamenu_8002cbdc(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 20, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = 0;  // the widest x
  const uint32_t at = f.sp() + 16;
  sw(at, 0);
  for (; cpu->s(1) != 0; cpu->s(1) = lw(cpu->s(1) + kNodeNext)) {
    const uint32_t e = lw(cpu->s(1) + kNodeElement);
    if (lw(e + kElemKind) == kElemText)
      CALL_RA(tamenu_8002ccd8, kCallRa, at, lw(at), lw(e + kTextAddress));
    else
      CALL_RA(tamenu_8002cd7c, kCallRa, at, lw(at), (lbu(e + kElemKind) - 8) & 0xFF);
    if (lhu(at) > cpu->s(2)) cpu->s(2) = lhu(at);
    loop_edge(cpu, 14, 0x8002cbdc);
  }
  sw(cpu->s(0), pos(cpu->s(2), lhu(at + 2)));
  ret(cpu, cpu->s(0));
  f.leave();
}

// the position a1 after the text a2, one line down: its characters (a
// two-byte one counting once) times the character width, into the word a0
void tamenu_8002ccd8(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t out = cpu->a0(), p = cpu->a1(), text = cpu->a2();
  uint32_t count = 0;
  for (uint32_t s = text, c; (c = lbu(s)) != 0; ++count) {
    // A lead byte just before the terminator is one character: stepping
    // over its pair would pass the end of the text.
    s += (c >= kLeadByte && lbu(s + 1) != 0) ? 2 : 1;
    loop_edge(cpu, 7, 0x8002ccd8);
  }
  const uint32_t x = p + count * lhu(kPageContext + kPcAdvance);
  const uint32_t y = (p >> 16) + lhu(kPageContext + kPcCharHeight) + lhu(kPageContext + kPcLineGap);
  sw(out, pos(x, y));
}

// the position a1 after the inline element of the opcode byte a2, into the
// word a0: a break back to the line's start, a value record down one line
// when it starts one
void tamenu_8002cd7c(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t out = cpu->a0(), code = cpu->a2() & 0xFF;
  uint32_t x = cpu->a1() & 0xFFFF, y = cpu->a1() >> 16;
  if ((code & kOpEnd) == 0) {
    if (code == kOpBreak) {
      x = 0;
    } else if (code == kOpValue) {
      if (x == 0) y += lhu(kPageContext + kPcCharHeight) + lhu(kPageContext + kPcLineGap);
      x = 0;
    }
  }
  sw(out, pos(x, y));
}
