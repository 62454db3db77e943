// Page tables and link starts: a table measured from its cells' contents,
// drawn with its border, its caption and every cell's own element list
// (header cells with opaque text edges, cells with a background colour
// over a filled rectangle); and the link start that makes the text and
// pictures after it a link.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

uint32_t pc(uint32_t field) { return kPageContext + field; }
int32_t s16(uint32_t at) { return int16_t(lhu(at)); }

uint32_t column_width(uint32_t t, uint32_t c) { return t + kTableColumnWidths + 4 * c; }
uint32_t row_height(uint32_t t, uint32_t r) { return t + kTableRowHeights + 4 * r; }

// The sizes have room for 20 columns and 20 rows; a table from the disc
// with more has its further cells left out (logged once per table), which
// the measure would otherwise have written over the cell list.
bool in_room(uint32_t c, uint32_t r) { return c < kTableSizesRoom && r < kTableSizesRoom; }

void note_too_big(uint32_t t) {
  rt_log(0, "page: a table of %d columns and %d rows, more than its %u by %u: the rest left out",
         s16(t + kTableMostCells), s16(t + kTableRows), kTableSizesRoom, kTableSizesRoom);
}

// The next cell's column and row.
void next_cell(int32_t columns, uint32_t& c, uint32_t& r) {
  if (int32_t(++c) == columns) {
    c = 0;
    ++r;
  }
}

}  // namespace

// opens a link at the ElemNamed of node a0: the text and pictures after it
// become links to its target, once
void tamenu_800297d0(CPU* cpu) {
  charge(cpu, 14);
  uint32_t node = cpu->a0(), e = lw(node + kNodeElement), flags = lw(e + kElemFlags);
  if (flags & kElemDrawn) return;
  sw(e + kElemFlags, flags | kElemDrawn);
  sw(pc(kPcLinkNode), node);
  sw(pc(kPcFlags), lw(pc(kPcFlags)) | kPageLinkOpen);
}

// draws the table of node a1 into the ordering-table entry a0, once
void tamenu_80029810(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 16, .s_count = 7}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t t = lw(cpu->s(1) + kNodeElement);
  cpu->s(2) = lhu(pc(kPcLeft));
  uint32_t flags = lw(t + kElemFlags);
  if (flags & kElemDrawn) {
    f.leave();
    return;
  }
  sw(t + kElemFlags, flags | kElemDrawn);
  sw(pc(kPcFlags), lw(pc(kPcFlags)) | kPageTableOpen);
  sh(pc(kPcRowX), lhu(pc(kPcPenX)));
  sh(pc(kPcRowY), lhu(pc(kPcPenY)));
  CALL_RA(tamenu_8002c180, kCallRa, cpu->s(1));
  if (flags & kTableBorder) CALL_RA(tamenu_8002c3bc, kCallRa, cpu->s(0), cpu->s(1));
  charge(cpu, 20);
  uint32_t border = lhu(t + kTableFrame), pad = lhu(t + kTableInset), space = lhu(t + kTableBar);
  bool caption = lw(t + kTableCaption) != 0, below = (flags & kTableCaptionBelow) != 0;
  if (caption) {
    int32_t half = int16_t(lhu(pc(kPcAdvance))) / 2;
    int32_t shift = (s16(t + kTableWidth) - half * s16(t + kTableCaptionLength)) / 2;
    sh(pc(kPcPenX), lhu(pc(kPcPenX)) + uint32_t(shift));
    if (below) sh(pc(kPcPenY), lhu(pc(kPcPenY)) + 2 * pad + lhu(t + kTableHeight));
    CALL_RA(tamenu_80028fec, kCallRa, cpu->s(0), cpu->s(1));
    if (below) sh(pc(kPcPenY), lhu(pc(kPcRowY)));
  }
  uint32_t inset = border + pad + space;
  sh(pc(kPcPenX), lhu(pc(kPcLeft)) + inset);
  sh(pc(kPcPenY), lhu(pc(kPcPenY)) + inset);
  sh(pc(kPcRowX), lhu(pc(kPcPenX)));
  sh(pc(kPcRowY), lhu(pc(kPcPenY)));
  int32_t columns = s16(t + kTableMostCells);
  uint32_t c = 0, r = 0;
  bool noted = false;
  for (cpu->s(3) = lw(t + kTableCellFirst); cpu->s(3) != 0; cpu->s(3) = lw(cpu->s(3) + kCellNext)) {
    loop_edge(cpu, 40, 0x80029810);
    uint32_t cell = cpu->s(3);
    if (!in_room(c, r)) {
      if (!noted) note_too_big(t);
      noted = true;
      next_cell(columns, c, r);
      continue;
    }
    uint32_t x = lhu(pc(kPcPenX)), y = lhu(pc(kPcPenY));
    uint32_t page = lw(pc(kPcFlags)) & ~kPageStyleA;
    if (lw(cell + kCellFlags) & kCellHeader) page |= kPageStyleA;
    sw(pc(kPcFlags), page);
    sh(pc(kPcPenX), x + pad);
    sh(pc(kPcLeft), x + pad);
    int32_t rh = int32_t(lhu(row_height(t, r))), ch = int32_t(lhu(cell + kCellContentH));
    sh(pc(kPcPenY), y + uint32_t((rh - ch) / 2));
    cpu->s(4) = x;
    cpu->s(5) = y;
    cpu->s(6) = c | r << 16;
    CALL_RA(tamenu_80024ae8, kCallRa, cpu->s(0), cell + kCellElements);
    c = cpu->s(6) & 0xffff;
    r = cpu->s(6) >> 16;
    x = cpu->s(4);
    y = cpu->s(5);
    cell = cpu->s(3);
    uint32_t cw = lhu(column_width(t, c)), rhu = lhu(row_height(t, r));
    if (lw(cell + kCellFlags) & kCellHasColour)
      CALL_RA(tamenu_8002b900, kCallRa, cpu->s(0), lw(cell + kCellColour), (y << 16) | x, (rhu << 16) | cw);
    sh(pc(kPcPenY), y);
    sh(pc(kPcPenX), x + cw + space);
    uint32_t row = r;
    next_cell(columns, c, r);
    if (r != row) {
      sh(pc(kPcPenX), lhu(pc(kPcRowX)));
      sh(pc(kPcPenY), y + rhu + space);
    }
  }
  if (caption && below)
    sh(pc(kPcPenY), lhu(pc(kPcRowY)) + lhu(t + kTableHeight) + lhu(pc(kPcCharHeight)) + lhu(pc(kPcLineGap)));
  sh(pc(kPcLeft), cpu->s(2));
  f.leave();
}

