// The translation scheme: everything a translated routine uses to run on the
// CPU record. Every translated source file includes this header and nothing
// else of the run time unless it calls a device directly.
//
// A routine is a plain function at global scope, named after its executable
// and address:
//
//     // waits for the drive to report a sector, giving up after 16 retries
//     void tamain_8006c770(CPU* cpu) {
//       charge(cpu, 12);
//       GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
//       uint32_t buf = arg<0>(cpu);
//       ...
//       uint32_t n = CALL_RA(tamain_8006c8a0, 0x8006c7b4, buf, 16);
//       f.leave();
//       ret(cpu, n);
//     }
//
// The build collects every such definition into its executable's function
// table (scripts/gen_tables.py, which stops the build for a definition it
// cannot list). A routine written once for several executables names its
// other addresses after its body, `TA_COPIES(tamain_80082afc, tamenu_80044ba8);`,
// and each of them is listed in its own executable's table.
#pragma once

#include "runtime/cpu.h"
#include "runtime/mem.h"
#include "runtime/sched.h"

#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "guest memory is little-endian");

// ---------------------------------------------------------------------------
// Guest memory. Main RAM and the scratchpad are reached inline; everything
// else goes through the slow path with the physical address.

namespace guest_detail {

inline bool in_ram(uint32_t phys) { return phys <= 0x7FFFFF; }
inline bool in_scratch(uint32_t phys) { return (phys & 0x1FFFFC00) == 0x1F800000; }

template <typename T>
inline T load(const uint8_t* base, uint32_t off) {
  T v;
  std::memcpy(&v, base + off, sizeof v);
  return v;
}

template <typename T>
inline void store(uint8_t* base, uint32_t off, T v) {
  std::memcpy(base + off, &v, sizeof v);
}

}  // namespace guest_detail

inline uint32_t lbu(uint32_t addr) {
  using namespace guest_detail;
  uint32_t p = addr & 0x1FFFFFFF;
  if (in_ram(p)) return g_ram[p & 0x1FFFFF];
  if (in_scratch(p)) return g_scratch[p & 0x3FF];
  return mem_read8_slow(p) & 0xFF;
}

inline uint32_t lhu(uint32_t addr) {
  using namespace guest_detail;
  uint32_t p = addr & 0x1FFFFFFF;
  if (in_ram(p)) return load<uint16_t>(g_ram, p & 0x1FFFFE);
  if (in_scratch(p)) return load<uint16_t>(g_scratch, p & 0x3FE);
  return mem_read16_slow(p) & 0xFFFF;
}

inline uint32_t lw(uint32_t addr) {
  using namespace guest_detail;
  uint32_t p = addr & 0x1FFFFFFF;
  if (in_ram(p)) return load<uint32_t>(g_ram, p & 0x1FFFFC);
  if (in_scratch(p)) return load<uint32_t>(g_scratch, p & 0x3FC);
  return mem_read32_slow(p);
}

inline uint32_t lb(uint32_t addr) { return uint32_t(int32_t(int8_t(lbu(addr)))); }
inline uint32_t lh(uint32_t addr) { return uint32_t(int32_t(int16_t(lhu(addr)))); }

inline void sb(uint32_t addr, uint32_t v) {
  using namespace guest_detail;
  uint32_t p = addr & 0x1FFFFFFF;
  if (in_ram(p)) {
    if (!g_isolate_cache) g_ram[p & 0x1FFFFF] = uint8_t(v);
  } else if (in_scratch(p)) {
    g_scratch[p & 0x3FF] = uint8_t(v);
  } else {
    mem_write8_slow(p, v & 0xFF);
  }
}

inline void sh(uint32_t addr, uint32_t v) {
  using namespace guest_detail;
  uint32_t p = addr & 0x1FFFFFFF;
  if (in_ram(p)) {
    if (!g_isolate_cache) store<uint16_t>(g_ram, p & 0x1FFFFE, uint16_t(v));
  } else if (in_scratch(p)) {
    store<uint16_t>(g_scratch, p & 0x3FE, uint16_t(v));
  } else {
    mem_write16_slow(p, v & 0xFFFF);
  }
}

