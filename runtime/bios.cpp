// The high-level BIOS. The game calls the console's BIOS through the vectors
// 0xA0, 0xB0 and 0xC0 with the function number in t1; those calls are served
// here natively, together with the exception entry that runs the game's
// event handlers and interrupt chains, and the per-frame service.
//
// The return-from-exception call leaves translated code by longjmp back into
// the exception entry, so no function on the way from bios_irq to a BIOS call
// keeps an object with a destructor alive across a guest call.
#include "runtime/bios.h"
#include "runtime/cpu.h"
#include "runtime/gpu.h"
#include "runtime/guest.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "runtime/memcard.h"
#include "runtime/private_ram.h"
#include "runtime/sched.h"

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

BiosState g_bios;

namespace {

constexpr size_t kStrMax = 4096;
constexpr uint32_t kHandleBase = 0xF1000000;
constexpr uint32_t kClassCounter = 0xF2000000;
constexpr uint32_t kClassCardHw = 0xF0000011;
constexpr uint32_t kClassCardSw = 0xF4000001;
constexpr uint32_t kKindCounter = 2;
constexpr uint32_t kCardDone = 4, kCardNone = 0x100;
constexpr int kWaitSteps = 600;
constexpr uint32_t kPadReport = 34;
constexpr uint32_t kFilePort = 0;  // the file calls always address slot 1
constexpr uint32_t kFontWindow = 0xBFC10000;  // where the console's ROM font would lie

jmp_buf irq_return;
bool irq_return_armed = false;

BiosEvent& event_of(uint32_t handle) { return g_bios.events[handle & 31]; }

// A card request's completion, two vertical blanks on: every request the
// card library waits on raises one (its erase and format too, else a wait
// whose step reads the event bits would never end).
void arm_card(uint32_t port) {
  uint32_t x = mc_present(port) ? kCardDone : kCardNone;
  g_bios.card_pending_hw = g_bios.card_pending_sw = g_bios.card_irq_kind = x;
  g_bios.card_irq_delay = 2;
}

// Calls a guest routine with the whole register record kept; only the clock
// moves on.
void call_saved(CPU* cpu, uint32_t fn) {
  CPU saved = *cpu;
  rt_call(cpu, fn);
  uint64_t cycles = cpu->cycles, deadline = cpu->deadline;
  *cpu = saved;
  cpu->cycles = cycles;
  cpu->deadline = deadline;
}

// Every enabled record of that class and kind: callbacks run, marks become ready.
void deliver(CPU* cpu, uint32_t cls, uint32_t kind) {
  for (BiosEvent& e : g_bios.events) {
    if (e.status != EVS_ENABLED || e.cls != cls || e.kind != kind) continue;
    if (e.mode == EVM_CALLBACK) {
      if (e.handler) call_saved(cpu, e.handler);
    } else if (e.mode == EVM_MARK) {
      e.status = EVS_READY;
    }
  }
}

// A card event may take a pending completion at once, without a frame's wait.
bool take_card_completion(const BiosEvent& e) {
  if (e.cls == kClassCardSw && g_bios.card_pending_sw && e.kind == g_bios.card_pending_sw) {
    g_bios.card_pending_sw = 0;
    return true;
  }
  if (e.cls == kClassCardHw && g_bios.card_pending_hw && e.kind == g_bios.card_pending_hw) {
    g_bios.card_pending_hw = 0;
    return true;
  }
  return false;
}

void wait_event(CPU* cpu, uint32_t handle) {
  BiosEvent& e = event_of(handle);
  if (e.status == EVS_READY) {
    e.status = EVS_ENABLED;
    return;
  }
  if (e.status == EVS_ENABLED && take_card_completion(e)) return;
  for (int i = 0; i < kWaitSteps && e.status != EVS_READY; ++i) {
    // With events frozen (or nothing scheduled) the clock has nowhere to go:
    // moving it to the all-ones deadline would wreck every later event.
    if (g_freeze > 0 || cpu->deadline == kIdle) break;
    if (cpu->deadline > cpu->cycles) cpu->cycles = cpu->deadline;
    rt_event(cpu);
  }
  if (e.status == EVS_READY) e.status = EVS_ENABLED;
}

// Context save (A0:13) layout: ra, sp, fp, s0-s7, gp.
void save_context(CPU* cpu, uint32_t area) {
  sw(area + 0, cpu->ra());
  sw(area + 4, cpu->sp());
  sw(area + 8, cpu->fp());
  for (int i = 0; i < 8; ++i) sw(area + 12 + 4 * uint32_t(i), cpu->s(i));
  sw(area + 44, cpu->gp());
}

void load_context(CPU* cpu, uint32_t area) {
  cpu->ra() = rd32(area + 0);
  cpu->sp() = rd32(area + 4);
  cpu->fp() = rd32(area + 8);
  for (int i = 0; i < 8; ++i) cpu->s(i) = rd32(area + 12 + 4 * uint32_t(i));
  cpu->gp() = rd32(area + 44);
}

// Step 6 of the exception entry: the game's registered return point. A
// return-from-exception call made inside it comes back here.
void run_custom_exit(CPU* cpu) {
  if (!g_bios.custom_exit || !irq_pending()) return;
  if (setjmp(irq_return) == 0) {
    irq_return_armed = true;
    load_context(cpu, g_bios.custom_exit);
    cpu->v0() = 1;
    rt_call(cpu, cpu->ra());
  }
  irq_return_armed = false;
}

void return_from_exception() {
  if (g_bios.irq_active && irq_return_armed) longjmp(irq_return, 1);
  // Before the return point exists there is nowhere safe to go back to.
  rt_log(0, "return from exception %s: ignored",
         g_bios.irq_active ? "before the exit point" : "outside the interrupt entry");
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// ---------------------------------------------------------------------------
// Formatted print. The host's formatter only ever sees a conversion rebuilt from
// parsed flags, width and precision, so guest text cannot reach it raw.

struct Conversion {
  char flags[8];
  int nflags;
  int width;      // -1: none
  int precision;  // -1: none
};

constexpr int kWidthLimit = 4096;  // widths beyond any conversion's 255 characters

Conversion parse_conversion(const char* s, size_t n) {
  Conversion sp{};
  sp.width = sp.precision = -1;
  size_t i = 0;
  for (; i < n && std::strchr("-+ #0", s[i]); ++i)
    if (sp.nflags < 7 && !std::memchr(sp.flags, s[i], size_t(sp.nflags))) sp.flags[sp.nflags++] = s[i];
  auto number = [&](int& out) {
    out = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
      if (out < kWidthLimit) out = out * 10 + (s[i] - '0');
    if (out > kWidthLimit) out = kWidthLimit;
  };
  if (i < n && s[i] >= '1' && s[i] <= '9') number(sp.width);
  if (i < n && s[i] == '.') {
    ++i;
    number(sp.precision);
  }
  return sp;  // characters out of the C order are dropped
}

void build_conversion(char* out, size_t size, const Conversion& sp, char conv) {
  char flags[8];
  int nf = 0;
  for (int k = 0; k < sp.nflags; ++k) {
    char f = sp.flags[k];
    if (f == '#' && conv != 'o' && conv != 'x' && conv != 'X') continue;
    if (f == '0' && conv == 's') continue;
    flags[nf++] = f;
  }
  flags[nf] = 0;
  char w[16] = "", p[16] = "";
  if (sp.width >= 0) std::snprintf(w, sizeof w, "%d", sp.width);
  if (sp.precision >= 0) std::snprintf(p, sizeof p, ".%d", sp.precision);
  std::snprintf(out, size, "%%%s%s%s%c", flags, w, p, conv);
}

uint32_t format_arg(CPU* cpu, int k) {
  return k <= 3 ? cpu->r[R_A0 + k] : rd32(cpu->sp() + 4 * uint32_t(k));
}

void guest_printf(CPU* cpu) {
  std::string fmt, out, str;
  read_cstr(fmt, cpu->a0(), kStrMax);
  int next = 1;
  char buf[256], pattern[64];
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    char collected[64];
    size_t nc = 0;
    for (++i; i < fmt.size() && std::strchr("-+ #0123456789.lh", fmt[i]); ++i)
      if (fmt[i] != 'l' && fmt[i] != 'h' && nc < sizeof collected) collected[nc++] = fmt[i];
    if (i >= fmt.size()) break;  // the unfinished conversion is dropped
    char conv = fmt[i];
    Conversion sp = parse_conversion(collected, nc);
    buf[0] = 0;
    switch (conv) {
      case 'd':
      case 'i':
        build_conversion(pattern, sizeof pattern, sp, 'd');
        std::snprintf(buf, sizeof buf, pattern, int(int32_t(format_arg(cpu, next++))));
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        build_conversion(pattern, sizeof pattern, sp, conv);
        std::snprintf(buf, sizeof buf, pattern, unsigned(format_arg(cpu, next++)));
        break;
      case 'c':
        out += char(format_arg(cpu, next++) & 0xFF);
        continue;
      case 'p':
        std::snprintf(buf, sizeof buf, "%08x", unsigned(format_arg(cpu, next++)));
        break;
      case 's':
        read_cstr(str, format_arg(cpu, next++), kStrMax);
        build_conversion(pattern, sizeof pattern, sp, 's');
        std::snprintf(buf, sizeof buf, pattern, str.c_str());
        break;
      default:
        out += conv;
        continue;
    }
    out += buf;
  }
  rt_log(0, "[printf] %s", out.c_str());
  cpu->v0() = uint32_t(out.size());
}

// ---------------------------------------------------------------------------
// Table A0: library functions, memory and program calls.

uint32_t guest_strlen(uint32_t s) {
  uint32_t n = 0;
  while (n < kStrMax && lbu(s + n)) ++n;
  return n;
}

void copy_cstr(uint32_t dst, uint32_t src) {
  uint32_t n = guest_strlen(src);
  for (uint32_t i = 0; i < n; ++i) sb(dst + i, lbu(src + i));
  sb(dst + n, 0);
}

// Byte by byte, unsigned, to the first difference: a file look-up the game
// retries every frame compares names with this many times a frame.
int compare_cstr(uint32_t a, uint32_t b, size_t max) {
  for (size_t i = 0; i < max; ++i) {
    const int x = lbu(a + uint32_t(i)), y = lbu(b + uint32_t(i));
    if (x != y) return sign(x - y);
    if (x == 0) return 0;
  }
  return 0;
}

int32_t guest_atoi(uint32_t s) {
  std::string t;
  read_cstr(t, s, kStrMax);
  // Through 64 bits, so an out-of-range number has one defined result on every host.
  return int32_t(uint32_t(uint64_t(std::strtoll(t.c_str(), nullptr, 10))));
}

bool call_a0(CPU* cpu, uint32_t nr) {
  uint32_t a0 = arg<0>(cpu), a1 = arg<1>(cpu), a2 = arg<2>(cpu);
  uint32_t& v0 = cpu->v0();
  switch (nr) {
    case 0x10: v0 = uint32_t(guest_atoi(a0)); break;
    case 0x13:
      save_context(cpu, a0);
      v0 = 0;
      break;
    case 0x15:
      copy_cstr(a0 + guest_strlen(a0), a1);
      v0 = a0;
      break;
    case 0x17: v0 = uint32_t(compare_cstr(a0, a1, kStrMax)); break;
    case 0x18:
      v0 = uint32_t(compare_cstr(a0, a1, a2 < kStrMax ? a2 : kStrMax));
      break;
    case 0x19:
      copy_cstr(a0, a1);
      v0 = a0;
      break;
    case 0x1A: {
      uint32_t i = 0;
      for (; i < a2; ++i) {
        uint32_t c = lbu(a1 + i);
        if (!c) break;
        sb(a0 + i, c);
      }
      for (; i < a2; ++i) sb(a0 + i, 0);
      v0 = a0;
      break;
    }
    case 0x1B: v0 = guest_strlen(a0); break;
    case 0x1E: {
      v0 = 0;
      for (uint32_t i = 0; i <= kStrMax; ++i) {
        uint32_t c = lbu(a0 + i);
        if (c == (a1 & 0xFF)) {
          v0 = a0 + i;
          break;
        }
        if (!c) break;
      }
      break;
    }
    case 0x24: {
      std::string hay, needle;
      read_cstr(hay, a0, kStrMax);
      read_cstr(needle, a1, kStrMax);
      size_t at = hay.find(needle);
      v0 = at == std::string::npos ? 0 : a0 + uint32_t(at);
      break;
    }
    case 0x25: v0 = uint32_t(std::toupper(int(a0 & 0xFF))); break;
    case 0x26: v0 = uint32_t(std::tolower(int(a0 & 0xFF))); break;
    case 0x27:  // bcopy: a2 bytes from a0 to a1
      for (uint32_t i = 0; i < a2; ++i) sb(a1 + i, lbu(a0 + i));
      v0 = 0;
      break;
    case 0x28:
      for (uint32_t i = 0; i < a1; ++i) sb(a0 + i, 0);
      v0 = a0;
      break;
    case 0x2A:
      for (uint32_t i = 0; i < a2; ++i) sb(a0 + i, lbu(a1 + i));
      v0 = a0;
      break;
    case 0x2B:
      for (uint32_t i = 0; i < a2; ++i) sb(a0 + i, a1 & 0xFF);
      v0 = a0;
      break;
    case 0x2E: {
      v0 = 0;
      for (uint32_t i = 0; i < a2; ++i)
        if (lbu(a0 + i) == (a1 & 0xFF)) {
          v0 = a0 + i;
          break;
        }
      break;
    }
    case 0x2F:
      g_bios.rand_state = g_bios.rand_state * 1103515245u + 12345u;
      v0 = (g_bios.rand_state >> 16) & 0x7FFF;
      break;
    case 0x30: g_bios.rand_state = a0; break;
    case 0x33: v0 = heap_alloc(a0); break;
    case 0x34: heap_free(a0); break;
    case 0x37: {
      uint64_t bytes = uint64_t(a0) * a1;
      // A product past 32 bits would wrap into a small block the caller overruns.
      v0 = bytes > 0xFFFFFFFFu ? 0 : heap_alloc(uint32_t(bytes));
      if (bytes > 0xFFFFFFFFu)
        rt_log(0, "calloc(%u, %u): size does not fit 32 bits", a0, a1);
      if (v0)
        for (uint32_t i = 0; i < uint32_t(bytes); ++i) sb(v0 + i, 0);
      break;
    }
    case 0x38: v0 = heap_realloc(a0, a1); break;
    case 0x39: heap_init(a0, a1); break;
    case 0x3F: guest_printf(cpu); break;
    case 0x43: bios_exec_child(cpu, a0, a1, a2); break;
    case 0x44:
    case 0x70:
    case 0x71:
    case 0x72:
    case 0xAD: v0 = 0; break;
    case 0x49:
      gpu_write(4, 0x04000000);  // GP1: DMA direction off
      gpu_gp0(a0);
      break;
    case 0xAB:
    case 0xAC:
      arm_card(a0);
      v0 = 1;
      break;
    default: return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Table B0: events, pads, exceptions, files.

bool call_b0(CPU* cpu, uint32_t nr) {
  uint32_t a0 = arg<0>(cpu), a1 = arg<1>(cpu), a2 = arg<2>(cpu), a3 = arg<3>(cpu);
  uint32_t& v0 = cpu->v0();
  switch (nr) {
    case 0x07:
      deliver(cpu, a0, a1);
      cpu->v0() = 1;  // the record was restored after any handler: write it afresh
      break;
    case 0x08: {
      v0 = 0xFFFFFFFFu;
      for (int i = 0; i < kBiosEvents; ++i) {
        BiosEvent& e = g_bios.events[i];
        if (e.status != EVS_CLOSED) continue;
        e = {a0, a1, a2, a3, EVS_DISABLED};
        v0 = kHandleBase + uint32_t(i);
        break;
      }
      break;
    }
    case 0x09:
      event_of(a0).status = EVS_CLOSED;
      v0 = 1;
      break;
    case 0x0A:
      wait_event(cpu, a0);
      cpu->v0() = 1;
      break;
    case 0x0B: {
      BiosEvent& e = event_of(a0);
      if (e.status == EVS_READY) {
        e.status = EVS_ENABLED;
        v0 = 1;
      } else {
        v0 = e.status == EVS_ENABLED && take_card_completion(e) ? 1 : 0;
      }
      break;
    }
    case 0x0C:
      event_of(a0).status = EVS_ENABLED;
      v0 = 1;
      break;
    case 0x0D:
      event_of(a0).status = EVS_DISABLED;
      v0 = 1;
      break;
    case 0x12:
      g_bios.pad_buf[0] = a0;
      g_bios.pad_len[0] = a1;
      g_bios.pad_buf[1] = a2;
      g_bios.pad_len[1] = a3;
      v0 = 2;
      break;
    case 0x13:
      g_bios.pad_started = true;
      cpu->sr |= 0x401;
      v0 = 1;
      break;
    case 0x14:
      g_bios.pad_started = false;
      v0 = 1;
      break;
    case 0x15:
      g_bios.pad_buf[0] = a0;
      g_bios.pad_buf[1] = a0 + kPadReport;
      g_bios.pad_len[0] = g_bios.pad_len[1] = kPadReport;
      g_bios.pad_started = true;
      v0 = 1;
      break;
    case 0x16: v0 = 0xFFFFFFFFu; break;
    case 0x17: return_from_exception(); break;
    case 0x18: g_bios.custom_exit = 0; break;
    case 0x19: g_bios.custom_exit = a0; break;
    case 0x32: {
      std::string name;
      read_cstr(name, a0, kStrMax);
      int32_t fd = mc_open(name, a1);
      if (fd >= 0) arm_card(kFilePort);
      rt_log(0, "open(\"%s\", %x) = %d", name.c_str(), a1, fd);
      v0 = uint32_t(fd);
      break;
    }
    case 0x33: v0 = uint32_t(mc_lseek(int32_t(a0), int32_t(a1), int32_t(a2))); break;
    case 0x34: {
      int32_t n = mc_read(int32_t(a0), a1, a2);
      if (n >= 0) arm_card(kFilePort);
      v0 = uint32_t(n);
      break;
    }
    case 0x35: {
      int32_t n = mc_write(int32_t(a0), a1, a2);
      if (n >= 0) arm_card(kFilePort);
      rt_log(0, "write(fd %d, %08x, %u bytes) = %d ra=%08x", int32_t(a0), a1, a2, n, cpu->ra());
      v0 = uint32_t(n);
      break;
    }
    case 0x36: v0 = uint32_t(mc_close(int32_t(a0))); break;
    case 0x3F: {
      std::string s;
      read_cstr(s, a0, kStrMax);
      rt_log(0, "[puts] %s", s.c_str());
      break;
    }
    case 0x41: {
      std::string dev;
      read_cstr(dev, a0, kStrMax);
      v0 = mc_format() ? 1 : 0;
      arm_card(kFilePort);
      rt_log(0, "format(\"%s\")", dev.c_str());
      break;
    }
    case 0x42: {
      std::string pattern;
      read_cstr(pattern, a0, kStrMax);
      v0 = mc_firstfile(pattern, a1);
      break;
    }
    case 0x43: v0 = mc_nextfile(a0); break;
    case 0x45: {
      std::string name;
      read_cstr(name, a0, kStrMax);
      v0 = mc_erase(name) ? 1 : 0;
      arm_card(kFilePort);
      rt_log(0, "erase(\"%s\") = %u", name.c_str(), v0);
      break;
    }
    case 0x4A:
    case 0x4B:
    case 0x4C:
    case 0x50: v0 = 1; break;
    case 0x4E:
      if (mc_present(a0)) mc_raw_write(a1, a2);
      arm_card(a0);
      v0 = 1;
      break;
    case 0x4F:
      if (mc_present(a0)) mc_raw_read(a1, a2);
      arm_card(a0);
      v0 = 1;
      break;
    case 0x51:
      // the font's glyph address: without the console's font every code
      // gets the ROM window's start, which reads as zeros (a blank glyph)
      v0 = kFontWindow;
      break;
    case 0x56: v0 = 0x674; break;
    case 0x57: v0 = 0x874; break;
    case 0x5B:
      g_bios.clear_pad = a0 != 0;
      v0 = 1;
      break;
    default: return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Table C0: interrupt chains.

bool call_c0(CPU* cpu, uint32_t nr) {
  uint32_t a0 = arg<0>(cpu), a1 = arg<1>(cpu);
  uint32_t& v0 = cpu->v0();
  switch (nr) {
    case 0x02: {
      uint32_t& head = g_bios.int_chain[a0 & 3];
      bool linked = false;
      for (uint32_t n = head, k = 0; n && k < uint32_t(kChainLimit); n = rd32(n), ++k)
        if (n == a1) linked = true;
      if (!linked) {
        sw(a1, head);
        head = a1;
      }
      v0 = 1;
      break;
    }
    case 0x03: {
      uint32_t& head = g_bios.int_chain[a0 & 3];
      if (head == a1) {
        head = rd32(a1);
      } else {
        for (uint32_t n = head, k = 0; n && k < uint32_t(kChainLimit); n = rd32(n), ++k)
          if (rd32(n) == a1) {
            sw(n, rd32(a1));
            break;
          }
      }
      v0 = 1;
      break;
    }
    case 0x0A: {
      uint32_t bit = 1u << (a0 & 3);
      v0 = (g_bios.clear_rcnt_mask & bit) ? 1 : 0;
      if (a1)
        g_bios.clear_rcnt_mask |= bit;
      else
        g_bios.clear_rcnt_mask &= ~bit;
      break;
    }
    default: return false;
  }
  return true;
}

void clear_private_ram() {
  if (!g_isolate_cache) std::memset(g_ram + (kPrivateRam & 0x1FFFFF), 0, kPrivateRamSize);
}

// The low-RAM image the game's libraries look into.
void put_ram32(uint32_t phys, uint32_t v) { std::memcpy(g_ram + phys, &v, 4); }

void write_low_ram() {
  if (g_isolate_cache) return;
  for (uint32_t i = 0; i < 64; ++i) put_ram32(0x0674 + 4 * i, 0x00001000);
  for (uint32_t i = 0; i < 96; ++i) put_ram32(0x0874 + 4 * i, 0x00002000);
  put_ram32(0x1070, 0x3C1A0000);
  put_ram32(0x1074, 0x375A3000);
  static const uint32_t kDevices[3] = {0x4100, 0x4104, 0x410A};
  for (uint32_t i = 0; i < 3; ++i) {
    std::memset(g_ram + 0x4000 + 80 * i, 0, 80);
    put_ram32(0x4000 + 80 * i, kDevices[i]);
  }
  std::memcpy(g_ram + 0x4100, "tty\0cdrom\0bu\0", 13);
  put_ram32(0x0150, 0x00004000);
  put_ram32(0x0154, 0x000000F0);
  for (uint32_t v : {0xA0u, 0xB0u, 0xC0u}) {
    put_ram32(v, 0x03E00008);
    put_ram32(v + 4, 0);
  }
  clear_private_ram();
}

}  // namespace

uint32_t rd32(uint32_t guest) { return lw(guest); }

void read_cstr(std::string& out, uint32_t guest, size_t max) {
  out.clear();
  for (size_t i = 0; i < max; ++i) {
    char c = char(lbu(guest + uint32_t(i)));
    if (!c) break;
    out += c;
  }
}

void bios_call(CPU* cpu, uint32_t vector) {
  uint32_t nr = cpu->r[R_T1] & 0xFF;
  switch (vector & 0x1FFFFFFF) {
    case 0xA0:
      if (call_a0(cpu, nr)) return;
      rt_log(0, "unimplemented A0:%02X (a0=%08x a1=%08x ra=%08x)", nr, cpu->a0(), cpu->a1(),
             cpu->ra());
      break;
    case 0xB0:
      if (call_b0(cpu, nr)) return;
      rt_log(0, "unimplemented B0:%02X (a0=%08x a1=%08x ra=%08x)", nr, cpu->a0(), cpu->a1(),
             cpu->ra());
      break;
    default:
      if (call_c0(cpu, nr)) return;
      rt_log(0, "unimplemented C0:%02X (a0=%08x ra=%08x)", nr, cpu->a0(), cpu->ra());
      break;
  }
  cpu->v0() = 0;
}

bool bios_irq(CPU* cpu) {
  if (g_bios.irq_active) return true;  // never nested
  CPU saved = *cpu;
  cpu->in_irq = 1;
  cpu->sr = (cpu->sr & ~0x3Fu) | ((cpu->sr & 0x0Fu) << 2);
  g_bios.irq_active = true;

  uint32_t stat = irq_read(0);
  uint32_t flags = stat & irq_read(1);
  static const struct {
    int irq;
    int counter;
  } kCounters[4] = {{IRQ_TIMER0, 0}, {IRQ_TIMER1, 1}, {IRQ_TIMER2, 2}, {IRQ_VBLANK, 3}};
  for (const auto& c : kCounters) {
    if (!(flags & (1u << c.irq))) continue;
    deliver(cpu, kClassCounter + uint32_t(c.counter), kKindCounter);
    if (g_bios.clear_rcnt_mask & (1u << c.counter)) irq_write(0, ~(1u << c.irq));
  }
  if ((stat & 1) && g_bios.clear_pad) irq_write(0, ~1u);

  for (int pri = 0; pri < 4; ++pri) {
    uint32_t node = g_bios.int_chain[pri];
    for (int k = 0; k < kChainLimit && node; ++k) {
      uint32_t next = rd32(node), second = rd32(node + 4), first = rd32(node + 8);
      if (first) {
        uint32_t sp = cpu->sp();
        cpu->v0() = 0;
        cpu->a0() = 0;
        cpu->ra() = 0;
        cpu->sp() = sp - 64;
        rt_call(cpu, first);
        cpu->sp() = sp;
        if (cpu->v0() && second) {
          cpu->a0() = cpu->v0();
          cpu->ra() = 0;
          cpu->sp() = sp - 64;
          rt_call(cpu, second);
          cpu->sp() = sp;
        }
      }
      node = next;
    }
  }

  run_custom_exit(cpu);

  g_bios.irq_active = false;
  uint64_t cycles = cpu->cycles, deadline = cpu->deadline;
  *cpu = saved;
  cpu->cycles = cycles;
  cpu->deadline = deadline;
  cpu->in_irq = 0;
  return true;
}

void bios_vblank(CPU* cpu) {
  mc_vblank();
  if (g_bios.card_irq_kind) {
    if (g_bios.card_irq_delay > 0) --g_bios.card_irq_delay;
    if (g_bios.card_irq_delay == 0) {
      uint32_t kind = g_bios.card_irq_kind;
      g_bios.card_irq_kind = 0;
      bool callback = false;
      for (const BiosEvent& e : g_bios.events)
        if (e.status == EVS_ENABLED && e.mode == EVM_CALLBACK && e.handler && e.kind == kind &&
            (e.cls == kClassCardHw || e.cls == kClassCardSw))
          callback = true;
      if (callback) {
        deliver(cpu, kClassCardSw, kind);
        deliver(cpu, kClassCardHw, kind);
      }
    }
  }
  if (!g_bios.pad_started) return;
  for (int port = 0; port < 2; ++port) {
    uint32_t buf = g_bios.pad_buf[port];
    if (!buf) continue;
    uint8_t report[kPadReport];
    int len = 0;
    host_pad_read(port, report, int(kPadReport), &len);
    uint32_t n = len < 0 ? 0 : uint32_t(len) > kPadReport ? kPadReport : uint32_t(len);
    if (n > g_bios.pad_len[port]) n = g_bios.pad_len[port];
    for (uint32_t i = 0; i < n; ++i) sb(buf + i, report[i]);
  }
}

void bios_exec_child(CPU* cpu, uint32_t header, uint32_t argc, uint32_t argv) {
  uint32_t entry = rd32(header), gp = rd32(header + 4);
  uint32_t bss = rd32(header + 24), bss_size = rd32(header + 28);
  uint32_t stack = rd32(header + 32), stack_size = rd32(header + 36);
  rt_log(0, "Exec pc=%08x gp=%08x bss=%08x+%x stack=%08x+%x", entry, gp, bss, bss_size, stack,
         stack_size);
  for (uint32_t off = 0; off < bss_size; off += 4) {
    sw(bss + off, 0);
    if (off > 0xFFFFFFFBu) break;  // the last word of a size near 4 GB
  }
  CPU saved = *cpu;
  if (stack) cpu->sp() = cpu->fp() = stack + stack_size;
  cpu->gp() = gp;
  cpu->a0() = argc;
  cpu->a1() = argv;
  cpu->ra() = 0;
  rt_call(cpu, entry);
  uint32_t v0 = cpu->v0(), sr = cpu->sr;
  uint64_t cycles = cpu->cycles, deadline = cpu->deadline;
  *cpu = saved;
  cpu->cycles = cycles;
  cpu->deadline = deadline;
  cpu->sr = sr;
  cpu->v0() = v0 ? v0 : 1;
}

void bios_reset_state() {
  g_bios = BiosState{};
  g_bios.clear_rcnt_mask = 0xF;
  g_bios.clear_pad = true;
  g_bios.rand_state = 0x24040001;
  irq_return_armed = false;
  heap_clear();
}

void bios_init() {
  bios_reset_state();
  mc_init(kCardPath);
  write_low_ram();
}

void bios_on_exec() {
  g_bios.custom_exit = 0;
  g_bios.irq_active = false;
  irq_return_armed = false;
  for (uint32_t& h : g_bios.int_chain) h = 0;
  g_bios.pad_started = false;
  g_bios.pad_buf[0] = g_bios.pad_buf[1] = 0;
  for (BiosEvent& e : g_bios.events)
    if (e.handler) e = BiosEvent{};
  // A card service stop writes the executable's own words over the handler
  // words at 0x1070; the next start derives its patch target from them, so
  // each executable finds the BIOS's words there again.
  if (!g_isolate_cache) {
    put_ram32(0x1070, 0x3C1A0000);
    put_ram32(0x1074, 0x375A3000);
    put_ram32(0x1078, 0);
  }
  clear_private_ram();
}
