// taend's C run-time start and its heap query: the start sets the heap up
// between the end of the image and the stack, then makes the start-up marks;
// the query tells the sound-data load how much one allocation can take.
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

// C run-time start (crt0 calls it before main): heap set-up, start-up marks,
// then the empty start hook
void taend_8001d358(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taend_8001d408);
  CALL(taend_8001e860);
  CALL(taend_8001e87c);
  f.leave();
}

// v0 = the data bytes of the largest free heap block less a block header,
// 0 when no free block is larger than a header
void taend_8001d468(CPU* cpu) {
  charge(cpu, 6);
  uint32_t largest = 0;
  for (uint32_t h = lw(kTaendCLib.heap_start); h != 0; h = lw(h + kBlockNext)) {
    uint32_t size = lw(h + kBlockSize);
    if ((lw(h + kBlockFlags) & 1) == 0 && size > largest) largest = size;
    loop_edge(cpu, 10, 0x8001d468);
  }
  ret(cpu, largest > kBlockHeader ? largest - kBlockHeader : 0);
}
