// The game's packed data: a byte-oriented LZ stream of literal bytes and
// back-references into the output, one flag byte before every eight items,
// expanded into RAM; and the two containers it arrives in, a packed block
// (the expanded size in its header) and an archive held whole in RAM.
#include "game/hooks/arcade.h"
#include "game/common/engine/files_lib.h"
#include "runtime/hooks.h"
#include "runtime/guest.h"

namespace {

// Copies m bytes from back bytes behind d, front to back. Four at a time
// while the source stays four bytes behind (the output is that of a plain
// byte copy), the rest one by one.
uint32_t copy_back(CPU* cpu, uint32_t d, uint32_t back, uint32_t m) {
  if (back >= 4) {
    for (; m >= 4; m -= 4, d += 4) {
      uint32_t s = d - back;
      sb(d, lbu(s));
      sb(d + 1, lbu(s + 1));
      sb(d + 2, lbu(s + 2));
      sb(d + 3, lbu(s + 3));
      charge(cpu, 6);
    }
  }
  for (; m > 0; --m, ++d) {
    sb(d, lbu(d - back));
    charge(cpu, 5);
  }
  return d;
}

}  // namespace

// expands the packed stream a1 into a0 until a2 bytes are produced; v0 = a0
void tamain_80071678(CPU* cpu) {
  charge(cpu, 8);
  uint32_t d = cpu->a0(), s = cpu->a1();
  int32_t n = int32_t(cpu->a2());
  uint32_t flags = 0;
  int item = 0;
  while (n > 0) {
    flags >>= 1;
    if (item == 0) flags = lbu(s++);
    if ((flags & 1) == 0) {
      sb(d++, lbu(s++));
      --n;
    } else {
      uint32_t len = lbu(s), d1 = lbu(s + 1), back;
      if ((d1 & 0x80) != 0) {
        back = ((d1 & 0x7F) << 8 | lbu(s + 2)) + 1;
        s += 3;
      } else {
        back = d1 + 1;
        s += 2;
      }
      int32_t m = int32_t(len) + 3;
      if (m > n) m = n;
      n -= m;
      d = copy_back(cpu, d, back, uint32_t(m));
    }
    item = (item + 1) & 7;
    loop_edge(cpu, 10, 0x80071678);
  }
  ret(cpu, cpu->a0());
}
TA_COPIES(FilesLib::expand, tamain_80071678, boot_80011a74, taos_8002c00c, tamenu_8003507c, taend_800155b4);

namespace files {

// expands the packed block a1 into a0 (0: a new heap block of its size);
// v0 = the destination, 0 when no block could be had
void expand_block(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t dest = cpu->a0(), block = cpu->a1();
  uint32_t size = lw(block + kPackedSize);
  if (dest == 0) dest = lib_call(cpu, lib.clib->heap_alloc, size);
  if (dest != 0) lib_call(cpu, lib.expand, dest, block + kPackedStream, size);
  ret(cpu, dest);
  f.leave();
}
TA_LIB_COPIES(files::expand_block, tamain_80070578, boot_80010f84);

// expands entry a1 of the archive a0 held in RAM into a2; v0 = a2
void archive_entry(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t arc = cpu->a0(), dest = cpu->a2();
  uint32_t entry = arc + kArcEntries + kArcEntryBytes * cpu->a1();
  lib_call(cpu, lib.expand, dest, arc + lw(entry + kArcEntryOffset), lw(entry + kArcEntrySize));
  ret(cpu, dest);
  f.leave();
}
TA_LIB_COPIES(files::archive_entry, tamain_800711b0, tamenu_80034c68);

}  // namespace files

// The front end's archive-entry copy is patched: the HD front end puts in
// the entries its extra courses need.
void taos_8002bb54_orig(CPU* cpu) { files::archive_entry(cpu, kTaosFilesLib); }

void taos_8002bb54(CPU* cpu) {
  hook_stub(cpu, hook_archive_item, taos_8002bb54_orig, HookGate::kOffInBothModes);
}
