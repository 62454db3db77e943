// The change-parts screens' parts table: a title, two column headers over
// a band, a column of rows of four kinds (two figures, one figure, a few
// sub-lines, a text), the cursor row's highlight, a frame and a dark
// background, drawn each frame from the screen's PartsTable. It writes
// nothing but its stack frame and the packets: the HD pre-race screen
// reads the same records around it.
#include "game/hooks/prerace.h"
#include "game/tamain/settings/parts_table.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kBackgroundDrawMode = 0x200;
constexpr uint32_t kLabelSize = 1, kFigureSize = 2, kSubLineSize = 1;
constexpr uint32_t kSubLineDecimals = 3;
constexpr int32_t kLabelCell = 112;  // the label's cell; the figures' from here to 239

uint32_t grey(int32_t g) { return uint32_t(g) * kGrey; }
uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// A filled rectangle or an outline between two corners (both included),
// through the two words at `at` of the caller's frame.
void fill(CPU* cpu, uint32_t entry, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
  CALL_RA(tamain_8006f4d0, kCallRa, entry, at, colour);
}
void outline(CPU* cpu, uint32_t entry, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
             uint32_t colour) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
  CALL_RA(tamain_8006f604, kCallRa, entry, at, colour);
}

// The two cells' outlines of a row h + 1 pixels high: the label's and the
// figures'.
void row_cells(CPU* cpu, uint32_t entry, uint32_t at, int32_t x, int32_t y, int32_t h, uint32_t colour) {
  outline(cpu, entry, at, x, y, x + kLabelCell, y + h, colour);
  outline(cpu, entry, at, x + kLabelCell, y, x + 239, y + h, colour);
}

// A row drawer's frame: the figure drawer's four stack words, then the
// corner words.
using RowFrame = GuestFrame<{.size = 72, .ra_at = 64, .s_at = 40, .s_count = 6}>;
constexpr uint32_t kRowCorners = 32;

}  // namespace

// the label colour of a row: font size 1 and grey a1, at half for a row
// byte a0 with bit 5, at a quarter with bit 6
void tamain_8004b740(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t row = cpu->a0();
  int32_t g = int32_t(cpu->a1());
  if (row & kRowQuarterGrey)
    g >>= 2;
  else if (row & kRowHalfGrey)
    g >>= 1;
  CALL_RA(tamain_8006c770, kCallRa, kLabelSize);
  CALL_RA(tamain_8006c854, kCallRa, grey(g));
  f.leave();
}

// a row of two figures (row data a1) at (a2, a3) into the entry a0, cells
// outlined in stack +16, level stack +20; v0 = its height, 17
void tamain_8004b7a8(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), data = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t edge = arg<4>(cpu);
  const int32_t level = int32_t(arg<5>(cpu));
  RowFrame f(cpu);
  const uint32_t at = f.sp() + kRowCorners;
  CALL_RA(tamain_8006c770, kCallRa, kLabelSize);
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x + 3), uint32_t(y + 4), lw(data + kRowLabel), 0);
  CALL_RA(tamain_8006c770, kCallRa, kFigureSize);
  CALL_RA(tamain_8006c854, kCallRa, grey(level >> 1));
  const uint32_t decimals = uint32_t(lb(data + kRowPairDecimals)), unit = uint32_t(lb(data + kRowPairUnit));
  CALL_RA(tamain_80043c78, kCallRa, entry + 4, uint32_t(x + 148), uint32_t(y), uint32_t(lh(data + kRowFirstValue)),
          decimals, unit, uint32_t(level >> 1), kFigureSize);
  CALL_RA(tamain_80043c78, kCallRa, entry + 4, uint32_t(x + 212), uint32_t(y), uint32_t(lh(data + kRowSecondValue)),
          decimals, unit, uint32_t(level >> 1), kFigureSize);
  outline(cpu, entry, at, x, y, x + kLabelCell, y + 17, edge);
  outline(cpu, entry, at, x + kLabelCell, y, x + 176, y + 17, edge);
  outline(cpu, entry, at, x + 176, y, x + 239, y + 17, edge);
  f.leave();
  ret(cpu, 17);
}

