// Two small routines the card screens reach through their tables: the
// entry name buffer and the slot bound. (The settings lists' pages are the
// card code's own, settings_pages.cpp.)
#include "runtime/guest.h"

namespace {

constexpr uint32_t kEntryNameBuffer = 0x80079380;
constexpr int32_t kSlotBound = 120;

}  // namespace

// v0 = 1 when a0 is below the 120 slots (as a signed number), else 0
void taos_8001f8c4(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, int32_t(cpu->a0()) < kSlotBound ? 1u : 0u);
}

// the entry names' edit buffer
void taos_80020cbc(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, kEntryNameBuffer);
}