inline void sw(uint32_t addr, uint32_t v) {
  using namespace guest_detail;
  uint32_t p = addr & 0x1FFFFFFF;
  if (in_ram(p)) {
    if (!g_isolate_cache) store<uint32_t>(g_ram, p & 0x1FFFFC, v);
  } else if (in_scratch(p)) {
    store<uint32_t>(g_scratch, p & 0x3FC, v);
  } else {
    mem_write32_slow(p, v);
  }
}

// Unaligned word loads and stores, by the little-endian rules: lwl fills the
// register's high bytes from the addressed byte downwards, lwr its low bytes
// from the addressed byte upwards.
inline uint32_t lwl(uint32_t addr, uint32_t reg) {
  uint32_t w = lw(addr & ~3u), k = addr & 3;
  uint32_t shift = 24 - 8 * k;
  return (reg & ~(0xFFFFFFFFu << shift)) | (w << shift);
}

inline uint32_t lwr(uint32_t addr, uint32_t reg) {
  uint32_t w = lw(addr & ~3u), k = addr & 3;
  uint32_t shift = 8 * k;
  return (reg & ~(0xFFFFFFFFu >> shift)) | (w >> shift);
}

inline void swl(uint32_t addr, uint32_t reg) {
  uint32_t a = addr & ~3u, k = addr & 3;
  uint32_t shift = 24 - 8 * k;
  uint32_t w = lw(a);
  sw(a, (w & ~(0xFFFFFFFFu >> shift)) | (reg >> shift));
}

inline void swr(uint32_t addr, uint32_t reg) {
  uint32_t a = addr & ~3u, k = addr & 3;
  uint32_t shift = 8 * k;
  uint32_t w = lw(a);
  sw(a, (w & ~(0xFFFFFFFFu << shift)) | (reg << shift));
}

// ---------------------------------------------------------------------------
// Integer rules of the processor where C++ differs.

inline uint32_t sll(uint32_t v, uint32_t s) { return v << (s & 31); }
inline uint32_t srl(uint32_t v, uint32_t s) { return v >> (s & 31); }
inline uint32_t sra(uint32_t v, uint32_t s) { return uint32_t(int32_t(v) >> (s & 31)); }
inline uint32_t slt(uint32_t a, uint32_t b) { return int32_t(a) < int32_t(b) ? 1 : 0; }
inline uint32_t sltu(uint32_t a, uint32_t b) { return a < b ? 1 : 0; }

// Signed division into lo and hi. Division by zero gives lo = -1 for a
// non-negative dividend and +1 for a negative one, hi = the dividend;
// 0x80000000 / -1 gives lo = 0x80000000, hi = 0. Never a host trap.
inline void div_s(CPU* cpu, uint32_t n, uint32_t d) {
  int32_t sn = int32_t(n), sd = int32_t(d);
  if (sd == 0) {
    cpu->lo = sn < 0 ? 1u : 0xFFFFFFFFu;
    cpu->hi = n;
  } else if (n == 0x80000000u && sd == -1) {
    cpu->lo = 0x80000000u;
    cpu->hi = 0;
  } else {
    cpu->lo = uint32_t(sn / sd);
    cpu->hi = uint32_t(sn % sd);
  }
}

// Unsigned division: by zero gives lo = all ones, hi = the dividend.
inline void div_u(CPU* cpu, uint32_t n, uint32_t d) {
  if (d == 0) {
    cpu->lo = 0xFFFFFFFFu;
    cpu->hi = n;
  } else {
    cpu->lo = n / d;
    cpu->hi = n % d;
  }
}

// Full 64-bit products into hi:lo.
inline void mult_s(CPU* cpu, uint32_t a, uint32_t b) {
  uint64_t p = uint64_t(int64_t(int32_t(a)) * int64_t(int32_t(b)));
  cpu->lo = uint32_t(p);
  cpu->hi = uint32_t(p >> 32);
}

inline void mult_u(CPU* cpu, uint32_t a, uint32_t b) {
  uint64_t p = uint64_t(a) * uint64_t(b);
  cpu->lo = uint32_t(p);
  cpu->hi = uint32_t(p >> 32);
}

