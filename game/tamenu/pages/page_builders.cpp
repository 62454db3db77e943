// The element makers the page records call: the operand readers, the
// pictures, named starts, rules, values and tables a page keeps in its
// element lists, the image maps with their areas, the table cells and the
// link boxes, and the class a picture's name puts it in. Every record is a
// heap block; a maker whose block the heap cannot give makes nothing (the
// allocation logs it and ends the page's records).
#include "game/common/sdk/clib/clib.h"
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_script.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <string>

namespace {

// The six strings a picture's name is searched for, 8 bytes apart in the
// executable's data, and the class each gives.
constexpr uint32_t kClassStrings = 0x80055644;
constexpr uint32_t kClassStringStep = 8;
constexpr uint32_t kClassesFirst[] = {0x100000, 0x200000, 0x400000, 0x800000};
constexpr uint32_t kClassBoth = 0x40000;  // strings 5 and 6 both
constexpr uint32_t kClassShapeOwn = 3;    // an area that owns a heap block at +44

constexpr Frame kMakerFrame = {.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3};

// The page being made, for log lines: its name in the page directory.
std::string page_name() {
  uint32_t index = lw(kPageIndex);
  if (index >= lw(kPageNames + kDirCount)) return "?";
  uint32_t at = lw(kPageNames + kDirNames + 4 * index);
  std::string s;
  for (uint32_t c; s.size() < kStringRoom && (c = lbu(at + uint32_t(s.size()))) != 0;) s += char(c);
  return s;
}

// Copies a name into a 32-byte field: at most 31 characters and the zero
// (a longer one, which would run into the next field, is cut and logged).
void copy_name(CPU* cpu, uint32_t to, uint32_t from, const char* what) {
  uint32_t n = 0;
  for (uint32_t c; n < kTextRoom && (c = lbu(from + n)) != 0; ++n) {
    if (n < kNameRoom - 1) sb(to + n, c);
  }
  sb(to + (n < kNameRoom - 1 ? n : kNameRoom - 1), 0);
  charge(cpu, 6 + 5 * (n < kNameRoom ? n : kNameRoom));
  if (n >= kNameRoom)
    rt_log(0, "page %s: a %s name of %u characters cut to %u", page_name().c_str(), what, n, kNameRoom - 1);
}

void zero(uint32_t at, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; i += 4) sw(at + i, 0);
}

void release(CPU* cpu, uint32_t block) { CALL_RA(tamenu_8004530c, kCallRa, block); }

// A new node holding a new element of `bytes` bytes, zeroed, of the kind;
// 0 when the heap has no room for either (nothing is kept then).
uint32_t new_element(CPU* cpu, uint32_t kind, uint32_t bytes) {
  uint32_t node = CALL(tamenu_8002ad44);
  if (node == 0) return 0;
  uint32_t e = CALL_RA(tamenu_8002ad80, kCallRa, bytes);
  if (e == 0) {
    release(cpu, node);
    return 0;
  }
  charge(cpu, bytes / 4 + 4);
  zero(e, bytes);
  sw(e + kElemKind, kind);
  sw(node + kNodeElement, e);
  sw(node + kNodeNext, 0);
  return node;
}

// A flow element's node to the current cell's list while a table is open,
// else to `list`; released (logged) when the open table has no cell yet.
void append_in_flow(CPU* cpu, uint32_t list, uint32_t node, const char* what) {
  uint32_t to = pages::flow_list(list);
  if (to == 0) {
    rt_log(0, "page %s: a %s inside a table before its first cell, skipped", page_name().c_str(), what);
    release(cpu, lw(node + kNodeElement));
    release(cpu, node);
    return;
  }
  CALL_RA(tamenu_800264d4, kCallRa, to, node);
}

// Whether `at` is the data of an allocated block of the heap.
bool heads_heap_block(uint32_t at) {
  for (uint32_t h = lw(kTamenuCLib.heap_start), n = 0; h != 0 && n < 0x40000; h = lw(h + kBlockNext), ++n)
    if (h + kBlockHeader == at) return (lw(h + kBlockFlags) & 1) != 0;
  return false;
}

}  // namespace

// releases the areas of the image map a0 (the block an area of shape 3 owns
// first)
void tamenu_8002a39c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (uint32_t area = lw(cpu->a0() + kMapAreaFirst); area != 0; area = cpu->s(0)) {
    cpu->s(0) = lw(area + kAreaNext);
    if (lw(area + kAreaShape) == kClassShapeOwn) {
      // No maker gives an area a block of its own: a word that is not one
      // is the area's geometry, never handed to the heap.
      uint32_t own = lw(area + kAreaValues + 4);
      if (heads_heap_block(own))
        release(cpu, own);
      else
        rt_log(0, "page: an area of shape 3 without a block of its own (0x%08x), only the area freed", own);
    }
    release(cpu, area);
    loop_edge(cpu, 9, 0x8002a39c);
  }
  f.leave();
}

