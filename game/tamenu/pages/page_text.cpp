// Page text runs: a run of characters flowed from the pen, wrapped at the
// right margin, stopped at the bottom of the text area, set beside or below
// the picture drawn just before it; each character drawn as five glyph
// copies, and inside a link every line underlined with a hit box of its own.
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kRunRect = 0x8005550c;  // the run's local rectangle starts as these 8 bytes
constexpr uint32_t kTwoByte = 0x80;
constexpr uint32_t kJisMask = 0x7f7f;
constexpr uint32_t kCentreMode = 0, kEdgeMode = 1;

constexpr uint32_t kLineCommand = 0x40000000;     // opaque line
constexpr uint32_t kBarCommand = 0x62000000;      // half-transparent rectangle
constexpr uint32_t kLineBytes = 16, kLineWords = 3;
constexpr uint32_t kBarHeight = 3;

uint32_t pc(uint32_t field) { return kPageContext + field; }
int32_t pc16(uint32_t field) { return int16_t(lhu(pc(field))); }
uint32_t flags() { return lw(pc(kPcFlags)); }
void set_flags(uint32_t v) { sw(pc(kPcFlags), v); }
uint32_t pack(int32_t lo, int32_t hi) { return uint32_t(hi) << 16 | (uint32_t(lo) & 0xffff); }

}  // namespace

