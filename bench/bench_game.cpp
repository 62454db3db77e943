// The C library routines the game runs most over large data: the check value
// over the largest record it seals (46,016 bytes: the career save) and the
// fill and copy of a 64 KB buffer; and the interrupt layer's work of every
// frame: one vertical-blank interrupt through the BIOS's entry, the
// interrupt manager and a two-handler walk of the handler list, and one
// frame waited in mode 0 (its polls and that interrupt); and the controller
// library's driver of one vertical blank, which busy-waits on both ports:
// with an identified pad idle, a pad being identified, and nothing
// connected. A frame is 16.7 ms.
#include "host/host_headless.h"
#include "runtime/bios.h"
#include "runtime/sio.h"
#include "runtime/timers.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "game/routines.h"

#include <benchmark/benchmark.h>

#include <cstring>


namespace {

void run(NativeFn fn, uint32_t a0, uint32_t a1, uint32_t a2) {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = ~uint64_t{0};
  g_cpu.a0() = a0;
  g_cpu.a1() = a1;
  g_cpu.a2() = a2;
  fn(&g_cpu);
}

void BM_CheckValueSave(benchmark::State& state) {
  for (auto _ : state) {
    run(tamain_8007aa0c, 0x80100000, 46016, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 46016);
}
BENCHMARK(BM_CheckValueSave);

void BM_Fill64K(benchmark::State& state) {
  for (auto _ : state) run(tamain_8007bc90, 0x80100001, 0x5A, 65536);
  state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_Fill64K);

void BM_Copy64K(benchmark::State& state) {
  for (auto _ : state) run(tamain_8007bd34, 0x80100000, 0x80140003, 65536);
  state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_Copy64K);

// The interrupt layer on tamain's cells, with a synthetic manager table and
// two handlers that do nothing.
void no_work(CPU*) {}
const FuncEntry kHandlers[] = {{0x80002000, no_work}, {0x80002010, no_work}};

// A vertical blank without the devices' frame work: the interrupt alone.
void blank_only(uint64_t due) {
  sched_at(EV_VBLANK, due + kFrameCycles);
  irq_raise(IRQ_VBLANK);
}

void start_interrupt_layer() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  if (g_modules[g_module_count - 1].funcs != kHandlers)
    g_modules[g_module_count++] = {"handlers", 0x80002000, 0x80003000, 0, nullptr, 0, kHandlers, 2};
  dispatch_select();  // tamain resident, the handlers beside it
  g_event_handlers[EV_VBLANK] = blank_only;
  sw(0x800b3878, 0x80100000);  // the manager's table
  sw(0x80100008, 0x8008a6ec);
  sw(0x8010000c, 0x8008a444);
  const uint32_t cells[][2] = {{0x800b387c, 0x1F801070}, {0x800b3880, 0x1F801074}, {0x800b3884, 0x1F8010F0},
                               {0x800b38f8, 0x1F8010F4}, {0x800b391c, 0x1F801080}, {0x800b38a0, 0x1F801814},
                               {0x800b38a4, 0x1F801110}, {0x800b38ec, 0x1F801114}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FFE00;
  tamain_8008a2b0(&g_cpu);     // start the manager
  g_cpu.a0() = 0x8007b588;
  tamain_8008a340(&g_cpu);     // the list's walker in slot 4
  sw(0x800b1a64, 0x80110000);  // two handler records
  const uint32_t recs[][4] = {{0, 0x80110010, 0x80002000, 0}, {0x80110000, 0, 0x80002010, 1}};
  for (uint32_t r = 0; r < 2; ++r)
    for (uint32_t w = 0; w < 4; ++w) sw(0x80110000 + 16 * r + 4 * w, recs[r][w]);
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
}

void BM_VblankInterrupt(benchmark::State& state) {
  start_interrupt_layer();
  for (auto _ : state) {
    irq_raise(IRQ_VBLANK);
    g_irq_entry(&g_cpu);
  }
  state.counters["vblank_count"] = lw(0x800b38e8);
}
BENCHMARK(BM_VblankInterrupt)->Unit(benchmark::kMicrosecond);

void BM_FrameWaitedInModeZero(benchmark::State& state) {
  start_interrupt_layer();
  for (auto _ : state) {
    g_cpu.a0() = 0;
    tamain_8008a970(&g_cpu);
  }
  state.counters["frames"] = lw(0x800b38e8);
}
BENCHMARK(BM_FrameWaitedInModeZero)->Unit(benchmark::kMicrosecond);

// The controller library on tamain's cells (synthetic data: the console's
// port registers, the step table, an empty second port), its driver called
// as the vertical blank calls it.
void start_pad_library() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  timers_init();
  sio_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  const uint32_t cells[][2] = {{0x800b1ee8, 0x1F801040}, {0x800b1f50, 0}, {0x800b1f54, 1},
                               {0x800b1f58, 0xFFFFFFFF}, {0x800b1f5c, 0xFFFFFFFF}, {0x800b1f60, 0x1F801070},
                               {0x800b1f64, 0x1F801040}, {0x800b1f7c, 0x1F801040}, {0x800b1f84, 0x80081fc0},
                               {0x800b1f88, 0x80082008}, {0x800b1f8c, 0x800820e0}, {0x800b1f90, 0x800821a0},
                               {0x800b1f94, 0x8008222c}};
  for (const auto& c : cells) sw(c[0], c[1]);
  run(tamain_8007f900, 0x800c0b20, 0x800c0b60, 0);
  const uint8_t report[4] = {0x00, 0x41, 0xFF, 0xFF};
  headless_set_pad(0, report, 4);
}

// One vertical blank's driver; the deadline is the scheduler's, so the
// port's events come as the waits poll.
void pad_blank() {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = g_cpu.cycles;  // the next poll takes the scheduler's deadline
  tamain_800805bc(&g_cpu);
}

constexpr uint32_t kPadRecord0 = 0x800b5d4c;

void BM_PadDriverIdentifiedPad(benchmark::State& state) {
  start_pad_library();
  for (int i = 0; i < 40; ++i) pad_blank();
  for (auto _ : state) pad_blank();
  state.counters["port_state"] = lbu(kPadRecord0 + 73);
}
BENCHMARK(BM_PadDriverIdentifiedPad)->Unit(benchmark::kMicrosecond);

void BM_PadDriverIdentifying(benchmark::State& state) {
  start_pad_library();
  for (auto _ : state) {
    pad_blank();
    if (lbu(kPadRecord0 + 73) == 6) run(tamain_8007fa60, kPadRecord0, 0, 0);  // identify again
  }
}
BENCHMARK(BM_PadDriverIdentifying)->Unit(benchmark::kMicrosecond);

// A port with nothing on it: no answer, no acknowledge.
class EmptyPort final : public PortDevice {
 public:
  uint8_t exchange(uint8_t, bool& ack) override {
    ack = false;
    return 0xFF;
  }
};

void BM_PadDriverNothingConnected(benchmark::State& state) {
  start_pad_library();
  EmptyPort empty;
  sio_connect(0, &empty);
  for (auto _ : state) pad_blank();
  sio_connect(0, nullptr);
}
BENCHMARK(BM_PadDriverNothingConnected)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
