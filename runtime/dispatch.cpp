// From a MIPS code address to the translated function of the resident executable.
#include "runtime/bios.h"
#include "runtime/cpu.h"
#include "runtime/exec.h"
#include "runtime/log.h"
#include "runtime/mem.h"

#include <cstdio>
#include <cstring>

CPU g_cpu;

// The five executables, their tables empty until the game's generated files
// install them.
#define TA_EXECUTABLE(name, first, end, ...) \
  extern const uint8_t name##_sig[16] = {__VA_ARGS__};
#include "runtime/executables.def"
#undef TA_EXECUTABLE

Module g_modules[kMaxModules] = {
#define TA_EXECUTABLE(name, first, end, ...) {#name, first, end, 0x80011000, name##_sig, 16, nullptr, 0},
#include "runtime/executables.def"
#undef TA_EXECUTABLE
};
int g_module_count = 5;

bool dispatch_install(const char* name, const FuncEntry* funcs, uint32_t count) {
  for (int m = 0; m < 5; ++m) {
    if (std::strcmp(g_modules[m].name, name) != 0) continue;
    g_modules[m].funcs = funcs;
    g_modules[m].func_count = count;
    return true;
  }
  return false;
}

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

const char* dispatch_resident() {
  for (int m = 0; m < 5 && m < g_module_count; ++m)
    if (signature_matches(g_modules[m])) return g_modules[m].name;
  return "none";
}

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