// a row of one figure, as the two-figure row; v0 = its height, 16
void tamain_8004b97c(CPU* cpu) {
  charge(cpu, 26);
  const uint32_t entry = cpu->a0(), data = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t edge = arg<4>(cpu);
  const int32_t level = int32_t(arg<5>(cpu));
  RowFrame f(cpu);
  const uint32_t at = f.sp() + kRowCorners;
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x + 2), uint32_t(y + 4), lw(data + kRowLabel), 0);
  CALL_RA(tamain_8006c770, kCallRa, kFigureSize);
  CALL_RA(tamain_8006c854, kCallRa, grey(level >> 1));
  CALL_RA(tamain_80043c78, kCallRa, entry + 4, uint32_t(x + 200), uint32_t(y), uint32_t(lh(data + kRowValue)),
          uint32_t(lb(data + kRowDecimals)), uint32_t(lb(data + kRowUnit)), uint32_t(level >> 1), kFigureSize);
  row_cells(cpu, entry, at, x, y, 16, edge);
  f.leave();
  ret(cpu, 16);
}

// a row of sub-lines, each a small text and a figure 8 pixels apart, as
// the two-figure row; v0 = its height, 4 + 8 a line (at most 8 lines)
void tamain_8004babc(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t entry = cpu->a0(), data = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t edge = arg<4>(cpu);
  const int32_t level = int32_t(arg<5>(cpu));
  RowFrame f(cpu);
  const uint32_t at = f.sp() + kRowCorners;
  // The record has room for 8 sub-lines; a count outside 0 to 8 would read
  // past it (or give a negative height).
  const int32_t given = int32_t(lb(data + kRowSubCount));
  int32_t n = given < 0 ? 0 : given > int32_t(kRowSubLinesMost) ? int32_t(kRowSubLinesMost) : given;
  if (n != given) rt_log(0, "parts table: a row of %d sub-lines at %08x, drawn with %d", given, data, n);
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x + 2), uint32_t(y + 4), lw(data + kRowLabel), 0);
  CALL_RA(tamain_8006c854, kCallRa, grey(level >> 1));
  for (int32_t j = 0; j < n; ++j) {
    const int32_t line_y = y + 2 + 8 * j;
    CALL_RA(tamain_8006c700, kCallRa, entry, uint32_t(x + 120), uint32_t(line_y), lw(data + kRowSubTexts + 4 * uint32_t(j)));
    CALL_RA(tamain_80043c78, kCallRa, entry, uint32_t(x + 168), uint32_t(line_y),
            uint32_t(lh(data + kRowSubValues + 2 * uint32_t(j))), kSubLineDecimals, 0, uint32_t(level >> 1),
            kSubLineSize);
    loop_edge(cpu, 24, 0x8004babc);
  }
  const int32_t h = 8 * n + 4;
  row_cells(cpu, entry, at, x, y, h, edge);
  f.leave();
  ret(cpu, uint32_t(h));
}

// a row of a text (the part fitted), centred in the figures' cells in the
// label's colour, as the two-figure row; v0 = its height, 17
void tamain_8004bc4c(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t entry = cpu->a0(), data = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t edge = arg<4>(cpu);
  RowFrame f(cpu);
  const uint32_t at = f.sp() + kRowCorners;
  CALL_RA(tamain_8006c770, kCallRa, kLabelSize);
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x + 2), uint32_t(y + 4), lw(data + kRowLabel), 0);
  CALL_RA(tamain_8006c770, kCallRa, kFigureSize);
  const uint32_t text = lw(data + kRowValueText);
  const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, kFigureSize, text, 0));
  CALL_RA(tamain_8003a874, kCallRa, entry + 4, uint32_t(x + 176 - (w >> 1)), uint32_t(y), text, 0);
  row_cells(cpu, entry, at, x, y, 17, edge);
  f.leave();
  ret(cpu, 17);
}

