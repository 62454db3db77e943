// Whether a course may be chosen and whether every course has reached a
// level: the course screen's list, the maker screen's bonus makers, the
// mode-6 board and the race's progress change all ask these.
#include "game/common/engine/progress_lib.h"

const ProgressLib kTamainProgressLib = {
    TA_CALL_SLOTS_OF(kTamainProgressLib)
    .table = 0x800cb768,
};

const ProgressLib kTaosProgressLib = {
    TA_CALL_SLOTS_OF(kTaosProgressLib)
    .table = 0x80081788,
};

namespace {

// 1 when each of the 24 marks of courses 0-7 is at least `level`.
uint32_t all_at_least(CPU* cpu, const ProgressLib& lib, uint32_t level) {
  for (uint32_t g = 0; g < 8; ++g) {
    for (uint32_t k = 0; k < 3; ++k)
      if (lbu(lib.table + 4 * g + k) < level) return 0;
    loop_edge(cpu, 10, 0x8003519c);
  }
  return 1;
}

}  // namespace

namespace progress {

// a0 = unlock index n: 1 when it may be chosen. Courses 0-3 are always
// open; index n >= 4 opens when all three marks of course n - 4 are set
// (indices 8-11 are the front end's bonus makers).
void course_open(CPU* cpu, const ProgressLib& lib) {
  charge(cpu, 4);
  int32_t n = int32_t(cpu->a0());
  if (n < 4) {
    ret(cpu, 1);
    return;
  }
  uint32_t group = lib.table - 16 + 4 * uint32_t(n);
  for (uint32_t k = 0; k < 3; ++k) {
    charge(cpu, 3);
    if (lbu(group + k) == 0) {
      ret(cpu, 0);
      return;
    }
  }
  ret(cpu, 1);
}
TA_LIB_COPIES(progress::course_open, tamain_80035100, taos_80023c0c_orig);

// 1 when every mark of courses 0-7 has a flag above bit 0
void all_level_a(CPU* cpu, const ProgressLib& lib) {
  charge(cpu, 4);
  ret(cpu, all_at_least(cpu, lib, 2));
}
TA_LIB_COPIES(progress::all_level_a, tamain_8003519c, taos_80023ca8);

// 1 when every mark of courses 0-7 has a flag above bit 1
void all_level_b(CPU* cpu, const ProgressLib& lib) {
  charge(cpu, 4);
  ret(cpu, all_at_least(cpu, lib, 4));
}
TA_LIB_COPIES(progress::all_level_b, tamain_800351f0, taos_80023cfc);

}  // namespace progress