// Signed quotient and remainder as values, with the processor's results for
// the two cases C++ leaves undefined.
inline uint32_t quot_s(uint32_t n, uint32_t d) {
  if (d == 0) return int32_t(n) < 0 ? 1u : 0xFFFFFFFFu;
  if (n == 0x80000000u && d == 0xFFFFFFFFu) return n;
  return uint32_t(int32_t(n) / int32_t(d));
}
inline uint32_t rem_s(uint32_t n, uint32_t d) {
  if (d == 0) return n;
  if (n == 0x80000000u && d == 0xFFFFFFFFu) return 0;
  return uint32_t(int32_t(n) % int32_t(d));
}
inline uint32_t quot_u(uint32_t n, uint32_t d) { return d ? n / d : 0xFFFFFFFFu; }
inline uint32_t rem_u(uint32_t n, uint32_t d) { return d ? n % d : n; }

// ---------------------------------------------------------------------------
// Emulated time. The clock advances by the MIPS instructions the original
// code executes, one cycle each: a routine charges its straight-line work at
// entry, and each loop charges its body per pass at the back-edge, where the
// deadline is tested. A loop that only polls memory or a device charges at
// least kPollCycles per pass, a realistic pass of such a loop with its load
// stall on the console, so that time-outs counted in polls (32,768 polls per
// vertical blank waited for) span the time the game expects.

constexpr uint32_t kPollCycles = 24;

void rt_event(CPU* cpu);

inline void charge(CPU* cpu, uint32_t instructions) { cpu->cycles += instructions; }

// Back-edge of a loop: charge one pass, then take due events. resume_pc is
// the loop's MIPS address, kept in cpu->pc for diagnostics only: nothing in
// the run time or the game reads it (the exception return is cpu->epc), and
// the state dump of a fatal stop prints it beside the resident executable.
// A body shared by several executables reports its primary copy's address
// (the first name of its TA_COPIES or TA_LIB_COPIES line) whichever copy
// runs; the resident executable and that line give the copy's own.
inline void loop_edge(CPU* cpu, uint32_t instructions, uint32_t resume_pc) {
  cpu->cycles += instructions;
  if (cpu->cycles >= cpu->deadline) {
    cpu->pc = resume_pc;
    rt_event(cpu);
  }
}

// Back-edge of a polling loop.
inline void poll_edge(CPU* cpu, uint32_t instructions, uint32_t resume_pc) {
  loop_edge(cpu, instructions < kPollCycles ? kPollCycles : instructions, resume_pc);
}

// ---------------------------------------------------------------------------
// Jump tables. A routine that loads a case address from a table in its
// executable's data and jumps to it reads the table from guest memory at
// each use (the disc holds it, and the game may change it), then switches
// over the case addresses it knows; any other address goes on as the console
// would, to the routine that starts there or to a stop naming the address:
//     uint32_t target = lw(kCaseTable + 4 * index);
//     switch (target) {
//       case 0x8007cb10: ... break;
//       case 0x8007cb40: ... break;
//       default: rt_jump(cpu, target); return;
//     }

// ---------------------------------------------------------------------------
// Arguments and results: a0-a3, then the caller's stack words from sp + 16.

template <int N, typename T = uint32_t>
inline T arg(CPU* cpu) {
  static_assert(N >= 0);
  if constexpr (N < 4)
    return T(cpu->r[R_A0 + N]);
  else
    return T(lw(cpu->r[R_SP] + 16 + 4 * (N - 4)));
}

inline void ret(CPU* cpu, uint32_t v0) { cpu->r[R_V0] = v0; }
inline void ret64(CPU* cpu, uint64_t v) {
  cpu->r[R_V0] = uint32_t(v);
  cpu->r[R_V1] = uint32_t(v >> 32);
}

