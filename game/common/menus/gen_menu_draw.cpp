// The generic menu drawer: a GenMenu as a window of rows around the cursor
// that glides over eight draws when the window moves, each row drawn by the
// action its item kind selects, the cursor row pulsing, blinking arrows
// while rows lie outside the window, and, on request, where each row went
// so that a screen can put its values beside them.
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"

#include <algorithm>

namespace {

constexpr uint32_t kTableKinds = 15;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kArrowDrawMode = 0x220;
constexpr int32_t kFullUnderline = 320;
constexpr uint32_t kGrey = 0x010101;

// Where the drawer lets due events run: before a row's action, and at the
// row loop's back-edge (the race executable's addresses).
constexpr uint32_t kActionEvent = 0x8003bdfc, kRowEvent = 0x8003c164;

enum class Row { kEmpty, kScaled, kImage, kHeadingOwn, kHeading, kLabel2, kLabel3 };

struct Action {
  bool gap;  // adds the menu's gap to this row and every later one
  Row row;
};
constexpr Action kGenActionsOf[kGenActions] = {
    {true, Row::kEmpty},      {false, Row::kEmpty},   {true, Row::kScaled},  {false, Row::kScaled},
    {true, Row::kImage},      {false, Row::kImage},   {false, Row::kHeadingOwn}, {true, Row::kHeading},
    {false, Row::kHeading},   {true, Row::kLabel2},   {false, Row::kLabel2}, {true, Row::kLabel3},
    {false, Row::kLabel3},
};

// The image kinds pulse their brightness on the cursor row; the others take
// the pulse colour as their text colour.
bool image_kind(uint32_t kind) { return kind == 2 || kind == 3 || kind == 10 || kind == 11; }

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
void fill(CPU* cpu, const MenuLib& lib, uint32_t entry, uint32_t at, int32_t x0, int32_t y0, int32_t x1,
          int32_t y1, uint32_t colour) {
  sw(at, uint32_t(y0) << 16 | (uint32_t(x0) & 0xFFFF));
  sw(at + 4, uint32_t(y1) << 16 | (uint32_t(x1) & 0xFFFF));
  lib_call(cpu, lib.frame->fill_rect, entry, at, colour);
}

// A label in font size `size`, aligned on x; v = where it went.
int32_t label(CPU* cpu, const MenuLib& lib, uint32_t entry, uint32_t size, int32_t x, int32_t y, uint32_t text,
              uint32_t align) {
  lib_call(cpu, lib.text->font_size, size);
  if (align == kGenAlignCentre || align == kGenAlignRight)
    x = aligned(x, int32_t(lib_call(cpu, lib.text_width, size, text)), align);
  lib_call(cpu, lib.draw_text, entry, s16(x), s16(y), text);
  return x;
}

}  // namespace

namespace menu {

// Draws GenMenu a1 into the ordering-table entry a0 + 4 (the arrows into
// a0): rows from y a3 aligned on x a2, at the brightness at stack +20; with
// stack +24 set, fills the GenMenuRowLayout at stack +28. v0 = -1.
void gen_draw(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), menu = cpu->a1();
  const int32_t x = int32_t(cpu->a2());
  const uint32_t y_word = cpu->a3();
  const int32_t bright = int32_t(arg<5>(cpu));
  const bool fill_rows = arg<6>(cpu) != 0;
  const uint32_t rows_list = fill_rows ? arg<7>(cpu) : 0;
  const uint32_t own_ra = cpu->ra();
  GuestFrame<{.size = 72, .ra_at = 68, .s_at = 32, .s_count = 8}> f(cpu);
  const uint32_t corners = f.sp() + 24;
  const uint32_t row_entry = entry + 4;

  lib_call(cpu, lib.text->set_command, 0u);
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

