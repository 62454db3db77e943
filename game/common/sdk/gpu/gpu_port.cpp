// The graphics driver's smallest routines: control words with the record of
// the last low byte of each command, the GPU's status and information
// answers, command words sent through the data port, and the start of a
// linked packet list on DMA channel 2.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/gpu/gpu_local.h"
#include "runtime/guest.h"

using namespace gpu_local;

namespace gpu {

// v0 = the GPU status
void status(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 4);
  ret(cpu, gpu_status(lib));
}
TA_LIB_COPIES(gpu::status, tamain_80088014, taos_80047afc, boot_8001b9c0, tamenu_8004c2f4, taend_8001b7e0);

// writes control word a0, keeping its low byte for its command; v0 = the command
void control(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  uint32_t word = cpu->a0();
  gpu_control(lib, word);
  sb(lib.control_bytes + (word >> 24), word);
  ret(cpu, word >> 24);
}
TA_LIB_COPIES(gpu::control, tamain_800887f8, taos_800482e0, boot_8001c1a4, tamenu_8004cad8, taend_8001bfc4);

// v0 = the low byte last written with control command a0
void control_byte(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 4);
  ret(cpu, lbu(lib.control_bytes + cpu->a0()));
}
TA_LIB_COPIES(gpu::control_byte, tamain_8008881c, taos_80048304, boot_8001c1c8, tamenu_8004cafc, taend_8001bfe8);

// sends the a1 words at a0 through the data port, DMA direction off; v0 = 0
void send_words(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  gpu_control(lib, 0x04000000);
  uint32_t at = cpu->a0();
  for (int32_t n = int32_t(cpu->a1()); n > 0; --n) {
    gpu_data(lib, lw(at));
    at += 4;
    loop_edge(cpu, 6, 0x80088830);
  }
  ret(cpu, 0);
}
TA_LIB_COPIES(gpu::send_words, tamain_80088830, taos_80048318, boot_8001c1dc, tamenu_8004cb10, taend_8001bffc);

// starts DMA 2 on the linked packet list at a0 (the queue's second argument
// a1 is not used)
void send_list(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 12);
  gpu_control(lib, 0x04000002);
  sw(reg(lib, kCellDma2Address), cpu->a0());
  sw(reg(lib, kCellDma2Block), 0);
  sw(reg(lib, kCellDma2Control), 0x01000401);
}
TA_LIB_COPIES(gpu::send_list, tamain_80088870, taos_80048358, boot_8001c21c, tamenu_8004cb50, taend_8001c03c);

// v0 = the GPU's answer to information request a0, 24 bits
void info(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  gpu_control(lib, 0x10000000 | cpu->a0());
  ret(cpu, lw(reg(lib, kCellDataPort)) & 0x00ffffff);
}
TA_LIB_COPIES(gpu::info, tamain_800888b8, taos_800483a0, boot_8001c264, tamenu_8004cb98, taend_8001c084);

}  // namespace gpu
