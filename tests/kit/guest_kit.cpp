#include "enhance/autosave.h"
#include "enhance/exec_state.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/taos_resident.h"
#include "runtime/utf8_file.h"
#include "runtime/bios.h"
#include "runtime/card_writer.h"
#include "runtime/gpu.h"
#include "runtime/gte.h"
#include "runtime/otsort.h"
#include "runtime/log.h"
#include "runtime/mdec.h"
#include "runtime/memcard.h"
#include "runtime/renderer.h"
#include "runtime/spu.h"
#include "runtime/sio.h"
#include "host/startup.h"
#include "runtime/timers.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The executables' modules come first in the list. The kit's planted
// routines go in right after them while a test plants any, so that they come
// before every module a test adds, and a test that puts its list back by
// count takes them out with its own.
constexpr int kExecutables = 5;
constexpr const char* kPlantedName = "planted";
std::vector<FuncEntry> planted;

// Every segment's form of an address names the same code, as dispatch reads it.
uint32_t kseg0(uint32_t address) {
  return (address >= 0xA0000000 && address <= 0xBFFFFFFF) ? address & ~0x20000000u
                                                          : address | 0x80000000u;
}

int planted_index() {
  for (int m = 0; m < g_module_count; ++m)
    if (g_modules[m].name == kPlantedName) return m;
  return -1;
}

// The kit's module in the list, put there on first use.
Module* planted_module() {
  int at = planted_index();
  if (at >= 0) return &g_modules[at];
  if (g_module_count >= kMaxModules) {
    ADD_FAILURE() << "no room in the module list for the planted routines";
    return nullptr;
  }
  at = std::min(kExecutables, g_module_count);
  std::memmove(&g_modules[at + 1], &g_modules[at], sizeof(Module) * size_t(g_module_count - at));
  ++g_module_count;
  g_modules[at] = {kPlantedName, 0x80000000, 0xFFFFFFFF, 0, nullptr, 0, nullptr, 0};
  return &g_modules[at];
}

void clear_planted() {
  planted.clear();
  int at = planted_index();
  if (at < 0) return;
  std::memmove(&g_modules[at], &g_modules[at + 1], sizeof(Module) * size_t(g_module_count - at - 1));
  --g_module_count;
  dispatch_select();
}

void publish_planted() {
  if (Module* mod = planted_module()) {
    mod->funcs = planted.data();
    mod->func_count = uint32_t(planted.size());
    dispatch_select();
  }
}

std::vector<FuncEntry>::iterator planted_at(uint32_t a) {
  return std::lower_bound(planted.begin(), planted.end(), a,
                          [](const FuncEntry& e, uint32_t x) { return e.addr < x; });
}

NativeFn planted_fn(uint32_t address) {
  uint32_t a = kseg0(address);
  auto it = planted_at(a);
  return it != planted.end() && it->addr == a ? it->fn : nullptr;
}

// Video memory starts zero on a renderer of the kit's own; a renderer a test
// put in place is that test's to restore.
Renderer* kit_renderer = nullptr;

void fresh_renderer() {
  if (g_renderer && g_renderer != kit_renderer) return;
  delete kit_renderer;
  g_renderer = kit_renderer = make_soft_renderer();
  g_last_display = {};
}

}  // namespace

void guest_reset(KitReset as) {
  // Each test's log lines go to a file of their own, begun empty: the child
  // of a death test opens the same file afresh, and the lines it leaves
  // there would otherwise follow the parent's.
  rt_log_close();
  std::remove("tarecomp.log");
  g_cpu = CPU{};
  mem_init();
  sched_init();
  timers_init();
  sio_init();
  spu_init();
  mdec_init();
  bios_reset_state();
  gte_reset();
  ot_reset();
  // The race patches' frame state: no track drawn, no lamp ranges known.
  ta_track_vblank_reset();
  ta_lamps_commit();
  ta_lamps_commit();
  // The autosave's watch as at a program start: carried over, an earlier
  // test's frames in the same executable would save to this test's card.
  autosave_reset_for_tests();
  fresh_renderer();
  gpu_init();
  gpu_gp1(0);
  gpu_gp1(0x09000000);  // textures on: the GPU's reset keeps an earlier test's switch
  clear_planted();
  if (as == KitReset::kAsMain) {
    // A blank card, not an earlier test's: its write still on the card's
    // writer would land after the removal.
    mc_wait_writer_for_tests();
    std::error_code ec;
    std::filesystem::remove(kCardPath, ec);
    start_console();
  }
}

void plant(uint32_t address, NativeFn fn) {
  uint32_t a = kseg0(address);
  auto it = planted_at(a);
  if (it != planted.end() && it->addr == a)
    it->fn = fn;
  else
    planted.insert(it, FuncEntry{a, fn});
  publish_planted();
  const char* name = nullptr;
  if (dispatch_lookup(address, &name) != fn)
    ADD_FAILURE() << "a call to " << std::hex << address << " reaches " << (name ? name : "?")
                  << "'s routine there, not the planted one";
}

void unplant(uint32_t address) {
  auto it = planted_at(kseg0(address));
  if (it == planted.end() || it->addr != kseg0(address)) return;
  planted.erase(it);
  publish_planted();
}

void taos_resident(const FuncEntry* table, uint32_t count) {
  dispatch_install("taos", table, table ? count : 0);
  for (int m = 0; m < g_module_count; ++m)
    if (std::strcmp(g_modules[m].name, "taos") == 0) {
      if (table)
        put_bytes(g_modules[m].sig_addr, g_modules[m].sig, g_modules[m].sig_count);
      else
        for (uint32_t i = 0; i < g_modules[m].sig_count; ++i) sb(g_modules[m].sig_addr + i, 0);
    }
  dispatch_select();
}