  // One draw of a running slide: the rows glide by eighths of a pitch, the
  // row that leaves and the row that enters drawn too, fading. A screen that
  // puts its cursor back at an end during a slide keeps the window inside
  // the list too.
  uint32_t slide = lbu(menu + kGenSlideDir);
  int32_t t = 0, shift = 0, rows_shift = 0, leaving = -1, entering = -1;
  if (slide != 0) {
    t = int32_t(lbu(menu + kGenSlideStep)) - 1;
    sb(menu + kGenSlideStep, uint32_t(t));
    if (t < 1) {
      sb(menu + kGenSlideDir, 0);
      sb(menu + kGenSlideStep, 0);
      slide = 0;
    } else {
      if (slide == kGenSlideLater) {
        shift = step * (kGenSlideFrames - t) / kGenSlideFrames;
        top = std::max(top - 1, 0);
        leaving = top;
        entering = end - 1;
      } else if (slide == kGenSlideEarlier) {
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
    const uint32_t item = items + kGenItemSize * uint32_t(r);
    const uint32_t kind_byte = lbu(item + kGenItemKind);
    // A row layout holds 23 rows; a longer window is drawn, not recorded.
    const bool record = fill_rows && drawn < kRowsMax;
    if (record) sb(rows_list + kRowsIndex + drawn, uint32_t(r));

    int32_t b = (kind_byte & kItemUnselectable) ? bright >> 1 : bright;
    if (r == leaving)
      b = b * t / kGenSlideFrames;
    else if (r == entering)
      b = b - b * t / kGenSlideFrames;

    const uint32_t kind = kind_byte & kItemKindBits;
    const bool cursor_row = r == cursor && highlight;
    if (image_kind(kind)) {
      if (cursor_row) b = int32_t(lib_call(cpu, lib.pulse_level, 0u, uint32_t(b)));
    } else {
      uint32_t colour = cursor_row ? lib_call(cpu, lib.pulse_colour, uint32_t(b >> 1))
                                   : (uint32_t(b >> 1) & 0xFF) * kGrey;
      lib_call(cpu, lib.text->set_colour, colour);
    }

    uint32_t action = kGenLabel3;
    if (kind < kTableKinds) {
      const uint32_t target = lw(lib.gen_kinds + 4 * kind);
      loop_edge(cpu, 4, kActionEvent);
      action = uint32_t(std::find(lib.gen_action_at, lib.gen_action_at + kGenActions, target) - lib.gen_action_at);
      if (action == kGenActions) {
        f.leave();
        if (target != own_ra) rt_jump(cpu, target);
        return;
      }
    }
    const Action& a = kGenActionsOf[action];
    if (a.gap) y += gap;
    const uint32_t text = lw(item + kGenItemLabel);
    const uint32_t grey = uint32_t(b >> 1);
    int32_t xr = x;
    switch (a.row) {
      case Row::kEmpty: break;
      case Row::kScaled: {
        const uint32_t scale = lbu(item + kGenItemValue);
        xr = aligned(x, int32_t(lhu(text + kImageWidth) * scale) >> 7, align);
        lib_call(cpu, lib.scaled_sprite, text, row_entry, s16(xr), s16(y), grey, scale);
        break;
      }
      case Row::kImage:
        xr = aligned(x, int32_t(lhu(text + kImageWidth)), align);
        lib_call(cpu, lib.image, text, row_entry, s16(xr), s16(y), grey);
        break;
      case Row::kHeadingOwn:
      case Row::kHeading: {
        // The line and the square start at the anchor whatever the alignment.
        const int32_t length = a.row == Row::kHeadingOwn ? int32_t(lib_call(cpu, lib.text_width, 2u, text))
                                                         : kFullUnderline;
        const uint32_t value = lbu(item + kGenItemValue);
        uint32_t colour = lib_call(cpu, lib.palette_colour, value, uint32_t(b));
        fill(cpu, lib, row_entry, corners, x, y + 17, x + length - 1, y + 17, colour | kSemiTransparent);
        colour = lib_call(cpu, lib.palette_colour, value, uint32_t(b));
        fill(cpu, lib, row_entry, corners, x - 20, y + 3, x - 10, y + 13, colour);
        xr = label(cpu, lib, row_entry, 2, x, y, text, align);
        break;
      }
      case Row::kLabel2: xr = label(cpu, lib, row_entry, 2, x, y, text, align); break;
      case Row::kLabel3: xr = label(cpu, lib, row_entry, 3, x, y, text, align); break;
    }

    if (record) {
      sb(rows_list + kRowsGrey + drawn, grey);
      sh(rows_list + kRowsX + 2 * drawn, uint32_t(xr));
      sh(rows_list + kRowsY + 2 * drawn, uint32_t(y));
    }
    y += step;
    ++drawn;
    loop_edge(cpu, 40, kRowEvent);
  }

  if (lbu(lib.blink_bit) != 0) {  // the arrows blink
    uint32_t colour = lib_call(cpu, lib.palette_colour, 0u, uint32_t(bright));
    if (top != 0) lib_call(cpu, lib.arrow_up, entry, s16(x), y_word - 8, colour);
    if (end != count) lib_call(cpu, lib.arrow_down, entry, s16(x), s16(y + rows_shift + 9), colour);
    lib_call(cpu, lib.frame->draw_mode, entry, kArrowDrawMode);
  }
  if (fill_rows) {
    sh(rows_list + kRowsShift, uint32_t(rows_shift));
    sb(rows_list + kRowsIndex + std::min(drawn, kRowsMax), kRowsEnd);
  }
  f.leave();
  ret(cpu, 0xFFFFFFFF);
}
TA_LIB_COPIES(menu::gen_draw, tamain_8003b9f8_orig, taos_80022bcc);

}  // namespace menu
