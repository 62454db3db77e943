// The console font's glyphs by Shift-JIS code: the glyph number of a code
// inside its font block, through the range tables of tamenu's data, and the
// address of its 16 x 15 one-bit glyph from the BIOS font service. A code
// without a glyph gets the blank glyph of 0x8140.
#include "runtime/guest.h"

namespace {

// Range tables: per run of consecutive codes its first code and the glyph
// number of that code (16 bits each).
constexpr uint32_t kRunsSymbols = 0x8007bfb4;  // lead bytes 0x81-0x84, runs 0-18
constexpr uint32_t kRunsKanji = 0x8007c000;    // lead bytes 0x88-0x98, 32 entries
constexpr uint32_t kRunsExtra = 0x8007c080;    // lead bytes 0x85-0x87, runs 0-18
constexpr uint32_t kRunBytes = 4;
constexpr uint32_t kRunGlyph = 2;

constexpr uint32_t kGlyphBytes = 30;
constexpr uint32_t kBlankCode = 0x8140;
constexpr uint32_t kFirstKanji = 0x889f;
constexpr uint32_t kExtraBelowBlank = 0x2000;  // the 0x85-0x87 block lies this far below 0x8140's

struct Run {
  uint8_t lead, first, last, number;
};

// The runs of trail bytes of lead bytes 0x81-0x87; for each lead the
// numbers continue from the previous lead's within its table.
constexpr Run kRuns[] = {
    {0x81, 0x40, 0x7e, 0},  {0x81, 0x80, 0xac, 1},  {0x81, 0xb8, 0xbf, 2},  {0x81, 0xc8, 0xce, 3},
    {0x81, 0xda, 0xe8, 4},  {0x81, 0xf0, 0xf7, 5},  {0x81, 0xfc, 0xfc, 6},  {0x82, 0x4f, 0x58, 7},
    {0x82, 0x60, 0x79, 8},  {0x82, 0x81, 0x9a, 9},  {0x82, 0x9f, 0xf1, 10}, {0x83, 0x40, 0x7e, 11},
    {0x83, 0x80, 0x96, 12}, {0x83, 0x9f, 0xb6, 13}, {0x83, 0xbf, 0xd6, 14}, {0x84, 0x40, 0x60, 15},
    {0x84, 0x70, 0x7e, 16}, {0x84, 0x80, 0x91, 17}, {0x84, 0x9f, 0xbe, 18}, {0x85, 0x40, 0x44, 0},
    {0x85, 0x46, 0x46, 1},  {0x85, 0x48, 0x49, 2},  {0x85, 0x4b, 0x4b, 3},  {0x85, 0x50, 0x5b, 4},
    {0x85, 0xa0, 0xac, 5},  {0x85, 0xb0, 0xbc, 6},  {0x86, 0x40, 0x41, 7},  {0x86, 0x43, 0x43, 8},
    {0x86, 0x45, 0x45, 9},  {0x86, 0x47, 0x48, 10}, {0x86, 0x4a, 0x4c, 11}, {0x86, 0x4e, 0x4f, 12},
    {0x86, 0x60, 0x6f, 13}, {0x86, 0x9f, 0xb6, 14}, {0x86, 0xb8, 0xf5, 15}, {0x87, 0x40, 0x5a, 16},
    {0x87, 0x5c, 0x62, 17}, {0x87, 0x64, 0x96, 18},
};

// The glyph number of the range-table entry at e for the code.
uint32_t from_entry(uint32_t e, uint32_t code) {
  return lhu(e + kRunGlyph) + (code - lhu(e));
}

bool kanji_has_glyph(uint32_t lead, uint32_t trail) {
  if (lead < 0x88 || lead > 0x98) return false;
  if (trail < 0x40 || trail == 0x7f || trail > 0xfc) return false;
  if (lead == 0x88 && trail < 0x9f) return false;
  if (lead == 0x98 && trail > 0x72) return false;
  return true;
}

}  // namespace

// v0 = the address of the glyph of Shift-JIS code a0 in the console font,
// the blank glyph of 0x8140 for a code without one
void tamenu_8004da10(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t code = cpu->s(0) = cpu->a0() & 0xFFFF;
  uint32_t base;
  if (code >= 0x8140 && code <= 0x84be) {
    base = CALL_RA(tamenu_8004f6b0, kCallRa, kBlankCode);
  } else if (code >= 0x8540 && code <= 0x8796) {
    base = CALL_RA(tamenu_8004f6b0, kCallRa, kBlankCode) - kExtraBelowBlank;
  } else if (code >= kFirstKanji && code <= 0x9872) {
    base = CALL_RA(tamenu_8004f6b0, kCallRa, kFirstKanji);
  } else {
    uint32_t blank = CALL_RA(tamenu_8004f6b0, kCallRa, kBlankCode);
    f.leave();
    ret(cpu, blank);
    return;
  }
  cpu->s(1) = base;
  uint32_t number = CALL_RA(tamenu_8004dabc, kCallRa, cpu->s(0));
  uint32_t at = int32_t(number) >= 0 ? cpu->s(1) + kGlyphBytes * number : CALL_RA(tamenu_8004f6b0, kCallRa, kBlankCode);
  f.leave();
  ret(cpu, at);
}

// v0 = the glyph number of Shift-JIS code a0 inside its font block, -1 for
// a code without a glyph; the code's two bytes are taken apart by the BIOS
// copy, lead byte second
void tamenu_8004dabc(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t stored = f.sp() + 16, pair = f.sp() + 20;
  sh(stored, cpu->a0());
  CALL_RA(tamenu_8004f8d0, kCallRa, stored, pair, 2);
  uint32_t trail = lbu(pair), lead = lbu(pair + 1);
  uint32_t code = lead << 8 | trail;
  uint32_t number = 0xFFFFFFFFu;
  charge(cpu, 20);
  if (lead >= 0x81 && lead <= 0x87) {
    uint32_t table = lead <= 0x84 ? kRunsSymbols : kRunsExtra;
    for (const Run& r : kRuns)
      if (r.lead == lead && trail >= r.first && trail <= r.last) {
        number = from_entry(table + kRunBytes * r.number, code);
        break;
      }
  } else if (kanji_has_glyph(lead, trail)) {
    uint32_t entry = (2 * lead - (trail < 0x7f ? 1 : 0) - 16) & 0xFF;
    number = from_entry(kRunsKanji + kRunBytes * entry, code);
  }
  f.leave();
  ret(cpu, number);
}
