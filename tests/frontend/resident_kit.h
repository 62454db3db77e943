// Makes one of the game's executables resident without the game: its
// signature in memory and a one-routine table, so the dispatcher names it.
#pragma once
#include <cstring>

#include "runtime/cpu.h"
#include "runtime/mem.h"

namespace fe_kit {

inline void nothing_routine(CPU*) {}

// sig: one of taos_sig, tamenu_sig, tamain_sig; null: none resident.
inline void make_resident(const char* name, const uint8_t* sig) {
  static const FuncEntry one[] = {{0x80010000, &nothing_routine}};
  for (const char* n : {"taos", "tamenu", "tamain"}) dispatch_install(n, nullptr, 0);
  std::memset(g_ram + 0x11000, 0, 16);
  if (sig) {
    std::memcpy(g_ram + 0x11000, sig, 16);
    dispatch_install(name, one, 1);
  }
  dispatch_select();
}

}  // namespace fe_kit
