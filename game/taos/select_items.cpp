// The two code mappings that lie beside the sideways list's item drawer
// (game/common/menus/menu_lists.cpp).
#include "runtime/guest.h"

namespace {

struct CodePair {
  uint32_t code, mapped;
};
constexpr CodePair kCodePairs[] = {{10, 19}, {14, 17}, {15, 18}};

}  // namespace

// maps code a0: 10 to 19, 14 to 17, 15 to 18, any other unchanged
void taos_80024618(CPU* cpu) {
  charge(cpu, 12);
  uint32_t code = cpu->a0();
  for (const CodePair& p : kCodePairs)
    if (code == p.code) return ret(cpu, p.mapped);
  ret(cpu, code);
}

// the reverse mapping: 19 to 10, 17 to 14, 18 to 15, any other unchanged
void taos_8002466c(CPU* cpu) {
  charge(cpu, 12);
  uint32_t code = cpu->a0();
  for (const CodePair& p : kCodePairs)
    if (code == p.mapped) return ret(cpu, p.code);
  ret(cpu, code);
}
