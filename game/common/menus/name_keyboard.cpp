// The name-entry keyboard: a grid of the printable characters with an end
// item under it, moved over with the pad, and the name above it, either a
// row of boxes filled one character each (box mode) or free text with a
// caret under a width limit (line mode).
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/name_keyboard.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/text/text_lib.h"

namespace {

constexpr uint32_t kBtnFinish = 0x0008, kBtnUp = 0x0010, kBtnRight = 0x0020, kBtnDown = 0x0040;
constexpr uint32_t kBtnLeft = 0x0080, kBtnCaretLeft = 0x0400, kBtnCaretRight = 0x0800;
constexpr uint32_t kBtnCancel = 0x1000, kBtnEnter = 0x6000, kBtnDelete = 0x8000;
constexpr uint32_t kFxEntered = 5, kFxDeleted = 3;
constexpr uint32_t kCursorAtMissingCell = 0x050F;  // column 15 on row 5, read as one halfword
constexpr int32_t kEndColumn = 7;                   // where box mode's last character leaves the cursor
constexpr uint32_t kFinished = 0, kEditing = 0xFFFFFFFF, kCancelled = 0xFFFFFFFE;

constexpr uint32_t kNameSize = 2, kBoxSize = 3;
constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kPulseBlue = 2;
constexpr uint32_t kCursorColour = 0x03000000;  // semi-transparent, the pulse in red
constexpr uint32_t kCursorDrawMode = 0x220;
constexpr int32_t kBoxWidth = 24, kBoxPitch = 32;

int32_t sbyte(uint32_t addr) { return int8_t(lbu(addr)); }
uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// A line or rectangle between two corners through the two stack words at
// `at`: the outline routine draws a flat one as one line.
void edge(CPU* cpu, const MenuLib& lib, NativeFn* routine, uint32_t entry, uint32_t at, int32_t x0, int32_t y0,
          int32_t x1, int32_t y1, uint32_t colour) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
  lib_call(cpu, routine, entry, at, colour);
}

}  // namespace

namespace menu {

// Starts NameKeyboard a0's name as the name a1, the caret at its end; v0 =
// its length. A name longer than the keyboard's maximum (a saved one that
// was never terminated) is cut there and terminated, so that it cannot run
// past the buffer.
void keyboard_name(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 12);
  const uint32_t rec = cpu->a0(), name = cpu->a1();
  const uint32_t buffer = lw(rec + kKeyName), max = lhu(rec + kKeyMaxChars);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = rec;
  uint32_t n = 0;
  while (n <= max && lbu(name + n) != 0) ++n;
  uint32_t length;
  if (n <= max) {
    lib_call(cpu, lib.clib->strcpy, buffer, name);
    length = lib_call(cpu, lib.clib->strlen, buffer);
  } else {
    for (uint32_t i = 0; i < max; ++i) sb(buffer + i, lbu(name + i));
    sb(buffer + max, 0);
    length = max;
  }
  sb(rec + kKeyLength, length);
  sb(rec + kKeyCaret, length);
  f.leave();
  ret(cpu, length);
}
TA_LIB_COPIES(menu::keyboard_name, tamain_8003c300, taos_80028c20);

