// The synthetic program that the boot tests load from their disc images:
// its entry logs how it was entered and, when asked to, switches to a
// second executable through the game's loader.
#include "disc_test_kit.h"
#include "runtime/exec.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/mem.h"

#include <cstring>

fixture::Bytes g_switch_image;

// the boot program's entry
void testexe_80010600(CPU* cpu) {
  charge(cpu, 8);
  rt_log(0, "entry reached a0=%u a1=%u sp=%08x fp=%08x gp=%08x ra=%08x", cpu->a0(), cpu->a1(),
         cpu->sp(), cpu->fp(), cpu->gp(), cpu->ra());
  if (g_switch_image.empty()) return;
  std::memcpy(g_ram + (kSwitchImage & 0x1FFFFF), g_switch_image.data(), g_switch_image.size());
  static const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (int i = 0; i < 4; ++i) sw(kLoaderAddr + 4 * i, prologue[i]);
  cpu->a0() = kSwitchImage;
  cpu->a1() = 0;
  cpu->r[9] = 0x1234;  // a register the switch must clear
  rt_call(cpu, kLoaderAddr);
  rt_log(0, "the loader returned");
}

// the second executable's entry
void testexe_80010700(CPU* cpu) {
  charge(cpu, 8);
  rt_log(0, "second entry reached a0=%u sp=%08x t1=%x cycles=%llu", cpu->a0(), cpu->sp(),
         cpu->r[9], (unsigned long long)cpu->cycles);
}