// ---------------------------------------------------------------------------
// Stack frames: a routine that calls others lowers sp by its MIPS frame size,
// keeps ra and the s registers it uses in the frame (above the outgoing
// argument words at sp + 16 when it passes stack arguments), and puts them
// back with leave() before it returns. The layout is named at the use and
// checked when it compiles:
//     GuestFrame<{.size = 80, .ra_at = 72, .s_at = 40, .s_count = 8}> f(cpu);
// keeps s0..s7 at sp + 40 ... sp + 68 and ra at sp + 72 of an 80-byte frame.
// A plain record: it may live across translated calls.
struct Frame {
  uint32_t size;         // bytes sp is lowered by: a multiple of 8
  uint32_t ra_at;        // offset of ra's word
  uint32_t s_at = 0;     // offset of s0's word; s1 ... follow it
  uint32_t s_count = 0;  // s registers kept, from s0 (at most s0..s7)
};

template <Frame L>
struct GuestFrame {
  static_assert(L.size > 0 && L.size % 8 == 0, "a MIPS frame is a multiple of 8 bytes");
  static_assert(L.ra_at % 4 == 0 && L.ra_at + 4 <= L.size, "ra's word lies inside the frame");
  static_assert(L.s_count <= 8, "s0..s7 at most");
  static_assert(L.s_count == 0 || (L.s_at % 4 == 0 && L.s_at + 4 * L.s_count <= L.size),
                "the s registers' words lie inside the frame");
  static_assert(L.s_count == 0 || L.ra_at + 4 <= L.s_at || L.ra_at >= L.s_at + 4 * L.s_count,
                "ra's word is not one of the s registers'");

  CPU* cpu;
  explicit GuestFrame(CPU* c) : cpu(c) {
    uint32_t sp = cpu->sp() -= L.size;
    for (uint32_t i = 0; i < L.s_count; ++i) sw(sp + L.s_at + 4 * i, cpu->s(int(i)));
    sw(sp + L.ra_at, cpu->ra());
  }
  uint32_t sp() const { return cpu->sp(); }
  void leave() {
    uint32_t sp = cpu->sp();
    for (uint32_t i = 0; i < L.s_count; ++i) cpu->s(int(i)) = lw(sp + L.s_at + 4 * i);
    cpu->ra() = lw(sp + L.ra_at);
    cpu->sp() = sp + L.size;
  }
};

// ---------------------------------------------------------------------------
// Calls between translated routines.
//
// Each routine has a call slot, ta_slot_<name>, that the generated tables
// point at the routine, or at a stop naming its address while the routine
// has no translation yet. A direct call goes through the slot: one indirect
// call, and tests may put a recording stand-in there.
//
// ra is set to the MIPS return address before the call. Where the return
// address is not known, kCallRa stands in: it lies below every executable's
// code, so a log line that shows it reads as "called from translated code".

constexpr uint32_t kCallRa = 0x80000008;

// The slot is declared where it is used, by its symbol name, so a call works
// from any namespace; the generated tables define the slots with C linkage.
#define TA_STR2(x) #x
#define TA_STR(x) TA_STR2(x)
#define TA_SLOT_DECL(name) extern NativeFn ta_slot_##name asm(TA_STR(__USER_LABEL_PREFIX__) "ta_slot_" #name)

#define TA_SLOT(name)                        \
  ([]() -> NativeFn& {                       \
    TA_SLOT_DECL(name);                      \
    return ta_slot_##name;                   \
  }())

// Sets the arguments as the MIPS convention passes them: a0-a3, then the
// words at sp + 16 ... of the caller's frame (which reserves them). The
// game's widest routine, the axle grip curve builder, takes nineteen.
template <typename... A>
inline void ta_set_args(CPU* cpu, A... args) {
  static_assert(sizeof...(A) <= 19, "more arguments than a routine of the game takes");
  if constexpr (sizeof...(A) > 0) {
    const uint32_t words[] = {uint32_t(args)...};
    for (uint32_t i = 0; i < sizeof...(A); ++i) {
      if (i < 4)
        cpu->r[R_A0 + i] = words[i];
      else
        sw(cpu->r[R_SP] + 16 + 4 * (i - 4), words[i]);
    }
  }
}

// Sets the arguments and calls.
template <typename... A>
inline uint32_t ta_call(CPU* cpu, NativeFn fn, uint32_t return_address, A... args) {
  ta_set_args(cpu, args...);
  cpu->r[R_RA] = return_address;
  fn(cpu);
  return cpu->r[R_V0];
}

