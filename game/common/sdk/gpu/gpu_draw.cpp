// Drawing settings: where the GPU draws (drawing area and offset), the
// texture page, window and draw mode, and an optional background fill. The
// put builds a packet inside the DrawSetup and queues its DMA, so the
// settings reach the GPU in order with the transfers and lists around them.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/gpu/gpu_local.h"
#include "game/common/sdk/gpu/vram_rect.h"
#include "runtime/guest.h"

using namespace gpu_local;

namespace {

uint32_t draw_mode_word(uint32_t on_display, uint32_t dither, uint32_t page) {
  return 0xe1000000 | (page & 0x9ff) | (dither ? 0x200 : 0) | (on_display ? 0x400 : 0);
}

uint32_t offset_word(uint32_t x, uint32_t y) {
  return 0xe5000000 + ((y << 11) & 0x3ff800) + (x & 0x7ff);
}

// A drawing-area corner (E3 or E4) with x and y taken as signed 16 bits and
// kept inside the VRAM.
uint32_t area_word(const GpuLib& lib, uint32_t command, uint32_t x, uint32_t y) {
  int32_t cx = clamp_to(int16_t(x), vram_w(lib) - 1);
  int32_t cy = clamp_to(int16_t(y), vram_h(lib) - 1);
  return command | (uint32_t(cx) & 0x3ff) | (uint32_t(cy) & 0x3ff) << 10;
}

void set_area_word(CPU* cpu, const GpuLib& lib, uint32_t command) {
  charge(cpu, 20);
  ret(cpu, area_word(lib, command, cpu->a0(), cpu->a1()));
}

}  // namespace

namespace gpu {

// sends the drawing settings a0 by the queue (the packet is copied when it
// waits) and keeps a copy of the record; v0 = a0
void put_draw(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t e = cpu->s(0) = cpu->a0();
  if (debug_level(lib) >= 2) trace(cpu, lib, kTextDrawPut, e);
  uint32_t packet = cpu->s(0) + kDrawPacket;
  lib_call(cpu, lib.build_draw, packet, cpu->s(0));
  sw(packet, lw(packet) | 0x00ffffff);
  call_driver(cpu, lib, kSlotEnqueue, driver(lib, kSlotSendList), packet, 64, 0);
  lib_call(cpu, lib.clib->memcpy, state(lib) + kGlDrawCopy, cpu->s(0), kDrawSetupSize);
  ret(cpu, cpu->s(0));
  f.leave();
}
TA_LIB_COPIES(gpu::put_draw, tamain_800871c0, taos_80046ca8, boot_8001ab6c, tamenu_8004b4a0, taend_8001a98c);

// builds at a0 the packet of the drawing settings a1: area corners, offset,
// draw mode, texture window, mask settings, and the background as a fill
// (x and width multiples of 64) or as a rectangle relative to the offset;
// the tag gets the word count
void build_draw(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t p = cpu->s(0) = cpu->a0();
  uint32_t e = cpu->s(1) = cpu->a1();
  uint32_t x = lhu(e + kDrawX), y = lhu(e + kDrawY);
  sw(p + 4, lib_call(cpu, lib.area_top_left, x, y));
  sw(p + 8, lib_call(cpu, lib.area_bottom_right, x + lhu(e + kDrawW) - 1, y + lhu(e + kDrawH) - 1));
  charge(cpu, 20);
  sw(p + 12, offset_word(lhu(e + kDrawOffsetX), lhu(e + kDrawOffsetY)));
  sw(p + 16, draw_mode_word(lbu(e + kDrawOnDisplay), lbu(e + kDrawDither), lhu(e + kDrawPage)));
  sw(p + 20, lib_call(cpu, lib.window_word, e + kDrawWindow));
  sw(p + 24, 0xe6000000);
  uint32_t n = 7;
  if (lbu(e + kDrawBackground) != 0) {
    charge(cpu, 30);
    VramRect r = read_vram_rect(e + kDrawX);
    int32_t w = clamp_to(r.w, vram_w(lib) - 1);
    int32_t h = clamp_to(r.h, vram_h(lib) - 1);
    uint32_t rgb = lbu(e + kDrawColour) | lbu(e + kDrawColour + 1) << 8 | lbu(e + kDrawColour + 2) << 16;
    uint32_t size = (uint32_t(w) & 0xffff) | uint32_t(h) << 16;
    if ((r.x & 0x3f) == 0 && (w & 0x3f) == 0) {
      sw(p + 28, 0x02000000 | rgb);
      sw(p + 32, (uint32_t(r.x) & 0xffff) | uint32_t(r.y) << 16);
    } else {
      uint32_t rx = uint32_t(r.x) - lhu(e + kDrawOffsetX), ry = uint32_t(r.y) - lhu(e + kDrawOffsetY);
      sw(p + 28, 0x60000000 | rgb);
      sw(p + 32, (rx & 0xffff) | ry << 16);
    }
    sw(p + 36, size);
    n = 10;
  }
  sb(p + 3, n - 1);
  f.leave();
}
TA_LIB_COPIES(gpu::build_draw, tamain_80087bb8, taos_800476a0, boot_8001b564, tamenu_8004be98, taend_8001b384);

// v0 = the drawing area's top-left word (E3) for x a0, y a1
void area_top_left(CPU* cpu, const GpuLib& lib) { set_area_word(cpu, lib, 0xe3000000); }
TA_LIB_COPIES(gpu::area_top_left, tamain_80087e48, taos_80047930, boot_8001b7f4, tamenu_8004c128, taend_8001b614);

// v0 = the drawing area's bottom-right word (E4) for x a0, y a1
void area_bottom_right(CPU* cpu, const GpuLib& lib) { set_area_word(cpu, lib, 0xe4000000); }
TA_LIB_COPIES(gpu::area_bottom_right, tamain_80087ee0, taos_800479c8, boot_8001b88c, tamenu_8004c1c0, taend_8001b6ac);

// fills the drawing settings a0 for the area at a1, a2 of width a3 and the
// height on the stack: offset at the area, no texture window or
// background, dithered, texture page 10, and drawing into the displayed
// area allowed when the height fits one field of the video mode; v0 = a0
void draw_defaults(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 30);
  uint32_t e = cpu->a0();
  uint32_t height = arg<4>(cpu);
  write_vram_rect(e + kDrawX, cpu->a1(), cpu->a2(), cpu->a3(), height);
  write_vram_rect(e + kDrawWindow, 0, 0, 0, 0);
  for (uint32_t i = 0; i < 3; ++i) sb(e + kDrawColour + i, 0);
  sb(e + kDrawDither, 1);
  int32_t limit = lw(lib.intr->video_mode_word) != 0 ? 289 : 257;
  sb(e + kDrawOnDisplay, int16_t(height) < limit ? 1 : 0);
  sh(e + kDrawOffsetX, cpu->a1());
  sh(e + kDrawOffsetY, cpu->a2());
  sh(e + kDrawPage, 10);
  sb(e + kDrawBackground, 0);
  ret(cpu, e);
}
TA_LIB_COPIES(gpu::draw_defaults, tamain_800898e0, taos_800493c8, boot_8001d28c, tamenu_8004e2d0, taend_8001d0ac);

}  // namespace gpu

