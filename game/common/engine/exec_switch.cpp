// The executable switch: the next executable's file lies in a RAM buffer;
// since its text may overwrite the code that loads it, the switch runs a
// copy of the position-independent loader stub from the stack. The run time
// recognises that copy by its code and performs the switch itself; the
// stub's own body does the same through the BIOS.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/engine/handover_lib.h"
#include "runtime/exec.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kLoaderStubBytes = 256;
// The stub's BIOS jumps, reported as resume points.
constexpr uint32_t kStubFlushJump = 0x8006a298;
constexpr uint32_t kStubExecJump = 0x8006a2f8;

// The KV-X EXE file: its header, and the text from file offset 2,048.
constexpr uint32_t kExeStartBlock = 16;  // initial pc, gp, text address, text size, ...
constexpr uint32_t kExeTextAddress = 24;
constexpr uint32_t kExeTextSize = 28;
constexpr uint32_t kExeHeaderWords = 34;  // up to the stack size
constexpr uint32_t kExeTextOffset = 2048;

// The stub's frame: the header copy at +16, so the file's +n lies at +16 + n.
constexpr uint32_t kStubHeader = 16;
constexpr uint32_t kStubStackAddress = kStubHeader + 48;
constexpr uint32_t kStubStackSize = kStubHeader + 52;

}  // namespace

// the loader stub a0 = the file's buffer, a1 = the initial stack: places the
// text and starts the executable through the BIOS. A buffer that holds no
// executable, or whose text would not fit in main RAM, ends the program as
// the run time's switch does.
void tamain_8006a278(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 168, .ra_at = 160, .s_at = 152, .s_count = 2}> f(cpu);
  uint32_t buffer = cpu->a0(), stack = cpu->a1();
  cpu->s(0) = buffer;
  cpu->s(1) = stack;
  charge(cpu, 3);
  bios_jump(cpu, kStubFlushJump, 0xA0, 0x44);
  uint32_t sp = cpu->sp();
  for (uint32_t i = 0; i < kExeHeaderWords; ++i) {
    sw(sp + kStubHeader + 4 * i, lw(buffer + 4 * i));
    loop_edge(cpu, 6, 0x8006a278);
  }
  uint32_t size = lw(buffer + kExeTextSize);
  uint32_t bytes = int32_t(size) > 0 ? (size + 3) & ~3u : 0;
  exec_require_image(buffer, bytes);
  uint32_t to = lw(buffer + kExeTextAddress), from = buffer + kExeTextOffset;
  for (uint32_t at = 0; at < bytes; at += 4) {
    sw(to + at, lw(from + at));
    loop_edge(cpu, 7, 0x8006a278);
  }
  charge(cpu, 8);
  sw(sp + kStubStackAddress, stack);
  sw(sp + kStubStackSize, 0);
  cpu->a0() = sp + kStubHeader + kExeStartBlock;
  cpu->a1() = 1;
  cpu->a2() = 0;
  charge(cpu, 3);
  bios_jump(cpu, kStubExecJump, 0xA0, 0x43);
  f.leave();
}
TA_COPIES(tamain_8006a278, taos_80029f40, tamenu_80030c4c, taend_80011f08, boot_80010e94);

TA_ROLE(HandoverLib::enter_critical, tamain_8008af70, taos_8004aa58, tamenu_8004f250, taend_800237a8, boot_8001e20c);

namespace handover {

// enters the next executable from the file in the buffer a0 through a copy
// of the loader stub on the stack; does not come back in practice
void switch_exec(CPU* cpu, const HandoverLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 280, .ra_at = 276, .s_at = 272, .s_count = 1}> f(cpu);
  uint32_t buffer = cpu->a0();
  cpu->s(0) = buffer;
  lib_call(cpu, lib.enter_critical);
  uint32_t copy = cpu->sp() + 16;
  lib_call(cpu, lib.clib->memcpy, copy, lib.loader, kLoaderStubBytes);
  charge(cpu, 4);
  cpu->a0() = buffer;
  cpu->a1() = lw(lib.next_stack);
  cpu->ra() = kCallRa;
  rt_call(cpu, copy);
  f.leave();
}
TA_LIB_COPIES(handover::switch_exec, tamain_8006a31c, taos_80029fe4, tamenu_80030cf0, taend_80011fac);

}  // namespace handover
