// From a MIPS code address to the translated function of the resident executable.
#include "runtime/bios.h"
#include "runtime/cpu.h"
#include "runtime/exec.h"
#include "runtime/log.h"
#include "runtime/mem.h"

#include <cstdio>
#include <cstring>

CPU g_cpu;

Module g_modules[kMaxModules] = {
    {"boot", 0x80010000, 0x80038000, 0x80011000, boot_sig, 16, boot_funcs, boot_func_count},
    {"taos", 0x80010000, 0x80075800, 0x80011000, taos_sig, 16, taos_funcs, taos_func_count},
    {"tamenu", 0x80010000, 0x8007D800, 0x80011000, tamenu_sig, 16, tamenu_funcs, tamenu_func_count},
    {"tamain", 0x80010000, 0x800B4000, 0x80011000, tamain_sig, 16, tamain_funcs, tamain_func_count},
    {"taend", 0x80010000, 0x80043000, 0x80011000, taend_sig, 16, taend_funcs, taend_func_count},
};
int g_module_count = 5;

// The 16 bytes each executable holds at 0x80011000, in memory order.
const uint8_t boot_sig[16] = {0x14, 0x00, 0xB1, 0xAF, 0x10, 0x00, 0xB0, 0xAF,
                              0x04, 0x00, 0x82, 0x8C, 0x40, 0x00, 0xB5, 0x8F};
const uint8_t taos_sig[16] = {0x10, 0x00, 0xBF, 0x8F, 0x18, 0x00, 0xBD, 0x27,
                              0x08, 0x00, 0xE0, 0x03, 0x00, 0x00, 0x00, 0x00};
const uint8_t tamenu_sig[16] = {0x21, 0x30, 0x40, 0x00, 0x08, 0x00, 0x40, 0xA0,
                                0x09, 0x00, 0xD6, 0xA0, 0x0C, 0x00, 0xD0, 0xAC};
const uint8_t tamain_sig[16] = {0x40, 0x11, 0x02, 0x00, 0x02, 0x00, 0xA1, 0x04,
                                0x21, 0x20, 0xE2, 0x01, 0x23, 0x28, 0x05, 0x00};
const uint8_t taend_sig[16] = {0x80, 0x22, 0x04, 0x00, 0x07, 0x80, 0x02, 0x3C,
                               0xAC, 0x9E, 0x42, 0x8C, 0x0A, 0x00, 0x05, 0x96};

namespace {

// The resident executable's signature, compared on every indirect call.
bool signature_matches(const Module& mod) {
  const uint8_t* ram = g_ram + (mod.sig_addr & 0x1FFFFF);
  if (mod.sig_count == 16) {
    uint64_t a[2], b[2];
    std::memcpy(a, ram, 16);
    std::memcpy(b, mod.sig, 16);
    return ((a[0] ^ b[0]) | (a[1] ^ b[1])) == 0;
  }
  return std::memcmp(ram, mod.sig, mod.sig_count) == 0;
}

}  // namespace

NativeFn dispatch_lookup(uint32_t address, const char** module_name) {
  // Every segment's form of an address names the same code: use the cached kernel one.
  uint32_t a = (address >= 0xA0000000 && address <= 0xBFFFFFFF) ? address & ~0x20000000u
                                                                 : address | 0x80000000u;
  for (int m = 0; m < g_module_count; ++m) {
    const Module& mod = g_modules[m];
    if (a < mod.first || a >= mod.end) continue;
    if (mod.sig_count && !signature_matches(mod)) continue;
    uint32_t lo = 0, hi = mod.func_count;
    while (lo < hi) {
      uint32_t mid = lo + (hi - lo) / 2;
      if (mod.funcs[mid].addr < a)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo < mod.func_count && mod.funcs[lo].addr == a) {
      if (module_name) *module_name = mod.name;
      return mod.funcs[lo].fn;
    }
  }
  return nullptr;
}

namespace {

[[noreturn]] void unknown_code(CPU* cpu, uint32_t address) {
  if (FILE* f = std::fopen("missing_entries.txt", "ab")) {
    std::fprintf(f, "%08x %s ra=%08x\n", address, "call", cpu->ra());
    std::fclose(f);
  }
  rt_fatal("%s to unknown code address %08x (ra=%08x)", "call", address, cpu->ra());
}

}  // namespace

void rt_call(CPU* cpu, uint32_t address) {
  uint32_t low = address & 0x1FFFFFFF;
  if (low == 0xA0 || low == 0xB0 || low == 0xC0) {
    bios_call(cpu, low);
    return;
  }
  if (NativeFn fn = dispatch_lookup(address, nullptr)) {
    fn(cpu);
    return;
  }
  if (is_exec_trampoline(address)) exec_trampoline(cpu);
  unknown_code(cpu, address);
}

void rt_jump(CPU* cpu, uint32_t address) { rt_call(cpu, address); }

void rt_break(CPU*, uint32_t address) { rt_log(0, "break at %08x (ignored)", address); }

void rt_missing_call(CPU* cpu, uint32_t address) { unknown_code(cpu, address); }
