// Display settings: the VRAM rectangle shown, its place on the screen and the
// display mode, sent straight to the control port through the driver table.
// The put sends the ranges and the mode only when they changed since the
// last put; switching the display off forgets the last put.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/gpu/gpu_local.h"
#include "runtime/guest.h"

using namespace gpu_local;

namespace {

int32_t half(uint32_t at) { return int16_t(lhu(at)); }

bool same_halves(uint32_t a, uint32_t b, uint32_t from, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (half(a + from + 2 * i) != half(b + from + 2 * i)) return false;
  return true;
}

// The horizontal and vertical display ranges of the screen position and size.
void put_ranges(CPU* cpu, const GpuLib& lib, uint32_t d) {
  charge(cpu, 60);
  uint32_t video = lw(lib.intr->video_mode_word);
  sb(d + kDispVideoMode, video);
  int32_t sw_ = half(d + kDispScreenW), sh_ = half(d + kDispScreenH);
  int32_t hs = 608 + 10 * half(d + kDispScreenX);
  int32_t he = hs + (sw_ != 0 ? 10 * sw_ : 2560);
  int32_t vs = half(d + kDispScreenY) + 16 + ((video & 0xff) != 0 ? 3 : 0);
  int32_t ve = vs + (sh_ != 0 ? sh_ : 240);
  hs = hs < 500 ? 500 : hs > 3290 ? 3290 : hs;
  he = he < hs + 80 ? hs + 80 : he > 3290 ? 3290 : he;
  bool other = lbu(d + kDispVideoMode) != 0;
  int32_t vs_limit = other ? 310 : 256, ve_limit = other ? 312 : 258;
  vs = vs < 16 ? 16 : vs > vs_limit ? vs_limit : vs;
  ve = ve < vs + 2 ? vs + 2 : ve > ve_limit ? ve_limit : ve;
  call_driver(cpu, lib, kSlotControl,
              0x06000000 | (uint32_t(hs) & 0xfff) | ((uint32_t(he) << 12) & 0xfff000));
  call_driver(cpu, lib, kSlotControl,
              0x07000000 | (uint32_t(vs) & 0x3ff) | ((uint32_t(ve) << 10) & 0xffc00));
}

// The display mode command's bits.
uint32_t mode_bits(const GpuLib& lib, uint32_t d) {
  uint32_t video = lbu(d + kDispVideoMode);
  uint32_t bits = (video == 1 ? 0x08 : 0) | (lbu(d + kDispTrueColour) ? 0x10 : 0) |
                  (lbu(d + kDispInterlace) ? 0x20 : 0) |
                  (lbu(state(lib) + kGlDisplayFlag) ? 0x80 : 0);
  int32_t w = half(d + kDispW);
  bits |= w <= 280 ? 0 : w <= 352 ? 0x01 : w <= 400 ? 0x40 : w <= 560 ? 0x02 : 0x03;
  if (half(d + kDispH) > (video != 0 ? 288 : 256)) bits |= 0x24;
  return bits;
}

}  // namespace

namespace gpu {

// switches the display off (a0 = 0, forgetting the last display put) or on
void display_enable(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t on = cpu->s(0) = cpu->a0();
  if (debug_level(lib) >= 2) trace(cpu, lib, kTextDisplayOn, on);
  if (cpu->s(0) == 0) {
    lib_call(cpu, lib.fill_bytes, state(lib) + kGlDisplayCopy, 0xff, kDisplaySetupSize);
    call_driver(cpu, lib, kSlotControl, 0x03000001);
  } else {
    call_driver(cpu, lib, kSlotControl, 0x03000000);
  }
  f.leave();
}
TA_LIB_COPIES(gpu::display_enable, tamain_80086ac4, taos_800465ac, boot_8001a470, tamenu_8004ada4, taend_8001a290);

// applies the display settings a0: the display start always, the ranges and
// the mode when they differ from the last put; v0 = a0
void put_display(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t d = cpu->s(0) = cpu->a0();
  if (debug_level(lib) >= 2) trace(cpu, lib, kTextDisplayPut, d);
  d = cpu->s(0);
  uint32_t last = state(lib) + kGlDisplayCopy;
  call_driver(cpu, lib, kSlotControl,
              0x05000000 | (lhu(d + kDispX) & 0x3ff) | ((lhu(d + kDispY) << 10) & 0xffc00));
  charge(cpu, 16);
  if (!same_halves(d, last, kDispScreenX, 4)) put_ranges(cpu, lib, d);
  charge(cpu, 16);
  if (lw(d + kDispInterlace) != lw(last + kDispInterlace) || !same_halves(d, last, kDispX, 4)) {
    sb(d + kDispVideoMode, lw(lib.intr->video_mode_word));
    call_driver(cpu, lib, kSlotControl, 0x08000000 | mode_bits(lib, d));
  }
  lib_call(cpu, lib.clib->memcpy, last, d, kDisplaySetupSize);
  ret(cpu, d);
  f.leave();
}
TA_LIB_COPIES(gpu::put_display, tamain_8008738c, taos_80046e74, boot_8001ad38, tamenu_8004b66c, taend_8001ab58);

}  // namespace gpu

// fills the display settings a0 for the VRAM area at a1, a2 of width a3 and
// the height on the stack, with the screen position, size and flags 0; v0 = a0
void tamain_80089994(CPU* cpu) {
  charge(cpu, 16);
  uint32_t d = cpu->a0();
  sh(d + kDispX, cpu->a1());
  sh(d + kDispY, cpu->a2());
  sh(d + kDispW, cpu->a3());
  sh(d + kDispH, arg<4>(cpu));
  for (uint32_t at = kDispScreenX; at <= kDispScreenH; at += 2) sh(d + at, 0);
  for (uint32_t at = kDispInterlace; at <= kDispSpare; ++at) sb(d + at, 0);
  ret(cpu, d);
}
TA_COPIES(tamain_80089994, taos_8004947c, tamenu_8004e384, taend_8001d160, boot_8001d340);
