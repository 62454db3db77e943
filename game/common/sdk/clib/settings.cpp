// Setting strings of the game data file: a list of KEY=value strings ended
// by an empty one, read by key, and the comma-separated items of a value.
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

namespace {

inline bool ends_item(uint32_t c, uint32_t sep) {
  if ((sep & 0xFF) == 0) return c == 0x09 || c == 0x20 || c == ',';
  return c == (sep & 0xFF);
}

}  // namespace

namespace clib {

// value text of the setting a0 (just after "KEY="), or 0
void key_value(CPU* cpu, const CLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t key = cpu->a0();
  lib_call(cpu, lib.strlen);
  uint32_t n = cpu->v0();
  cpu->a0() = key;
  cpu->a1() = n;
  lib_call(cpu, lib.key_find);
  uint32_t p = cpu->v0();
  ret(cpu, p != 0 ? p + n + 1 : 0);
  f.leave();
}
TA_LIB_COPIES(clib::key_value, tamain_8007bbec, taos_800410c8, tamenu_8004592c, taend_8001e6f8);

// the setting string of the key a0 of length a1: the first string of the
// list whose first a1 bytes are the key and whose next byte is '=', or 0
void key_find(CPU* cpu, const CLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t key = cpu->a0(), n = cpu->a1();
  uint32_t s = lw(lib.settings_list);
  uint32_t found = 0;
  while (lbu(s) != 0) {
    if (lbu(s + n) == '=') {
      cpu->a0() = s;
      cpu->a1() = key;
      cpu->a2() = n;
      lib_call(cpu, lib.memcmp);
      if (cpu->v0() == 0) {
        found = s;
        break;
      }
    }
    cpu->a0() = s;
    lib_call(cpu, lib.strlen);
    s += cpu->v0() + 1;
    loop_edge(cpu, 16, 0x8007d27c);
  }
  ret(cpu, found);
  f.leave();
}
TA_LIB_COPIES(clib::key_find, tamain_8007d27c, taos_80042344, tamenu_80045f1c, taend_8001e96c);

// item a1 of the setting a0's value, copied to a2; 0 when the key or the
// item is missing
void key_item(CPU* cpu, const CLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 3}> f(cpu);
  int32_t k = int32_t(cpu->a1());
  uint32_t buf = cpu->a2();
  lib_call(cpu, lib.key_value);
  uint32_t v = cpu->v0();
  uint32_t result = 0;
  if (v != 0) {
    bool gone = false;
    for (int32_t i = 0; i < k; ++i) {
      if (lbu(v) == 0) {
        gone = true;
        break;
      }
      cpu->a0() = v;
      cpu->a1() = ',';
      lib_call(cpu, lib.item_skip);
      v = cpu->v0();
      loop_edge(cpu, 8, 0x8007c074);
    }
    if (!gone && lbu(v) != 0) {
      cpu->a0() = v;
      cpu->a1() = buf;
      cpu->a2() = ',';
      lib_call(cpu, lib.item_copy);
      result = buf;
    }
  }
  ret(cpu, result);
  f.leave();
}
TA_LIB_COPIES(clib::key_item, tamain_8007c074, tamenu_80045c84);

}  // namespace clib

// the position after the first item of a text (separator a1; 0: tab, space or ',')
void tamain_8007d384(CPU* cpu) {
  charge(cpu, 6);
  uint32_t p = cpu->a0(), sep = cpu->a1();
  for (uint32_t c; (c = lbu(p)) != 0;) {
    ++p;
    if (ends_item(c, sep)) break;
    loop_edge(cpu, 8, 0x8007d384);
  }
  ret(cpu, p);
}
TA_COPIES(CLib::item_skip, tamain_8007d384, tamenu_80045fdc);

// copies the first item of a text to a1, terminated; returns the position after it
void tamain_8007d3f4(CPU* cpu) {
  charge(cpu, 6);
  uint32_t p = cpu->a0(), dst = cpu->a1(), sep = cpu->a2();
  for (uint32_t c; (c = lbu(p)) != 0;) {
    ++p;
    if (ends_item(c, sep)) break;
    sb(dst++, c);
    loop_edge(cpu, 9, 0x8007d3f4);
  }
  sb(dst, 0);
  ret(cpu, p);
}
TA_COPIES(CLib::item_copy, tamain_8007d3f4, tamenu_8004604c);