// the parts table a1 into the entries a0 and a0 + 4 at x a2 (the rows'
// left edge), y a3 (the headers' line), level stack +20; the cursor row
// highlighted when bit 0 of stack +24 is set
void tamain_8004bd78_orig(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), table = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const int32_t level = int32_t(arg<5>(cpu));
  const uint32_t flags = arg<6>(cpu);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 32, .s_count = 8}> f(cpu);
  const uint32_t at = f.sp() + 24;
  const int32_t half = level >> 1;
  const uint32_t dim = grey(level >> 2);  // the band, the outlines and the frame

  CALL_RA(tamain_8006c770, kCallRa, kLabelSize);
  CALL_RA(tamain_8006c840, kCallRa, 0);
  CALL_RA(tamain_8006c854, kCallRa, grey(half));
  const uint32_t header1 = lw(table + kPartsTableHeader1), header2 = lw(table + kPartsTableHeader2);
  int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, kLabelSize, header1, 0));
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x + 112 + ((64 - w) >> 1)), uint32_t(y), header1, 0);
  w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, kLabelSize, header2, 0));
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x + 176 + ((64 - w) >> 1)), uint32_t(y), header2, 0);
  fill(cpu, entry, at, x + 112, y, x + 239, y + 7, dim);

  const uint32_t red = lbu(table + kPartsTableRed), green = lbu(table + kPartsTableGreen);
  const uint32_t blue = lbu(table + kPartsTableBlue);
  int32_t o = 8;
  for (int32_t i = 0; i < int32_t(lb(table + kPartsTableRows)); ++i) {
    const uint32_t row = lw(table + kPartsTableRowArray) + kPartsRowSize * uint32_t(i);
    const uint32_t kind_byte = lbu(row + kPartsRowByte), data = lw(row + kPartsRowData);
    CALL_RA(tamain_8004b740, kCallRa, kind_byte, uint32_t(half));
    const uint32_t top = uint32_t(y + o);
    int32_t h = 0;
    switch (kind_byte & kRowKindMask) {
      case kRowTwoFigures: h = int32_t(CALL_RA(tamain_8004b7a8, kCallRa, entry, data, x, top, dim, level)); break;
      case kRowFigure: h = int32_t(CALL_RA(tamain_8004b97c, kCallRa, entry, data, x, top, dim, level)); break;
      case kRowSubLines: h = int32_t(CALL_RA(tamain_8004babc, kCallRa, entry, data, x, top, dim, level)); break;
      case kRowText: h = int32_t(CALL_RA(tamain_8004bc4c, kCallRa, entry, data, x, top, dim, level)); break;
      default: break;  // no drawer: the row takes no room
    }
    if ((flags & 1) != 0 && i == int32_t(lb(table + kPartsTableCursor))) {
      const uint32_t c = CALL_RA(tamain_800355d0, kCallRa, 0, uint32_t(half));
      const uint32_t colour = (((red * c) >> 8) & 0xFF) | (((green * c) >> 8) & 0xFF) << 8 |
                              (((blue * c) >> 8) & 0xFF) << 16;
      fill(cpu, entry, at, x, y + o, x + 111, y + o + h - 1, colour);
    }
    o += h;
    loop_edge(cpu, 30, 0x8004bd78);
  }

  const uint32_t title = (((red * uint32_t(half)) >> 8) & 0xFF) | (((green * uint32_t(half)) >> 8) & 0xFF) << 8 |
                         (((blue * uint32_t(half)) >> 8) & 0xFF) << 16;
  CALL_RA(tamain_8006c854, kCallRa, title);
  CALL_RA(tamain_8006c770, kCallRa, kLabelSize);
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x), uint32_t(y - 5), lw(table + kPartsTableTitle), 0);

  fill(cpu, entry, at, x - 3, y + o, x + 242, y + o + 2, dim);     // bottom
  fill(cpu, entry, at, x - 3, y + 5, x - 1, y + o + 2, dim);       // left
  fill(cpu, entry, at, x + 240, y - 3, x + 242, y + o + 2, dim);   // right
  fill(cpu, entry, at, x - 3, y + 5, x + 111, y + 7, dim);         // top left, under the title
  fill(cpu, entry, at, x + 109, y - 3, x + 242, y - 1, dim);       // top right, over the headers
  fill(cpu, entry, at, x + 109, y - 3, x + 111, y + 7, dim);       // the joint between them

  fill(cpu, entry + 4, at, x, y + 8, x + 239, y + o - 1, grey(level >> 4));
  CALL_RA(tamain_8006f570, kCallRa, entry + 4, kBackgroundDrawMode);
  f.leave();
}

// the parts table's entry: the HD pre-race screen's hook around the body
void tamain_8004bd78(CPU* cpu) {
  hook_stub(cpu, hook_parts_table, tamain_8004bd78_orig, HookGate::kOffInBothModes);
}