// a named start (the names a2 and a3, the value a1), in flow: the current
// cell's list while a table is open, else the list a0
void tamenu_8002a408(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<kMakerFrame> f(cpu);
  const uint32_t list = cpu->a0(), value = cpu->a1(), first = cpu->a2(), second = cpu->a3();
  cpu->s(0) = new_element(cpu, kElemNamed, kNamedBytes);
  if (cpu->s(0) != 0) {
    uint32_t e = lw(cpu->s(0) + kNodeElement);
    copy_name(cpu, e + kNamedTarget, first, "link");
    copy_name(cpu, e + kNamedLabel, second, "link");
    sw(e + kNamedValue, value);
    append_in_flow(cpu, list, cpu->s(0), "link");
  }
  f.leave();
}

// reads the little-endian halfword at a0 into the halfword a1; v0 = a0 + 2
void tamenu_8002a4dc(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = cpu->a0();
  sh(cpu->a1(), lbu(at) | lbu(at + 1) << 8);
  ret(cpu, at + 2);
}

// an area of the current image map: target name a0, shape a1, the two
// geometry words at a2
void tamenu_8002a504(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<kMakerFrame> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  uint32_t area = CALL_RA(tamenu_8002ad80, kCallRa, kMapBytes);
  if (area != 0) {
    charge(cpu, 8);
    sw(area + kAreaNext, 0);
    copy_name(cpu, area + kAreaName, cpu->s(0), "link area");
    sw(area + kAreaShape, cpu->s(1));
    sw(area + kAreaValues, lw(cpu->s(2)));
    sw(area + kAreaValues + 4, lw(cpu->s(2) + 4));
    uint32_t map = lw(kPageContext + kPcMapLast);
    if (map == 0) {
      rt_log(0, "page %s: an area without an image map, skipped", page_name().c_str());
      release(cpu, area);
    } else {
      CALL_RA(tamenu_8002c688, kCallRa, map, area);
    }
  }
  f.leave();
}

// reads the three bytes at a0 as a 24-bit word into a1; v0 = a0 + 3
void tamenu_8002a584(CPU* cpu) {
  charge(cpu, 14);
  uint32_t at = cpu->a0(), to = cpu->a1();
  uint32_t v = lbu(at);
  sw(to, v);
  v |= lbu(at + 1) << 8;
  sw(to, v);
  v |= lbu(at + 2) << 16;
  sw(to, v);
  ret(cpu, at + 3);
}

// the page picture a1: by its name's class into the list a0 at once (480
// high), loaded straight to the screen with no element, or waiting for the
// page's last record
void tamenu_8002a5c0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<kMakerFrame> f(cpu);
  cpu->s(1) = cpu->a0();
  cpu->s(2) = cpu->a1();
  cpu->s(0) = new_element(cpu, kElemPicture, kPictureBytes);
  if (cpu->s(0) != 0) {
    uint32_t e = lw(cpu->s(0) + kNodeElement);
    copy_name(cpu, e + kPictureName, cpu->s(2), "picture");
    uint32_t cls = CALL_RA(tamenu_8002c6b4, kCallRa, cpu->s(2));
    charge(cpu, 12);
    e = lw(cpu->s(0) + kNodeElement);
    sw(e + kElemFlags, kPicturePage | cls);
    sh(e + kPictureWidth, lhu(kPagePictureSize));
    sh(e + kPictureHeight, lhu(kPagePictureSize + 2));
    sw(cpu->s(0) + kNodeNext, 0);
    if (cls & kClassFullHeight) {
      CALL_RA(tamenu_800264d4, kCallRa, cpu->s(1), cpu->s(0));
      sw(kPageContext + kPcDeferred, 0);
      sh(lw(cpu->s(0) + kNodeElement) + kPictureHeight, kFullHeight);
    } else if (cls & kClassFullScreen) {
      release(cpu, lw(cpu->s(0) + kNodeElement));
      release(cpu, cpu->s(0));
      CALL_RA(tamenu_80025054, kCallRa, cpu->s(2), lw(kFullPicturePalette), lw(kFullPicturePlace));
      sw(kPageContext + kPcDeferred, 0);
    } else {
      sw(kPageContext + kPcDeferred, cpu->s(0));
    }
  }
  f.leave();
}

