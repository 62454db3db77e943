// The generic menu drawer: a GenMenu as a window of rows around the cursor
// that glides over eight frames when the cursor leaves it, each row drawn
// by its item kind, the cursor row pulsing, blinking arrows while rows lie
// outside the window, and, on request, where each row went so that a screen
// can put its values beside them.
#include "game/common/gen_menu.h"
#include "game/common/menu_lib.h"
#include "game/taos/menu_rows.h"
#include "runtime/guest.h"

#include <algorithm>

namespace {

constexpr uint32_t kKindTable = 0x8004c61c;  // a row handler's address for kinds 0-14
constexpr uint32_t kTableKinds = 15;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kArrowDrawMode = 0x220;
constexpr int32_t kFullUnderline = 320;

enum class Row { kEmpty, kFrame, kSprite, kUnderlinedOwn, kUnderlinedFull, kLabel2, kLabel3 };

struct RowHandler {
  uint32_t address;
  bool gap;  // adds the menu's gap to this row and every later one
  Row row;
};
constexpr uint32_t kLabel3Row = 0x80023264;  // also every kind above 14
constexpr RowHandler kRowHandlers[] = {
    {0x80022fe4, false, Row::kEmpty},         {0x80022fd8, true, Row::kEmpty},
    {0x80022ff8, false, Row::kFrame},         {0x80022fec, true, Row::kFrame},
    {0x80023090, false, Row::kSprite},        {0x80023084, true, Row::kSprite},
    {0x800230f0, false, Row::kUnderlinedOwn}, {0x80023114, false, Row::kUnderlinedFull},
    {0x80023108, true, Row::kUnderlinedFull}, {0x800231f4, false, Row::kLabel2},
    {0x800231e8, true, Row::kLabel2},         {kLabel3Row, false, Row::kLabel3},
    {0x80023258, true, Row::kLabel3},
};

const RowHandler* row_handler(uint32_t address) {
  for (const RowHandler& h : kRowHandlers)
    if (h.address == address) return &h;
  return nullptr;
}

// The graphic kinds pulse their brightness on the cursor row; the others
// take the pulse colour as their text colour.
bool graphic_kind(uint32_t kind) { return kind == 2 || kind == 3 || kind == 10 || kind == 11; }

// Coordinates go to the drawing routines as signed 16-bit values.
uint32_t s16(int32_t v) { return uint32_t(int32_t(int16_t(v))); }

int32_t aligned(int32_t x, int32_t width, uint32_t align) {
  if (align == kGenAlignCentre) return x - (width >> 1);
  if (align == kGenAlignRight) return x - width;
  return x;
}

// The first row of the window that keeps the cursor in its middle: never
// before the first item, nor so late that the window runs past the last.
// A menu of fewer items than rows starts at item 0 (the game's arithmetic
// went below it and read before the item array).
int32_t window_top(int32_t cursor, int32_t rows, int32_t count) {
  int32_t top = std::max(cursor - rows / 2, 0);
  if (count < rows + top) top = count - rows;
  return std::max(top, 0);
}

// A filled rectangle between two corners, through the stack words at `at`.
void fill(CPU* cpu, uint32_t entry, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
          uint32_t colour) {
  sw(at, uint32_t(y0) << 16 | (uint32_t(x0) & 0xFFFF));
  sw(at + 4, uint32_t(y1) << 16 | (uint32_t(x1) & 0xFFFF));
  CALL_RA(taos_8002a074, kCallRa, entry, at, colour);
}

// A label in font size `size`, aligned on x; v = where it went.
int32_t label(CPU* cpu, uint32_t entry, uint32_t size, int32_t x, int32_t y, uint32_t text,
              uint32_t align) {
  CALL_RA(taos_8002b484, kCallRa, size);
  if (align == kGenAlignCentre || align == kGenAlignRight)
    x = aligned(x, int32_t(CALL_RA(taos_8002b5f4, kCallRa, size, text)), align);
  CALL_RA(taos_8002b704, kCallRa, entry, s16(x), s16(y), text);
  return x;
}

}  // namespace

