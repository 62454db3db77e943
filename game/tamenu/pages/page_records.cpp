// The page record routines: each reads one record of a page script and
// changes the page: an element made (through the element makers), a table,
// cell or caption opened or closed, the page's colours and background set,
// or only its operands stepped over. Each returns the position after its
// record.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_script.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// A record routine's frame: up to four 64-byte string buffers from sp + 16,
// the length cell after them, then s0 and ra.
constexpr uint32_t kBufAt = 16;
constexpr uint32_t buf(uint32_t i) { return kBufAt + kStringRoom * i; }
template <uint32_t N>
constexpr Frame kStringsFrame = {.size = buf(N) + 16, .ra_at = buf(N) + 8, .s_at = buf(N) + 4, .s_count = 1};
constexpr uint32_t cell_at(uint32_t n) { return buf(n); }

constexpr uint32_t kBreakOperand = 0;
constexpr uint32_t kCaptionBelowCode = 6;
constexpr uint32_t kPercentDivisor = 100;

bool closing(uint32_t at) { return (lbu(at) & kRecordClosing) != 0; }

void set_flags(uint32_t bits) { sw(kPageContext + kPcFlags, lw(kPageContext + kPcFlags) | bits); }
void clear_flags(uint32_t bits) { sw(kPageContext + kPcFlags, lw(kPageContext + kPcFlags) & ~bits); }

// The element of the table being built, 0 (logged) when the page has none:
// a record of a page before left it, and that page's blocks are freed.
uint32_t current_table(const char* record) {
  uint32_t node = lw(kPageContext + kPcTable);
  if (node == 0) {
    rt_log(0, "page: a %s record without a table, skipped", record);
    return 0;
  }
  return lw(node + kNodeElement);
}

uint32_t int16_of(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

}  // namespace

// name pair: the start of a link (an ElemNamed of the strings B, the link's
// target, and A), appended in flow; its closing form is a character
void tamenu_800254ac(CPU* cpu) {
  charge(cpu, 8);
  uint32_t list = cpu->a0(), at = cpu->a1();
  if (closing(at)) {
    GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
    CALL_RA(tamenu_8002643c, kCallRa, list, lbu(at));
    ret(cpu, at + 1);
    f.leave();
    return;
  }
  GuestFrame<kStringsFrame<2>> f(cpu);
  uint32_t a = f.sp() + buf(0), b = f.sp() + buf(1), cell = f.sp() + cell_at(2);
  uint32_t flags = lbu(at + 1), p = at + 2;
  sb(a, 0);
  sb(b, 0);
  if (flags & 1) p = pages::read_string(cpu, p, a, cell, kStringRoom);
  if (flags & 2) p = pages::read_string(cpu, p, b, cell, kStringRoom);
  CALL_RA(tamenu_8002a408, kCallRa, list, 0u, b, a);
  ret(cpu, p);
  f.leave();
}

// skipped word A
void tamenu_8002573c(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, cpu->a0() + 3);
}

// page settings: the link, background, two further and the text colour,
// and the background picture, or else the background colour, deferred
void tamenu_80025760(CPU* cpu) {
  charge(cpu, 8);
  uint32_t list = cpu->a0(), at = cpu->a1();
  if (closing(at)) {
    ret(cpu, at + 1);
    return;
  }
  GuestFrame<kStringsFrame<1>> f(cpu);
  uint32_t name = f.sp() + buf(0), cell = f.sp() + cell_at(1);
  uint32_t flags = lbu(at + 1), p = at + 2;
  auto colour_to = [&](uint32_t bit, uint32_t field) {
    if ((flags & bit) == 0) return;
    uint32_t c = pages::colour(p);
    p += 3;
    sw(kPageContext + field, c);
    if (field == kPcTextColour) sw(kPageContext + kPcCurrentColour, c);
  };
  colour_to(1, kPcLinkColour);
  if (flags & 2) {
    p = pages::read_string(cpu, p, name, cell, kStringRoom);
    CALL_RA(tamenu_8002a5c0, kCallRa, list, name);
  }
  colour_to(4, kPcBackColour);
  colour_to(8, kPcColourB3);
  colour_to(16, kPcTextColour);
  colour_to(32, kPcColourB5);
  if ((flags & 2) == 0) CALL_RA(tamenu_8002a6f8, kCallRa, lw(kPageContext + kPcBackColour));
  ret(cpu, p);
  f.leave();
}

// break: operand 0 is the control character 14, in flow
void tamenu_800258b4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  if (lbu(cpu->s(0) + 1) == kBreakOperand) CALL_RA(tamenu_8002643c, kCallRa, cpu->a0(), kCharBreak);
  ret(cpu, cpu->s(0) + 2);
  f.leave();
}

