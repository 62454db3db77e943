// From a MIPS code address to the translated function of the resident executable.
#include "runtime/bios.h"
#include "runtime/cpu.h"
#include "runtime/exec.h"
#include "runtime/log.h"
#include "runtime/mem.h"
#include "runtime/utf8_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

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

namespace {

// The resident executable's signature, compared when the resident set is chosen.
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

// A module's table as one slot per code word of its range: the slot holds the
// entry's position in the table plus one, 0 where no routine begins. Built
// once per table and kept, so switching back and forth costs nothing.
struct DirectIndex {
  const FuncEntry* funcs;
  uint32_t func_count, first, end;
  std::vector<uint16_t> slot;
};

// A table too long for 16-bit slots, or a range wider than main RAM's 8 MB
// of mirrors (a test's catch-all module), keeps the search by halves.
constexpr uint32_t kMaxIndexed = 0xFFFF;
constexpr uint32_t kMaxIndexedSpan = 0x800000;

struct Live {
  uint32_t first, span;     // first <= address < first + span
  const uint16_t* slot;     // null: search the table by halves
  const FuncEntry* funcs;
  uint32_t func_count;
  const char* name;
};

std::vector<std::unique_ptr<DirectIndex>> indexes;
Live live[kMaxModules];
int live_count = 0;
bool selected = false;

const uint16_t* index_of(const Module& mod) {
  if (mod.func_count >= kMaxIndexed || mod.end - mod.first > kMaxIndexedSpan) return nullptr;
  for (auto it = indexes.begin(); it != indexes.end(); ++it) {
    const DirectIndex& ix = **it;
    if (ix.funcs == mod.funcs && ix.func_count == mod.func_count && ix.first == mod.first &&
        ix.end == mod.end) {
      // Newest last, so what this choice uses outlives the eviction below.
      std::rotate(it, it + 1, indexes.end());
      return indexes.back()->slot.data();
    }
  }
  auto ix = std::make_unique<DirectIndex>();
  *ix = {mod.funcs, mod.func_count, mod.first, mod.end, {}};
  ix->slot.assign((uint64_t(mod.end - mod.first) + 3) / 4, 0);
  for (uint32_t i = 0; i < mod.func_count; ++i) {
    uint32_t a = mod.funcs[i].addr;
    if (a >= mod.first && a < mod.end) ix->slot[(a - mod.first) >> 2] = uint16_t(i + 1);
  }
  // Tests register many short-lived tables; keep the newest few (more than
  // one choice can hold).
  if (indexes.size() >= 2 * kMaxModules) indexes.erase(indexes.begin());
  indexes.push_back(std::move(ix));
  return indexes.back()->slot.data();
}

NativeFn search(const Live& l, uint32_t a) {
  uint32_t lo = 0, hi = l.func_count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (l.funcs[mid].addr < a)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < l.func_count && l.funcs[lo].addr == a ? l.funcs[lo].fn : nullptr;
}

}  // namespace

bool dispatch_install(const char* name, const FuncEntry* funcs, uint32_t count) {
  for (int m = 0; m < 5; ++m) {
    if (std::strcmp(g_modules[m].name, name) != 0) continue;
    g_modules[m].funcs = funcs;
    g_modules[m].func_count = count;
    selected = false;  // chosen again at the next call
    return true;
  }
  return false;
}

const char* dispatch_resident() {
  for (int m = 0; m < 5 && m < g_module_count; ++m)
    if (signature_matches(g_modules[m])) return g_modules[m].name;
  return "none";
}

void dispatch_select() {
  live_count = 0;
  for (int m = 0; m < g_module_count; ++m) {
    const Module& mod = g_modules[m];
    if (mod.end <= mod.first) continue;
    if (mod.sig_count && !signature_matches(mod)) continue;
    live[live_count++] = {mod.first, mod.end - mod.first, index_of(mod), mod.funcs,
                          mod.func_count, mod.name};
  }
  selected = true;
}

namespace {

// The lookup itself, inlined into rt_call: the resident tables in order, each
// read through its index.
inline __attribute__((always_inline)) NativeFn find(uint32_t address, const char** module_name) {
  if (!selected) [[unlikely]]
    dispatch_select();
  // Every segment's form of an address names the same code: use the cached kernel one.
  uint32_t a = (address >= 0xA0000000 && address <= 0xBFFFFFFF) ? address & ~0x20000000u
                                                                 : address | 0x80000000u;
  for (const Live *l = live, *end = live + live_count; l != end; ++l) {
    uint32_t off = a - l->first;
    if (off >= l->span) continue;
    NativeFn fn = nullptr;
    if (l->slot) [[likely]] {
      // The entry's own address settles unaligned addresses, which share a slot.
      if (uint32_t s = l->slot[off >> 2]) {
        const FuncEntry& e = l->funcs[s - 1];
        if (e.addr == a) fn = e.fn;
      }
    } else {
      fn = search(*l, a);
    }
    if (fn) {
      if (module_name) *module_name = l->name;
      return fn;
    }
  }
  return nullptr;
}

}  // namespace

NativeFn dispatch_lookup(uint32_t address, const char** module_name) {
  return find(address, module_name);
}

namespace {

// What a player meets where the translation ends: what happened, where the
// files are and which to send; the address last, for the report.
const char* const kUnknownCodeBox =
    "The game reached a part that this version can't run yet, and has to stop here.\n\n"
    "To report it, please send these three files from the data folder\n";
const char* const kUnknownCodeFiles =
    "\n\n  tarecomp.log (what the program did)\n"
    "  missing_entries.txt (where the game stopped)\n"
    "  ram_dump.bin (the game's memory when it stopped)\n\n"
    "Details: ";

[[noreturn]] void unknown_code(CPU* cpu, uint32_t address) {
  if (FILE* f = std::fopen("missing_entries.txt", "ab")) {
    std::fprintf(f, "%08x %s ra=%08x\n", address, "call", cpu->ra());
    std::fclose(f);
  }
  char line[96];
  std::snprintf(line, sizeof line, "call to unknown code address %08x (ra=%08x)", address, cpu->ra());
  std::error_code ec;
  std::string folder = rt_utf8(std::filesystem::current_path(ec));
  std::string box = std::string(kUnknownCodeBox) + folder + kUnknownCodeFiles + line;
  rt_fatal_said(line, box.c_str());
}

}  // namespace

void rt_call(CPU* cpu, uint32_t address) {
  uint32_t low = address & 0x1FFFFFFF;
  if (low == 0xA0 || low == 0xB0 || low == 0xC0) {
    bios_call(cpu, low);
    return;
  }
  if (NativeFn fn = find(address, nullptr)) [[likely]] {
    fn(cpu);
    return;
  }
  if (is_exec_trampoline(address)) exec_trampoline(cpu);
  unknown_code(cpu, address);
}

void rt_jump(CPU* cpu, uint32_t address) { rt_call(cpu, address); }

void rt_break(CPU*, uint32_t address) { rt_log(0, "break at %08x (ignored)", address); }

void rt_missing_call(CPU* cpu, uint32_t address) { unknown_code(cpu, address); }