// One frame of NameKeyboard a0's input from PadRecord a1: the grid cursor
// and (line mode) the caret moved, a character entered at the caret or the
// one before it deleted. v0 = -1 still editing, 0 finished, -2 cancelled
// (line mode).
void keyboard_input(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 60);
  const uint32_t rec = cpu->a0(), pad = cpu->a1();
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  const uint32_t pressed = lhu(pad + kPadPressed), any = pressed | lhu(pad + kPadRepeat);
  const bool line = lhu(rec + kKeyMaxWidth) != 0;
  const uint32_t name = lw(rec + kKeyName);
  uint32_t result = kEditing;
  auto step = [&](uint32_t field, int32_t count, uint32_t back, uint32_t forward, bool wrap) {
    sb(rec + field, lib_call(cpu, lib.cursor_step, any, uint32_t(sbyte(rec + field)), uint32_t(count), back, forward,
                             kFxStep, wrap ? 1u : 0u));
  };
  auto refuse = [&]() {
    lib_call(cpu, lib.effect, kFxRefused);
    f.leave();
    ret(cpu, result);
  };

  if (line) step(kKeyCaret, sbyte(rec + kKeyLength) + 1, kBtnCaretLeft, kBtnCaretRight, false);
  const int32_t row = sbyte(rec + kKeyRow);
  if (row != kKeyEndRow)
    step(kKeyColumn, row == kKeyGridRows - 1 ? kKeyLastRowColumns : kKeyColumns, kBtnLeft, kBtnRight, true);
  step(kKeyRow, kKeyEndRow + 1, kBtnUp, kBtnDown, true);
  if (lhu(rec + kKeyColumn) == kCursorAtMissingCell) sb(rec + kKeyColumn, kKeyLastRowColumns - 1);

  if (pressed & kBtnFinish) {
    f.leave();
    ret(cpu, kFinished);
    return;
  }
  if (pressed & kBtnEnter) {
    const int32_t r = sbyte(rec + kKeyRow);
    if (r >= kKeyGridRows) {
      result = kFinished;
    } else {
      const uint32_t c = uint32_t(kKeyFirstChar + kKeyColumns * r + sbyte(rec + kKeyColumn));
      const int32_t length = sbyte(rec + kKeyLength);
      if (length >= int32_t(lhu(rec + kKeyMaxChars))) return refuse();
      sb(lib.key_char, c);
      const uint32_t w = lib_call(cpu, lib.text_width, kNameSize, name) +
                         lib_call(cpu, lib.text_width, kNameSize, lib.key_char);
      if (line && int32_t(w) >= int32_t(lhu(rec + kKeyMaxWidth))) return refuse();
      const int32_t caret = sbyte(rec + kKeyCaret);
      for (int32_t i = length; i >= caret; --i) {
        sb(name + uint32_t(i + 1), lbu(name + uint32_t(i)));
        loop_edge(cpu, 6, 0x8003c378);
      }
      sb(name + uint32_t(caret), c);
      sb(rec + kKeyCaret, uint32_t(caret + 1));
      sb(rec + kKeyLength, uint32_t(length + 1));
      lib_call(cpu, lib.effect, kFxEntered);
      if (!line && length + 1 >= int32_t(lhu(rec + kKeyMaxChars))) {
        sb(rec + kKeyRow, kKeyEndRow);
        sb(rec + kKeyColumn, kEndColumn);
      }
    }
  }
  if ((pressed & kBtnCancel) && line) result = kCancelled;
  if (any & kBtnDelete) {
    const int32_t caret = sbyte(rec + kKeyCaret), length = sbyte(rec + kKeyLength);
    if (caret == 0) return refuse();
    for (int32_t i = caret; i <= length; ++i) {
      sb(name + uint32_t(i - 1), lbu(name + uint32_t(i)));
      loop_edge(cpu, 6, 0x8003c378);
    }
    sb(rec + kKeyCaret, uint32_t(caret - 1));
    sb(rec + kKeyLength, uint32_t(length - 1));
    lib_call(cpu, lib.effect, kFxDeleted);
  }
  f.leave();
  ret(cpu, result);
}
TA_LIB_COPIES(menu::keyboard_input, tamain_8003c378, taos_80028c98);

// Line mode's name of NameKeyboard a1 into the entry a0: the field of the
// maximum width centred on x a2 at y a3, the name on its underline and the
// caret's two arrows, at the brightness at stack +16.
void keyboard_line(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), rec = cpu->a1();
  const int32_t y = int32_t(cpu->a3());
  const uint32_t b = arg<4>(cpu);
  const int32_t w = int32_t(lhu(rec + kKeyMaxWidth));
  const int32_t left = int32_t(cpu->a2()) - (w >> 1);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  const uint32_t ends = f.sp() + 16;
  const uint32_t v = lib_call(cpu, lib.pulse_level, kPulseBlue, b) & 0xFF;
  // The name up to the caret, measured with a terminator put there for it.
  const uint32_t name = lw(rec + kKeyName), at = name + uint32_t(sbyte(rec + kKeyCaret));
  const uint32_t kept = lbu(at);
  sb(at, 0);
  const int32_t px = left + int32_t(lib_call(cpu, lib.text_width, kNameSize, name));
  sb(at, kept);
  lib_call(cpu, lib.arrow_up, entry, uint32_t(px), uint32_t(y + 27), v);
  lib_call(cpu, lib.arrow_down, entry, uint32_t(px), uint32_t(y + 8), v);
  edge(cpu, lib, lib.frame->outline, entry, ends, left, y + 26, left + w - 1, y + 26, ((b >> 2) & 0xFF) * kGrey);
  lib_call(cpu, lib.text->font_size, kNameSize);
  lib_call(cpu, lib.draw_text, entry, uint32_t(left), uint32_t(y + 8), lw(rec + kKeyName));
  f.leave();
}
TA_LIB_COPIES(menu::keyboard_line, tamain_8003c690, taos_80028fb0);

