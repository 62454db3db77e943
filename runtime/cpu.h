// The emulated processor record and the tables that map MIPS code addresses
// to translated native functions.
#pragma once
#include <cstdint>

struct CPU {
  uint32_t r[32];      // general registers in MIPS order; r0 is never written
  uint32_t hi, lo;     // multiply/divide results
  uint32_t pc;         // resume address stored before rt_event; reported by fatal paths
  uint64_t cycles;     // emulated clock, 33,868,800 per second
  uint64_t deadline;   // cycle of the next event; all ones while frozen or idle
  uint32_t sr;         // coprocessor 0 status
  uint32_t cause;      // coprocessor 0 cause
  uint32_t epc;        // coprocessor 0 exception return
  uint32_t in_irq;     // 1 while the BIOS runs the game's interrupt handlers

  uint32_t& zr() { return r[0]; }
  uint32_t& at() { return r[1]; }
  uint32_t& v0() { return r[2]; }
  uint32_t& v1() { return r[3]; }
  uint32_t& a0() { return r[4]; }
  uint32_t& a1() { return r[5]; }
  uint32_t& a2() { return r[6]; }
  uint32_t& a3() { return r[7]; }
  uint32_t& t(int i) { return r[i < 8 ? 8 + i : 16 + i]; }  // t0..t9
  uint32_t& s(int i) { return r[16 + i]; }                  // s0..s7
  uint32_t& k0() { return r[26]; }
  uint32_t& k1() { return r[27]; }
  uint32_t& gp() { return r[28]; }
  uint32_t& sp() { return r[29]; }
  uint32_t& fp() { return r[30]; }
  uint32_t& ra() { return r[31]; }
};

extern CPU g_cpu;

// Register numbers, for code that indexes r[] by name.
enum : int {
  R_ZR = 0, R_AT, R_V0, R_V1, R_A0, R_A1, R_A2, R_A3,
  R_T0, R_T1, R_T2, R_T3, R_T4, R_T5, R_T6, R_T7,
  R_S0, R_S1, R_S2, R_S3, R_S4, R_S5, R_S6, R_S7,
  R_T8, R_T9, R_K0, R_K1, R_GP, R_SP, R_FP, R_RA
};

using NativeFn = void (*)(CPU*);

struct FuncEntry {
  uint32_t addr;  // MIPS address of the routine's entry
  NativeFn fn;
};

struct Module {
  const char* name;
  uint32_t first, end;       // first <= address < end
  uint32_t sig_addr;         // where the signature lies in guest memory
  const uint8_t* sig;        // expected bytes there
  uint32_t sig_count;        // 0: no signature test
  const FuncEntry* funcs;    // sorted by address, each address once
  uint32_t func_count;
};

constexpr int kMaxModules = 12;  // the five executables, plus room for test modules
extern Module g_modules[kMaxModules];
extern int g_module_count;

// The five executables (runtime/executables.def) and their 16 signature bytes.
#define TA_EXECUTABLE(name, first, end, ...) extern const uint8_t name##_sig[16];
#include "runtime/executables.def"
#undef TA_EXECUTABLE

// Hands an executable's generated table (sorted, each address once) to the
// dispatcher; called at start-up by the game's generated table files, so the
// run time links and runs without the game (its tables are empty then).
// Returns false for a name that is not one of the five.
bool dispatch_install(const char* name, const FuncEntry* funcs, uint32_t count);

// The name of the executable whose signature is in memory now ("none" when
// no executable's is), for diagnostics.
const char* dispatch_resident();

NativeFn dispatch_lookup(uint32_t address, const char** module_name);
void rt_call(CPU* cpu, uint32_t address);
void rt_jump(CPU* cpu, uint32_t address);
void rt_break(CPU* cpu, uint32_t address);

// A direct call to a routine that has no translation yet ends here, like a
// call to an unknown address.
[[noreturn]] void rt_missing_call(CPU* cpu, uint32_t address);
