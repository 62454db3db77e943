// Pictures moved between RAM and VRAM, and VRAM filled with a colour: the
// requests check (and at debug levels trace) their rectangle and queue an
// executor on a copy of it. The executors clamp the size to the VRAM, send
// the GPU's transfer or fill commands, and move the bulk of a transfer by
// block DMA on channel 2. Rectangles come from disc files: the sizes are
// clamped, the positions go to the GPU, which wraps them.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/gpu/gpu_local.h"
#include "game/common/sdk/gpu/vram_rect.h"
#include "runtime/guest.h"

using namespace gpu_local;

namespace {

// Prints the rectangle after its heading (name at a1).
void print_rect(CPU* cpu, const GpuLib& lib, uint32_t heading, uint32_t name, const VramRect& r) {
  trace(cpu, lib, heading, name);
  trace(cpu, lib, kTextRect, r.x, r.y, r.w, r.h);
}

// Queues a request's executor on the rectangle, copying it when it waits.
uint32_t request(CPU* cpu, const GpuLib& lib, uint32_t name, uint32_t slot, uint32_t extra) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = extra;
  lib_call(cpu, lib.check_rect, text(lib, name), cpu->s(0));
  uint32_t v = call_driver(cpu, lib, kSlotEnqueue, driver(lib, slot), cpu->s(0), kRectSize, cpu->s(1));
  f.leave();
  return v;
}

// A transfer between RAM at a1 and the VRAM rectangle a0, as both
// executors run it: the time-out started, the size clamped to the VRAM and
// stored back, the GPU ready, the transfer command; then the first words
// through the port (read once the GPU has the data ready) and the 16-word
// blocks after them by DMA. v0 = 0, or -1 for an empty rectangle or a GPU
// that stays busy.
struct Direction {
  uint32_t command;      // into VRAM 0xa0000000, out of it 0xc0000000
  uint32_t wait_for;     // the status bit the words wait for, 0: none
  uint32_t dma_dir;      // the GPU's DMA direction for the blocks
  uint32_t dma_control;  // DMA 2 block mode, from or to RAM
  uint32_t resume_pc;
};
constexpr Direction kIntoVram = {0xa0000000, 0, 0x04000002, 0x01000201, 0x8008833c};
constexpr Direction kOutOfVram = {0xc0000000, kGpuReadReady, 0x04000003, 0x01000200, 0x80088578};

// Polls the GPU status for `bit`, checking the time-out at each poll.
bool wait_status(CPU* cpu, const GpuLib& lib, uint32_t bit, uint32_t resume_pc) {
  while (!(gpu_status(lib) & bit)) {
    if (lib_call(cpu, lib.timeout_check) != 0) return false;
    poll_edge(cpu, 8, resume_pc);
  }
  return true;
}

void transfer(CPU* cpu, const GpuLib& lib, const Direction& d) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t rect = cpu->s(0) = cpu->a0();
  uint32_t at = cpu->s(1) = cpu->a1();
  charge(cpu, 24);
  lib_call(cpu, lib.timeout_start);
  int32_t w = clamp_to(rect_half(rect + kRectW), vram_w(lib));
  int32_t h = clamp_to(rect_half(rect + kRectH), vram_h(lib));
  sh(rect + kRectW, uint32_t(w));
  sh(rect + kRectH, uint32_t(h));
  int32_t words = (w * h + 1) / 2;
  uint32_t blocks = uint32_t(words / 16), rest = uint32_t(words) - 16 * blocks;
  if (words <= 0 || !wait_status(cpu, lib, kGpuReady, d.resume_pc)) {
    ret(cpu, 0xffffffff);
    f.leave();
    return;
  }
  charge(cpu, 16);
  gpu_control(lib, 0x04000000);
  gpu_data(lib, 0x01000000);
  gpu_data(lib, d.command);
  gpu_data(lib, rect_word0(rect));
  gpu_data(lib, rect_word1(rect));
  if (d.wait_for != 0 && !wait_status(cpu, lib, d.wait_for, d.resume_pc)) {
    ret(cpu, 0xffffffff);
    f.leave();
    return;
  }
  for (uint32_t i = 0; i < rest; ++i, at += 4) {
    if (d.command == kIntoVram.command)
      gpu_data(lib, lw(at));
    else
      sw(at, lw(reg(lib, kCellDataPort)));
    loop_edge(cpu, 5, d.resume_pc);
  }
  if (blocks != 0) {
    gpu_control(lib, d.dma_dir);
    sw(reg(lib, kCellDma2Address), at);
    sw(reg(lib, kCellDma2Block), blocks << 16 | 16);
    sw(reg(lib, kCellDma2Control), d.dma_control);
  }
  ret(cpu, 0);
  f.leave();
}

}  // namespace

