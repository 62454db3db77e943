// The flat 2-D packets every executable draws with: the drawing area, a
// draw-mode change, a textured sprite, a filled rectangle, a line and a
// rectangle's outline, each appended at the prim buffer's write pointer and
// linked at the head of the ordering-table entry a0, so that the packet
// linked last into an entry is drawn first.
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/prim_buffer.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kAreaTopLeft = 0xE3000000;  // the three words of a drawing area
constexpr uint32_t kAreaBottomRight = 0xE4000000;
constexpr uint32_t kAreaOffset = 0xE5000000;
constexpr uint32_t kDrawModeCommand = 0xE1000000;
constexpr uint32_t kSpriteCommand = 0x65000000;  // textured, any size
constexpr uint32_t kRectCommand = 0x29000000;    // flat four-point polygon
constexpr uint32_t kLineCommand = 0x41000000;    // flat single line
constexpr uint32_t kLineBytes = 16, kLineWords = 3;

uint32_t take(const FrameLib& lib, uint32_t bytes) { return prim_take(lib.prim_buffer, bytes); }
void link(uint32_t entry, uint32_t packet, uint32_t words) { prim_link(entry, packet, words); }

// A rectangle corner pair to the polygon's edges: the GPU leaves out a
// polygon's right column and bottom row, so the far edge moves out by one
// and both corners are filled in either order.
void edges(int32_t c0, int32_t c1, int32_t& a, int32_t& b) {
  a = c1 < c0 ? c0 + 1 : c0;
  b = c1 >= c0 ? c1 + 1 : c1;
}

// A point word: x in the low half, y in the high half.
uint32_t point(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

// A line packet at p whose tag links to `next`.
void line_at(uint32_t p, uint32_t next, uint32_t command, uint32_t from, uint32_t to) {
  sw(p, kLineWords << 24 | (next & 0x00FFFFFF));
  sw(p + 4, command);
  sw(p + 8, from);
  sw(p + 12, to);
}

}  // namespace

namespace frame {

// the drawing area: its corners a2 (top left) and a3 (bottom right) and the
// drawing offset a1, each packed as the GPU takes it; v0 = the packet
void draw_area(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 18);
  uint32_t entry = cpu->a0();
  uint32_t p = take(lib, 16);
  link(entry, p, 3);
  sw(p + 4, cpu->a2() | kAreaTopLeft);
  sw(p + 8, cpu->a3() | kAreaBottomRight);
  sw(p + 12, cpu->a1() | kAreaOffset);
  ret(cpu, p);
}
TA_LIB_COPIES(frame::draw_area, tamain_8006f478, taos_8002e744, tamenu_80031f7c);

// a draw-mode packet of the low 16 bits of a1; v0 = the packet
void draw_mode(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 14);
  uint32_t entry = cpu->a0();
  uint32_t p = take(lib, 8);
  link(entry, p, 1);
  sw(p + 4, kDrawModeCommand | (cpu->a1() & 0xFFFF));
  ret(cpu, p);
}
TA_LIB_COPIES(frame::draw_mode, tamain_8006f570, boot_80011198, taos_8002a030, tamenu_800327b0);

// a sprite at the point a1 with the texture word a2 and the size a3, the
// colour word (sp + 16) choosing the command's variant; v0 = the packet
void sprite(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 18);
  uint32_t entry = cpu->a0(), colour = lw(cpu->sp() + 16);
  uint32_t p = take(lib, 20);
  link(entry, p, 4);
  sw(p + 4, colour ^ kSpriteCommand);
  sw(p + 8, cpu->a1());
  sw(p + 12, cpu->a2());
  sw(p + 16, cpu->a3());
  ret(cpu, p);
}
TA_LIB_COPIES(frame::sprite, tamain_8007069c, boot_80011148, taos_8002c290, tamenu_80034798);

// a filled rectangle between the two corner points at a1, both included, in
// the colour word a2; v0 = the packet
void fill_rect(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 36);
  uint32_t entry = cpu->a0(), corners = cpu->a1();
  int32_t xa, xb, ya, yb;
  edges(int16_t(lhu(corners)), int16_t(lhu(corners + 4)), xa, xb);
  edges(int16_t(lhu(corners + 2)), int16_t(lhu(corners + 6)), ya, yb);
  uint32_t p = take(lib, 24);
  link(entry, p, 5);
  sw(p + 4, cpu->a2() ^ kRectCommand);
  const int32_t vx[4] = {xa, xb, xa, xb}, vy[4] = {ya, ya, yb, yb};
  for (uint32_t i = 0; i < 4; ++i) {
    sh(p + 8 + 4 * i, uint32_t(vx[i]));
    sh(p + 10 + 4 * i, uint32_t(vy[i]));
  }
  ret(cpu, p);
}
TA_LIB_COPIES(frame::fill_rect, tamain_8006f4d0, boot_800110a8, taos_8002a074, tamenu_80031edc, taend_800135f0);

// a line between the two points at a1 in the colour word a2; v0 = the packet
void line(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 16);
  uint32_t entry = cpu->a0(), ends = cpu->a1();
  uint32_t p = take(lib, kLineBytes);
  link(entry, p, kLineWords);
  sw(p + 4, cpu->a2() ^ kLineCommand);
  sw(p + 8, lw(ends));
  sw(p + 12, lw(ends + 4));
  ret(cpu, p);
}
TA_LIB_COPIES(frame::line, tamain_8006f5b4, taos_8002e820, tamenu_800325cc);

// the outline of the rectangle between the two corners at a1 in the colour
// word a2: top and bottom edges, the sides between them when they have room,
// or one line when the rectangle is flat; v0 = the last packet
void outline(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 60);
  uint32_t entry = cpu->a0(), corners = cpu->a1();
  uint32_t command = cpu->a2() ^ kLineCommand;
  int32_t x0 = int16_t(lhu(corners)), y0 = int16_t(lhu(corners + 2));
  int32_t x1 = int16_t(lhu(corners + 4)), y1 = int16_t(lhu(corners + 6));
  int32_t xmin = x0 < x1 ? x0 : x1, xmax = x0 < x1 ? x1 : x0;
  int32_t ymin = y0 < y1 ? y0 : y1, ymax = y0 < y1 ? y1 : y0;
  uint32_t ends[4][2];
  uint32_t n = 0;
  auto edge = [&](int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
    ends[n][0] = point(xa, ya);
    ends[n][1] = point(xb, yb);
    ++n;
  };
  if (xmin == xmax || ymin == ymax) {
    edge(xmin, ymin, xmax, ymax);
  } else {
    edge(xmin, ymin, xmax, ymin);
    edge(xmin, ymax, xmax, ymax);
    if (ymax - ymin >= 2) {
      edge(xmin, ymin + 1, xmin, ymax - 1);
      edge(xmax, ymin + 1, xmax, ymax - 1);
    }
  }
  // One after another in the buffer: the entry takes the first, each links
  // to the next, the last to what the entry linked to.
  uint32_t p = take(lib, kLineBytes * n);
  uint32_t old = lw(entry);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = p + kLineBytes * i;
    line_at(at, i + 1 < n ? at + kLineBytes : old, command, ends[i][0], ends[i][1]);
  }
  sw(entry, (old & 0xFF000000) | (p & 0x00FFFFFF));
  ret(cpu, p + kLineBytes * (n - 1));
}
TA_LIB_COPIES(frame::outline, tamain_8006f604, taos_8002cb24, tamenu_80032458);

}  // namespace frame
