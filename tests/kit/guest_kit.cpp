#include "tests/kit/guest_kit.h"
#include "runtime/bios.h"
#include "runtime/gpu.h"
#include "runtime/gte.h"
#include "runtime/otsort.h"
#include "runtime/log.h"
#include "runtime/mdec.h"
#include "runtime/spu.h"
#include "runtime/sio.h"
#include "runtime/timers.h"

#include <cstdio>
#include <fstream>
#include <sstream>

void guest_reset() {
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
  gpu_init();
  gpu_gp1(0);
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
constexpr int kMaxStandIns = 8;
StandIn* active[kMaxStandIns];
}  // namespace

void StandIn::enter(CPU* cpu, int index) {
  StandIn* s = active[index];
  s->calls_.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()});
  cpu->v0() = s->result;
}

StandIn::StandIn(NativeFn& slot, uint32_t res) : result(res), slot_(slot), saved_(slot), index_(-1) {
  static const NativeFn trampolines[kMaxStandIns] = {
      trampoline<0>, trampoline<1>, trampoline<2>, trampoline<3>,
      trampoline<4>, trampoline<5>, trampoline<6>, trampoline<7>};
  for (int i = 0; i < kMaxStandIns; ++i)
    if (!active[i]) {
      index_ = i;
      break;
    }
  if (index_ < 0) {
    ADD_FAILURE() << "more than " << kMaxStandIns << " stand-ins at once";
    return;
  }
  active[index_] = this;
  slot_ = trampolines[index_];
}

StandIn::~StandIn() {
  if (index_ < 0) return;
  slot_ = saved_;
  active[index_] = nullptr;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string last_log_line() {
  std::string text = read_file("tarecomp.log");
  if (!text.empty() && text.back() == '\n') text.pop_back();
  size_t nl = text.rfind('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}
