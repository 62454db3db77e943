// The flat 2-D packets every executable draws with: a draw-mode change, a
// textured sprite and a filled rectangle, each appended at the prim buffer's
// write pointer and linked at the head of the ordering-table entry a0, so
// that the packet linked last into an entry is drawn first.
#include "game/common/frame_lib.h"
#include "game/common/prim_buffer.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kDrawModeCommand = 0xE1000000;
constexpr uint32_t kSpriteCommand = 0x65000000;  // textured, any size
constexpr uint32_t kRectCommand = 0x29000000;    // flat four-point polygon

uint32_t take(const FrameLib& lib, uint32_t bytes) { return prim_take(lib.prim_buffer, bytes); }
void link(uint32_t entry, uint32_t packet, uint32_t words) { prim_link(entry, packet, words); }

// A rectangle corner pair to the polygon's edges: the GPU leaves out a
// polygon's right column and bottom row, so the far edge moves out by one
// and both corners are filled in either order.
void edges(int32_t c0, int32_t c1, int32_t& a, int32_t& b) {
  a = c1 < c0 ? c0 + 1 : c0;
  b = c1 >= c0 ? c1 + 1 : c1;
}

}  // namespace

namespace frame {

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

}  // namespace frame