// A call through the routine's slot, giving v0:
//     CALL_RA(tamain_8007c1e8, 0x8007c2f0);               // registers as they are
//     uint32_t n = CALL_RA(tamain_8007c1e8, 0x8007c2f0, s0);  // a0 = s0
// The arguments are evaluated before any register is set.
#define CALL_RA(name, return_address, ...)                                          \
  ([&]() -> uint32_t {                                                              \
    TA_SLOT_DECL(name);                                                             \
    return ta_call(cpu, ta_slot_##name, (return_address)__VA_OPT__(, ) __VA_ARGS__); \
  }())

#define CALL(name) CALL_RA(name, kCallRa)

// A routine itself, not its slot, for code that hands a body on (the stub of
// a patched routine: `hook_stub(cpu, hook, TA_FN(taos_80041234_orig), gate)`).
#define TA_FN(name)              \
  ([]() -> NativeFn {            \
    void name(CPU*);             \
    return name;                 \
  }())

// Read by the table generator; compiles to nothing. The first name is the
// routine written by hand, or a role `Record::role` of a library record; any
// name may be `pending(name)`, a copy whose address is known but which is not
// written yet.
#define TA_COPIES(first, ...) static_assert(true, #first)

// ---------------------------------------------------------------------------
// Library records. A routine whose copies differ by executable (in cells,
// constants, the addresses they pass, or the routines they call) is one body
// taking its library's record, `void sound::voice_on(CPU* cpu, const SoundLib& lib)`,
// and the line after it names its entries:
//     TA_LIB_COPIES(sound::voice_on, tamain_80090000, taos_80050000);
// The generator writes each entry, `void taos_80050000(CPU* cpu) {
// sound::voice_on(cpu, kTaosSoundLib); }`, from the record `k<Exe><Record>`.
//
// A record holds the executable's cells, constants and addresses, and one
// call slot per role of its library, generated: every body is a role, and so
// is every `TA_COPIES(Record::role, ...)`. The struct and each record begin
// with them:
//     #include "game/calls_SoundLib.h"   // generated
//     struct SoundLib { TA_CALL_SLOTS(SoundLib) uint32_t voices; ... };
//     const SoundLib kTaosSoundLib = { TA_CALL_SLOTS_OF(kTaosSoundLib) .voices = ... };
// A role whose copy is not written yet stops naming its address; one the
// executable has no copy of stops naming the role.
// Routines written apart in each executable (a BIOS stub at its own address)
// that a body calls as one role of its record:
//     TA_ROLE(MathLib::print, tamain_8008b840, taos_80042b30, pending(tamenu_80046f20));
// Calls into another library go through that library's record, which a
// record may point at (`const CLib* clib;`, `lib_call(cpu, lib.clib->memset, ...)`).
#define TA_ROLE(role, ...) static_assert(true, #role)

template <typename F>
inline constexpr bool ta_is_lib_body = false;
template <typename R>
inline constexpr bool ta_is_lib_body<void (*)(CPU*, const R&)> = true;

#define TA_LIB_COPIES(body, ...)                  \
  static_assert(ta_is_lib_body<decltype(&body)>, \
                "TA_LIB_COPIES: the body must be void " #body "(CPU* cpu, const Record& lib)")

#define TA_CALL_SLOTS(record) TA_CALL_SLOTS_##record
#define TA_CALL_SLOTS_OF(record) TA_CALL_SLOTS_OF_##record

// Calls the executable's copy of a library routine through the record's slot,
// giving v0: `lib_call(cpu, lib.memcpy, dst, src, n)`; lib_call_ra where the
// return address matters to the callee.
template <typename... A>
inline uint32_t lib_call(CPU* cpu, NativeFn* slot, A... args) {
  return ta_call(cpu, *slot, kCallRa, args...);
}
template <typename... A>
inline uint32_t lib_call_ra(CPU* cpu, NativeFn* slot, uint32_t return_address, A... args) {
  return ta_call(cpu, *slot, return_address, args...);
}