// caption: opens the table's caption (operand 6: below the table); the
// closing form closes it
void tamenu_800258f8(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = cpu->a1();
  if (closing(at)) {
    clear_flags(kPageCaptionOpen);
    ret(cpu, at + 1);
    return;
  }
  if (lbu(at + 1) == kCaptionBelowCode) {
    uint32_t table = current_table("caption");
    if (table == 0) {
      ret(cpu, at + 2);
      return;
    }
    sw(table + kElemFlags, lw(table + kElemFlags) | kTableCaptionBelow);
  }
  set_flags(kPageCaptionOpen);
  ret(cpu, at + 2);
}

// title: the page's name record, stepped over
void tamenu_80025984(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = cpu->a0();
  if (closing(at)) {
    ret(cpu, at + 1);
    return;
  }
  GuestFrame<kStringsFrame<1>> f(cpu);
  uint32_t flags = lbu(at + 1), p = at + 2;
  if (flags & 1) p += 1;
  if (flags & 2) p = pages::read_string(cpu, p, f.sp() + buf(0), f.sp() + cell_at(1), kStringRoom);
  ret(cpu, p);
  f.leave();
}

// marker, stepped over
void tamenu_800259ec(CPU* cpu) {
  charge(cpu, 5);
  uint32_t at = cpu->a0();
  ret(cpu, closing(at) ? at + 1 : at + 2);
}

// skipped word B
void tamenu_80025a0c(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, cpu->a1() + 3);
}

// skipped string, stepped over
void tamenu_80025a30(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = cpu->a1();
  if (closing(at)) {
    ret(cpu, at + 1);
    return;
  }
  GuestFrame<kStringsFrame<1>> f(cpu);
  uint32_t flags = lbu(at + 1), p = at + 2;
  if (flags & 1) p = pages::read_string(cpu, p, f.sp() + buf(0), f.sp() + cell_at(1), kStringRoom);
  if (flags & 2) p += 1;
  ret(cpu, p);
  f.leave();
}

// value lists, stepped over: the first list's values begin at the second
// count
void tamenu_80025aa0(CPU* cpu) {
  charge(cpu, 12);
  uint32_t at = cpu->a1();
  int32_t first = int8_t(lbu(at + 1)), second = int8_t(lbu(at + 2));
  uint32_t p = at + 2;
  if (first > 0) p += 2 * uint32_t(first);
  if (second > 0) p += 2 * uint32_t(second);
  ret(cpu, p);
}

// rule: a line across the text area, or a width in pixels or in percent of
// it, of the default size or its own
void tamenu_80025b28(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t list = cpu->a0(), at = cpu->a1();
  uint32_t d = lh(kPageContext + kPcRight) - lh(kPageContext + kPcLeft);
  uint32_t width = d, size = lh(kDefaultRuleSize), flags = 0;
  uint32_t bits = lbu(at + 1), p = at + 2;
  if (bits & 1) flags = kRuleFlagBit0;
  if (bits & 8) {
    size = pages::word16(p);
    p += 2;
  }
  if (bits & 2) {
    width = pages::word16(p);
    p += 2;
  } else if (bits & 4) {
    uint32_t percent = int16_of(pages::word16(p));
    p += 2;
    width = slt(percent, d) ? percent * quot_s(d, kPercentDivisor) : quot_s(percent, kPercentDivisor) * d;
  }
  CALL_RA(tamenu_8002a76c, kCallRa, list, flags, int16_of(size), int16_of(width));
  ret(cpu, p);
  f.leave();
}

// picture: an ElemPicture of the name, its alignment and its map's name;
// the other strings and values are stepped over
void tamenu_80025cac(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<kStringsFrame<4>> f(cpu);
  uint32_t list = cpu->a0(), at = cpu->a1();
  uint32_t name = f.sp() + buf(0), map = f.sp() + buf(1), other = f.sp() + buf(2), other2 = f.sp() + buf(3);
  uint32_t cell = f.sp() + cell_at(4);
  uint32_t flags = pages::word16(at + 1), p = at + 3, code = 0;
  sb(map, 0);
  p = pages::read_string(cpu, p, name, cell, kStringRoom);
  if (flags & 1) p = pages::read_string(cpu, p, other, cell, kStringRoom);
  if (flags & 2) code = lbu(p++);
  if (flags & 4) p = pages::read_string(cpu, p, other2, cell, kStringRoom);
  for (uint32_t bit = 3; bit <= 9; ++bit)
    if (flags & (1u << bit)) p += 2;
  if (flags & 0x400) p = pages::read_string(cpu, p, map, cell, kStringRoom);
  uint32_t align = kPictureAlignDefault;
  switch (code) {
    case 1:
    case 2: align = 8; break;
    case 3: align = 128; break;
    case 4: align = 16; break;
    case 5: align = 64; break;
    default: break;
  }
  CALL_RA(tamenu_8002a800, kCallRa, list, align, name, map);
  ret(cpu, p);
  f.leave();
}