// the page's plain-colour background of the colour a0, waiting for the
// page's last record
void tamenu_8002a6f8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<kMakerFrame> f(cpu);
  cpu->s(1) = cpu->a0();
  cpu->s(0) = new_element(cpu, kElemPicture, kPictureBytes);
  if (cpu->s(0) != 0) {
    charge(cpu, 6);
    uint32_t e = lw(cpu->s(0) + kNodeElement);
    sw(e + kElemFlags, kPictureColourPage);
    sw(e + kPictureColour, cpu->s(1));
    sb(e + kPictureName, 0);
    sw(kPageContext + kPcDeferred, cpu->s(0));
  }
  f.leave();
}

// a rule of the flags a1, thickness a2 and width a3, into the list a0
void tamenu_8002a76c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<kMakerFrame> f(cpu);
  const uint32_t list = cpu->a0(), flags = cpu->a1(), size = cpu->a2(), width = cpu->a3();
  cpu->s(0) = new_element(cpu, kElemRule, kRuleBytes);
  if (cpu->s(0) != 0) {
    charge(cpu, 5);
    uint32_t e = lw(cpu->s(0) + kNodeElement);
    sw(e + kElemFlags, flags);
    sh(e + kRuleWidth, width);
    sh(e + kRuleSize, size);
    CALL_RA(tamenu_800264d4, kCallRa, list, cpu->s(0));
  }
  f.leave();
}

// an in-flow picture of the placement bits a1, the name a2 and the map name
// a3, into the list a0
void tamenu_8002a800(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<kMakerFrame> f(cpu);
  cpu->s(1) = cpu->a0();
  cpu->s(2) = cpu->a1();
  const uint32_t name = cpu->a2(), map = cpu->a3();
  cpu->s(0) = new_element(cpu, kElemPicture, kPictureBytes);
  if (cpu->s(0) != 0) {
    uint32_t e = lw(cpu->s(0) + kNodeElement);
    copy_name(cpu, e + kPictureName, name, "picture");
    copy_name(cpu, e + kPictureMap, map, "map");
    uint32_t cls = CALL_RA(tamenu_8002c6b4, kCallRa, name);
    charge(cpu, 6);
    e = lw(cpu->s(0) + kNodeElement);
    sw(e + kElemFlags, cpu->s(2) | cls);
    sw(e + kPictureWidth, 0);
    CALL_RA(tamenu_800264d4, kCallRa, cpu->s(1), cpu->s(0));
  }
  f.leave();
}

// the value a1 as an inline element of opcode 53, in flow
void tamenu_8002a8b4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<kMakerFrame> f(cpu);
  cpu->s(1) = cpu->a0();
  cpu->s(2) = cpu->a1();
  cpu->s(0) = new_element(cpu, kElemChar + kCharValue, kCharBytes);
  if (cpu->s(0) != 0) {
    sw(lw(cpu->s(0) + kNodeElement) + kElemFlags, cpu->s(2));
    append_in_flow(cpu, cpu->s(1), cpu->s(0), "value");
  }
  f.leave();
}

// a table of the border a0 and the values a1, a2, a3, bordered when the page
// asked for it; it becomes the table being built (the table record's end
// appends it)
void tamenu_8002a944(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<kMakerFrame> f(cpu);
  const uint32_t v[4] = {cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()};
  cpu->s(0) = new_element(cpu, kElemTable, kTableBytes);
  if (cpu->s(0) != 0) {
    charge(cpu, 14);
    uint32_t e = lw(cpu->s(0) + kNodeElement);
    uint32_t flags = lw(kPageContext + kPcFlags);
    if (flags & kPageNextBorder) {
      sw(e + kElemFlags, kTableBorder);
      sw(kPageContext + kPcFlags, flags & ~kPageNextBorder);
    }
    for (uint32_t i = 0; i < 4; ++i) sh(e + kTableValues + 2 * i, v[i]);
    sw(kPageContext + kPcTable, cpu->s(0));
  }
  f.leave();
}

// appends the cell a0 to the table being built
void tamenu_8002aa48(CPU* cpu) {
  charge(cpu, 12);
  uint32_t cell = cpu->a0(), node = lw(kPageContext + kPcTable);
  if (node == 0) {
    rt_log(0, "page %s: a cell without a table, skipped", page_name().c_str());
    return;
  }
  uint32_t t = lw(node + kNodeElement);
  uint32_t last = lw(t + kTableCellLast);
  if (last != 0)
    sw(last + kCellNext, cell);
  else
    sw(t + kTableCellFirst, cell);
  sw(t + kTableCellLast, cell);
}