// draws the text run of the element at node a1 (or a table's caption) into
// the ordering-table entry a0, once
void tamenu_80028fec(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 28, .s_count = 8}> f(cpu);
  uint32_t entry = cpu->a0(), e = lw(cpu->a1() + kNodeElement);
  int32_t w = pc16(kPcAdvance);
  uint32_t h = lhu(pc(kPcCharHeight));
  int32_t step = int16_t(h + lhu(pc(kPcLineGap)));
  uint32_t rect = f.sp() + 16;
  sw(rect, lw(kRunRect));
  sw(rect + 4, lw(kRunRect + 4));
  uint32_t saved_colour = lw(pc(kPcCurrentColour));
  uint32_t length = lw(e + kTextLength);
  int32_t run_width = int32_t(quot_s(length * uint32_t(w), 2));
  uint32_t own = lw(e + kElemFlags);
  if (lw(e + kElemKind) != kElemTable) {
    if (own & kElemDrawn) {
      f.leave();
      return;
    }
    sw(e + kElemFlags, own | kElemDrawn);
  }
  uint32_t before = lw(pc(kPcPrevElement));
  bool after_picture = before != 0 && lw(before + kElemKind) == kElemPicture;
  if (after_picture) CALL(tamenu_8002b1ac);
  charge(cpu, 12);
  auto x0 = [&] { return int32_t(int16_t(lhu(rect))); };
  auto y0 = [&] { return int32_t(int16_t(lhu(rect + 2))); };
  auto set_x0 = [&](uint32_t v) { sh(rect, v); };
  auto set_y0 = [&](uint32_t v) { sh(rect + 2, v); };
  uint32_t x = CALL_RA(tamenu_8002b25c, kCallRa, uint32_t(run_width));
  sh(pc(kPcPenX), x);
  set_x0(x);
  set_y0(lhu(pc(kPcPenY)));
  if (flags() & kPageLinkOpen) sw(pc(kPcCurrentColour), lw(pc(kPcLinkColour)));
  // The line's size, taken when the line ends; then its underline and,
  // inside a link, its hit box.
  auto line_size = [&](bool last) {
    int32_t width = int16_t(lhu(pc(kPcPenX)) - uint32_t(x0()));
    int32_t height = int16_t(lhu(pc(kPcPenY)) - uint32_t(y0()));
    if (last && height == 0) height = step;
    return pack(width, height);
  };
  auto finish_line = [&](uint32_t corner, uint32_t size, bool last) {
    if (flags() & kPageLinkOpen) {
      CALL_RA(tamenu_8002b478, kCallRa, entry, corner, size);
      if (last) sw(pc(kPcCurrentColour), saved_colour);
      CALL_RA(tamenu_8002b57c, kCallRa, corner, size, lw(pc(kPcLinkNode)));
    } else if (flags() & kPageStyleB) {
      CALL_RA(tamenu_8002b478, kCallRa, entry, corner, size);
    }
  };
  uint32_t text = lw(e + kTextAddress);
  for (uint32_t i = 0;;) {
    loop_edge(cpu, 24, 0x80028fec);
    uint32_t b = lbu(text + i);
    if (b == 0) break;
    if (b & kTwoByte) {
      uint32_t jis = ((b << 8) | lbu(text + i + 1)) & kJisMask;
      uint32_t code = CALL_RA(tamenu_80034d40, kCallRa, jis);
      CALL_RA(tamenu_8002b2d8, kCallRa, code, entry, pack(w, int32_t(h)), kEdgeMode);
      sh(pc(kPcPenX), lhu(pc(kPcPenX)) + uint32_t(w));
      i += 2;
    } else {
      sh(pc(kPcPenX), lhu(pc(kPcPenX)) + uint32_t(w / 2));
      i += 1;
    }
    if (int32_t(lhu(pc(kPcPenX))) + w < pc16(kPcRight)) continue;
    sh(pc(kPcPenY), lhu(pc(kPcPenY)) + uint32_t(step));
    uint32_t corner = pack(x0(), y0()), size = line_size(false);
    CALL(tamenu_8002b41c);
    sh(pc(kPcPenX), lhu(pc(kPcLeft)));
    finish_line(corner, size, false);
    x = CALL_RA(tamenu_8002b25c, kCallRa, uint32_t(run_width) - uint32_t(w) * i);
    sh(pc(kPcPenX), x);
    set_x0(x);
    set_y0(lhu(pc(kPcPenY)));
    uint32_t fl = flags();
    if ((fl & kPageFloating) == 0 && (fl & kPageAlignPending) != 0) {
      set_flags(fl & ~kPageAlignPending);
      uint32_t below = lhu(pc(kPcPictureBottom)), left = lhu(kDefaultLeft);
      sh(pc(kPcPenY), below);
      set_y0(below);
      sh(pc(kPcLeft), left);
      sh(pc(kPcPenX), left);
      set_x0(left);
    }
    if (int32_t(lhu(pc(kPcPenY))) >= pc16(kPcBottom)) break;
  }
  charge(cpu, 16);
  finish_line(pack(x0(), y0()), line_size(true), true);
  uint32_t picture = lw(pc(kPcLastPicture));
  if (after_picture && (lw(picture + kElemFlags) & kPictureFloatRight)) sh(pc(kPcRight), lhu(kDefaultRight));
  set_flags(flags() & ~kPageAlignBottom);
  f.leave();
}

// the last picture's alignment applied to the pen: text beside its bottom
// or middle, or flowing to its right
void tamenu_8002b1ac(CPU* cpu) {
  charge(cpu, 24);
  uint32_t pf = lw(lw(pc(kPcLastPicture)) + kElemFlags);
  uint32_t height = lhu(pc(kPcAlignHeight)), ch = lhu(pc(kPcCharHeight));
  if (pf & kPictureBesideBottom) {
    sh(pc(kPcPenY), lhu(pc(kPcPenY)) + height - ch);
  } else if (pf & kPictureBesideMiddle) {
    sh(pc(kPcPenY), lhu(pc(kPcPenY)) + (height >> 1) - ch);
  } else if (pf & kPictureFlowRight) {
    uint32_t right_of = lhu(pc(kPcPictureRight));
    sh(pc(kPcPenX), right_of);
    sh(pc(kPcLeft), right_of);
  }
}

// v0 = the x a line of a0 pixels still to place starts at: the pen (or the
// left margin once the pen is at the right margin), or centred on a
// centred page when it fits
void tamenu_8002b25c(CPU* cpu) {
  charge(cpu, 20);
  int32_t w = int32_t(cpu->a0()), left = pc16(kPcLeft), right = pc16(kPcRight);
  if (flags() & kPageLineStart) {
    ret(cpu, w < right - left ? quot_s(uint32_t(left + right - w), 2) : uint32_t(left));
    return;
  }
  int32_t x = int32_t(lhu(pc(kPcPenX)));
  ret(cpu, x < right ? uint32_t(x) : uint32_t(left));
}

