// The element renderers of the page's rules, inline records and table
// frames: each lays its element out on the page's pen the first time it is
// met after it was made (bit 31 of its flags then set) and draws into the
// frame's ordering-table entry through tamenu's primitive buffer.
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {


constexpr uint32_t kRuleCommand = 0x62000000;  // flat rectangle, semi-transparent
constexpr uint32_t kRuleGrey = 0x808080;
constexpr uint32_t kRuleBytes16 = 16, kRuleWords = 3;
constexpr int32_t kRuleSpace = 4;  // above and below the rule

constexpr uint32_t kOpEnd = 0x80, kOpMask = 0x7f;
constexpr uint32_t kIndentChars = 6;
constexpr int32_t kTableMostSizes = 20;

uint32_t pen_x() { return lhu(kPageContext + kPcPenX); }
uint32_t pen_y() { return lhu(kPageContext + kPcPenY); }
void set_pen_x(uint32_t v) { sh(kPageContext + kPcPenX, v); }
void set_pen_y(uint32_t v) { sh(kPageContext + kPcPenY, v); }
uint32_t left() { return lhu(kPageContext + kPcLeft); }
uint32_t step() { return lhu(kPageContext + kPcCharHeight) + lhu(kPageContext + kPcLineGap); }
uint32_t picture_bottom() { return lhu(kPageContext + kPcPictureBottom); }
void flags_or(uint32_t bits) { sw(kPageContext + kPcFlags, lw(kPageContext + kPcFlags) | bits); }
void flags_clear(uint32_t bits) { sw(kPageContext + kPcFlags, lw(kPageContext + kPcFlags) & ~bits); }

// Whether the element drawn before this one is a picture (none for the first).
bool after_picture() {
  uint32_t prev = lw(kPageContext + kPcPrevElement);
  return prev != 0 && lw(prev + kElemKind) == kElemPicture;
}

// The end of a line: to the picture's bottom after a picture, else one line
// step down, when the pen is not at the left margin.
void line_end() {
  if (pen_x() == left()) return;
  set_pen_y(after_picture() ? picture_bottom() : pen_y() + step());
}

// Clears a floating picture: the pen below it, the default margins back.
void clear_float() {
  set_pen_y(picture_bottom());
  sh(kPageContext + kPcLeft, lhu(kLayoutTextArea));
  sh(kPageContext + kPcRight, lhu(kLayoutTextArea + 2));
}

// The vertical break of opcodes 25 and 20.
void vertical_break() {
  if (picture_bottom() < pen_y()) {
    if (pen_x() != left()) set_pen_y(pen_y() + step());
  } else {
    clear_float();
  }
  set_pen_x(left());
}

void copy_size(uint32_t to, uint32_t from) {
  sh(to, lhu(from));
  sh(to + 2, lhu(from + 2));
}

// The size records' pairs: opcodes 31 to 35 the pairs from 0x800a7638 on,
// opcode 36 the first one.
uint32_t size_pair(uint32_t op) {
  return op == 36 ? kLayoutCharSizes : kLayoutCharSizes + 8 + 4 * (op - 31);
}

}  // namespace

// draws the rule a1 once into the entry a0: on a line of its own, centred
// between the margins, grey or black
void tamenu_80029c28(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t entry = cpu->a0(), e = cpu->a1();
  uint32_t flags = lw(e + kElemFlags);
  if (flags & kElemDrawn) return;
  charge(cpu, 40);
  sw(e + kElemFlags, flags | kElemDrawn);
  uint32_t colour = (flags & kRuleFlagBit0) ? 0 : kRuleGrey;
  if (pen_x() != left()) {
    set_pen_x(left());
    set_pen_y(pen_y() + lhu(kPageContext + kPcCharHeight));
  }
  const int32_t width = int16_t(lhu(e + kRuleWidth)), size = int16_t(lhu(e + kRuleSize));
  const int32_t room = int32_t(lhu(kPageContext + kPcRight)) - int32_t(left()) - width;
  const uint32_t x = left() + uint32_t(room / 2);
  const uint32_t y = pen_y() + kRuleSpace;
  set_pen_y(y + uint32_t(size) + kRuleSpace);
  uint32_t p = prim_take(kTamenuPrimBuffer, kRuleBytes16);
  prim_link(entry, p, kRuleWords);
  sw(p + 4, kRuleCommand | colour);
  sw(p + 8, (y & 0xFFFF) << 16 | (x & 0xFFFF));
  sw(p + 12, uint32_t(size & 0xFFFF) << 16 | uint32_t(width & 0xFFFF));
}