// v0 = a new table cell, all zero (0 when the heap has no room)
void tamenu_8002aaac(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = CALL_RA(tamenu_8002ad80, kCallRa, kCellBytes);
  if (cpu->s(0) != 0) CALL_RA(tamenu_80045448, kCallRa, cpu->s(0), 0u, kCellBytes);
  ret(cpu, cpu->s(0));
  f.leave();
}

// reads a cell record's flag byte and operands at a0 into the cell a1's
// flags and values; the cell becomes the current one, counted in its row;
// v0 = the position after the operands
void tamenu_8002aaf0(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(1) = cpu->a1();
  cpu->s(2) = lbu(cpu->a0());
  cpu->s(0) = cpu->a0() + 1;
  const uint32_t cell = cpu->s(1), g = cpu->s(2);
  auto set = [&](uint32_t bits) { sw(cell + kCellFlags, lw(cell + kCellFlags) | bits); };
  if (g & 1) {
    uint32_t h = lbu(cpu->s(0)++);
    if (h == 0 || h == 3)
      set(0x2);
    else if (h == 1)
      set(0x1);
    else if (h == 5)
      set(0x4);
  }
  if (g & 2) cpu->s(0) = CALL_RA(tamenu_8002a4dc, kCallRa, cpu->s(0), cell + kCellValueA);
  if (g & 4) set(0x100);
  if (g & 8) cpu->s(0) = CALL_RA(tamenu_8002a4dc, kCallRa, cpu->s(0), cell + kCellValueB);
  if (g & 16) {
    uint32_t t = lbu(cpu->s(0)++);
    if (t == 0 || t == 2)
      set(0x20);
    else if (t == 4)
      set(0x8);
    else if (t == 6)
      set(0x10);
  }
  if (g & 32) cpu->s(0) = CALL_RA(tamenu_8002a4dc, kCallRa, cpu->s(0), cell + kCellValueC);
  if (g & 64) {
    cpu->s(0) = CALL_RA(tamenu_8002a584, kCallRa, cpu->s(0), cell + kCellColour);
    set(0x10000);
  }
  charge(cpu, 12);
  sw(kPageContext + kPcCell, cell);
  sh(kPageContext + kPcRowCells, lhu(kPageContext + kPcRowCells) + 1);
  if (lhu(kPageContext + kPcRows) == 0) sh(kPageContext + kPcRows, 1);
  ret(cpu, cpu->s(0));
  f.leave();
}

// appends the area a1 to the image map a0
void tamenu_8002c688(CPU* cpu) {
  charge(cpu, 9);
  uint32_t map = cpu->a0(), area = cpu->a1();
  uint32_t last = lw(map + kMapAreaLast);
  if (last != 0)
    sw(last + kAreaNext, area);
  else
    sw(map + kMapAreaFirst, area);
  sw(map + kMapAreaLast, area);
}

// v0 = the class bits the picture name a0 holds: the first of the
// executable's class strings it contains decides
void tamenu_8002c6b4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  auto contains = [&](uint32_t i) {
    return CALL_RA(tamenu_8004f890, kCallRa, cpu->s(0), kClassStrings + kClassStringStep * i) != 0;
  };
  uint32_t cls = 0;
  bool found = false;
  for (uint32_t i = 0; i < 4 && !found; ++i) {
    if (contains(i)) {
      cls = kClassesFirst[i];
      found = true;
    }
    charge(cpu, 5);
  }
  if (!found && contains(4)) cls = contains(5) ? kClassBoth : kClassFullScreen;
  ret(cpu, cls);
  f.leave();
}

// appends the image map a0 to the page's maps; it becomes the current one
void tamenu_8002c7b4(CPU* cpu) {
  charge(cpu, 9);
  uint32_t map = cpu->a0();
  uint32_t last = lw(kPageContext + kPcMapLast);
  if (last != 0)
    sw(last + kMapNext, map);
  else
    sw(kPageContext + kPcMapFirst, map);
  sw(kPageContext + kPcMapLast, map);
}

// v0 = a new link box, all zero (0 when the heap has no room)
void tamenu_8002cb58(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = CALL_RA(tamenu_8002ad80, kCallRa, kBoxBytes);
  if (cpu->s(0) != 0) CALL_RA(tamenu_80045448, kCallRa, cpu->s(0), 0u, kBoxBytes);
  ret(cpu, cpu->s(0));
  f.leave();
}

// appends the link box a0 to the page's boxes
void tamenu_8002cb94(CPU* cpu) {
  charge(cpu, 9);
  uint32_t box = cpu->a0();
  uint32_t last = lw(kPageContext + kPcBoxLast);
  if (last != 0)
    sw(last + kBoxNext, box);
  else
    sw(kPageContext + kPcBoxFirst, box);
  sw(kPageContext + kPcBoxLast, box);
}