// v0 = the draw mode word (E1): a0 drawing into the displayed area, a1
// dither, a2 the texture page
void tamain_80087e28(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, draw_mode_word(cpu->a0(), cpu->a1(), cpu->a2()));
}
TA_COPIES(tamain_80087e28, taos_80047910, tamenu_8004c108, taend_8001b5f4, boot_8001b7d4);

// v0 = the drawing offset word (E5) for x a0, y a1
void tamain_80087f78(CPU* cpu) {
  charge(cpu, 7);
  ret(cpu, offset_word(cpu->a0(), cpu->a1()));
}
TA_COPIES(tamain_80087f78, taos_80047a60, tamenu_8004c258, taend_8001b744, boot_8001b924);

// v0 = the texture window word (E2) of the VramRect a0, or 0 without one
void tamain_80087f94(CPU* cpu) {
  charge(cpu, 4);
  uint32_t r = cpu->a0();
  if (r == 0) {
    ret(cpu, 0);
    return;
  }
  charge(cpu, 20);
  uint32_t mx = ((0 - lhu(r + kRectW)) >> 3) & 0x1f;
  uint32_t my = ((0 - lhu(r + kRectH)) >> 3) & 0x1f;
  uint32_t ox = (lhu(r + kRectX) & 0xff) >> 3;
  uint32_t oy = (lhu(r + kRectY) & 0xff) >> 3;
  ret(cpu, 0xe2000000 | mx | my << 5 | ox << 10 | oy << 15);
}
TA_COPIES(GpuLib::window_word, tamain_80087f94, taos_80047a7c, tamenu_8004c274, taend_8001b760, boot_8001b940);
