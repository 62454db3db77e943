// Guest memory and the slow path through the I/O map.
#include "runtime/mem.h"
#include "runtime/cdrom.h"
#include "runtime/cpu.h"
#include "runtime/gpu.h"
#include "runtime/mdec.h"
#include "runtime/sched.h"
#include "runtime/sio.h"
#include "runtime/spu.h"
#include "runtime/timers.h"

#include <cstring>

// Holds the guest's RAM arrays and sends each slow-path access to the device or register that owns
// its address. The mem_*_slow entry points add only the access size; read_io and write_io then
// test address ranges from top to bottom, and the first match wins, so a new range must stand
// above any wider one that contains it. Registers held or fetched as 32-bit words go through lane
// on a read and, for most narrow writes, through merge. Interrupt and DMA writes end in
// cpu_check_irq, so the CPU sees the new state at once.
alignas(64) uint8_t g_ram[kRamSize];
alignas(64) uint8_t g_scratch[kScratchSize];
alignas(64) uint8_t g_ext_ram[kExtRamSize];
uint32_t g_isolate_cache = 0;

namespace {

// Nine words cover 0x1F801000-0x1F801023 (0x24 bytes). Like ram_size and cache_ctl, they are
// stored and read back; nothing here acts on their values.
uint32_t memctl[9];
uint32_t ram_size = 0x00000B88;
uint32_t cache_ctl = 0;

// Value of a 32-bit register as an access of `size` bytes at `phys` sees it.
uint32_t lane(uint32_t word, uint32_t phys, int size) {
  // For example, a byte read at offset 2 of 0x11223344 shifts by 16 and masks to 0x22. Size 4
  // skips the mask, as shifting a 32-bit one by 32 is undefined.
  uint32_t v = word >> ((phys & 3) * 8);
  return size == 4 ? v : v & ((1u << (size * 8)) - 1);
}

// A narrow store into a 32-bit register: the written lanes replace, the rest keep.
uint32_t merge(uint32_t old, uint32_t phys, uint32_t value, int size) {
  if (size == 4) return value;
  uint32_t shift = (phys & 3) * 8;
  // A halfword 0xABCD stored at offset 2 over 0x11223344 has the mask 0xFFFF0000 and gives
  // 0xABCD3344.
  uint32_t mask = ((1u << (size * 8)) - 1) << shift;
  return (old & ~mask) | ((value << shift) & mask);
}

uint32_t read_io(uint32_t addr, int size) {
  // The CD-ROM and sound registers take the address as it is; every other
  // region sees it aligned down to the size.
  if (addr >= 0x1F801800 && addr <= 0x1F801803) {
    uint32_t off = addr - 0x1F801800;
    if (size == 1) return cdrom_read(off);
    // A 32-bit read also fetches just two neighbouring registers, not four.
    return cdrom_read(off) | (cdrom_read(off + 1) << 8);
  }
  if (addr >= 0x1F801C00 && addr <= 0x1F801FFF) {
    uint32_t off = addr - 0x1F801C00;
    // The mask makes the offset even and keeps it inside the 1 KB block: the second half of a word
    // read at 0x3FE wraps to offset 0.
    uint32_t v = spu_read16(off & 0x3FE);
    if (size == 4) return v | (spu_read16((off + 2) & 0x3FE) << 16);
    if (off & 1) return v >> 8;
    return size == 1 ? v & 0xFF : v;
  }
  uint32_t phys = addr & ~uint32_t(size - 1);
  if (phys >= 0x00800000 && phys <= 0x00FFFFFF) {
    uint32_t off = phys - kExtRamBase, v = 0;
    // Fills the low bytes of a zeroed word, so narrow reads come out zero-extended. The aligned
    // offset cannot run past the array's end.
    std::memcpy(&v, g_ext_ram + off, size);
    return v;
  }
  if (phys >= 0x1F801000 && phys <= 0x1F801023) return lane(memctl[(phys - 0x1F801000) / 4], phys, size);
  if (phys >= 0x1F801040 && phys <= 0x1F80105F) return sio_read(phys - 0x1F801040, size);
  if (phys >= 0x1F801060 && phys <= 0x1F801063) return lane(ram_size, phys, size);
  // Bit 2 picks the register: 0x1F801070 gives 0, 0x1F801074 gives 1.
  if (phys == 0x1F801070 || phys == 0x1F801074) return lane(irq_read((phys >> 2) & 1), phys, size);
  if (phys >= 0x1F801080 && phys <= 0x1F8010FF)
    return lane(dma_read((phys - 0x1F801080) & ~3u), phys, size);
  if (phys >= 0x1F801100 && phys <= 0x1F80112F) return lane(timers_read(phys - 0x1F801100), phys, size);
  if (phys == 0x1F801810 || phys == 0x1F801814) return lane(gpu_read(phys & 4), phys, size);
  if (phys == 0x1F801820 || phys == 0x1F801824) return lane(mdec_read(phys & 4), phys, size);
  // Catches what the device tests above left over, so it must stay below them.
  if (phys >= 0x1F801000 && phys <= 0x1F802FFF) return 0;
  // Reads as all ones in the access's width: 0xFF, 0xFFFF or 0xFFFFFFFF.
  if (phys >= 0x1F000000 && phys <= 0x1F7FFFFF) return size == 4 ? 0xFFFFFFFF : (1u << (size * 8)) - 1;
  if (phys >= 0x1FC00000 && phys <= 0x1FC7FFFF) return 0;
  if (phys == 0x1FFE0130) return lane(cache_ctl, phys, size);
  return 0;
}

void write_io(uint32_t addr, uint32_t value, int size) {
  if (size < 4) value &= (1u << (size * 8)) - 1;
  // One write of the CD-ROM register addressed, whatever the size.
  if (addr >= 0x1F801800 && addr <= 0x1F801803) return cdrom_write(addr - 0x1F801800, value & 0xFF);
  uint32_t phys = addr & ~uint32_t(size - 1);
  if (phys >= 0x00800000 && phys <= 0x00FFFFFF) {
    std::memcpy(g_ext_ram + (phys - kExtRamBase), &value, size);
    return;
  }
  if (phys >= 0x1F801000 && phys <= 0x1F801023) {
    uint32_t& w = memctl[(phys - 0x1F801000) / 4];
    w = merge(w, phys, value, size);
    return;
  }
  if (phys >= 0x1F801040 && phys <= 0x1F80105F) return sio_write(phys - 0x1F801040, value, size);
  if (phys >= 0x1F801060 && phys <= 0x1F801063) {
    ram_size = merge(ram_size, phys, value, size);
    return;
  }
  if (phys == 0x1F801070 || phys == 0x1F801074) {
    int which = (phys >> 2) & 1;
    // A narrow write of the status acknowledges nothing outside its lanes.
    uint32_t v = which == 0 && size < 4 ? merge(0xFFFFFFFF, phys, value, size)
                                        : merge(irq_read(which), phys, value, size);
    irq_write(which, v);
    cpu_check_irq(&g_cpu);
    return;
  }
  if (phys >= 0x1F801080 && phys <= 0x1F8010FF) {
    uint32_t off = (phys - 0x1F801080) & ~3u;
    uint32_t old = dma_read(off);
    // Narrow writes to the interrupt register acknowledge only the flags they cover.
    if (off == 0x74 && size < 4) old &= 0x00FFFFFF;
    // dma_write takes a whole register, so the lanes a narrow store leaves out are filled from the
    // old value.
    dma_write(off, merge(old, phys, value, size));
    cpu_check_irq(&g_cpu);
    return;
  }
  // No merge here: a narrow store arrives zero-extended, as it does for the two register pairs
  // below.
  if (phys >= 0x1F801100 && phys <= 0x1F80112F) return timers_write(phys - 0x1F801100, value);
  if (phys == 0x1F801810 || phys == 0x1F801814) return gpu_write(phys & 4, value);
  if (phys == 0x1F801820 || phys == 0x1F801824) return mdec_write(phys & 4, value);
  if (phys >= 0x1F801C00 && phys <= 0x1F801FFF) {
    uint32_t off = phys - 0x1F801C00;
    spu_write16(off, value & 0xFFFF);
    // A 32-bit store becomes two 16-bit writes, low half first.
    if (size == 4) spu_write16(off + 2, value >> 16);
    return;
  }
  // The last test: a write that matches no range is dropped silently.
  if (phys == 0x1FFE0130) cache_ctl = merge(cache_ctl, phys, value, size);
}

}  // namespace

void mem_init() {
  std::memset(g_ram, 0, sizeof g_ram);
  std::memset(g_scratch, 0, sizeof g_scratch);
  std::memset(g_ext_ram, 0, sizeof g_ext_ram);
  std::memset(memctl, 0, sizeof memctl);
  ram_size = 0x00000B88;
  cache_ctl = 0;
  g_isolate_cache = 0;
  dma_init();
  dispatch_select();  // blank RAM holds no executable
}

uint32_t mem_read8_slow(uint32_t phys) { return read_io(phys, 1); }
uint32_t mem_read16_slow(uint32_t phys) { return read_io(phys, 2); }
uint32_t mem_read32_slow(uint32_t phys) { return read_io(phys, 4); }
// The value's upper bits may hold anything; write_io cuts it to the access size first.
void mem_write8_slow(uint32_t phys, uint32_t value) { write_io(phys, value, 1); }
void mem_write16_slow(uint32_t phys, uint32_t value) { write_io(phys, value, 2); }
void mem_write32_slow(uint32_t phys, uint32_t value) { write_io(phys, value, 4); }