// draws the Shift-JIS character a0 at the pen into the entry a1, size a2:
// four edge copies in mode a3 (opaque in a header cell) under the centre copy
void tamenu_8002b2d8(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 24, .s_count = 5}> f(cpu);
  uint32_t code = cpu->a0(), entry = cpu->a1(), size = cpu->a2(), edge = cpu->a3();
  if (flags() & kPageStyleA) edge = 0;
  int32_t x = int32_t(lhu(pc(kPcPenX))) + 1, y = int32_t(lhu(pc(kPcPenY))) + 1;
  const int32_t dx[5] = {0, 0, 0, -1, 1}, dy[5] = {0, -1, 1, 0, 0};
  for (int k = 0; k < 5; ++k)
    CALL_RA(tamenu_8002c96c, kCallRa, code, entry, pack(x + dx[k], y + dy[k]), size,
            k == 0 ? kCentreMode : edge);
  f.leave();
}

// a floating picture's narrowing ends once the pen is below it
void tamenu_8002b41c(CPU* cpu) {
  charge(cpu, 18);
  if (lhu(pc(kPcPenY)) >= lhu(pc(kPcPictureBottom)) && (flags() & kPageFloating) != 0) {
    set_flags(flags() & ~kPageFloating);
    sh(pc(kPcLeft), lhu(kDefaultLeft));
    sh(pc(kPcRight), lhu(kDefaultRight));
  }
}

// the underline of the line at a1 (x | y << 16) of size a2 in the current
// text colour: a half-transparent bar 3 high along its bottom with a line
// over the bar's middle row
void tamenu_8002b478(CPU* cpu) {
  charge(cpu, 40);
  uint32_t entry = cpu->a0(), colour = lw(pc(kPcCurrentColour));
  int32_t x = int16_t(cpu->a1()), y = int16_t(cpu->a1() >> 16);
  int32_t w = int16_t(cpu->a2()), h = int16_t(cpu->a2() >> 16);
  uint32_t p = prim_take(kTamenuPrimBuffer, kLineBytes);
  prim_link(entry, p, kLineWords);
  sw(p + 4, kLineCommand | colour);
  sw(p + 8, pack(x + 1, y + h - 2));
  sw(p + 12, pack(x + w - 2, y + h - 2));
  uint32_t q = prim_take(kTamenuPrimBuffer, kLineBytes);
  prim_link(entry, q, kLineWords);
  sw(q + 4, kBarCommand | colour);
  sw(q + 8, pack(x, y + h - int32_t(kBarHeight)));
  sw(q + 12, pack(w, int32_t(kBarHeight)));
}

// appends a LinkBox for the link at node a2 over the rectangle a0 (x | y
// << 16), a1 (width | height << 16), one pixel higher
void tamenu_8002b57c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = CALL(tamenu_8002cb58);
  charge(cpu, 24);
  // A heap without room gives no record; the page goes on without the box.
  if (cpu->s(3) == 0) {
    rt_log(0, "page: no heap room for a link box");
    f.leave();
    return;
  }
  uint32_t box = cpu->s(3), target = lw(cpu->s(2) + kNodeElement) + kNamedTarget;
  for (uint32_t i = 0; i < kNameRoom; i += 4) sw(box + kBoxName + i, lw(target + i));
  sh(box + kBoxRect, cpu->s(0));
  sh(box + (kBoxRect + 2), (cpu->s(0) >> 16) - 1);
  sh(box + kBoxSize, cpu->s(1));
  sh(box + (kBoxSize + 2), cpu->s(1) >> 16);
  sw(box + kBoxNext, 0);
  CALL_RA(tamenu_8002cb94, kCallRa, box);
  f.leave();
}