namespace gpu {

// at debug level 1 prints a rectangle a1 that leaves the VRAM or holds no
// pixel, at level 2 every rectangle, with the caller's name a0
void check_rect(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 20, .s_count = 2}> f(cpu);  // sp + 16: the height printed
  uint32_t name = cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  VramRect r = read_vram_rect(cpu->s(1));
  int32_t w = vram_w(lib), h = vram_h(lib);
  switch (debug_level(lib)) {
    case 1: {
      charge(cpu, 16);
      bool bad = w < r.w || w < r.x + r.w || h < r.y || h < r.y + r.h || r.w <= 0 || r.x < 0 ||
                 r.y < 0 || r.h <= 0;
      if (bad) print_rect(cpu, lib, kTextBadRect, name, r);
      break;
    }
    case 2: print_rect(cpu, lib, kTextTraceRect, name, r); break;
    default: break;
  }
  f.leave();
}
TA_LIB_COPIES(gpu::check_rect, tamain_80086bc4, taos_800466ac, boot_8001a570, tamenu_8004aea4, taend_8001a390);

// fills the VRAM rectangle a0 with the colour a1 (red), a2 (green), a3
// (blue); v0 = the enqueue's answer
void fill_vram(CPU* cpu, const GpuLib& lib) {
  uint32_t colour = (cpu->a1() & 0xff) | (cpu->a2() & 0xff) << 8 | (cpu->a3() & 0xff) << 16;
  ret(cpu, request(cpu, lib, kTextNameFill, kSlotFill, colour));
}
TA_LIB_COPIES(gpu::fill_vram, tamain_80086ce0, tamenu_8004afc0, taend_8001a4ac);

// copies the pixels at a1 into the VRAM rectangle a0; v0 = the enqueue's answer
void upload(CPU* cpu, const GpuLib& lib) {
  ret(cpu, request(cpu, lib, kTextNameUpload, kSlotUpload, cpu->a1()));
}
TA_LIB_COPIES(gpu::upload, tamain_80086e08, taos_800468f0, boot_8001a7b4, tamenu_8004b0e8, taend_8001a5d4);

// copies the VRAM rectangle a0 to RAM at a1; v0 = the enqueue's answer
void download(CPU* cpu, const GpuLib& lib) {
  ret(cpu, request(cpu, lib, kTextNameDownload, kSlotDownload, cpu->a1()));
}
TA_LIB_COPIES(gpu::download, tamain_80086e68, taos_80046950);

// fills the rectangle a0 with the colour word a1 (bit 31: drawing into the
// displayed area allowed) by a packet list: the GPU's fill where x and the
// width are multiples of 64, else a rectangle drawn with the drawing area
// opened and then put back as the GPU reports it; v0 = 0
void fill_exec(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t rect = cpu->s(0) = cpu->a0();
  uint32_t colour = cpu->s(1) = cpu->a1();
  int32_t w = clamp_to(rect_half(rect + kRectW), vram_w(lib) - 1);
  int32_t h = clamp_to(rect_half(rect + kRectH), vram_h(lib) - 1);
  sh(rect + kRectW, uint32_t(w));
  sh(rect + kRectH, uint32_t(h));
  uint32_t mode = 0xe1000000 | (gpu_status(lib) & 0x7ff) | (colour >> 31 ? 0x400 : 0);
  uint32_t p = lib.fill_packet, rgb = colour & 0x00ffffff;
  if ((rect_half(rect + kRectX) & 0x3f) != 0 || (w & 0x3f) != 0) {
    charge(cpu, 30);
    uint32_t second = p + kFillSecond;
    const uint32_t first[] = {0x08000000 | (second & 0x00ffffff), 0xe3000000, 0xe4ffffff, 0xe5000000,
                              0xe6000000, mode, 0x60000000 | rgb, rect_word0(rect), rect_word1(rect)};
    for (uint32_t i = 0; i < 9; ++i) sw(p + 4 * i, first[i]);
    sw(second, 0x03ffffff);
    sw(second + 4, 0xe3000000 | lib_call(cpu, lib.info, 3));
    sw(second + 8, 0xe4000000 | lib_call(cpu, lib.info, 4));
    sw(second + 12, 0xe5000000 | lib_call(cpu, lib.info, 5));
  } else {
    charge(cpu, 14);
    const uint32_t words[] = {0x05ffffff, 0xe6000000, mode, 0x02000000 | rgb, rect_word0(rect), rect_word1(rect)};
    for (uint32_t i = 0; i < 6; ++i) sw(p + 4 * i, words[i]);
  }
  lib_call(cpu, lib.send_list, p);
  ret(cpu, 0);
  f.leave();
}
TA_LIB_COPIES(gpu::fill_exec, tamain_8008810c, taos_80047bf4, boot_8001bab8, tamenu_8004c3ec, taend_8001b8d8);

// copies the pixels at a1 into the VRAM rectangle a0; v0 = 0, or -1 for an
// empty rectangle or a GPU that stays busy
void upload_exec(CPU* cpu, const GpuLib& lib) { transfer(cpu, lib, kIntoVram); }
TA_LIB_COPIES(gpu::upload_exec, tamain_8008833c, taos_80047e24, boot_8001bce8, tamenu_8004c61c, taend_8001bb08);

// copies the VRAM rectangle a0 to RAM at a1 once the GPU has the data
// ready; v0 = 0, or -1 for an empty rectangle or a GPU that stays busy
void download_exec(CPU* cpu, const GpuLib& lib) { transfer(cpu, lib, kOutOfVram); }
TA_LIB_COPIES(gpu::download_exec, tamain_80088578, taos_80048060, boot_8001bf24, tamenu_8004c858, taend_8001bd44);

}  // namespace gpu