// applies the inline element a0 once to the pen, the margins, the
// character size and the page's style flags
void tamenu_80029d74(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t e = cpu->a0();
  uint32_t flags = lw(e + kElemFlags);
  if (flags & kElemDrawn) return;
  sw(e + kElemFlags, flags | kElemDrawn);
  const uint32_t code = (lbu(e + kElemKind) - 8) & 0xFF, op = code & kOpMask;
  charge(cpu, 12);
  if (code & kOpEnd) {
    if (op < 1 || op > kInlineEndOpcodes) return;
    const uint32_t target = lw(kInlineEndTable + 4 * (op - 1));
    switch (target) {
      case kInlineEndLink: flags_clear(kPageLinkOpen); break;
      case kInlineEndMap: flags_clear(kPageMapOpen); break;
      case kInlineEndStyleA: flags_clear(kPageStyleA); break;
      case kInlineEndSlant: flags_clear(kPageSlanted); break;
      case kInlineEndStyleB: flags_clear(kPageStyleB); break;
      case kInlineEndTableOpen: flags_clear(kPageTableOpen); break;
      case kInlineEndLine:
        flags_clear(kPageLineStart);
        line_end();
        set_pen_x(left());
        break;
      case kInlineEndCharSize: copy_size(kPageContext + kPcAdvance, kSavedCharSize); break;
      case kInlineEndNothing: break;
      default: rt_jump(cpu, target); return;
    }
    return;
  }
  switch (op) {
    case 16: flags_or(kPageLineStart); break;
    case 7:
    case 17:
    case 61: flags_or(kPageStyleA); break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 40:
    case 54:
    case 74: flags_or(kPageSlanted); break;
    case 72: flags_or(kPageStyleB); break;
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
      copy_size(kSavedCharSize, kPageContext + kPcAdvance);
      copy_size(kPageContext + kPcAdvance, size_pair(op));
      break;
    case 14:
    case 53: {
      GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
      if (after_picture())
        set_pen_y(picture_bottom());
      else if (op == 14 || pen_x() == left())
        set_pen_y(pen_y() + step());
      else
        set_pen_y(pen_y() + 2 * step());
      CALL(tamenu_8002b41c);
      set_pen_x(left());
      f.leave();
      break;
    }
    case 25: vertical_break(); break;
    case 20:
      vertical_break();
      set_pen_x(left() + kIndentChars * lhu(kPageContext + kPcAdvance));
      break;
    case 70: {
      uint32_t last = lw(kPageContext + kPcLastPicture);
      if (last == 0) {
        rt_log(0, "page: a margin record before any picture, nothing done");
        break;
      }
      sh(kPageContext + kPcLeft, lhu(last + kPictureWidth));
      break;
    }
    default: break;
  }
}

// draws the frame and the grid bars of the table element of the node a1
// into the entry a0, in black
void tamenu_8002c3bc(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = lw(cpu->a1() + kNodeElement);
  const uint32_t entry = cpu->s(0), t = cpu->s(1), pts = f.sp() + 16;
  const int32_t ox = int16_t(lhu(kPageContext + kPcRowX)), oy = int16_t(lhu(kPageContext + kPcRowY));
  const int32_t b = int32_t(lhu(t + kTableFrame)), e = int32_t(lhu(t + kTableInset));
  const int32_t g = int32_t(lhu(t + kTableBar));
  const int32_t x0 = ox + e, y0 = oy + e;
  const int32_t x1 = x0 + int16_t(lhu(t + kTableWidth)) - 1, y1 = y0 + int16_t(lhu(t + kTableHeight)) - 1;
  auto point = [](int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); };
  const int32_t quads[4][8] = {
      {x0, y0, x1 + b, y0, x1, y0 + b, x0 + b, y0 + b},
      {x0, y0, x0 + b, y0 + b, x0 + b, y1, x0, y1 + b},
      {x0 + b, y1, x1, y1, x1 + b, y1 + b, x0, y1 + b},
      {x1, y0 + b, x1 + b, y0, x1 + b, y1 + b, x1, y1},
  };
  for (const auto& q : quads) {
    for (uint32_t i = 0; i < 4; ++i) sw(pts + 4 * i, point(q[2 * i], q[2 * i + 1]));
    CALL_RA(tamenu_80035340, kCallRa, entry, pts, 4u, 0u);
  }
  auto bar = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    sw(pts, point(ax, ay));
    sw(pts + 4, point(bx, by));
    CALL_RA(tamenu_80031edc, kCallRa, entry, pts, 0u);
  };
  int32_t cx = x0 + b;
  int32_t columns = int16_t(lhu(t + kTableColumns)), rows = int16_t(lhu(t + kTableRows));
  // The table holds twenty widths and twenty heights: a count past them
  // would read the next heap block and fill the primitive buffer with bars.
  if (columns > kTableMostSizes || rows > kTableMostSizes) {
    rt_log(0, "page: a table of %d columns and %d rows framed as %d at most", columns, rows, kTableMostSizes);
    if (columns > kTableMostSizes) columns = kTableMostSizes;
    if (rows > kTableMostSizes) rows = kTableMostSizes;
  }
  for (int32_t i = 0;; ++i) {
    bar(cx, y0 + b, cx + g, y1);
    if (i >= columns) break;
    cx += int32_t(lhu(t + kTableSizes + kTableSizeStep * uint32_t(i))) + g;
    loop_edge(cpu, 14, 0x8002c3bc);
  }
  int32_t cy = y0 + b;
  for (int32_t i = 0;; ++i) {
    bar(x0 + b, cy, x1, cy + g);
    if (i >= rows) break;
    cy += int32_t(lhu(t + kTableSizes + 2 + kTableSizeStep * uint32_t(i))) + g;
    loop_edge(cpu, 14, 0x8002c3bc);
  }
  f.leave();
}