// measures the table of node a0: each cell's content size, the widths of
// its columns and heights of its rows (padding included), and the table's
// size with its spacing and border
void tamenu_8002c180(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  uint32_t t = lw(cpu->a0() + kNodeElement);
  cpu->s(0) = t;
  uint32_t size = f.sp() + 16;
  uint32_t pad = lhu(t + kTableInset);
  int32_t columns = s16(t + kTableMostCells), rows = s16(t + kTableRows);
  uint32_t c = 0, r = 0;
  bool noted = false;
  for (cpu->s(1) = lw(t + kTableCellFirst); cpu->s(1) != 0; cpu->s(1) = lw(cpu->s(1) + kCellNext)) {
    loop_edge(cpu, 30, 0x8002c180);
    if (!in_room(c, r)) {
      if (!noted) note_too_big(t);
      noted = true;
      next_cell(columns, c, r);
      continue;
    }
    cpu->s(2) = c | r << 16;
    CALL_RA(tamenu_8002cbdc, kCallRa, size, lw(cpu->s(1) + kCellElements));
    c = cpu->s(2) & 0xffff;
    r = cpu->s(2) >> 16;
    uint32_t cell = cpu->s(1), w = lhu(size), h = lhu(size + 2);
    sh(cell + kCellContentW, w);
    sh(cell + kCellContentH, h);
    uint32_t want_w = (w + 2 * pad) & 0xffff, want_h = (h + 2 * pad) & 0xffff;
    if (lhu(column_width(t, c)) < want_w) sh(column_width(t, c), want_w);
    if (lhu(row_height(t, r)) < want_h) sh(row_height(t, r), want_h);
    next_cell(columns, c, r);
  }
  charge(cpu, 20);
  if (!noted && (columns > int32_t(kTableSizesRoom) || rows > int32_t(kTableSizesRoom))) note_too_big(t);
  uint32_t border = lhu(t + kTableFrame), space = lhu(t + kTableBar);
  uint32_t width = uint32_t(columns + 1) * space + 2 * border;
  uint32_t height = uint32_t(rows + 1) * space + 2 * border;
  for (int32_t i = 0; i < columns && i < int32_t(kTableSizesRoom); ++i) width += lhu(column_width(t, uint32_t(i)));
  for (int32_t i = 0; i < rows && i < int32_t(kTableSizesRoom); ++i) height += lhu(row_height(t, uint32_t(i)));
  sh(t + kTableWidth, width);
  sh(t + kTableHeight, height);
  f.leave();
}
