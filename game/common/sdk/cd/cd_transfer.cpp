// The CD-ROM library's sector transfer, which moves the words of the sector
// the controller holds into RAM by one DMA transfer on channel 3, and the
// conversions between sector numbers and BCD minute, second and frame.
#include "game/common/sdk/cd/cd_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kLeadIn = 150;  // two seconds before sector 0
constexpr uint32_t kPortData = 0x40;  // port 0: a data byte is there
constexpr uint32_t kDmaBusy = 0x01000000;

uint32_t to_bcd_byte(uint32_t v) { return quot_s(v, 10) * 16 + rem_s(v, 10); }
uint32_t bcd_digits(uint32_t b) { return (b >> 4) * 10 + (b & 15); }

}  // namespace

namespace cd {

// moves a1 words of the sector the controller holds to a0; v0 = 1
void read_sector(CPU* cpu, const CdLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t done = lib_call(cpu, lib.transfer, cpu->a0(), cpu->a1()) == 0 ? 1 : 0;
  ret(cpu, done);
  f.leave();
}
TA_LIB_COPIES(cd::read_sector, tamain_800837e8, taos_800432d0, boot_800171f4, tamenu_80047ac8, taend_8001f810);

// the transfer itself: the data wanted, channel 3 enabled and started for
// a1 words to a0 once the controller shows data; v0 = 0
void transfer(CPU* cpu, const CdLib& lib) {
  charge(cpu, 30);
  uint32_t dest = cpu->a0(), words = cpu->a1();
  uint32_t port0 = lw(lib.port0_cell);
  sb(port0, 0);
  sb(lw(lib.port3_cell), 0x80);
  sw(lw(lib.memctl_cell), 0x00020943);
  sw(lw(lib.delay_cell), 0x1323);
  uint32_t dpcr = lw(lib.dma_control_cell);
  sw(dpcr, lw(dpcr) | 0x8000);
  sw(lw(lib.dma3_address_cell), dest);
  sw(lw(lib.dma3_block_cell), words | 0x10000);
  while ((lbu(port0) & kPortData) == 0) poll_edge(cpu, 4, 0x80085630);
  uint32_t control = lw(lib.dma3_control_cell);
  sw(control, 0x11000000);
  while ((lw(control) & kDmaBusy) != 0) poll_edge(cpu, 4, 0x80085630);
  sw(lw(lib.delay_cell), 0x1325);
  ret(cpu, 0);
}
TA_LIB_COPIES(cd::transfer, tamain_80085630, taos_80045118, tamenu_80049910, taend_80021658, boot_8001903c);

}  // namespace cd

// writes the BCD minute, second and frame of sector a0 at a1 (frames
// first); v0 = a1. No range check: sector 449,850 gives minute byte 0xA0
void tamain_8008386c(CPU* cpu) {
  charge(cpu, 40);
  uint32_t n = cpu->a0() + kLeadIn, at = cpu->a1();
  uint32_t frames = rem_s(n, 75);
  uint32_t minutes = quot_s(n, 4500);
  uint32_t seconds = quot_s(n, 75) - minutes * 60;
  sb(at + 2, to_bcd_byte(frames));
  sb(at + 1, to_bcd_byte(seconds));
  sb(at + 0, to_bcd_byte(minutes));
  ret(cpu, at);
}
TA_COPIES(CdLib::to_position, tamain_8008386c, taos_80043354, tamenu_80047b4c, taend_8001f894, boot_80017278);

// v0 = the sector of the BCD position at a0 (nibbles above 9 at face value)
void tamain_80083970(CPU* cpu) {
  charge(cpu, 24);
  uint32_t at = cpu->a0();
  uint32_t m = bcd_digits(lbu(at)), s = bcd_digits(lbu(at + 1)), fr = bcd_digits(lbu(at + 2));
  ret(cpu, (m * 60 + s) * 75 + fr - kLeadIn);
}
TA_COPIES(CdLib::to_sector, tamain_80083970, taos_80043458, tamenu_80047c50, taend_8001f998, boot_8001737c);
