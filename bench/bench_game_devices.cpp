// The console's libraries on the devices, in the executables' copies: the C
// library's checksum, fill and copy, the interrupt layer, the graphics, CD-ROM,
// sound-RAM, controller and memory-card libraries, and taend's low layer.

#include "bench/game_kit.h"

#include "runtime/memcard.h"
#include "bench_game_devices.routines.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace game_kit;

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

// The graphics library's own work of a frame on tamain's cells (a synthetic
// driver table of the library's routines and the register cells), with the
// manager running and a renderer that draws nothing: both settings puts,
// the clear of a 4,096-entry ordering table, and the drawing and sync of a
// list of 1,000 flat triangles. Beside it, one enqueue run at once.
constexpr uint32_t kNoOpExecutor = 0x80002000;  // one of the handlers that do nothing

void BM_GraphicsFrame(benchmark::State& state) {
  start_graphics_library();
  const double started = thread_seconds();
  for (auto _ : state) {
    run(tamain_800871c0, kDrawSetup, 0, 0);
    run(tamain_8008738c, kDisplaySetup, 0, 0);
    run(tamain_80087048, kOrderTable, 4096, 0);
    run(tamain_80087150, kPrims, 0, 0);
    run(tamain_80086b5c, 0, 0, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  // Time per frame over the 16.7 ms a frame lasts.
  frame_share(state, thread_seconds() - started);
}
BENCHMARK(BM_GraphicsFrame)->Unit(benchmark::kMicrosecond);

void BM_EnqueueRunAtOnce(benchmark::State& state) {
  start_graphics_library();
  for (auto _ : state) {
    g_cpu.a3() = 0;
    run(tamain_8008890c, kNoOpExecutor, kDrawSetup, 8);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
}
BENCHMARK(BM_EnqueueRunAtOnce);

// The CD-ROM library on tamain's cells, the interrupt layer as above, and a
// ready callback that moves the sector's 2,048 bytes as the engine's does.
void BM_CdDataSector(benchmark::State& state) {
  start_cd_library();
  std::vector<uint8_t> sector(2352);
  for (size_t i = 0; i < sector.size(); ++i) sector[i] = uint8_t(i * 7);
  for (auto _ : state) {
    cdrom_queue(1, {0x22}, 0, sector);  // a data-ready answer with its sector
    g_cpu.deadline = g_cpu.cycles;
    rt_event(&g_cpu);                   // delivered, and the interrupt taken
  }
  // 1 when the last sector's user data (from byte 24 of the raw sector) arrived whole.
  state.counters["sector_moved"] = std::memcmp(g_ram + (kSectorDest & 0x1FFFFF), sector.data() + 24, 2048) == 0;
  state.counters["double_speed_sector_us"] = 1e6 / 150;
}
BENCHMARK(BM_CdDataSector)->Unit(benchmark::kMicrosecond);

void BM_SoundRamWriteByDma(benchmark::State& state) {
  start_spu_library();
  for (auto _ : state) run(tamain_8007f060, 0x10000, 0x80140000, 65536);
  state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_SoundRamWriteByDma);

void BM_SoundRamWriteByRegister(benchmark::State& state) {
  start_spu_library();
  sw(0x800b23a0, 0x10000 >> 3);
  sw(0x800b23a4, 1);
  for (auto _ : state) run(tamain_80086294, 0x80140000, 65536, 0);
  state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(BM_SoundRamWriteByRegister);

// The controller library on tamain's cells (synthetic data: the console's
// port registers, the step table, an empty second port), its driver called
// as the vertical blank calls it.
// An executable's controller library started on its cells with a digital
// pad in the first port.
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

// taos's memory-card layer and controller library. The card's status poll
// while a write waits for its answer (the card wait's work of every frame),
// and a whole check and directory load against the run time's card: polls,
// with the BIOS's blank delivering each answer to the eight events' handlers
// two blanks after the request (four blanks in all; the frame waits between
// are left out). taos's controller driver's vertical blank with an
// identified pad. taos's data is synthetic: the status step's table, the
// event table and the register cells.
constexpr uint32_t kTaosCardState = 0x800737ca, kTaosCardResult = 0x800737cc;

void start_taos_card() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  mc_init((std::filesystem::temp_directory_path() / "ta_bench_card1.mcd").string());
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_select();
  const uint32_t high = 0x8003afbc, low = 0x8003afc4, idle = 0x8003afd8;
  const uint32_t table[11] = {idle, low, low, low, idle, idle, high, idle, high, low, low};
  for (uint32_t i = 0; i < 11; ++i) sw(0x8004cc1c + 4 * i, table[i]);
  const uint32_t specs[4] = {0x0004, 0x8000, 0x0100, 0x2000};
  for (uint32_t k = 0; k < 8; ++k) {
    sw(0x80073764 + 12 * k, k < 4 ? 0xF4000001 : 0xF0000011);
    sw(0x80073764 + 12 * k + 4, specs[k & 3]);
    sw(0x80073764 + 12 * k + 8, 0x8003a798 + 0x20 * k);
  }
  run(taos_8003a898, 0, 0, 0);  // the eight card events
  run(taos_8003ae88, 0, 0, 0);  // the first card
}

void BM_TaosCardPollWhileWaiting(benchmark::State& state) {
  start_taos_card();
  sh(kTaosCardState, 8);
  for (auto _ : state) run(taos_8003b0f4, 0, 0, 0);
  state.counters["state"] = lhu(kTaosCardState);
}
BENCHMARK(BM_TaosCardPollWhileWaiting);

void BM_TaosCardCheckAndLoad(benchmark::State& state) {
  start_taos_card();
  int blanks = 0;
  for (auto _ : state) {
    run(taos_8003ae88, 0, 0, 0);  // selecting again loads the directory again
    for (;;) {
      run(taos_8003b0f4, 0, 0, 0);
      if (g_cpu.v0() == 0) break;
      bios_vblank(&g_cpu);
      ++blanks;
    }
  }
  state.counters["result"] = lhu(kTaosCardResult);
  state.counters["blanks"] = benchmark::Counter(blanks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TaosCardCheckAndLoad)->Unit(benchmark::kMicrosecond);

void BM_TaosPadDriverIdentifiedPad(benchmark::State& state) {
  start_taos_pad_library();
  for (int i = 0; i < 40; ++i) pad_blank(taos_8003e858);
  for (auto _ : state) pad_blank(taos_8003e858);
  state.counters["port_state"] = lbu(0x80076b4c + 73);
}
BENCHMARK(BM_TaosPadDriverIdentifiedPad)->Unit(benchmark::kMicrosecond);

// --- tamenu's serial driver: its copies of the library on tamenu's cells
// (synthetic data as above, tamenu's own step table), a vertical blank with
// the digital pad identified, against the 16.7 ms frame.
void BM_TamenuPadDriverIdentifiedPad(benchmark::State& state) {
  start_pad_library_of(tamenu_sig,
                       {{0x8007b604, 0x1F801040}, {0x8007b66c, 0}, {0x8007b670, 1},
                        {0x8007b674, 0xFFFFFFFF}, {0x8007b678, 0xFFFFFFFF}, {0x8007b67c, 0x1F801070},
                        {0x8007b680, 0x1F801040}, {0x8007b698, 0x1F801040}, {0x8007b6a0, 0x8004406c},
                        {0x8007b6a4, 0x800440b4}, {0x8007b6a8, 0x8004418c}, {0x8007b6ac, 0x8004424c},
                        {0x8007b6b0, 0x800442d8}},
                       tamenu_800419ac, 0x800a8750);
  for (int i = 0; i < 40; ++i) pad_blank(tamenu_80042668);
  for (auto _ : state) pad_blank(tamenu_80042668);
  state.counters["port_state"] = lbu(0x8009b4b0 + 73);
}
BENCHMARK(BM_TamenuPadDriverIdentifiedPad)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// taend's low layer: a vertical blank through taend's manager and
// dispatcher with two callbacks in the vertical-blank slots, and a data
// sector through taend's CD-ROM response handler and its ready callback,
// which moves the sector's 2,048 bytes; against 16.7 ms and 6.67 ms. The
// cells are taend's, the manager table synthetic.
void BM_TaendVblankInterrupt(benchmark::State& state) {
  start_taend_interrupt_layer();
  for (auto _ : state) {
    irq_raise(IRQ_VBLANK);
    g_irq_entry(&g_cpu);
  }
  state.counters["vblank_count"] = lw(0x80042b70);
  state.counters["frame_us"] = 1e6 * double(kFrameCycles) / double(kCyclesPerSecond);
}
BENCHMARK(BM_TaendVblankInterrupt)->Unit(benchmark::kMicrosecond);

void BM_TaendCdDataSector(benchmark::State& state) {
  start_taend_interrupt_layer();
  cdrom_init();
  const uint32_t cells[][2] = {{0x800418a0, 0x1F801800}, {0x800418a4, 0x1F801801}, {0x800418a8, 0x1F801802},
                               {0x800418ac, 0x1F801803}, {0x800418b0, 0x1F801020}, {0x800418d4, 0x1F801018},
                               {0x800418d8, 0x1F8010F0}, {0x800418dc, 0x1F8010B0}, {0x800418e0, 0x1F8010B4},
                               {0x800418e4, 0x1F8010B8}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sp() = 0x801FFE00;
  taend_800212c4(&g_cpu);      // the library's interrupt callback on source 2
  sw(0x800415dc, 0x80003100);  // the ready callback
  std::vector<uint8_t> sector(2352);
  for (size_t i = 0; i < sector.size(); ++i) sector[i] = uint8_t(i * 11);
  for (auto _ : state) {
    cdrom_queue(1, {0x22}, 0, sector);  // a data-ready answer with its sector
    g_cpu.deadline = g_cpu.cycles;
    rt_event(&g_cpu);                   // delivered, and the interrupt taken
  }
  state.counters["sector_moved"] = std::memcmp(g_ram + (kSectorDest & 0x1FFFFF), sector.data() + 24, 2048) == 0;
  state.counters["double_speed_sector_us"] = 1e6 / 150;
}
BENCHMARK(BM_TaendCdDataSector)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Card records: the check and unpack of a 142-unit recording entry (two
// full buffers), as the recordings list does it in one frame.

void BM_CardEntryCheckAndUnpack142Units(benchmark::State& state) {
  constexpr uint32_t kIndex = 0x801d300c, kData = kIndex + 6016, kEntry = kIndex + 512 + 8;
  constexpr uint32_t kUnits = 142;
  for (uint32_t i = 0; i < kUnits * 128; ++i) sb(kData + i, uint8_t(i * 7 + (i >> 9)));
  sh(kData + 844, 8190);  // 9,044 bytes each
  sb(kData + 817, 2);
  sh(kData + 9044 + 844, 8190);
  sw(0x800bea60, kIndex);
  sw(0x800bea64, kIndex + 512);
  sh(kEntry + 34, kUnits);
  run(tamain_8007aa0c, kData, kUnits * 128, 0);
  sw(kEntry + 48, g_cpu.v0());
  for (auto _ : state) {
    run(tamain_80048530, 0, 0, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.counters["result"] = double(int32_t(g_cpu.v0()));
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CardEntryCheckAndUnpack142Units)->Unit(benchmark::kMicrosecond);

}  // namespace