void put_bytes(uint32_t addr, const void* data, size_t n) {
  auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) sb(addr + uint32_t(i), p[i]);
}

void put_str(uint32_t addr, const std::string& s) { put_bytes(addr, s.c_str(), s.size() + 1); }

std::string get_str(uint32_t addr, size_t max) {
  std::string s;
  for (size_t i = 0; i < max; ++i) {
    char c = char(lbu(addr + uint32_t(i)));
    if (!c) break;
    s += c;
  }
  return s;
}

std::vector<uint8_t> get_bytes(uint32_t addr, size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(lbu(addr + uint32_t(i)));
  return v;
}

namespace {

struct Saved {
  uint32_t s[8], sp, fp, ra;
};

void prepare(std::initializer_list<uint32_t> args) {
  CPU& c = g_cpu;
  c.sp() = kKitSp;
  c.ra() = kKitRa;
  c.fp() = 0x80F0F0F0;
  for (int i = 0; i < 8; ++i) c.s(i) = 0x5A5A0000u + uint32_t(i);
  int i = 0;
  for (uint32_t a : args) {
    if (i < 4)
      c.r[R_A0 + i] = a;
    else
      sw(c.sp() + 16 + 4 * (i - 4), a);
    ++i;
  }
}

Saved snapshot() {
  Saved s;
  for (int i = 0; i < 8; ++i) s.s[i] = g_cpu.s(i);
  s.sp = g_cpu.sp();
  s.fp = g_cpu.fp();
  s.ra = g_cpu.ra();
  return s;
}

void check_kept(const Saved& before) {
  Saved after = snapshot();
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(after.s[i], before.s[i]) << "s" << i << " was not preserved";
  EXPECT_EQ(after.sp, before.sp) << "sp was not preserved";
  EXPECT_EQ(after.fp, before.fp) << "fp was not preserved";
  EXPECT_EQ(after.ra, before.ra) << "ra was not preserved";
}

}  // namespace

CallResult guest_call(NativeFn fn, std::initializer_list<uint32_t> args) {
  prepare(args);
  Saved before = snapshot();
  fn(&g_cpu);
  check_kept(before);
  return {g_cpu.v0(), g_cpu.v1()};
}

CallResult guest_call_at(uint32_t address, std::initializer_list<uint32_t> args) {
  prepare(args);
  Saved before = snapshot();
  rt_call(&g_cpu, address);
  check_kept(before);
  return {g_cpu.v0(), g_cpu.v1()};
}

void run_vblanks(int n) {
  for (int i = 0; i < n; ++i) {
    uint64_t due = g_events[EV_VBLANK];
    if (due == kIdle) {
      sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
      due = g_events[EV_VBLANK];
    }
    if (g_cpu.cycles < due) g_cpu.cycles = due;
    rt_event(&g_cpu);
  }
}

namespace {
constexpr int kMaxStandIns = 64;  // a screen's drawing, or a branch run end to end, stands in for many routines
StandIn* active[kMaxStandIns];

// A stack word, where the stack lies in main RAM or the scratchpad; a stray
// sp must not read a device's registers.
uint32_t stack_word(uint32_t addr) {
  uint32_t p = addr & 0x1FFFFFFF;
  bool readable = p <= 0x7FFFFF || (p & 0x1FFFFC00) == 0x1F800000;
  return readable ? lw(addr) : 0;
}
}  // namespace

void StandIn::enter(CPU* cpu, int index) {
  StandIn* s = active[index];
  Call c{};
  for (int i = 0; i < 4; ++i) c.args[size_t(i)] = cpu->r[R_A0 + i];
  for (int i = 0; i < kStackWords; ++i) c.args[size_t(4 + i)] = stack_word(cpu->sp() + 16 + 4 * uint32_t(i));
  c.sp = cpu->sp();
  c.ra = cpu->ra();
  s->calls_.push_back(c);
  cpu->v0() = s->result;
  if (s->act) s->act(cpu);
}

const NativeFn* StandIn::trampolines() {
  static const auto t = []<int... I>(std::integer_sequence<int, I...>) {
    return std::array<NativeFn, kMaxStandIns>{trampoline<I>...};
  }(std::make_integer_sequence<int, kMaxStandIns>{});
  return t.data();
}

void StandIn::take_trampoline() {
  for (int i = 0; i < kMaxStandIns; ++i)
    if (!active[i]) {
      index_ = i;
      active[i] = this;
      return;
    }
  ADD_FAILURE() << "more than " << kMaxStandIns << " stand-ins at once";
}

StandIn::StandIn(NativeFn& slot, uint32_t res, Action a)
    : result(res), act(std::move(a)), slot_(&slot), saved_(slot) {
  take_trampoline();
  if (index_ >= 0) slot = trampolines()[index_];
}

StandIn::StandIn(uint32_t address, uint32_t res, Action a)
    : result(res), act(std::move(a)), address_(address) {
  take_trampoline();
  if (index_ < 0) return;
  saved_ = planted_fn(address);
  plant(address, trampolines()[index_]);
}

StandIn::~StandIn() {
  if (index_ < 0) return;
  if (slot_) {
    *slot_ = saved_;
  } else if (planted_fn(address_) == trampolines()[index_]) {
    // Still ours (no reset since): what was planted before comes back.
    if (saved_)
      plant(address_, saved_);
    else
      unplant(address_);
  }
  active[index_] = nullptr;
}

std::string read_file(const std::string& path) {
  std::string text;
  if (std::FILE* f = rt_fopen(path, "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

std::string last_log_line() {
  std::string text = read_file("tarecomp.log");
  if (!text.empty() && text.back() == '\n') text.pop_back();
  size_t nl = text.rfind('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}