// skipped options, stepped over
void tamenu_80025eac(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<kStringsFrame<1>> f(cpu);
  uint32_t at = cpu->a0();
  uint32_t flags = lbu(at + 1), p = at + 2;
  if (flags & 1) p += 2;
  if (flags & 2) p = pages::read_string(cpu, p, f.sp() + buf(0), f.sp() + cell_at(1), kStringRoom);
  if (flags & 4) p += 2;
  ret(cpu, p);
  f.leave();
}

// pair A, stepped over
void tamenu_80025f20(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, cpu->a0() + 2);
}

// signed value: the control character 0x35 holding the value, in flow
void tamenu_80025f28(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  CALL_RA(tamenu_8002a8b4, kCallRa, cpu->a0(), lb(cpu->s(0) + 1));
  ret(cpu, cpu->s(0) + 2);
  f.leave();
}

// table: opens a table (its four values, the border when value 1 is given
// and not 0); the closing form appends it to the list, never in flow
void tamenu_80025f58(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t list = cpu->a0(), at = cpu->a1();
  if (closing(at)) {
    uint32_t node = lw(kPageContext + kPcTable);
    if (node == 0) {
      rt_log(0, "page: a table end without a table, skipped");
    } else if (lw(node + kNodeNext) != 0 || lw(list + kListLast) == node) {
      // Appended by an earlier end: once more would make the list a ring.
      rt_log(0, "page: a table ended twice, skipped");
    } else {
      sh(lw(node + kNodeElement) + kTableRows, lhu(kPageContext + kPcRows));
      CALL_RA(tamenu_800264d4, kCallRa, list, node);
      clear_flags(kPageTableOpen);
    }
    ret(cpu, at + 1);
    f.leave();
    return;
  }
  uint32_t v[4] = {lhu(kDefaultTableValues), lhu(kDefaultTableValues + 2), lhu(kDefaultTableValues + 4), 0};
  uint32_t flags = lbu(at + 1), p = at + 2;
  for (uint32_t i = 0; i < 4; ++i) {
    if (flags & (1u << i)) {
      v[i] = pages::word16(p);
      p += 2;
      if (i == 0 && v[0] != 0) set_flags(kPageNextBorder);
    }
  }
  CALL_RA(tamenu_8002a944, kCallRa, int16_of(v[0]), int16_of(v[1]), int16_of(v[2]), int16_of(v[3]));
  charge(cpu, 8);
  sw(kPageContext + kPcRowCells, 0);
  set_flags(kPageTableOpen);
  ret(cpu, p);
  f.leave();
}

namespace {

// A cell or header cell record: opens a cell (its attributes read into it),
// the closing form appends the current cell to the current table.
void cell_record(CPU* cpu, uint32_t at, uint32_t cell_flags) {
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = at;
  if (closing(at)) {
    uint32_t cell = lw(kPageContext + kPcCell), table = current_table("cell end");
    if (table == 0) {
    } else if (cell == 0) {
      rt_log(0, "page: a cell end without a cell, skipped");
    } else if (lw(cell + kCellNext) != 0 || lw(table + kTableCellLast) == cell) {
      rt_log(0, "page: a cell ended twice, skipped");
    } else {
      CALL_RA(tamenu_8002aa48, kCallRa, cell);
    }
    ret(cpu, cpu->s(0) + 1);
    f.leave();
    return;
  }
  uint32_t cell = CALL(tamenu_8002aaac);
  if (cell == 0) {
    pages::no_room("a table cell", 36);
    ret(cpu, cpu->s(0) + 1);
  } else {
    if (cell_flags != 0) sw(cell + kCellFlags, lw(cell + kCellFlags) | cell_flags);
    CALL_RA(tamenu_8002aaf0, kCallRa, cpu->s(0) + 1, cell);
  }
  f.leave();
}

}  // namespace

// cell: opens a table cell; the closing form closes it
void tamenu_800260b0(CPU* cpu) {
  charge(cpu, 6);
  cell_record(cpu, cpu->a0(), 0);
}

// header cell: opens a table cell of flag 0x8000; the closing form closes it
void tamenu_80026118(CPU* cpu) {
  charge(cpu, 6);
  cell_record(cpu, cpu->a0(), kCellHeader);
}

// row: the row's cells counted into the table's widest row, one row more
void tamenu_8002618c(CPU* cpu) {
  charge(cpu, 14);
  uint32_t at = cpu->a0();
  uint32_t flags = lbu(at + 1), p = at + 2;
  if (flags & 1) p += 1;
  if (flags & 2) p += 1;
  uint32_t table = current_table("row");
  if (table != 0) {
    uint32_t cells = lh(kPageContext + kPcRowCells);
    if (slt(lh(table + kTableMostCells), cells)) sh(table + kTableMostCells, cells);
    sh(kPageContext + kPcRowCells, 0);
    sh(kPageContext + kPcRows, lhu(kPageContext + kPcRows) + 1);
  }
  ret(cpu, p);
}

// pair B, stepped over
void tamenu_80026220(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, cpu->a0() + 2);
}

// pair C, stepped over
void tamenu_80026230(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, cpu->a0() + 2);
}
