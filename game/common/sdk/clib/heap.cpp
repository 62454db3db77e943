// The C library's heap: blocks with 16-byte headers chained in address
// order between the end of the executable's image and its stack; best-fit
// allocation, splitting, and merging of free neighbours on release.
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

namespace clib {

// C run-time start: sets the heap up and marks the start
void heap_start_routine(CPU* cpu, const CLib& lib) {
  charge(cpu, 9);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.heap_setup);
  sb(lib.start_byte, 0);
  sw(lib.start_flag, 1);
  ret(cpu, 1);
  f.leave();
}
TA_LIB_COPIES(clib::heap_start_routine, tamain_8007bbbc, taos_80040d98, tamenu_800451fc, boot_8001622c);

// makes the area a0, a1 bytes long, one free block
void heap_init(CPU* cpu, const CLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t start = cpu->a0(), size = cpu->a1();
  sw(lib.heap_start, start);
  sw(lib.heap_size, size);
  cpu->a0() = start;
  cpu->a1() = 0;
  cpu->a2() = size;
  lib_call(cpu, lib.memset);
  sw(start + kBlockPrev, 0);
  sw(start + kBlockNext, 0);
  sw(start + kBlockSize, size < kBlockHeader ? 0 : size - kBlockHeader);
  sw(start + kBlockFlags, 0);
  ret(cpu, start);
  f.leave();
}
TA_LIB_COPIES(clib::heap_init, tamain_8007c108, taos_80040dc8, tamenu_8004522c, taend_8001d388, boot_800168a8);

// sets the heap up between the image end and the stack bottom less the reserve
void heap_setup(CPU* cpu, const CLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t end = ((lw(lib.stack_top) - lw(lib.stack_size)) & 0xFFFFFFF0u) | 0x80000000u;
  uint32_t size = (end & 0x7FFFFFFF) < (lib.image_end & 0x7FFFFFFF) ? 0 : end - lib.image_end;
  cpu->a0() = lib.image_end;
  cpu->a1() = size;
  lib_call(cpu, lib.heap_init);
  f.leave();
}
TA_LIB_COPIES(clib::heap_setup, tamain_8007c188, taos_80040e48, tamenu_800452ac, boot_80016928, taend_8001d408);

// allocates a0 bytes, or returns 0; best fit: the smallest free block that
// holds the rounded size, the one nearest the heap start among equals
void heap_alloc(CPU* cpu, const CLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t n = (cpu->a0() + 15) & 0xFFFFFFF0u;
  uint32_t best = 0, best_size = 0;
  for (uint32_t h = lw(lib.heap_start); h != 0; h = lw(h + kBlockNext)) {
    uint32_t size = lw(h + kBlockSize);
    if ((lw(h + kBlockFlags) & 1) == 0 && size >= n && (best == 0 || size < best_size)) {
      best = h;
      best_size = size;
    }
    loop_edge(cpu, 12, 0x8007c268);
  }
  if (best == 0) {
    ret(cpu, 0);
  } else {
    cpu->a0() = best;
    cpu->a1() = n;
    lib_call(cpu, lib.split);
    sw(best + kBlockFlags, lw(best + kBlockFlags) | 1);
    ret(cpu, best + kBlockHeader);
  }
  f.leave();
}
TA_LIB_COPIES(clib::heap_alloc, tamain_8007c268, taos_80041e5c, tamenu_80045398, taend_8001d4c0, boot_800163c8);

// releases the block whose data lies at a0, joined with the free blocks
// before and after it
void heap_free(CPU* cpu, const CLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t h = cpu->a0() - kBlockHeader;
  sw(h + kBlockFlags, lw(h + kBlockFlags) & ~1u);
  for (uint32_t p; (p = lw(h + kBlockPrev)) != 0 && (lw(p + kBlockFlags) & 1) == 0;) {
    h = p;
    loop_edge(cpu, 7, 0x8007cf18);
  }
  for (uint32_t n; (n = lw(h + kBlockNext)) != 0 && (lw(n + kBlockFlags) & 1) == 0;) {
    cpu->a0() = h;
    lib_call(cpu, lib.merge);
    loop_edge(cpu, 8, 0x8007cf18);
  }
  f.leave();
}
TA_LIB_COPIES(clib::heap_free, tamain_8007cf18, taos_8004221c, tamenu_8004530c, taend_8001d570);

// the start routine's two marks alone
void heap_start_stores(CPU* cpu, const CLib& lib) {
  charge(cpu, 6);
  sb(lib.start_byte, 0);
  sw(lib.start_flag, 1);
  ret(cpu, 1);
}
TA_LIB_COPIES(clib::heap_start_stores, tamain_8007d258, taos_800422b8, tamenu_80045dc8, boot_80016988, taend_8001e860);

}  // namespace clib

// returns at once
void tamain_8007d274(CPU* cpu) { charge(cpu, 2); }
TA_COPIES(tamain_8007d274, taos_800422d4, tamenu_80045de4, taend_8001e87c, boot_800169a4);

// cuts the block a0 to a1 data bytes when the rest can hold a block of its own
void tamain_8007d46c(CPU* cpu) {
  charge(cpu, 22);
  uint32_t h = cpu->a0(), n = cpu->a1();
  uint32_t size = lw(h + kBlockSize);
  if (size < n + 32) return;
  uint32_t nh = h + kBlockHeader + n;
  uint32_t old_next = lw(h + kBlockNext);
  for (uint32_t i = 0; i < kBlockHeader; i += 4) sw(nh + i, lw(h + i));
  sw(h + kBlockNext, nh);
  sw(nh + kBlockPrev, h);
  sw(h + kBlockSize, n);
  sw(nh + kBlockSize, size - n - kBlockHeader);
  sw(nh + kBlockFlags, lw(nh + kBlockFlags) & ~1u);
  if (old_next != 0) sw(old_next + kBlockPrev, nh);
}
TA_COPIES(CLib::split, tamain_8007d46c, taos_800423e4, tamenu_80045e30, taend_8001e884, boot_800169ac);

// joins the block a0 with the block after it
void tamain_8007d4f0(CPU* cpu) {
  charge(cpu, 12);
  uint32_t h = cpu->a0();
  uint32_t n = lw(h + kBlockNext);
  if (n == 0) return;
  uint32_t nn = lw(n + kBlockNext);
  if (nn != 0) sw(nn + kBlockPrev, h);
  sw(h + kBlockNext, nn);
  sw(h + kBlockSize, lw(h + kBlockSize) + lw(n + kBlockSize) + kBlockHeader);
}
TA_COPIES(CLib::merge, tamain_8007d4f0, taos_80042488, tamenu_80045dec, taend_8001e908);