// draws GenMenu a1 into the ordering-table entry a0 + 4 (arrows into a0):
// rows from y a3 aligned on x a2, at brightness stack +20; with stack +24
// set, fills the MenuRowList at stack +28
void taos_80022bcc(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), menu = cpu->a1();
  const int32_t x = int32_t(cpu->a2());
  const uint32_t y_word = cpu->a3();
  const int32_t bright = int32_t(arg<5>(cpu));
  const bool fill_rows = arg<6>(cpu) != 0;
  const uint32_t rows_list = fill_rows ? arg<7>(cpu) : 0;
  GuestFrame<{.size = 72, .ra_at = 68, .s_at = 32, .s_count = 8}> f(cpu);
  const uint32_t corners = f.sp() + 24;
  const uint32_t row_entry = entry + 4;

  CALL_RA(taos_8002b554, kCallRa, 0u);
  const int32_t count = int8_t(lbu(menu + kGenCount));
  const int32_t cursor = int8_t(lbu(menu + kGenCursor));
  const int32_t rows = int8_t(lbu(menu + kGenRows));
  const int32_t gap = int8_t(lbu(menu + kGenExtraGap));
  const int32_t step = int8_t(lbu(menu + kGenRowHeight)) + int8_t(lbu(menu + kGenRowGap));
  const uint32_t style = lbu(menu + kGenStyle);
  const uint32_t align = style & kGenAlignBits;
  const bool highlight = (style & kGenStyleNoHighlight) == 0;
  const uint32_t items = lw(menu + kGenItems);

  int32_t top = window_top(cursor, rows, count);
  // No row past the last item, however many rows the menu shows.
  int32_t end = std::min(top + rows, count);
  int32_t old_top = window_top(int8_t(lbu(menu + kGenPrevCursor)), rows, count);
  if (old_top != top) {
    sb(menu + kGenSlideDir, old_top < top ? kGenSlideLater : kGenSlideEarlier);
    sb(menu + kGenSlideStep, uint32_t(kGenSlideFrames));
  }

  // One frame of a running scroll: the rows glide by eighths of a step, the
  // row that leaves and the row that enters drawn too, fading. A screen that
  // puts its cursor back at an end during a scroll keeps the window inside
  // the list too.
  uint32_t scroll = lbu(menu + kGenSlideDir);
  int32_t t = 0, shift = 0, rows_shift = 0, leaving = -1, entering = -1;
  if (scroll != 0) {
    t = int32_t(lbu(menu + kGenSlideStep)) - 1;
    sb(menu + kGenSlideStep, uint32_t(t));
    if (t < 1) {
      sb(menu + kGenSlideDir, 0);
      sb(menu + kGenSlideStep, 0);
      scroll = 0;
    } else {
      if (scroll == kGenSlideLater) {
        shift = step * (kGenSlideFrames - t) / kGenSlideFrames;
        top = std::max(top - 1, 0);
        leaving = top;
        entering = end - 1;
      } else if (scroll == kGenSlideEarlier) {
        shift = step * t / kGenSlideFrames;
        end = std::min(end + 1, count);
        leaving = end - 1;
        entering = top;
      }
      rows_shift = shift - step;
    }
  }

  int32_t y = int32_t(y_word & 0xFFFF) - shift;
  uint32_t drawn = 0;
  for (int32_t r = top; r < end; ++r) {
    loop_edge(cpu, 40, 0x80022bcc);
    const uint32_t item = items + kGenItemSize * uint32_t(r);
    const uint32_t kind_byte = lbu(item + kGenItemKind);
    // A MenuRowList holds 23 rows; a longer window is drawn, not recorded.
    const bool record = fill_rows && drawn < kRowsMax;
    if (record) sb(rows_list + kRowsIndex + drawn, uint32_t(r));

    int32_t b = (kind_byte & kItemUnselectable) ? bright >> 1 : bright;
    if (r == leaving)
      b = b * t / kGenSlideFrames;
    else if (r == entering)
      b = b - b * t / kGenSlideFrames;

    const uint32_t kind = kind_byte & kItemKindBits;
    const bool cursor_row = r == cursor && highlight;
    if (graphic_kind(kind)) {
      if (cursor_row) b = int32_t(CALL_RA(taos_80013f2c, kCallRa, 0u, uint32_t(b)));
    } else {
      uint32_t colour = cursor_row ? CALL_RA(taos_80013e60, kCallRa, uint32_t(b >> 1))
                                   : (uint32_t(b >> 1) & 0xFF) * 0x010101;
      CALL_RA(taos_8002b568, kCallRa, colour);
    }

    const uint32_t target = kind < kTableKinds ? lw(kKindTable + 4 * kind) : kLabel3Row;
    const RowHandler* h = row_handler(target);
    if (!h) {
      rt_jump(cpu, target);
      return;
    }
    if (h->gap) y += gap;
    const uint32_t text = lw(item + kGenItemLabel);
    const uint32_t grey = uint32_t(b >> 1);
    int32_t xr = x;
    switch (h->row) {
      case Row::kEmpty: break;
      case Row::kFrame: {
        const uint32_t scale = lbu(item + kGenItemValue);
        xr = aligned(x, int32_t(lhu(text + kDescWidth) * scale) >> 7, align);
        CALL_RA(taos_8001e578, kCallRa, text, row_entry, s16(xr), s16(y), grey, scale);
        break;
      }
      case Row::kSprite:
        xr = aligned(x, int32_t(lhu(text + kDescWidth)), align);
        CALL_RA(taos_8001e500, kCallRa, text, row_entry, s16(xr), s16(y), grey);
        break;
      case Row::kUnderlinedOwn:
      case Row::kUnderlinedFull: {
        // The line and the marker start at the anchor whatever the alignment.
        const int32_t length = h->row == Row::kUnderlinedOwn
                                   ? int32_t(CALL_RA(taos_8002b5f4, kCallRa, 2u, text))
                                   : kFullUnderline;
        const uint32_t value = lbu(item + kGenItemValue);
        uint32_t colour = CALL_RA(taos_80013cbc, kCallRa, value, uint32_t(b));
        fill(cpu, row_entry, corners, x, y + 17, x + length - 1, y + 17, colour | kSemiTransparent);
        colour = CALL_RA(taos_80013cbc, kCallRa, value, uint32_t(b));
        fill(cpu, row_entry, corners, x - 20, y + 3, x - 10, y + 13, colour);
        xr = label(cpu, row_entry, 2, x, y, text, align);
        break;
      }
      case Row::kLabel2: xr = label(cpu, row_entry, 2, x, y, text, align); break;
      case Row::kLabel3: xr = label(cpu, row_entry, 3, x, y, text, align); break;
    }

    if (record) {
      sb(rows_list + kRowsGrey + drawn, grey);
      sh(rows_list + kRowsX + 2 * drawn, uint32_t(xr));
      sh(rows_list + kRowsY + 2 * drawn, uint32_t(y));
    }
    y += step;
    ++drawn;
  }

  if (lbu(kTaosMenuLib.blink_bit) != 0) {  // the arrows blink
    uint32_t colour = CALL_RA(taos_80013cbc, kCallRa, 0u, uint32_t(bright));
    if (top != 0) CALL_RA(taos_8001ed70, kCallRa, entry, s16(x), y_word - 8, colour);
    if (end != count)
      CALL_RA(taos_8001edb8, kCallRa, entry, s16(x), s16(y + rows_shift + 9), colour);
    CALL_RA(taos_8002a030, kCallRa, entry, kArrowDrawMode);
  }
  if (fill_rows) {
    sh(rows_list + kRowsShift, uint32_t(rows_shift));
    sb(rows_list + kRowsIndex + std::min(drawn, kRowsMax), kRowsEnd);
  }
  f.leave();
}