// Box mode's name of NameKeyboard a1 into the entry a0: one underlined box
// a character, the row centred on x a2 at y a3, the caret's box pulsing, at
// the brightness at stack +16.
void keyboard_boxes(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), rec = cpu->a1();
  const int32_t y = int32_t(cpu->a3());
  const uint32_t b = arg<4>(cpu);
  const int32_t n = int32_t(lhu(rec + kKeyMaxChars));
  int32_t bx = int32_t(cpu->a2()) - (16 * n - 4);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 28, .s_count = 5}> f(cpu);
  const uint32_t ends = f.sp() + 16, one = f.sp() + 24;
  sb(one + 1, 0);
  lib_call(cpu, lib.text->font_size, kBoxSize);
  bool chars = true;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t colour = i == sbyte(rec + kKeyCaret) ? lib_call(cpu, lib.pulse_level, kPulseBlue, b) & 0xFF
                                                         : ((b >> 2) & 0xFF) * kGrey;
    edge(cpu, lib, lib.frame->outline, entry, ends, bx, y + 26, bx + kBoxWidth - 1, y + 26, colour);
    if (chars) {
      const uint32_t c = lbu(lw(rec + kKeyName) + uint32_t(i));
      if (c == 0) {
        chars = false;
      } else {
        sb(one, c);
        const int32_t w = int32_t(lib_call(cpu, lib.text_width, kBoxSize, one));
        lib_call(cpu, lib.draw_text, entry, uint32_t(bx + ((kBoxWidth - w) >> 1)), uint32_t(y), one);
      }
    }
    bx += kBoxPitch;
    loop_edge(cpu, 30, 0x8003c7cc);
  }
  f.leave();
}
TA_LIB_COPIES(menu::keyboard_boxes, tamain_8003c7cc, taos_800290ec);

// Draws NameKeyboard a1 into the entry a0 at (a2, a3), at the brightness at
// stack +16: the name, the pulsing cursor box, the grid and the end item.
void keyboard_draw(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), rec = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  const uint32_t corners = f.sp() + 16;
  const int32_t w0 = int32_t(lib_call(cpu, lib.text_width, kNameSize, lib.key_end_label));
  const int32_t ex = x + 128 - (w0 >> 1), ey = y + 141;
  lib_call(cpu, lib.text->set_command, 0u);
  lib_call(cpu, lib.text->set_colour, ((b >> 1) & 0xFF) * kGrey);
  const bool line = lhu(rec + kKeyMaxWidth) != 0;
  lib_call(cpu, line ? lib.keyboard_line : lib.keyboard_boxes, entry, rec, uint32_t(x + 128), uint32_t(y), b);

  const int32_t row = sbyte(rec + kKeyRow), column = sbyte(rec + kKeyColumn);
  const uint32_t v = lib_call(cpu, lib.pulse_level, kPulseBlue, b) & 0xFF;
  if (row < kKeyGridRows)
    edge(cpu, lib, lib.frame->fill_rect, entry, corners, x + 16 * column - 4, y + 36 + 17 * row, x + 16 * column + 14,
         y + 54 + 17 * row, kCursorColour | v);
  else
    edge(cpu, lib, lib.frame->fill_rect, entry, corners, ex - 2, ey, ex + w0 + 1, ey + 18, kCursorColour | v);
  lib_call(cpu, lib.frame->draw_mode, entry, kCursorDrawMode);

  lib_call(cpu, lib.text->font_size, kNameSize);
  for (int32_t r = 0; r < kKeyGridRows; ++r) {
    const int32_t columns = r == kKeyGridRows - 1 ? kKeyLastRowColumns : kKeyColumns;
    for (int32_t c = 0; c < columns; ++c) {
      sb(lib.key_char, uint32_t(kKeyFirstChar + kKeyColumns * r + c));
      const int32_t w = int32_t(lib_call(cpu, lib.text_width, kNameSize, lib.key_char));
      lib_call(cpu, lib.draw_text, entry, uint32_t(x + 4 + 16 * c - (w >> 1)), uint32_t(y + 36 + 17 * r),
               lib.key_char);
      loop_edge(cpu, 24, 0x8003c958);
    }
  }
  lib_call(cpu, lib.draw_text, entry, uint32_t(ex), uint32_t(ey), lib.key_end_label);
  f.leave();
}
TA_LIB_COPIES(menu::keyboard_draw, tamain_8003c958_orig, taos_80029278);

}  // namespace menu

// Sets NameKeyboard a0 up for at most a1 characters, a2 pixels wide (0: box
// mode), on the name buffer a3, which it empties; the cursor on the grid's
// first cell.
void tamain_8003c2dc(CPU* cpu) {
  charge(cpu, 9);
  const uint32_t rec = cpu->a0();
  sb(cpu->a3(), 0);
  sb(rec + kKeyCaret, 0);
  sb(rec + kKeyLength, 0);
  sb(rec + kKeyColumn, 0);
  sb(rec + kKeyRow, 0);
  sw(rec + kKeyName, cpu->a3());
  sh(rec + kKeyMaxChars, cpu->a1());
  sh(rec + kKeyMaxWidth, cpu->a2());
}
TA_COPIES(tamain_8003c2dc, taos_80028bfc);

// the grid's character at column a0, row a1; -1 for the end item's row
void tamain_8003c344(CPU* cpu) {
  charge(cpu, 8);
  const int32_t column = int8_t(cpu->a0()), row = int8_t(cpu->a1());
  ret(cpu, row < kKeyGridRows ? uint32_t(kKeyFirstChar + kKeyColumns * row + column) : 0xFFFFFFFF);
}
TA_COPIES(tamain_8003c344, taos_80028c64);
