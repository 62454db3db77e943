// The translated game's work where it spends it most, each block against
// what the console allows it: a frame is 16.7 ms, a data sector at double
// speed 6.67 ms. One block an area (the libraries, the frame engine, the
// sound driver, the model renderers, the disc files, movies, the menus, the
// race's course, physics, controls, cameras, text and course renderers, and
// taend's and tamenu's layers), each saying what it measures and on what
// synthetic data.

#include "bench/synthetic_frame.h"
#include "game/common/car_params.h"
#include "game/common/card_work.h"
#include "game/common/glyph.h"
#include "game/common/movie_lib.h"
#include "game/common/menu_work.h"
#include "game/common/prim_buffer.h"
#include "game/common/race_entry.h"
#include "game/common/recording.h"
#include "game/common/text_state.h"
#include "game/common/view_work.h"
#include "game/taend/credit_line.h"
#include "game/taend/movie.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/caption_table.h"
#include "game/tamain/scene/course_objects.h"
#include "game/tamain/scene/hud_words.h"
#include "game/tamain/settings/chart_scale.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"
#include "game/tamain/settings/slider_record.h"
#include "game/tamain/tamain_data.h"
#include "host/host_headless.h"
#include "runtime/bios.h"
#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/mdec.h"
#include "runtime/mem.h"
#include "runtime/memcard.h"
#include "runtime/pgxp.h"
#include "runtime/gpu.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "runtime/sio.h"
#include "runtime/spu.h"
#include "runtime/timers.h"
#include "tests/game/format_tables.h"
#include "tests/game/format_engine_tables.h"
#include "tests/game/tamain/cards/card_manager_kit.h"
#include "tests/game/tamain/physics/suspension_fields.h"
#include "bench_game.routines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// Registers a module of the benchmarks' own routines, once for the program.
void add_module_once(const Module& m) {
  for (int i = 0; i < g_module_count; ++i)
    if (g_modules[i].funcs == m.funcs) return;
  g_modules[g_module_count++] = m;
}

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
  add_module_once({"handlers", 0x80002000, 0x80003000, 0, nullptr, 0, kHandlers, 2});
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

// The graphics library's own work of a frame on tamain's cells (a synthetic
// driver table of the library's routines and the register cells), with the
// manager running and a renderer that draws nothing: both settings puts,
// the clear of a 4,096-entry ordering table, and the drawing and sync of a
// list of 1,000 flat triangles. Beside it, one enqueue run at once.
class NoDrawing : public Renderer {
 public:
  void triangle(const RVtx*, const RState&) override {}
  void rect(int, int, int, int, const RVtx&, const RState&, bool, bool) override {}
  void line(const RVtx&, const RVtx&, const RState&) override {}
  void fill(int, int, int, int, uint32_t) override {}
  void vram_write(int, int, int, int, const uint16_t*, bool, bool) override {}
  void vram_read(int, int, int, int, uint16_t* out) override { *out = 0; }
  void vram_copy(int, int, int, int, int, int, bool, bool) override {}
  void present(const DisplayInfo&) override {}
  const uint16_t* vram() const override { return pixels_; }

 private:
  uint16_t pixels_[1024 * 512] = {};
};

constexpr uint32_t kGpuTable = 0x80104000, kDrawSetup = 0x80105000, kDisplaySetup = 0x80105100;
constexpr uint32_t kPrims = 0x80120000, kOrderTable = 0x80140000;
constexpr uint32_t kNoOpExecutor = 0x80002000;  // one of the handlers that do nothing

void start_graphics_library() {
  start_interrupt_layer();
  static NoDrawing nothing;
  g_renderer = &nothing;
  const uint32_t slots[][2] = {{2, 0x8008890c}, {3, 0x8008810c}, {4, 0x800887f8}, {6, 0x80088870},
                               {7, 0x80088578}, {8, 0x8008833c}, {11, 0x8008802c}, {13, 0x80088e1c},
                               {15, 0x80088f6c}};
  for (const auto& s : slots) sw(kGpuTable + 4 * s[0], s[1]);
  const uint32_t cells[][2] = {{0x800b24f0, kGpuTable}, {0x800b2578 + 4, 1024}, {0x800b2584 + 4, 512},
                               {0x800b25cc, 0x1F801810}, {0x800b25d0, 0x1F801814}, {0x800b25d4, 0x1F8010A0},
                               {0x800b25d8, 0x1F8010A4}, {0x800b25dc, 0x1F8010A8}, {0x800b25e0, 0x1F8010E0},
                               {0x800b25e4, 0x1F8010E4}, {0x800b25e8, 0x1F8010E8}, {0x800b25ec, 0x1F8010F0},
                               {0x800b25a4, 0x00FFFFFF}};
  for (const auto& c : cells) sw(c[0], c[1]);
  run(tamain_800867e0, 0, 0, 0);  // reset, mode 0
  g_cpu.sp() = 0x801FFE00;
  sw(g_cpu.sp() + 16, 240);       // the defaults' height
  g_cpu.a3() = 320;
  run(tamain_800898e0, kDrawSetup, 0, 0);
  g_cpu.a3() = 320;
  run(tamain_80089994, kDisplaySetup, 0, 0);
  for (uint32_t i = 0; i < 1000; ++i) {  // flat triangles, chained, the last ending the list
    uint32_t p = kPrims + 20 * i;
    uint32_t next = i + 1 < 1000 ? (p + 20) & 0xFFFFFF : 0xFFFFFF;
    const uint32_t words[] = {0x04000000 | next, 0x20000000 | i, (i % 300) | 10 << 16, (i % 300 + 8) | 10 << 16,
                              (i % 300) | 18 << 16};
    for (uint32_t w = 0; w < 5; ++w) sw(p + 4 * w, words[w]);
  }
}

void BM_GraphicsFrame(benchmark::State& state) {
  start_graphics_library();
  for (auto _ : state) {
    run(tamain_800871c0, kDrawSetup, 0, 0);
    run(tamain_8008738c, kDisplaySetup, 0, 0);
    run(tamain_80087048, kOrderTable, 4096, 0);
    run(tamain_80087150, kPrims, 0, 0);
    run(tamain_80086b5c, 0, 0, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  // Time per frame over the 16.7 ms a frame lasts.
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
constexpr uint32_t kSectorDest = 0x80120000;
void move_sector(CPU* cpu) {
  cpu->a0() = kSectorDest;
  cpu->a1() = 512;
  tamain_800837e8(cpu);
}
const FuncEntry kCdCallbacks[] = {{0x80003000, move_sector}};

void start_cd_library() {
  start_interrupt_layer();
  add_module_once({"cd callbacks", 0x80003000, 0x80003100, 0, nullptr, 0, kCdCallbacks, 1});
  dispatch_select();
  cdrom_init();
  const uint32_t cells[][2] = {{0x800b2338, 0x1F801800}, {0x800b233c, 0x1F801801}, {0x800b2340, 0x1F801802},
                               {0x800b2344, 0x1F801803}, {0x800b2348, 0x1F801020}, {0x800b236c, 0x1F801018},
                               {0x800b2370, 0x1F8010F0}, {0x800b2374, 0x1F8010B0}, {0x800b2378, 0x1F8010B4},
                               {0x800b237c, 0x1F8010B8}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sp() = 0x801FFE00;
  tamain_8008529c(&g_cpu);     // the library's interrupt callback on source 2
  sw(0x800b2074, 0x80003000);  // the ready callback
}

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

// The SPU library on tamain's cells, started on the interrupt layer above.
void start_spu_library() {
  start_interrupt_layer();
  spu_init();
  sw(0x80100004, 0x8008ae9c);  // the DMA channel setter in the manager's table
  const uint32_t cells[][2] = {{0x800b2388, 0x1F801C00}, {0x800b238c, 0x1F8010C0}, {0x800b2390, 0x1F8010C4},
                               {0x800b2394, 0x1F8010C8}, {0x800b2398, 0x1F8010F0}, {0x800b239c, 0x1F801014}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.a0() = 0;
  tamain_800865b0(&g_cpu);
}

void BM_HandoverWriteAndRead(benchmark::State& state) {
  start_spu_library();
  for (uint32_t i = 0; i < 46016; ++i) sb(0x800c4c30 + i, uint8_t(i * 13));
  for (auto _ : state) {
    run(tamain_8006a118_orig, 0x800c4c30, 0, 0);
    run(tamain_80069f1c_orig, 0x800c4c30, 0, 0);
  }
  state.counters["tag_kept"] = lw(0x800c4c30) == 0x54416F73;
}
BENCHMARK(BM_HandoverWriteAndRead)->Unit(benchmark::kMillisecond);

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

// The sound driver's work of every frame on tamain's cells: tick part 1 with
// all 24 voices active and every register pending, tick part 2 with 25 busy
// note slots whose channel pan moves each frame (each one re-levelled), and
// the engine-sound update of six cars on the nearest-first list.
void start_sound_driver() {
  spu_init();
  for (uint32_t i = 0; i < 968; ++i) sb(0x800b560c + i, 0);
  sb(0x800b560c, 23);
  sh(0x800b5612, 256);
  sw(0x800b1c28, 1);
  sw(0x800b1c38, 1);
  for (uint32_t i = 0; i < 384; ++i) sh(0x8008e5c8 + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) {
    sh(0x8008e9c8 + 2 * i, 128 * i);
    sh(0x8008e8c8 + 2 * i, 128 * i);
  }
}

// The 25 note slots of the sequencer state at seq held by the player's
// tracks, and the 24 voices of the table at voices playing for them.
void busy_slots_and_voices(uint32_t seq, uint32_t voices, uint32_t player, uint32_t bank) {
  for (uint32_t i = 0; i < 25; ++i) {
    uint32_t slot = seq + 24 + 28 * i;
    sw(slot + 0, player);
    sw(slot + 4, player + 40 + 40 * (i % 16));
    sw(slot + 8, bank + 0x90);
    sw(slot + 12, bank + 0x40);
    sw(slot + 16, 0x7FFFFFFF);
    sb(slot + 27, i % 24);
  }
  for (uint32_t v = 0; v < 24; ++v) {
    uint32_t e = voices + 40 * v;
    sb(e + 0, 1);
    sb(e + 1, 1);
    sb(e + 2, 1);
    sw(e + 20, seq + 24 + 28 * v + 27);
  }
}

constexpr uint32_t kTickPlayer = 0x80160000, kTickBank = 0x80170000;

void sound_ticks_view() {
  start_sound_driver();
  for (uint32_t i = 0; i < 680; i += 4) sw(kTickPlayer + i, 0);
  sw(kTickPlayer + 8, 1);
  sw(kTickPlayer + 24, kTickBank);
  sw(kTickBank + 28, kTickBank + 0x40);
  sw(kTickBank + 36, kTickBank + 0x80);
  sw(kTickBank + 0x80, kTickBank + 0x90);
  sw(0x800b59dc, kTickPlayer);
  busy_slots_and_voices(0x800b59dc, 0x800b5614, kTickPlayer, kTickBank);
}

// A frame's two tick parts, every voice's registers pending and still
// sounding, the tracks' pan moved by one.
void sound_ticks(uint32_t* pan) {
  for (uint32_t v = 0; v < 24; ++v) {
    sb(0x800b5614 + 40 * v + 5, 7);
    sh(0x1F801C00 + 16 * v + 12, 0x100);  // still sounding
  }
  *pan ^= 1;
  for (uint32_t c = 0; c < 16; ++c) sb(kTickPlayer + 40 + 40 * c + 16, 64 + *pan);
  run(tamain_8007dd50, 0, 0, 0);
  run(tamain_8007e620, 0, 0, 0);
}

void BM_SoundTicks(benchmark::State& state) {
  sound_ticks_view();
  uint32_t pan = 0;
  for (auto _ : state) sound_ticks(&pan);
}
BENCHMARK(BM_SoundTicks)->Unit(benchmark::kMicrosecond);

// taos's sound tick (the driver's commit, then the sequencer) on taos's
// cells: 24 voices playing with every register pending, one player whose 16
// tracks each run a loop end, a bend and a delta every frame through the
// control table, 25 busy note slots re-levelled by a pan that moves.
// A driver's cells as its start leaves them, with the pitch table and the
// two gain tables planted (synthetic: pitches rising by 4 a step, gains by
// 128), the driver and the sequencer started.
void plant_driver(uint32_t drv, uint32_t started, uint32_t seq_started, uint32_t pitches,
                  uint32_t pan_gains, uint32_t gains) {
  for (uint32_t i = 0; i < 968; ++i) sb(drv + i, 0);
  sb(drv, 23);
  sh(drv + 4, 60);
  sh(drv + 6, 256);
  sw(started, 1);
  sw(seq_started, 1);
  for (uint32_t i = 0; i < 384; ++i) sh(pitches + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) {
    sh(pan_gains + 2 * i, 128 * i);
    sh(gains + 2 * i, 128 * i);
  }
}

// The sequencer at seq playing one player whose 16 tracks each run a loop
// end, a bend and a delta every frame (a loop started for ever first), with
// 25 busy note slots and 24 voices playing for them.
void plant_looping_player(uint32_t drv, uint32_t seq, uint32_t player) {
  constexpr uint32_t kBank = 0x80170000, kTracks = 0x80180000;
  for (uint32_t i = 0; i < 724; i += 4) sw(seq + i, 0);
  sh(seq + 4, 60);
  sh(seq + 6, 0x3FFF);
  for (uint32_t i = 0; i < 680; i += 4) sw(player + i, 0);
  sw(player + 8, 1);  // one tick a frame
  sw(player + 16, 1);
  sw(player + 24, kBank);
  sw(kBank + 28, kBank + 0x40);
  sw(kBank + 36, kBank + 0x80);
  sw(kBank + 0x80, kBank + 0x90);
  sw(seq, player);
  // Loop start for ever, then each frame: loop end, bend, a tick's delta.
  const uint8_t events[] = {0x01, 0xFF, 0x00, 0x50, 0x00, 0x01, 0x02, 0x00};
  for (uint32_t t = 0; t < 16; ++t) {
    uint32_t ch = player + 40 + 40 * t;
    for (uint32_t i = 0; i < sizeof events; ++i) sb(kTracks + 0x40 * t + i, events[i]);
    sw(ch + 0, kTracks + 0x40 * t);
    sb(ch + 18, 0xFF);
    sh(ch + 10, 0x3FFF);
  }
  busy_slots_and_voices(seq, drv + 8, player, kBank);
}

// Before each frame: every voice's registers pending and still sounding,
// the tracks' pan moved by one, the player's tick due.
void next_sound_frame(uint32_t drv, uint32_t player, uint32_t* pan) {
  for (uint32_t v = 0; v < 24; ++v) {
    sb(drv + 8 + 40 * v + 5, 7);
    sh(0x1F801C00 + 16 * v + 12, 0x100);
  }
  *pan ^= 1;
  for (uint32_t c = 0; c < 16; ++c) sb(player + 40 + 40 * c + 16, 64 + *pan);
  sw(player + 12, 1);
}

void BM_TaosSoundTick(benchmark::State& state) {
  spu_init();
  constexpr uint32_t kDrv = 0x8007640c, kSeq = 0x800767dc, kPlayer = 0x80160000;
  plant_driver(kDrv, 0x800737ec, 0x800737fc, 0x8004cc70, 0x8004d070, 0x8004cf70);
  const uint32_t handlers[] = {0x8003c608, 0x8003c610, 0x8003c640, 0x8003c694,
                               0x8003c6a8, 0x8003c6e0, 0x8003c6f4};
  for (uint32_t i = 0; i < 7; ++i) sw(0x8004cc50 + 4 * i, handlers[i]);
  plant_looping_player(kDrv, kSeq, kPlayer);
  uint32_t pan = 0;
  for (auto _ : state) {
    next_sound_frame(kDrv, kPlayer, &pan);
    run(taos_8003becc, 0, 0, 0);
    run(taos_8003c79c, 0, 0, 0);
  }
}
BENCHMARK(BM_TaosSoundTick)->Unit(benchmark::kMicrosecond);

void BM_EngineSoundSixCars(benchmark::State& state) {
  start_sound_driver();
  constexpr uint32_t kLayers = 0x80140000, kCamera = 0x80150000;
  for (uint32_t i = 0; i < 3; ++i) {
    uint32_t at = kLayers + 16 * i;
    sh(at + 0, 1000 + 2000 * i);
    sh(at + 2, 500 + 2000 * i);
    sh(at + 4, 1500 + 2000 * i);
    sh(at + 6, 16384);
    sw(at + 8, 0x1000);
    sw(at + 12, 0x2000 + 0x1000 * i);
  }
  sw(0x8009958c, 16384);
  sw(0x800b6668, kCamera);
  sh(kCamera + 188, 4096);
  sh(kCamera + 196, 4096);
  sh(kCamera + 204, 4096);
  uint32_t prev = 0;
  for (int n = 5; n >= 0; --n) {
    uint32_t car = 0x800b6880 + 3380 * uint32_t(n);
    sw(car + 0, prev);
    prev = car;
    sh(car + 26, 3);
    sw(car + 2204, 16384);
    sw(car + 2208, 20000 * uint32_t(n) + 3000);
    sw(car + 2216, 40000);
    sw(car + 2320, 100);
    for (uint32_t g : {2120u, 2160u}) {
      sw(car + g, kLayers);
      sb(car + g + 4, 3);
      sh(car + g + 10, 4096);
      for (uint32_t k : {16u, 17u, 18u, 28u, 29u, 30u}) sb(car + g + k, 0xFF);
    }
  }
  sw(0x8008f3b0, prev);
  uint32_t speed = 0;
  for (auto _ : state) {
    speed = (speed + 37) % 6000;
    for (int n = 0; n < 6; ++n) sh(0x800b6880 + 3380 * uint32_t(n) + 78, speed + 500 * uint32_t(n));
    run(tamain_80031ca0, 0, 0, 0);
    run(tamain_8007dd50, 0, 0, 0);  // the voices it started, flushed
  }
}
BENCHMARK(BM_EngineSoundSixCars)->Unit(benchmark::kMicrosecond);

// The model renderers: renderers A and B over a synthetic 1,000-primitive
// part (125 of each kind, small polygons inside the view), the worst
// subdivision (a textured triangle split 4^6 times) and each clip kernel on a
// triangle that crosses the near and the left plane.
constexpr uint32_t kRPw = 0x1F800000, kROt = 0x80100000, kRVerts = 0x80108000;
constexpr uint32_t kRPart = 0x8010E000, kRPrims = 0x80110000, kRPackets = 0x80120000;
constexpr uint32_t kRRecordWords[8] = {4, 4, 6, 7, 7, 7, 9, 10};

void render_view() {
  g_cpu = CPU{};
  mem_init();
  gte_reset();
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = ~uint64_t{0};
  for (uint32_t k = 0; k < 4096; ++k) sw(kROt + 4 * k, 0x00FFFFFF);
  const uint32_t rot[5] = {4096, 0, 4096, 0, 4096};
  for (int i = 0; i < 5; ++i) {
    gte_ctc2(&g_cpu, GTE_RT + i, rot[i]);
    sw(kRPw + 96 + 4 * uint32_t(i), rot[i]);
  }
  gte_ctc2(&g_cpu, GTE_TRZ, 512);
  sw(kRPw + 92, 512);
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
  gte_ctc2(&g_cpu, GTE_H, 256);
  const uint32_t planes[10] = {4096, 2048 | 0xF000u << 16, 0x0800u << 16, 0, 0,
                               0x1000u << 16, 2048, 0xF000u | 0x0800u << 16, 0, 0};
  for (uint32_t i = 0; i < 5; ++i) {
    sw(kRPw + 116 + 4 * i, planes[i]);  // left (4096, 0, 2048), right (-4096, 0, 2048)
    sw(kRPw + 136 + 4 * i, planes[5 + i]);  // top (0, 4096, 2048), bottom (0, -4096, 2048)
  }
  sh(kRPw + 4, 320);
  sh(kRPw + 6, 240);
  sh(kRPw + 8, 129);
  sh(kRPw + 32, 256);
  sw(kRPw + 928, kROt);
  sw(kRPw + 936, kRPart);
  sw(kRPw + 940, kRVerts);
  sw(kRPw + 944, kRVerts);
}

void render_part() {
  render_view();
  for (uint32_t i = 0; i < 512; ++i) {  // a 16 x 32 grid, 6 units apart
    sh(kRVerts + 8 * i, (i % 16) * 6 - 48);
    sh(kRVerts + 8 * i + 2, (i / 16) * 6 - 96);
    sh(kRVerts + 8 * i + 4, (i * 7) % 64);
  }
  uint32_t at = kRPrims;
  for (uint32_t kind = 0; kind < 8; ++kind) {
    for (uint32_t n = 0; n < 125; ++n) {
      uint32_t v = (n * 3 + kind * 61) % 480;  // corners v, v + 1, v + 17, v + 16
      sw(at, v | (v + 1) << 9 | (v + 17) << 18);
      sw(at + 4, (v + 16) | n << 9);
      sw(at + 8, n);
      for (uint32_t w = 3; w < kRRecordWords[kind]; ++w) sw(at + 4 * w, 0x20808080u + w);
      at += 4 * kRRecordWords[kind];
    }
    sh(kRPart + 44 + 2 * kind, 125);
  }
  sw(kRPart + 8, kRPrims);
}

void render_bench(benchmark::State& state, NativeFn fn) {
  render_part();
  uint64_t packets = 0;
  for (auto _ : state) {
    sw(kRPw + 932, kRPackets);
    g_cpu.a0() = kRPart;
    g_cpu.a1() = kRPw;
    fn(&g_cpu);
    for (uint32_t p = kRPackets; p < lw(kRPw + 932); p += 4 + 4 * (lw(p) >> 24)) ++packets;
  }
  state.counters["packets_per_ms"] = benchmark::Counter(double(packets) / 1000.0, benchmark::Counter::kIsRate);
}
void BM_RendererA(benchmark::State& state) { render_bench(state, tamain_80072528); }
BENCHMARK(BM_RendererA)->Unit(benchmark::kMicrosecond);
void BM_RendererB(benchmark::State& state) { render_bench(state, tamain_800743a0); }
BENCHMARK(BM_RendererB)->Unit(benchmark::kMicrosecond);

// The car-model driver on the same 1,000-primitive part as one car's body:
// drawn in front of the camera, or culled behind it; and the race's first car
// pass over six such cars. The camera tests are empty stand-ins until they
// are translated, and so are the palette exchange, the wheels and the second
// pass here (their own section measures them); the overlay is on.
constexpr uint32_t kCModel = 0x801C0000, kCCam = 0x801D0000;

void empty_routine(CPU* cpu) { cpu->v0() = 0; }

// Empty stand-ins in call slots for one benchmark, the slots' routines put
// back when it ends: a later row (the wheels) calls the real ones again.
class EmptySlots {
 public:
  explicit EmptySlots(std::initializer_list<NativeFn*> slots) {
    for (NativeFn* slot : slots) saved_.push_back({slot, *slot}), *slot = empty_routine;
  }
  ~EmptySlots() {
    for (auto& [slot, fn] : saved_) *slot = fn;
  }
  EmptySlots(EmptySlots&& other) noexcept : saved_(std::move(other.saved_)) { other.saved_.clear(); }
  EmptySlots(const EmptySlots&) = delete;
  EmptySlots& operator=(const EmptySlots&) = delete;

 private:
  std::vector<std::pair<NativeFn*, NativeFn>> saved_;
};

[[nodiscard]] EmptySlots car_body_view() {
  render_part();
  for (uint32_t i = 0; i < 256; ++i) {  // the 64-bit division's bit lengths (synthetic)
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
  sw(kRPw + 0, kCCam);
  sw(kCCam + 24, 4096);
  sw(kCCam + 28, 4096);
  for (uint32_t i = 0; i < 3; ++i) sw(kRPw + 44 + 4 * i, 0);
  const int16_t identity[10] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0};
  for (uint32_t i = 0; i < 10; ++i) {
    sh(kRPw + 64 + 2 * i, uint32_t(identity[i]));
    sh(kRPw + 884 + 2 * i, uint32_t(identity[i]));
  }
  const int16_t box[9] = {-48, -96, 0, 0, 48, 96, 64, 0, 12};  // min, max, scale exponent
  for (uint32_t i = 0; i < 9; ++i) sh(kRPart + 60 + 2 * i, uint32_t(box[i]));
  sw(kRPart + 0, kRVerts);
  sw(kRPart + 4, kRVerts);
  sw(kCModel + 56, 0);
  sh(kCModel + 60, 1);
  sw(kCModel + 64, 1u << 30);
  sw(kCModel + 68, kRPart);
  sh(kRPw + 910, 6);
  sw(kRPw + 912, 0x10000000);
  sw(kRPw + 916, 0x00267FD3);
  return EmptySlots({&TA_SLOT(tamain_8006d12c), &TA_SLOT(tamain_8006d1c0), &TA_SLOT(tamain_8006d22c),
                     &TA_SLOT(tamain_8006d2a4), &TA_SLOT(tamain_8006d668), &TA_SLOT(tamain_8001e39c),
                     &TA_SLOT(tamain_8001e410), &TA_SLOT(tamain_8001e468)});
}

void BM_CarModelDriver(benchmark::State& state) {
  const EmptySlots stand_ins = car_body_view();
  sw(kRPw + 872, state.range(0) ? uint32_t(-512) : 512u);  // in front, or behind the camera
  for (auto _ : state) {
    sw(0x800bfe7c, kRPackets);
    run(tamain_8006cb7c, kRPw, kCModel + 60, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.SetLabel(state.range(0) ? "culled" : "drawn");
}
BENCHMARK(BM_CarModelDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The race's six cars on the car-body view, each drawn by the first car pass.
[[nodiscard]] EmptySlots six_car_view() {
  EmptySlots stand_ins = car_body_view();
  sw(0x800b6668, kCCam);
  sw(0x800b6368, kROt);
  sh(0x800bc1d6, 6);
  for (uint32_t n = 0; n < 6; ++n) {
    uint32_t car = 0x800b6880 + 3380 * n;
    sw(car + 12, 1);
    sh(car + 16, uint32_t(n));
    sh(car + 26, 1);
    sw(car + 2008, 100000 * n);
    for (uint32_t i = 0; i < 10; ++i) sh(car + 2248 + 2 * i, uint32_t(i % 4 == 0 ? 4096 : 0));
    sw(car + 2228, 24 * n - 60);
    sw(car + 2232, 0);
    sw(car + 2236, 512 + 64 * n);
    sw(car + 2336, kCModel);
  }
  return stand_ins;
}

// With geometry correction on and off (taken at a frame's start): off, the
// records are still made but no precise translation is looked up.
void BM_RaceCarPassSixCars(benchmark::State& state) {
  const EmptySlots stand_ins = six_car_view();
  pgxp_set_precise(state.range(0) != 0);
  pgxp_new_frame();
  for (auto _ : state) {
    sw(0x800bfe7c, kRPackets);
    run(tamain_80021da8, kRPw, 0, 0);
  }
  pgxp_set_precise(true);
  pgxp_new_frame();
}
BENCHMARK(BM_RaceCarPassSixCars)->Arg(1)->Arg(0)->ArgName("precise")->Unit(benchmark::kMicrosecond);

// One textured triangle of doubled screen area 2,000 x 2,000: 4^6 pieces.
void BM_DeepestSubdivision(benchmark::State& state) {
  render_view();
  gte_ctc2(&g_cpu, GTE_TRZ, 256);                       // one pixel per unit
  sh(kRVerts + 0, 0xFC18), sh(kRVerts + 2, 0xFC18);    // (-1000, -1000)
  sh(kRVerts + 8, 1000), sh(kRVerts + 10, 0xFC18);     // (1000, -1000)
  sh(kRVerts + 16, 0xFC18), sh(kRVerts + 18, 1000);    // (-1000, 1000)
  sw(kRPrims, 0u | 1u << 9 | 2u << 18);
  for (uint32_t w = 1; w < 7; ++w) sw(kRPrims + 4 * w, w == 3 ? 0x24808080u : 0);
  sh(kRPart + 52, 1);
  sw(kRPart + 8, kRPrims);
  for (auto _ : state) {
    sw(kRPw + 932, kRPackets);
    g_cpu.a0() = kRPart;
    g_cpu.a1() = kRPw;
    tamain_80072528(&g_cpu);
  }
  state.counters["packets"] = double(lw(kRPw + 932) - kRPackets) / 32;
}
BENCHMARK(BM_DeepestSubdivision)->Unit(benchmark::kMicrosecond);

// A triangle with a corner behind the near plane and one left of the left
// plane: two planes clipped, five corners, two packets.
void kernel_bench(benchmark::State& state, NativeFn fn) {
  render_view();
  gte_ctc2(&g_cpu, GTE_TRZ, 0);
  sw(kRPw + 92, 0);
  const int16_t corners[3][3] = {{-10, 0, 300}, {-400, 20, 300}, {30, 40, 60}};
  for (auto _ : state) {
    for (uint32_t k = 0; k < 3; ++k) {
      uint32_t slot = kRPw + 324 + 32 * k;
      for (uint32_t c = 0; c < 3; ++c) sh(slot + 2 * c, uint16_t(corners[k][c]));
      sw(slot + 12, 0x20402040u + k);
      sw(slot + 16, 0x00804020u << k);
    }
    sh(kRPw + 184, 3);
    sw(kRPw + 156, 0x20808080);
    sw(kRPw + 168, kROt);
    sw(kRPw + 172, kRPackets);
    g_cpu.a0() = kRPw;
    fn(&g_cpu);
  }
  state.counters["drawn"] = g_cpu.v0();
}
void BM_ClipFlat(benchmark::State& state) { kernel_bench(state, tamain_80068c78); }
BENCHMARK(BM_ClipFlat)->Unit(benchmark::kMicrosecond);
void BM_ClipShaded(benchmark::State& state) { kernel_bench(state, tamain_8006921c); }
BENCHMARK(BM_ClipShaded)->Unit(benchmark::kMicrosecond);
void BM_ClipShadedTextured(benchmark::State& state) { kernel_bench(state, tamain_8006982c); }
BENCHMARK(BM_ClipShadedTextured)->Unit(benchmark::kMicrosecond);
void BM_ClipTextured(benchmark::State& state) { kernel_bench(state, tamain_8006a67c); }
BENCHMARK(BM_ClipTextured)->Unit(benchmark::kMicrosecond);

// A car's wheels and its second pass, on the renderers' view: the car at
// (0, 0, 3,000), a synthetic sine table, a 24-quad wheel (12 tread and 12
// side quads) for every level, and a flat model of 40 triangles and 60 quads
// under the body. Six cars of a frame draw these six times.
constexpr uint32_t kWSine = 0x80094280, kWTable = 0x800974b4, kWModel = 0x80130000;
constexpr uint32_t kWSet = 0x80134000, kWFlat = 0x80135000, kWPackets = 0x80140000;
constexpr uint32_t kWWrite = 0x800bfe7c;  // tamain's primitive write pointer

void car_view() {
  render_view();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kWSine + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  const uint16_t view[9] = {4096, 0, 0, 0, 0xF000, 0, 0, 0, 4096};  // loads as the identity
  const uint16_t ident[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  for (uint32_t i = 0; i < 9; ++i) {
    sh(kRPw + 64 + 2 * i, view[i]);
    sh(kRPw + 884 + 2 * i, ident[i]);
  }
  for (uint32_t i = 0; i < 3; ++i) sw(kRPw + 44 + 4 * i, 0);
  sw(kRPw + 864, 0), sw(kRPw + 868, 0), sw(kRPw + 872, 3000);
  // The wheel: radius 64, width 48.
  auto ring = [](int j, int r, uint32_t at, int x) {
    double a = 6.283185307179586 * j / 12;
    sh(at, uint16_t(x)), sh(at + 2, uint16_t(int(r * std::cos(a)))), sh(at + 4, uint16_t(int(r * std::sin(a))));
    sh(at + 6, uint16_t(j * 16 | 0x4000));
  };
  sw(kWModel, 24);
  for (int j = 0; j < 12; ++j) {
    const uint32_t tread = kWModel + 4 + 32 * uint32_t(j), side = tread + 32 * 12;
    ring(j, 64, tread, -24), ring(j, 64, tread + 8, 24), ring(j + 1, 64, tread + 16, 24), ring(j + 1, 64, tread + 24, -24);
    ring(j, 64, side, 24), ring(j, 32, side + 8, 24), ring(j + 1, 32, side + 16, 24), ring(j + 1, 64, side + 24, 24);
  }
  for (uint32_t l = 0; l < 5; ++l) sw(kWTable + 4 * l, kWModel);
  const int16_t offsets[4][3] = {{-90, 40, 140}, {90, 40, 140}, {-90, 40, -130}, {90, 40, -130}};
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t c = 0; c < 3; ++c) sh(kWSet + 16 + 8 * i + 2 * c, uint16_t(offsets[i][c]));
  sh(kWSet + 48, 48), sh(kWSet + 50, 64), sh(kWSet + 52, 56), sh(kWSet + 54, 68);
  // The flat model: a 10 x 10 grid under the body, 40 of its cells as triangles.
  sh(kWFlat, 40), sh(kWFlat + 2, 60), sh(kWFlat + 4, 12);
  const int16_t box[8] = {-200, 20, -400, 0, 200, 21, 400, 0};
  for (uint32_t i = 0; i < 8; ++i) sh(kWFlat + 8 + 2 * i, uint16_t(box[i]));
  sw(kWFlat + 24, kWFlat + 0x100);
  uint32_t at = kWFlat + 0x100;
  auto point = [&](int gx, int gz) {
    sh(at, uint16_t(gx * 40 - 200)), sh(at + 2, 20), sh(at + 4, uint16_t(gz * 80 - 400));
    at += 8;
  };
  for (int n = 0; n < 100; ++n) {
    const int gx = n % 10, gz = n / 10;
    point(gx, gz), point(gx + 1, gz), point(gx + 1, gz + 1);
    if (n >= 40) point(gx, gz + 1);
  }
}

// One car's four wheels, on from the write pointer.
void car_wheels() {
  g_cpu.sp() = 0x801FFE00;
  sw(g_cpu.sp() + 16, 40);  // camber
  g_cpu.a0() = kRPw, g_cpu.a1() = kWSet, g_cpu.a2() = 300, g_cpu.a3() = 100;
  tamain_8007144c(&g_cpu);
}

void car_second_pass() {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.a0() = kRPw, g_cpu.a1() = kWFlat;
  tamain_8006d668(&g_cpu);
}

void BM_CarWheels(benchmark::State& state) {
  car_view();
  uint64_t packets = 0;
  for (auto _ : state) {
    sw(kWWrite, kWPackets);
    car_wheels();
    packets += (lw(kWWrite) - kWPackets) / 40;
  }
  if (packets == 0) state.SkipWithError("the wheels drew nothing");
  state.counters["quads"] = double(packets) / double(state.iterations());
}
BENCHMARK(BM_CarWheels)->Unit(benchmark::kMicrosecond);

// Arg 0: the box inside the view (fast path); 1: the near depth through the
// box (careful path).
void BM_CarSecondPass(benchmark::State& state) {
  car_view();
  if (state.range(0)) sh(kRPw + 8, 3000);
  uint64_t packets = 0;
  for (auto _ : state) {
    sw(kWWrite, kWPackets);
    car_second_pass();
    packets += lw(kWWrite) - kWPackets;
  }
  state.counters["packet_bytes"] = double(packets) / double(state.iterations());
}
BENCHMARK(BM_CarSecondPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The controller library on tamain's cells (synthetic data: the console's
// port registers, the step table, an empty second port), its driver called
// as the vertical blank calls it.
// An executable's controller library started on its cells with a digital
// pad in the first port.
void start_pad_library_of(const uint8_t* sig, std::initializer_list<std::array<uint32_t, 2>> cells,
                          NativeFn start, uint32_t buffers) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  timers_init();
  sio_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, sig, 16);
  dispatch_select();
  for (const auto& c : cells) sw(c[0], c[1]);
  run(start, buffers, buffers + 64, 0);
  const uint8_t report[4] = {0x00, 0x41, 0xFF, 0xFF};
  headless_set_pad(0, report, 4);
}

void start_pad_library() {
  start_pad_library_of(tamain_sig,
                       {{0x800b1ee8, 0x1F801040}, {0x800b1f50, 0}, {0x800b1f54, 1},
                        {0x800b1f58, 0xFFFFFFFF}, {0x800b1f5c, 0xFFFFFFFF}, {0x800b1f60, 0x1F801070},
                        {0x800b1f64, 0x1F801040}, {0x800b1f7c, 0x1F801040}, {0x800b1f84, 0x80081fc0},
                        {0x800b1f88, 0x80082008}, {0x800b1f8c, 0x800820e0}, {0x800b1f90, 0x800821a0},
                        {0x800b1f94, 0x8008222c}},
                       tamain_8007f900, 0x800c0b20);
}

// One vertical blank's driver; the deadline is the scheduler's, so the
// port's events come as the waits poll.
void pad_blank(NativeFn driver = tamain_800805bc) {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = g_cpu.cycles;  // the next poll takes the scheduler's deadline
  driver(&g_cpu);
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

// --- The race's controls of a frame: the controller read of the three
// control records (an analogue pad in the first port whose steering axis
// moves every frame, the second player's empty socket of a two-player race,
// the playback record not read), the player controls of the first player's
// recorded frame and of a frame played back from the second stream, against
// the 16.7 ms frame. The settings (a map reading the three axes) and the
// pedal curve are synthetic.
void race_controls(NativeFn fn, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
  g_cpu.a3() = a3;
  run(fn, a0, a1, a2);
}

void BM_RaceControlsFrame(benchmark::State& state) {
  constexpr uint32_t kDrive = 0x80130000, kRecvA = 0x800c0b20;
  start_pad_library();
  const uint8_t analogue[8] = {0x00, 0x73, 0xFF, 0xBF, 0x80, 0x40, 0xC0, 0x80};
  headless_set_pad(0, analogue, 8);
  for (int i = 0; i < 40; ++i) pad_blank();
  sb(kPadSettings1 + kPadSetFlag, 1);
  const uint8_t map[9] = {0, 1, 16 + 2, 16 + 1, 16 + 3, 12, 11, 10, 15};
  for (uint32_t i = 0; i < 9; ++i) sb(kPadSettings1 + kPadMap50 + i, map[i]);
  const uint8_t cal[4] = {0, 127, 128, 255};
  for (uint32_t i = 0; i < 4; ++i) sb(kPadSettings1 + kPadThrottle50 + i, cal[i]);
  const uint8_t steer_cal[3] = {128, 16, 112};
  for (uint32_t i = 0; i < 3; ++i) sb(kFixedSteerCal + i, steer_cal[i]);
  for (uint32_t i = 0; i < 16; ++i) sh(kPedalCurveTable + 2 * i, i * 4096 / 15);
  sb(kRaceKind, 2);
  run(tamain_80028a7c, 0, 0, 0);
  // The second stream: 20,000 frames of a moving axis, to be played.
  run(tamain_8002d38c, kStream2, 0, 0);
  sb(kControlB + kCrConnected, 1);
  sb(kControlB + kCrAnalogue, 7);
  for (uint32_t f = 0; f < 20000; ++f) {
    sb(kControlB + kCrSteer, (f / 5) & 0x7F);
    run(tamain_8002d69c, kStream2, kControlB, 0);
  }
  run(tamain_8002d7e4, kStream2, 0, 0);
  run(tamain_8002d38c, kStream2, 1, 0);
  run(tamain_8002d38c, kStream1, 0, 0);
  uint32_t frame = 0, restarts = 0;
  for (auto _ : state) {
    sb(kRecvA + 6, frame++ * 3);  // the left stick's x, read through the module's copy
    run(tamain_80029090, 0, 0, 0);
    race_controls(tamain_80020bdc, kDrive, kControlA, 1, kStream1);
    race_controls(tamain_80020bdc, kDrive, kControlC, 2, kStream2);
    if (lhu(kStream1 + kStreamEnded) != 0) run(tamain_8002d38c, kStream1, 0, 0), ++restarts;
    if (lhu(kStream2 + kStreamEnded) != 0) run(tamain_8002d38c, kStream2, 1, 0);
  }
  state.counters["analogue_flags"] = lbu(kControlA + kCrAnalogue);
  state.counters["recordings"] = restarts;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceControlsFrame)->Unit(benchmark::kMicrosecond);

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

void start_taos_pad_library() {
  start_pad_library_of(taos_sig,
                       {{0x80073aac, 0x1F801040}, {0x80073b14, 0}, {0x80073b18, 1},
                        {0x80073b1c, 0xFFFFFFFF}, {0x80073b20, 0xFFFFFFFF}, {0x80073b24, 0x1F801070},
                        {0x80073b28, 0x1F801040}, {0x80073b40, 0x1F801040}, {0x80073b48, 0x8004025c},
                        {0x80073b4c, 0x800402a4}, {0x80073b50, 0x8004037c}, {0x80073b54, 0x8004043c},
                        {0x80073b58, 0x800404c8}},
                       taos_8003db9c, 0x8007ab40);
}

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

// The disc file layer: LZ expansion in RAM (references at distance 2, copied
// byte by byte, and at distance 64, four bytes at a time), one sector through
// the read machine's ready callback into the sector ring (a double-speed
// drive gives one every 13.3 ms), and a look-up whose directory is held.
std::vector<uint8_t> lz_repeats(size_t out, uint32_t distance) {
  std::vector<uint8_t> s = {0};
  for (uint32_t i = 0; i < 8; ++i) s.push_back(uint8_t('a' + i * 3));
  for (size_t made = 8; made < out; made += 8 * 258) {
    s.push_back(0xFF);
    for (int i = 0; i < 8; ++i) {
      s.push_back(255);
      s.push_back(uint8_t(distance - 1));
    }
  }
  return s;
}

void BM_LzExpand(benchmark::State& state) {
  start_interrupt_layer();
  constexpr uint32_t kOut = 256 * 1024;
  std::vector<uint8_t> s = lz_repeats(kOut, uint32_t(state.range(0)));
  std::memcpy(g_ram + 0x100000, s.data(), s.size());
  for (auto _ : state) run(tamain_80071678, 0x80140000, 0x80100000, kOut);
  state.SetBytesProcessed(int64_t(state.iterations()) * kOut);
  state.counters["repeats"] = g_ram[0x140000 + kOut - 1] == g_ram[0x140000 + kOut - 1 - state.range(0)];
}
BENCHMARK(BM_LzExpand)->Arg(2)->Arg(64);

void BM_StreamedSector(benchmark::State& state) {
  start_cd_library();
  const uint32_t cases[8] = {0x80079d08, 0x80079d18, 0x80079d28, 0x80079d48,
                             0x80079d6c, 0x80079d90, 0x80079d74, 0x80079d84};
  for (uint32_t i = 0; i < 8; ++i) sw(0x8008e378 + 4 * i, cases[i]);
  sw(0x800b2074, 0x80079da8);  // the read machine's ready callback
  sb(0x80099506, 6);           // reading
  sb(0x80099503, 0);
  sw(0x800ad9e8, 0x80071b3c);  // the ring's data callback
  constexpr uint32_t kRing = 0x800b55e0, kList = 0x80100000, kSlots = 0x80101000;
  for (uint32_t i = 0; i < 16; ++i) sw(kList + 4 * i, kSlots + 2048 * i);
  sw(kRing, kList);
  // The sector's first twelve bytes as the drive hands them over here carry
  // the position the machine expects.
  std::vector<uint8_t> sector(2352);
  for (size_t i = 0; i < sector.size(); ++i) sector[i] = uint8_t(i * 7);
  uint32_t target = 1000, filed = 0;
  for (auto _ : state) {
    sw(0x800c0a80, target);
    sw(kRing + 4, kSlots);
    sw(kRing + 8, 0);
    sw(kRing + 12, 0);
    sw(kRing + 16, 100);
    uint32_t lba = target + 150;
    sector[24] = cdrom_bcd(lba / 4500);
    sector[25] = cdrom_bcd(lba / 75 % 60);
    sector[26] = cdrom_bcd(lba % 75);
    cdrom_queue(1, {0x22}, 0, sector);
    g_cpu.deadline = g_cpu.cycles;
    rt_event(&g_cpu);
    filed += lw(kRing + 12);
  }
  state.counters["filed"] = double(filed) / double(state.iterations());
  state.counters["double_speed_sector_us"] = 1e6 / 75;
}
BENCHMARK(BM_StreamedSector)->Unit(benchmark::kMicrosecond);

void BM_LookupHit(benchmark::State& state) {
  start_interrupt_layer();
  sb(0x80099507, 0);  // identified
  sb(0x80099508, 2);
  sb(0x80099506, 0);
  sb(0x800ad9e4, 0);
  sw(0x800ad9d4, 22);
  const char dir[] = "A/B", cwd[] = "/", name[] = "/A/B/F.BIN";
  std::memcpy(g_ram + 0x0c0a00, dir, sizeof dir);
  std::memcpy(g_ram + 0x0b1b98, cwd, sizeof cwd);
  std::memcpy(g_ram + 0x160000, name, sizeof name);
  std::memset(g_ram + 0x0c0200, 0, 2048);
  uint8_t* rec = g_ram + 0x0c0200;
  for (int r = 0; r < 3; ++r, rec += 40) {  // two others first, then the file
    rec[0] = 40;
    rec[2] = uint8_t(40 + r);
    rec[10] = 100;
    const char* n = r == 2 ? "F.BIN;1" : r == 1 ? "E.BIN;1" : "D.BIN;1";
    rec[32] = 7;
    std::memcpy(rec + 33, n, 7);
  }
  uint32_t found = 0;
  for (auto _ : state) {
    run(tamain_8007194c, 0x80160000, 0x80160100, 0);
    found += g_cpu.v0() == 0;
  }
  state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_LookupHit);

// The frame engine on tamain's records, on the graphics library above: a
// runner whose scene has only an exit test (ending the run after 600
// frames), each frame paced by the vertical blank and the swap's wait of
// every second frame; and the bookkeeping of a frame without its waits (the
// work buffer's preparation and prim-buffer switch, a swap that does not
// wait, the start of the drawing and its sync) on two 32-entry tables.
constexpr uint32_t kSceneAt = 0x80106000, kTables = 0x80107000, kFramePrims = 0x80108000;
constexpr uint32_t kExitAt = 0x80004000;
constexpr uint32_t kRunFrames = 600;
uint32_t g_frames_left = 0;
void exit_after(CPU* cpu) { ret(cpu, --g_frames_left == 0 ? 1 : 0); }
const FuncEntry kScene[] = {{kExitAt, exit_after}};

void start_frame_engine() {
  start_graphics_library();
  add_module_once({"scene", 0x80004000, 0x80005000, 0, nullptr, 0, kScene, 1});
  dispatch_select();
  const uint32_t mode[] = {0, 320, 240, 0, 240};  // entry 0: 320 x 240, buffer 1 below buffer 0
  for (uint32_t i = 0; i < 5; ++i) sh(0x800ad8dc + 2 * i, mode[i]);
  run(tamain_8006ed7c, 0, 0, 0);
  run(tamain_8006f058, kTables, kTables + 128, 32);
  run(tamain_8006f080, kFramePrims, kFramePrims + 0x2000, 0x2000);
  for (uint32_t i = 0; i < 40; i += 4) sw(kSceneAt + i, 0);
  sw(kSceneAt + 12, kExitAt);
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);  // the set-up's calls ran without events
}

void BM_FrameLoopEmptyScene(benchmark::State& state) {
  start_frame_engine();
  for (auto _ : state) {
    g_frames_left = kRunFrames;
    g_cpu.sp() = 0x801FFE00;
    g_cpu.a0() = kSceneAt;
    tamain_8006f154(&g_cpu);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  // Emulated frames per host second, against the console's 60.
  state.SetItemsProcessed(int64_t(state.iterations()) * kRunFrames);
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) * kRunFrames / 59.84,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoopEmptyScene)->Unit(benchmark::kMillisecond);

void BM_FrameBookkeeping(benchmark::State& state) {
  start_frame_engine();
  for (auto _ : state) {
    run(tamain_8006f8e0, 0, 0, 0);
    run(tamain_80078ab8, 3, 0, 0);
    run(tamain_80078b40, 1, 0, 0);
    run(tamain_80086b5c, 0, 0, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
}
BENCHMARK(BM_FrameBookkeeping);

// --- Movies (taos): a 320 x 240 frame's run-level stream built from its
// packed picture, and the frame through the motion decoder, its command in
// and its 20 slices out (the uploads not included), each against the 33 ms
// of the two vertical blanks a movie frame may take.
void start_motion_decoder() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  dma_init();
  mdec_init();
  gte_reset();
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_select();
  const uint32_t cells[][2] = {{0x80073dac, 0x1F801080}, {0x80073db0, 0x1F801084}, {0x80073db4, 0x1F801088},
                               {0x80073db8, 0x1F801090}, {0x80073dbc, 0x1F801094}, {0x80073dc0, 0x1F801098},
                               {0x80073ddc, 0x1F801820}, {0x80073de0, 0x1F801824}, {0x80073de4, 0x1F8010F0}};
  for (const auto& c : cells) sw(c[0], c[1]);
}

// A synthetic packed picture: per block its DC value and `coefficients`
// codes of run 0 (level +1, level -1 and an escape in turn), the DC table
// packed as LZ literals, the length rounded up to whole 32-word blocks.
std::vector<uint8_t> movie_frame(int w, int h, int coefficients) {
  int n = (w + 15) / 16 * ((h + 15) / 16) * 6;
  std::vector<uint8_t> dc(size_t(2 * n));
  for (int k = 0; k < n; ++k) dc[size_t(k)] = uint8_t(k * 7), dc[size_t(n + k)] = uint8_t(k * 13);
  std::vector<bool> bits;
  auto put = [&](uint32_t v, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back((v >> i) & 1);
  };
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c < coefficients; ++c) {
      if (c % 3 == 0) put(6, 3);
      else if (c % 3 == 1) put(7, 3);
      else put(1, 6), put(0x0402, 16);
    }
    put(2, 2);
  }
  uint32_t words = (uint32_t(n * (2 + coefficients)) + 1) / 2;
  words = (words + 31) / 32 * 32;
  std::vector<uint8_t> packed;
  for (size_t i = 0; i < dc.size(); i += 8) {
    packed.push_back(0);
    for (size_t j = i; j < i + 8 && j < dc.size(); ++j) packed.push_back(dc[j]);
  }
  if (packed.size() & 1) packed.push_back(0);
  std::vector<uint8_t> p;
  auto half = [&](uint32_t v) { p.push_back(uint8_t(v)), p.push_back(uint8_t(v >> 8)); };
  half(words), half(0x3000), half(uint32_t(w)), half(uint32_t(h)), half(uint32_t(packed.size()));
  p.insert(p.end(), packed.begin(), packed.end());
  std::vector<uint16_t> hw((bits.size() + 15) / 16 + 2, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) hw[i / 16] |= uint16_t(0x8000u >> (i % 16));
  for (uint16_t v : hw) half(v);
  return p;
}

constexpr uint32_t kMoviePic = 0x800a502c, kMovieCmd = 0x8008d02c, kMovieSlice = 0x80170000;

void BM_MovieFrameStream(benchmark::State& state) {
  start_motion_decoder();
  std::vector<uint8_t> pic = movie_frame(320, 240, int(state.range(0)));
  std::memcpy(g_ram + (kMoviePic & 0x1FFFFF), pic.data(), pic.size());
  for (auto _ : state) run(taos_8002afc0, kMoviePic, kMovieCmd, 0);
  state.counters["frame_budget_ms"] = 33.4;
  state.counters["stream_words"] = double(lhu(kMovieCmd));
}
BENCHMARK(BM_MovieFrameStream)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_MovieFrameDecode(benchmark::State& state) {
  start_motion_decoder();
  std::vector<uint8_t> pic = movie_frame(320, 240, int(state.range(0)));
  std::memcpy(g_ram + (kMoviePic & 0x1FFFFF), pic.data(), pic.size());
  run(taos_8002afc0, kMoviePic, kMovieCmd, 0);
  uint32_t moved = 0;
  for (auto _ : state) {
    run(taos_800425b8, 1, 0, 0);
    run(taos_8004271c, kMovieCmd, 1, 0);
    for (int slice = 0; slice < 20; ++slice) run(taos_800429f8, kMovieSlice, 12 * 240, 0);
    moved += lw(kMovieSlice + 4 * (12 * 240 - 1)) != 0;
  }
  state.counters["frame_budget_ms"] = 33.4;
  benchmark::DoNotOptimize(moved);
}
BENCHMARK(BM_MovieFrameDecode)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

// --- Title (taos): one emulated frame of the title screen, its input (the
// controller module's update and port 1's decode into the pad record) and
// its draw (the four item pictures uploaded to VRAM, each transfer waited
// for), on taos's own interrupt, graphics and controller copies with
// synthetic register cells and tables; against the 16.7 ms of a frame.
void start_taos_title() {
  start_taos_pad_library();
  dma_init();
  add_module_once({"handlers", 0x80002000, 0x80003000, 0, nullptr, 0, kHandlers, 2});
  dispatch_select();
  g_event_handlers[EV_VBLANK] = blank_only;
  static NoDrawing nothing;
  g_renderer = &nothing;
  // The interrupt manager's table and register cells.
  const uint32_t intr[][2] = {{0x800756bc, 0x80100000}, {0x80100008, 0x8004a1d4}, {0x8010000c, 0x80049f2c},
                              {0x80100010, 0x8004a31c}, {0x800756c0, 0x1F801070}, {0x800756c4, 0x1F801074},
                              {0x800756c8, 0x1F8010F0}, {0x8007573c, 0x1F8010F4}, {0x80075760, 0x1F801080},
                              {0x800756e4, 0x1F801814}, {0x800756e8, 0x1F801110}, {0x80075730, 0x1F801114}};
  for (const auto& c : intr) sw(c[0], c[1]);
  // The graphics driver table of taos's own routines, its print a routine
  // that does nothing, the VRAM limits and the register cells.
  const uint32_t slots[][2] = {{2, 0x800483f4},  {3, 0x80047bf4}, {4, 0x800482e0}, {6, 0x80048358},
                               {7, 0x80048060},  {8, 0x80047e24}, {11, 0x80047b14}, {13, 0x80048904},
                               {15, 0x80048a54}};
  for (const auto& s : slots) sw(0x80104000 + 4 * s[0], s[1]);
  sw(0x80074334, 0x80104000);
  sw(0x80074338, 0x80002000);
  for (uint32_t t = 0; t < 3; ++t) sw(0x800743bc + 4 * t, 1024), sw(0x800743c8 + 4 * t, 512);
  const uint32_t gpu[][2] = {{0x80074410, 0x1F801810}, {0x80074414, 0x1F801814}, {0x80074418, 0x1F8010A0},
                             {0x8007441c, 0x1F8010A4}, {0x80074420, 0x1F8010A8}, {0x80074424, 0x1F8010E0},
                             {0x80074428, 0x1F8010E4}, {0x8007442c, 0x1F8010E8}, {0x80074430, 0x1F8010F0},
                             {0x800743e8, 0x00FFFFFF}};
  for (const auto& c : gpu) sw(c[0], c[1]);
  sw(0x800737c4, 0x00000a1e);  // the default repeat entry: delay 30, period 10
  // The four item rectangles, 336 x 40 VRAM units (224 pixels) each, beside the background.
  for (uint32_t i = 0; i < 4; ++i) {
    sh(0x8004daa8 + 8 * i, 600), sh(0x8004daaa + 8 * i, 40 * i);
    sh(0x8004daac + 8 * i, 336), sh(0x8004daae + 8 * i, 40);
  }
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FFE00;
  run(taos_80049d98, 0, 0, 0);  // interrupt manager start
  run(taos_800462c8, 5, 0, 0);  // graphics reset without the diagnostic
  run(taos_800105a8, 0, 0, 0);  // the title's pad record
  const uint8_t copy[4] = {0x00, 0x41, 0xFF, 0xFF};  // a digital pad, as the driver receives it
  std::memcpy(g_ram + (0x8007ab40 & 0x1FFFFF), copy, 4);
  sw(0x8004dacc, 1);  // cursor, blink and idle count as the title starts
  sw(0x8004dac8, 0);
}

void BM_TaosTitleFrame(benchmark::State& state) {
  start_taos_title();
  for (auto _ : state) {
    sw(0x8004dad0, 1800);  // no time-out
    run(taos_800114dc, 0, 0, 0);
    run(taos_80011494, 0, 0, 0);
    benchmark::DoNotOptimize(lhu(0x80075790 + 2));
  }
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TaosTitleFrame)->Unit(benchmark::kMicrosecond);

// --- Menus (taos): one frame of a menu screen's host work, against the
// 16.7 ms frame: the logic step (both ports read and decoded through the
// controller module, which finds no pad; the top screen's input handler,
// the empty one; no stack action) and a 10-row GenMenu of 20 labels drawn, its cursor
// moving every eighth frame so that the window glides now and then. The
// drawer's primitives go to recorders that count them (text, sprites,
// rectangles, arrows, draw modes); the colours are the menu's own. taos's
// data is synthetic: the action table (every result does nothing), the kind
// table (every kind a size-2 label), the palette and pulse tables.
constexpr uint32_t kBenchMenu = 0x80150000, kBenchItems = 0x80150100;
constexpr uint32_t kBenchScreen = 0x80150300, kBenchLabels = 0x80150400, kBenchOt = 0x80151000;
int g_menu_prims = 0;

void menu_prim(CPU* cpu) {
  ++g_menu_prims;
  cpu->v0() = 0;
}
void menu_text_width(CPU* cpu) { cpu->v0() = 60; }

struct MenuSlot {
  NativeFn* slot;
  NativeFn saved;
};

// Puts the counting recorder in each slot, keeping what was there, and
// puts that back.
template <size_t N>
void record_menu_prims(MenuSlot (&slots)[N]) {
  for (MenuSlot& m : slots) {
    m.saved = *m.slot;
    *m.slot = menu_prim;
  }
  g_menu_prims = 0;
}
template <size_t N>
void restore_menu_slots(MenuSlot (&slots)[N]) {
  for (MenuSlot& m : slots) *m.slot = m.saved;
}

void start_taos_menu() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_select();
  sw(0x80078638, 0x80078640);               // the current MenuWork
  sw(0x80078640 + 192, kBenchScreen);       // alone on its stack
  sw(kBenchScreen + 8, 0x800146ac);         // input: the empty handler
  for (uint32_t k = 0; k < 8; ++k) sw(0x8004ba3c + 4 * k, 0x80014690);  // nothing
  sw(0x8004dd2c, 0x0F0F0F0F);               // blink pattern
  for (uint32_t i = 0; i < 3 * 17; ++i) sb(0x8004dce8 + i, 128 + 7 * (i / 3));  // pulse
  for (uint32_t i = 0; i < 3 * 8; ++i) sb(0x8004dc68 + i, 32 * (i % 8));       // palette
  g_ram[0x7ab40] = g_ram[0x7ab80] = 0xFF;  // both receive buffers: no pad
  for (uint32_t k = 0; k < 15; ++k) sw(0x8004c61c + 4 * k, 0x800231f4);
  sb(kBenchMenu + 0, 20);                   // count
  sb(kBenchMenu + 2, 10);                   // rows
  sw(kBenchMenu + 4, kBenchItems);
  sb(kBenchMenu + 8, 0);                    // centred
  sb(kBenchMenu + 9, 16);
  sb(kBenchMenu + 10, 4);
  for (uint32_t i = 0; i < 20; ++i) {
    sb(kBenchItems + 8 * i, 0);
    sw(kBenchItems + 8 * i + 4, kBenchLabels + 16 * i);
    std::memcpy(g_ram + ((kBenchLabels + 16 * i) & 0x1FFFFF), "MENU ROW", 9);
  }
}

void BM_TaosMenuFrame(benchmark::State& state) {
  start_taos_menu();
  MenuSlot slots[] = {
      {&TA_SLOT(taos_8002b484), nullptr}, {&TA_SLOT(taos_8002b5f4), nullptr},
      {&TA_SLOT(taos_8002b704), nullptr}, {&TA_SLOT(taos_8001e500), nullptr},
      {&TA_SLOT(taos_8001e578), nullptr}, {&TA_SLOT(taos_8002a074), nullptr},
      {&TA_SLOT(taos_8001ed70), nullptr}, {&TA_SLOT(taos_8001edb8), nullptr},
      {&TA_SLOT(taos_8002a030), nullptr},
  };
  record_menu_prims(slots);
  TA_SLOT(taos_8002b5f4) = menu_text_width;
  uint32_t frame = 0;
  for (auto _ : state) {
    run(taos_80014414, 0, 0, 0);
    // The list input's part: the previous cursor, a step every eighth frame.
    sb(kBenchMenu + 12, lbu(kBenchMenu + 1));
    if (++frame % 8 == 0) sb(kBenchMenu + 1, (lbu(kBenchMenu + 1) + 1) % 20);
    g_cpu.a3() = 40;
    sw(0x801FFE00 + 20, 255);               // brightness
    sw(0x801FFE00 + 24, 0);                 // no row list
    run(taos_80022bcc, kBenchOt, kBenchMenu, 160);
  }
  restore_menu_slots(slots);
  state.counters["prims"] = benchmark::Counter(g_menu_prims, benchmark::Counter::kAvgIterations);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TaosMenuFrame)->Unit(benchmark::kMicrosecond);

// --- Time text (taos): the race executable's body on texts found in taos's
// image by their shape. A call on texts already found (the course cards and
// the recordings list draw a few a frame), and the search itself, once a
// start of taos, over an image of synthetic code bytes.

constexpr uint32_t kTaosImage = 0x80010000, kTaosImageEnd = 0x80075778;
constexpr uint32_t kTimeBuffer = 0x80180000;

// Synthetic code bytes over taos's image (its RAM kept, to be put back), the
// format engine's tables and the three texts at `at`.
std::vector<uint8_t> taos_image_for_time_texts() {
  const uint32_t from = kTaosImage & 0x1FFFFF, to = kTaosImageEnd & 0x1FFFFF;
  std::vector<uint8_t> kept(g_ram + from, g_ram + to);
  uint32_t x = 12345;
  for (uint32_t i = from; i < to; ++i) g_ram[i] = uint8_t((x = x * 1103515245 + 12345) >> 24);
  plant_format_tables(0x80041960, 0x8004c400, 0x8004c400 + 0x236F0);  // taos's format engine
  return kept;
}
void put_time_texts(uint32_t at, bool present) {
  const char run[] = "no time\0%u:%02u.%03u\0\0\0\0%u:%02u:%02u.%u";
  std::memset(g_ram + ((at - 4) & 0x1FFFFF), 0, sizeof run + 8);
  if (present) std::memcpy(g_ram + (at & 0x1FFFFF), run, sizeof run);
}
void put_back_taos_image(const std::vector<uint8_t>& kept) {
  std::memcpy(g_ram + (kTaosImage & 0x1FFFFF), kept.data(), kept.size());
}

void BM_TaosTimeText(benchmark::State& state) {
  const std::vector<uint8_t> kept = taos_image_for_time_texts();
  put_time_texts(0x80060000, true);
  for (auto _ : state) {
    run(taos_8002c9d8, kTimeBuffer, 83456, 0);
    benchmark::DoNotOptimize(lw(kTimeBuffer));
  }
  put_back_taos_image(kept);
}
BENCHMARK(BM_TaosTimeText)->Unit(benchmark::kMicrosecond);

// Each turn moves the texts, so that the one found no longer holds and the
// whole image is searched again; the no-time text alone is copied.
void BM_TaosTimeTextSearch(benchmark::State& state) {
  const std::vector<uint8_t> kept = taos_image_for_time_texts();
  uint32_t at = 0x80060000;
  for (auto _ : state) {
    state.PauseTiming();
    put_time_texts(at, false);
    at = at == 0x80060000 ? 0x80030000 : 0x80060000;
    put_time_texts(at, true);
    state.ResumeTiming();
    run(taos_8002c9d8, kTimeBuffer, 0, 0);
    benchmark::DoNotOptimize(lw(kTimeBuffer));
  }
  put_back_taos_image(kept);
}
BENCHMARK(BM_TaosTimeTextSearch)->Unit(benchmark::kMillisecond);

// --- Menus (tamain): one frame of the race executable's menu framework,
// against the 16.7 ms frame: the logic step (the frame counters, both ports
// read and decoded through tamain's controller module, which finds no pad,
// the top screen's input handler, the empty one, acting on nothing), then
// the framed screen standing still in the bottom-bar style: its big-text
// title, underline and bar, its own draw routine (the empty one), the
// button guide's extra sprite and row, the bottom line and the frame's
// drawing areas. The text, big-text, rectangle, sprite, drawing-area and
// draw-mode routines under the drawer are recorders that count; the tables (actions, drawing and guide cases), palette, pulse
// table and guide sprites are synthetic.
constexpr uint32_t kTamainMW = 0x800bdd40, kTamainScreen = 0x80150300, kTamainTitle = 0x80150400;
constexpr uint32_t kTamainEmpty = 0x8003a374, kTamainOt = 0x80151000;

void start_tamain_menu() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  sw(0x800bdd38, kTamainMW);  // the current MenuWork
  sw(kTamainMW + kMenuStack, kTamainScreen);
  sw(kTamainMW + kMenuLayerDrawn, kTamainOt);
  sw(kTamainScreen + kScreenTitle, kTamainTitle);
  sw(kTamainScreen + kScreenInput, kTamainEmpty);
  sw(kTamainScreen + kScreenDraw, kTamainEmpty);
  sb(kTamainScreen + kScreenColour, 2);
  std::memcpy(g_ram + (kTamainTitle & 0x1FFFFF), "PIT SETTINGS", 13);
  for (uint32_t k = 0; k < 8; ++k) sw(0x8008cc34 + 4 * k, 0x80035d34);  // every result: nothing
  const uint32_t draw_cases[5] = {0x80035830, 0x800358b4, 0x800358f0, 0x80035880, 0x80035844};
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008cc0c + 4 * k, draw_cases[k]);
  const uint32_t guide_cases[5] = {0x8003b3c8, 0x8003b384, 0x8003b3a4, 0x8003b3c8, 0x8003b3c8};
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008cdf8 + 4 * k, guide_cases[k]);
  for (uint32_t i = 0; i < 3 * 16; ++i) sb(0x80091abc + i, 16 * (i % 16));       // palette
  for (uint32_t i = 0; i < 3 * 17; ++i) sb(0x80091b3c + i, 128 + 7 * (i / 3));  // pulse
  sw(0x80091b80, 0x0F0F0F0F);                                                   // blink pattern
  for (uint32_t k = 0; k < 5; ++k) {                                            // guide rows, extra sprite
    sw(0x80092378 + 16 * k + 8, 0x00100040 + k);
    sw(0x80092378 + 16 * k + 12, 0x00200000 + 0x101 * k);
  }
  g_ram[0xc0b20] = g_ram[0xc0b60] = 0xFF;  // both receive buffers: no pad
}

void BM_TamainMenuFrame(benchmark::State& state) {
  start_tamain_menu();
  MenuSlot slots[] = {
      {&TA_SLOT(tamain_8003a8bc), nullptr}, {&TA_SLOT(tamain_8003a874), nullptr},
      {&TA_SLOT(tamain_8006c770), nullptr}, {&TA_SLOT(tamain_8006c840), nullptr},
      {&TA_SLOT(tamain_8006c854), nullptr}, {&TA_SLOT(tamain_8006f4d0), nullptr},
      {&TA_SLOT(tamain_8006f478), nullptr}, {&TA_SLOT(tamain_8007069c), nullptr},
      {&TA_SLOT(tamain_8006f570), nullptr},
  };
  record_menu_prims(slots);
  TA_SLOT(tamain_8003a8bc) = menu_text_width;
  for (auto _ : state) {
    run(tamain_80035ab8, 0, 0, 0);
    sb(kTamainMW + kMenuFrameStyle, 0x11);  // what a screen with a guide asks for: row 1, the extra sprite
    run(tamain_800357d8, 0, 0, 0);
  }
  restore_menu_slots(slots);
  state.counters["prims"] = benchmark::Counter(g_menu_prims, benchmark::Counter::kAvgIterations);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamainMenuFrame)->Unit(benchmark::kMicrosecond);
// The course queries on the model's oval (tests/game/gen_course.py), parsed
// in the load area: a wheel's position lookup (section walk, polygon search,
// surface height), a car's course distance, one edge crossing test of four
// movements, and a race frame's queries of six cars (four wheels, a
// distance and a wheel contact each: 24 lookups, 6 distances, 18 crossing
// tests).
namespace course_bench {
#include "tests/game/course_vectors.inc"
}  // namespace course_bench

constexpr uint32_t kCoursePos = 0x80100100, kCourseContacts = 0x80100200, kCoursePoint = 0x80100400;

void start_course_queries() {
  using namespace course_bench;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);  // the division's bit-length table
  }
  for (uint32_t k = 0; k < 8; ++k) {
    sb(0x8008f764 + k, kMeshSizes[k]);
    sw(0x800911b4 + 4 * k, kModelSizes[k]);
  }
  for (uint32_t i = 0; i < 14; ++i) sw(0x8008bbfc + 4 * i, kPairCases[i]);
  for (uint32_t i = 0; i < sizeof kOvalCourseFile; ++i) sb(0x800d700c + i, kOvalCourseFile[i]);
  run(tamain_80024b14, 0x800d700c, 0, 0);
}

// A wheel's lookup: case k of the oval's.
void course_lookup(size_t k) {
  using namespace course_bench;
  static std::vector<LookupCase> oval;
  if (oval.empty())
    for (const LookupCase& l : kLookupCases)
      if (l.course == kOvalCourse) oval.push_back(l);
  const LookupCase& l = oval[k % oval.size()];
  sh(kCoursePos + 4, l.hint);
  sw(kCoursePos + 8, uint32_t(l.x));
  sw(kCoursePos + 12, uint32_t(l.y));
  sw(kCoursePos + 16, uint32_t(l.z));
  run(tamain_80025a2c, kCoursePos, 0, 0);
}

void course_distance(size_t k) {
  using namespace course_bench;
  const DistanceCase& d = kDistanceCases[4 + k % (std::size(kDistanceCases) - 4)];  // the oval's
  sw(kCoursePoint, uint32_t(d.x));
  sw(kCoursePoint + 4, uint32_t(d.y));
  sw(kCoursePoint + 8, uint32_t(d.z));
  run(tamain_80023f74, d.hint, kCoursePoint, 0);
}

// The oval's four movements of its contact cases (section 2).
void course_movements() {
  using namespace course_bench;
  const ContactCase* g = &kContactCases[std::size(kContactCases) - 4];
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t w = kCourseContacts + 44 * k;
    sw(w, uint32_t(g[k].start[0]));
    sw(w + 4, uint32_t(g[k].start[1]));
    sw(w + 12, uint32_t(g[k].end[0]));
    sw(w + 16, uint32_t(g[k].end[1]));
    sw(w + 24, 4096);
  }
}

void BM_CourseWheelLookup(benchmark::State& state) {
  start_course_queries();
  size_t k = 0;
  for (auto _ : state) {
    course_lookup(k++);
    benchmark::DoNotOptimize(lw(kCoursePos + 20));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseWheelLookup);

void BM_CourseDistance(benchmark::State& state) {
  start_course_queries();
  size_t k = 0;
  for (auto _ : state) {
    course_distance(k++);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseDistance);

void BM_CourseCrossingTest(benchmark::State& state) {
  start_course_queries();
  const uint32_t s2 = course_bench::kOvalSections[2];
  for (auto _ : state) {
    course_movements();
    run(tamain_800241ac, kCourseContacts, s2, 0);
    benchmark::DoNotOptimize(lw(kCourseContacts + 24));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseCrossingTest);

void BM_CourseQueriesSixCars(benchmark::State& state) {
  start_course_queries();
  size_t k = 0;
  for (auto _ : state) {
    for (int car = 0; car < 6; ++car) {
      for (int wheel = 0; wheel < 4; ++wheel) course_lookup(k++);
      course_distance(k);
      course_movements();
      run(tamain_80023f00, 2, kCourseContacts, 0);
    }
    benchmark::DoNotOptimize(lw(kCourseContacts + 24));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseQueriesSixCars)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// A replay's zooming trackside camera (kind 3) on a cubic path over the
// model's oval, per frame of the race's work: the trackside choice and the
// entry lookup, the path, the section walk of the course, the look-at, the
// zoom by the car's distance and the projection set-up, then the update's
// view rotation and movement. The car moves along the oval's lookup points,
// 0.6 % of the lap a frame; the sine table is synthetic.
constexpr uint32_t kTcTable = 0x801c0000, kTcEntry = 0x801c0010, kTcModel = 0x801c1000, kTcPart = 0x801c1100;

void BM_TracksideCameraCubic(benchmark::State& state) {
  using namespace course_bench;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  std::vector<LookupCase> oval;
  for (const LookupCase& l : kLookupCases)
    if (l.course == kOvalCourse) oval.push_back(l);
  const uint32_t length = lw(lw(0x800bc1d8));
  sb(kRaceKind, 0);
  run(tamain_8001df84, kCamera0, kCars, 0x800bc1f0);
  sh(kCamera0 + kCamViewMode, 1);
  sw(kReplay, 1);
  for (uint32_t i = 0; i < 9; ++i) sh(0x800bffb0 + 2 * i, i % 4 == 0 ? 4096 : 0);
  // The table: one kind-3 entry over the whole lap, its cubic path through
  // four of the oval's points.
  sw(lw(0x800bc1e0) + 24, kTcTable);
  sh(kTcTable, 1), sh(kTcTable + 2, 0), sw(kTcTable + 4, kTcEntry);
  sh(kTcEntry, 3), sh(kTcEntry + 2, 1), sh(kTcEntry + 4, 99), sh(kTcEntry + 6, uint16_t(oval[0].hint));
  sw(kTcEntry + 8, 0), sw(kTcEntry + 12, length);
  sh(kTcEntry + 16, 900), sh(kTcEntry + 18, 120), sh(kTcEntry + 20, 2048);
  const uint32_t path = kTcEntry + 28;
  sh(path, 1), sh(path + 2, 4);
  for (uint32_t i = 0; i < 4; ++i) {
    const LookupCase& p = oval[i % oval.size()];
    const uint32_t e = path + 4 + 56 * i;
    const int32_t v[14] = {int32_t(length / 4), p.x, p.y + 0x30000, p.z, 1 << 24,
                           0x1000, -0x2000, 0x8000, 0x400, 0x800, -0x400, -0x1000, 0x2000, 0x4000};
    for (uint32_t k = 0; k < 14; ++k) sw(e + 4 * k, uint32_t(v[k]));
  }
  sw(kCars + kCarModel, kTcModel);
  sw(kTcModel + 68, kTcPart);
  sh(kTcPart + 76, 16), sh(kTcPart + 78, 30000);
  sh(kCars + kCarLap, 1);
  size_t k = 0;
  uint32_t distance = 0;
  for (auto _ : state) {
    const LookupCase& c = oval[k++ % oval.size()];
    distance = (distance + length / 160) % length;
    sw(kCars + kCarCourseDistance, distance);
    sw(kCars + kCarPlacement, uint32_t(c.x)), sw(kCars + kCarPlacement + 4, uint32_t(c.y)),
        sw(kCars + kCarPlacement + 8, uint32_t(c.z));
    run(tamain_8001e07c, kCamera0, 0, 0);
    benchmark::DoNotOptimize(lw(kCamera0 + kCamSpeed));
  }
  state.counters["zoom"] = lhu(kCamera0 + kCamH);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TracksideCameraCubic)->Unit(benchmark::kMicrosecond);

// The course renderers: ns per polygon of each kind and family over 1,000
// small polygons inside the view (a section through its renderer, the
// transform and the lamps on stand-ins, so that the figure is the
// renderer's own in a fixed view; a course object's model), the worst subdivisions (a textured triangle and quad split
// to the fifth level, a quad in six packets), a billboard, and 3,000 mixed
// section polygons against the frame.
constexpr uint32_t kCPw = 0x1F800000, kCOt = 0x80100000, kCOtEntries = 4192, kCPool = 0x80108000;
constexpr uint32_t kCSection = 0x8010C000, kCObject = 0x8010C800, kCRecords = 0x80110000;
constexpr uint32_t kCCue = 0x8018C000, kCTextures = 0x80190000, kCPackets = 0x801A0000;
constexpr uint32_t kCCommands[9] = {0, 0x20, 0x28, 0x30, 0x38, 0x24, 0x2C, 0x34, 0x3C};
constexpr uint32_t kCTz = 256;

void course_transform(CPU* cpu) {  // identity rotation, translation (0, 0, 256)
  const uint32_t rot[5] = {4096, 0, 4096, 0, 4096};
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + i, rot[i]);
  gte_ctc2(cpu, GTE_TRX, 0);
  gte_ctc2(cpu, GTE_TRY, 0);
  gte_ctc2(cpu, GTE_TRZ, kCTz);
}

void course_view() {
  g_cpu = CPU{};
  mem_init();
  gte_reset();
  TA_SLOT(tamain_80026e78) = course_transform;
  TA_SLOT(tamain_800267b4) = empty_routine;
  course_transform(&g_cpu);
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
  gte_ctc2(&g_cpu, GTE_H, 256);
  for (int i = 0; i < 3; ++i) gte_ctc2(&g_cpu, GTE_RFC + i, 0x800);
  for (uint32_t k = 0; k < 4096; ++k) sh(kCCue + 2 * k, k);
  sh(kCTextures + kTdThreshold, 400);
  for (uint32_t j = 0; j < 3; ++j) {
    sw(kCTextures + kTdNear + 4 * j, 0x7FC01020u + j);
    sw(kCTextures + kTdFar + 4 * j, 0x00151020u + j);
  }
  sh(kCPw + kPwWidth, 320);
  sh(kCPw + kPwHeight, 240);
  sh(kCPw + kPwH, 256);
  sh(kCPw + kPwHalfCos, 2048);
  sw(kCPw + kPwSecCue, kCCue);
  sw(kCPw + kPwSecTextures, kCTextures);
  sw(kCPw + kPwObjModel, kCObject);
  sw(kCPw + kPwObjVertices, kCPool);
  sw(kCPw + kPwObjCue, kCCue);
  for (uint32_t m : {kCSection + kSecMesh, kCObject}) {
    sw(m + kPmVertices, kCPool);
    sw(m + kPmPolygons, kCRecords);
  }
}

void course_grid(int spacing) {  // 16 x 32 vertices
  for (uint32_t i = 0; i < 512; ++i) {
    sh(kCPool + 8 * i, uint32_t(int(i % 16) * spacing - 8 * spacing));
    sh(kCPool + 8 * i + 2, uint32_t(int(i / 16) * spacing - 16 * spacing));
    sh(kCPool + 8 * i + 4, (i * 7) % 64);
  }
}

// Records of the kinds, `per_kind[k]` of kind k + 1, each on a grid square
// (corners v, v + 1, v + 17, v + 16) or on corners 0..3; gives the end.
uint32_t course_records(bool object, const uint32_t* per_kind, bool grid) {
  const uint32_t model = object ? kCObject : kCSection + kSecMesh;
  uint32_t at = kCRecords;
  for (uint32_t kind = 1; kind <= 8; ++kind) {
    const uint32_t bytes = object ? kObjPolyBytes[kind - 1] : kSecPolyBytes[kind - 1];
    for (uint32_t n = 0; n < per_kind[kind - 1]; ++n) {
      const uint32_t v = grid ? (n * 3 + kind * 61) % 480 : 0;
      const uint32_t a = v, b = grid ? v + 1 : 1, c = grid ? v + 17 : 2, d = grid ? v + 16 : 3;
      sw(at, object ? a | b << 10 | c << 20 : a | b << 9 | c << 18);
      sw(at + 4, d);
      for (uint32_t w = 2; w < bytes / 4; ++w) sw(at + 4 * w, 0x00406080u + w);
      sw(at + kPolyColour, 0x00406080u | kCCommands[kind] << 24);
      if (object && kind >= 5)
        for (uint32_t w = 0; w < 3; ++w)
          sw(at + kObjTexture + 4 * w, 0x7FC00000u | (w * 20) | (w * 10) << 8);
      at += bytes;
    }
    sh(model + kPmCounts + 2 * (kind - 1), per_kind[kind - 1]);
  }
  sw(model + kPmLamps, at);
  return at;
}

void course_reset_frame() {  // as a frame starts: the table empty, the precise positions aged
  pgxp_new_frame();
  for (uint32_t k = 0; k < kCOtEntries; ++k) sw(kCOt + 4 * k, 0x00FFFFFF);
  sw(kCPw + kPwSecOt, kCOt + 64);
  sw(kCPw + kPwSecPacket, kCPackets);
  sw(kCPw + kPwObjOt, kCOt);
  sw(kCPw + kPwObjPacket, kCPackets);
  sw(kCPw + kPwObjRecord, kCRecords);
}

uint32_t course_draw(bool object) {
  course_reset_frame();
  if (object) {
    run(tamain_800150a4, kCPw, kCObject, 0);
    return lw(kCPw + kPwObjPacket);
  }
  run(tamain_80010154, kCPw, kCSection, 0);
  return lw(kCPw + kPwSecPacket);
}

uint32_t count_packets(uint32_t end, uint32_t begin = kCPackets) {
  uint32_t packets = 0;
  for (uint32_t p = begin; p < end; p += 4 + 4 * (lw(p) >> 24)) ++packets;
  return packets;
}

void BM_CoursePolygon(benchmark::State& state) {
  const bool object = state.range(0) != 0;
  const uint32_t kind = uint32_t(state.range(1));
  course_view();
  course_grid(6);
  uint32_t per_kind[8] = {};
  per_kind[kind - 1] = 1000;
  course_records(object, per_kind, true);
  uint32_t end = 0;
  for (auto _ : state) end = course_draw(object);
  state.counters["per_polygon"] = benchmark::Counter(
      1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["packets"] = count_packets(end);
  static const char* const kKinds[9] = {
      "",        "flat tri", "flat quad",      "Gouraud tri",    "Gouraud quad",
      "tex tri", "tex quad", "shaded tex tri", "shaded tex quad"};
  state.SetLabel(std::string(object ? "object " : "section ") + kKinds[kind]);
}
BENCHMARK(BM_CoursePolygon)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->Unit(benchmark::kMicrosecond);

// One textured polygon of either family at depth 256: a triangle (kind 5)
// or a square (kind 6) of side 2,000, split to the last level (4,096 pieces
// and the fillers; the GTE's signed area of each piece and filler keeps its
// precise polygon, the most of the time), or a square of side 28 in six
// packets.
void BM_CourseSubdivision(benchmark::State& state) {
  const bool object = state.range(0) != 0;
  const int what = int(state.range(1));  // 0 triangle deepest, 1 quad deepest, 2 six packets
  course_view();
  const int side = what == 2 ? 28 : 2000;
  const int at[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t corner = what == 0 && i == 2 ? 3 : i;  // the triangle: a, b, d
    sh(kCPool + 8 * i, uint32_t(at[corner][0] - side / 2));
    sh(kCPool + 8 * i + 2, uint32_t(at[corner][1] - side / 2));
    sh(kCPool + 8 * i + 4, 0);
  }
  uint32_t per_kind[8] = {};
  per_kind[what == 0 ? 4 : 5] = 1;
  course_records(object, per_kind, false);
  uint32_t end = 0;
  for (auto _ : state) end = course_draw(object);
  state.counters["packets"] = count_packets(end);
  static const char* const kWhat[3] = {"triangle deepest", "quad deepest", "quad six packets"};
  state.SetLabel(std::string(object ? "object " : "section ") + kWhat[what]);
}
BENCHMARK(BM_CourseSubdivision)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// 100 billboards of 16 x 24 in a row before the camera, with the GTE upright.
void BM_SectionBillboards(benchmark::State& state) {
  course_view();
  const uint32_t rot[5] = {4096, 0, 0xF0000000, 0x10000000, 0};  // rows (1 0 0) (0 0 -1) (0 1 0)
  for (int i = 0; i < 5; ++i) gte_ctc2(&g_cpu, GTE_RT + i, rot[i]);
  for (uint32_t n = 0; n < 100; ++n) {
    const uint32_t b = kCRecords + kBbBytes * n;
    sh(b + kBbX, uint32_t(int(n) * 3 - 150));
    sh(b + kBbZ, 0);
    sh(b + kBbY, 0);
    sh(b + kBbTexture, 0);
    sh(b + kBbWidth, 16);
    sh(b + kBbHeight, 24);
    sw(b + kBbColour, 0x2C808080);
  }
  for (auto _ : state) {
    course_reset_frame();
    run(tamain_80026564, kCPw, kCRecords, 100);
  }
  state.counters["per_billboard"] = benchmark::Counter(
      100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["packets"] = count_packets(lw(kCPw + kPwSecPacket));
}
BENCHMARK(BM_SectionBillboards)->Unit(benchmark::kMicrosecond);

// A frame's worth of section polygons: 375 of each kind, one section.
void BM_CourseMixedFrame(benchmark::State& state) {
  course_view();
  course_grid(6);
  const uint32_t per_kind[8] = {375, 375, 375, 375, 375, 375, 375, 375};
  course_records(false, per_kind, true);
  uint32_t end = 0;
  for (auto _ : state) end = course_draw(false);
  state.counters["packets"] = count_packets(end);
  state.counters["frame_us"] = 1e6 / 60;
}
BENCHMARK(BM_CourseMixedFrame)->Unit(benchmark::kMicrosecond);

// taos's car screen: a frame of its input handler (input waiting, as while
// the screen slides) whose car display step expands the shown car's texture
// file, 49,152 bytes of literals (the packer's worst case), into the slot's
// buffer; and a steady frame with the car shown and the maker loaded. The
// stage table and the archive are synthetic; the colour cycle stands in.
constexpr uint32_t kShowPacked = 0x80100000, kShowMenuWork = 0x80078640;

void car_screen_frame_setup(uint32_t state) {
  for (NativeFn* slot : {&TA_SLOT(taos_80012718), &TA_SLOT(taos_80023da4)}) *slot = empty_routine;
  sw(0x80078638, kShowMenuWork);
  sb(kShowMenuWork, 0);                           // input waiting
  sb(0x80078883, 0);                              // maker 0, car 0
  sb(0x8004e4cd, 0);
  sb(0x8004e38c, 0);                              // its table index 0
  sb(0x80076392, 2);                              // maker loaded
  sw(0x800788a0, kShowPacked);                    // entry 0: texture file and size
  sw(0x800788a4, 49152);
  sb(0x800788b0, 1);                              // present
  sw(0x8004c154 + 4 * 3, 0x80018364);             // state 3 expands the texture
  sb(0x8004dd30, 0);                              // slot 0's frame
  uint32_t at = kShowPacked;
  for (uint32_t group = 0; group < 49152 / 8; ++group) {
    sb(at++, 0);
    for (uint32_t i = 0; i < 8; ++i) sb(at++, (group * 8 + i) * 37);
  }
  sb(0x80076386, state);
}

void BM_CarScreenTextureFrame(benchmark::State& state) {
  car_screen_frame_setup(3);
  for (auto _ : state) {
    sb(0x80076386, 3);
    run(taos_8001a304, 0, 0, 0);
    benchmark::DoNotOptimize(lbu(0x8014702c + 49151));
  }
  state.counters["frame_budget_ms"] = 16.7;
  state.SetBytesProcessed(int64_t(state.iterations()) * 49152);
}
BENCHMARK(BM_CarScreenTextureFrame)->Unit(benchmark::kMicrosecond);

void BM_CarScreenSteadyFrame(benchmark::State& state) {
  car_screen_frame_setup(8);
  for (auto _ : state) {
    run(taos_8001a304, 0, 0, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CarScreenSteadyFrame)->Unit(benchmark::kMicrosecond);

// --- AI drivers and course progress ---
// Six AI cars on the model's oval (tests/game/gen_course.py), its racing
// lines set up, spread along the lap at speed: the drive of one car (the
// brake point, the target search, the pursuit, the pedals and the line
// re-pick with its corner-speed refresh), the per-car progress of one car
// (course distance, crossings, the pit lane's progress), and a frame's
// drive and progress of all six. The cars do not move between iterations:
// every call does a frame's work on the same standing picture.
namespace ai_bench {
#include "tests/game/ai_vectors.inc"
}  // namespace ai_bench

constexpr uint32_t kAiParamsAt = 0x80118000, kAiOut = 0x80119000;
constexpr uint32_t kAiCars = 6;

uint32_t ai_car(uint32_t i) { return kCars + kCarSize * i + kCarObject; }

// The start section's and the line routines' stand-ins, in their slots.
void ai_start_section(CPU* cpu) {
  cpu->v0() = CALL_RA(tamain_80023cb8, kCallRa, lw(kCourseDataCell) + kCdStartPoint);
}
void ai_preferred_line(CPU* cpu) {
  const uint32_t kind = cpu->a0() > 6 ? 0 : cpu->a0();
  cpu->v0() = 0xFFFFFFFF;
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t r = lw(0x80093d14 + 24 * kind + 4 * i);
    if (course_maths::line_entry(r) != 0) {
      cpu->v0() = r;
      return;
    }
  }
}
void ai_set_line(CPU* cpu) {
  sb(cpu->a0() + kObjRacingLine, cpu->a1());
  CALL_RA(tamain_800548b8, kCallRa, cpu->a0());
}

void start_ai_race() {
  using namespace course_bench;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kSineTable + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  for (uint32_t i = 0; i < 4097; ++i) sh(0x800af9fc + 2 * i, uint32_t(kAtanTable[i]));
  for (uint32_t i = 0; i < 8; ++i) {
    sb(0x800999c4 + i, uint32_t(kOctantMask[i]));
    sh(0x800999cc + 2 * i, uint32_t(kOctantBase[i]));
  }
  TA_SLOT(tamain_80023c14) = ai_start_section;
  TA_SLOT(tamain_80053ab8) = ai_preferred_line;
  TA_SLOT(tamain_80054dc8) = ai_set_line;
  run(tamain_80053860, lw(kLineBlockCell), 0, 0);
  for (const ai_bench::AiWord& w : ai_bench::kAiImage) {
    if ((w.at >= kFirstAltCases && w.at < kSecondAltCases + 28) || (w.at >= 0x80093cc8 && w.at < 0x80093d14 + 24 * 7))
      sw(w.at, w.value);
  }
  sw(kPitStops, 1);
  sw(kFreshWheel, 4096);
  sw(kAntiLockBase, 4096), sw(kAntiLockBase + 4, 4096);
  sw(kStepRate, 60), sw(kFrameStep, 1), sw(kRaceClock, 90000);
  sb(kOrderCrossings, 1);
  sh(kRaceLaps, 5), sh(kCarCount, kAiCars);
  sw(0x1f800000, 65536);  // the frame-time scale
  // AiDriveParams: brake divisor, corner-speed scale and offset, steering
  // gain, overload cuts, the look-ahead's rate, rest and full values.
  sh(kAiParamsAt, 4096), sh(kAiParamsAt + 2, 16384), sw(kAiParamsAt + 4, 1000), sh(kAiParamsAt + 8, 3000);
  sh(kAiParamsAt + 10, 2048), sh(kAiParamsAt + 12, 1024), sh(kAiParamsAt + 14, 40);
  sw(kAiParamsAt + 16, 300000), sw(kAiParamsAt + 20, 1500000);
  const int32_t length = course_maths::course_length();
  for (uint32_t i = 0; i < kAiCars; ++i) {
    const uint32_t car = ai_car(i);
    sb(car + kObjPairRow, i), sb(car + kObjDriverKind, 2), sb(car + kObjGear, 3);
    sw(car + kObjTopSpeed, 227600), sw(car + kObjBaseGrip, 9000), sw(car + kObjGripGain, 2000);
    sw(car + kObjBrakingCapacity, 0x10000000);
    sh(car + kObjCornerFactor, 4096), sh(car + kObjCornerAdjust, 4096), sw(car + kObjAiParams, kAiParamsAt);
    sh(car + kObjSteerLimit, 400), sh(car + kObjSteerSpeed, 40);
    for (uint32_t w = 0; w < 4; ++w) {
      sw(obj_wheel(car, w) + kWbWheelWork, 4096);
      sh(obj_wheel(car, w) + kWbLoadScale, 4096);
    }
    g_cpu.a3() = kAiOut;
    sw(0x801FFE00 + 16, kAiOut + 4);
    run(tamain_8005412c, 0, 0, uint32_t(length / int32_t(kAiCars) * int32_t(i) + 100000));
    sw(car + kObjPosition, lw(kAiOut)), sw(car + kObjPosition + 4, lw(kAiOut + 4));
    sw(car + kObjForwardSpeed, 150000), sw(car + kObjVelocity + 4, 150000);
    sw(kCoursePoint, lw(car + kObjPosition) << 4), sw(kCoursePoint + 4, 0);
    sw(kCoursePoint + 8, lw(car + kObjPosition + 4) << 4);
    run(tamain_80023cb8, kCoursePoint, 0, 0);
    sw(car + kObjSectionIndex, g_cpu.v0());
    run(tamain_80023f74, lw(car + kObjSectionIndex), kCoursePoint, 0);
    sw(car + kObjCourseProgress, g_cpu.v0());
    run(tamain_800548b8, car, 0, 0);
  }
}

void ai_drive(uint32_t i) { run(tamain_80055d18, ai_car(i), i, 0); }
void ai_progress(uint32_t i) {
  // The car's course distance a little back, as a frame ago.
  sw(ai_car(i) + kObjCourseProgress, lw(ai_car(i) + kObjCourseProgress) - 2000);
  run(tamain_80057bc0, ai_car(i), i, 0);
}

void BM_AiDrive(benchmark::State& state) {
  start_ai_race();
  for (auto _ : state) {
    ai_drive(2);
    benchmark::DoNotOptimize(lhu(ai_car(2) + kObjSteering));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_AiDrive);

void BM_AiProgress(benchmark::State& state) {
  start_ai_race();
  for (auto _ : state) {
    ai_progress(2);
    benchmark::DoNotOptimize(lw(ai_car(2) + kObjCourseProgress));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_AiProgress);

void BM_AiSixCarsFrame(benchmark::State& state) {
  start_ai_race();
  for (auto _ : state) {
    for (uint32_t i = 0; i < kAiCars; ++i) ai_drive(i);
    for (uint32_t i = 0; i < kAiCars; ++i) ai_progress(i);
    benchmark::DoNotOptimize(lw(ai_car(5) + kObjCourseProgress));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_AiSixCarsFrame)->Unit(benchmark::kMicrosecond);

// --- Car physics: curves and angles ---
// The physics' curve lookups and angle difference, per call. A car
// evaluates about 22 curves a frame, six cars some 130: a frame's curves
// cost about 130 times a curve row. Curves of 8 and 16 points, both flags
// clear, the argument stepping across the whole span and a little beyond;
// the points and the 64-bit division's bit-length table are synthetic.
constexpr uint32_t kBenchCurve = 0x80100000, kBenchCurvePoints = 0x80100100;

void bench_curve(uint32_t n, uint32_t width) {
  mem_init();
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
  const uint32_t ys = kBenchCurvePoints + 64;
  sh(kBenchCurve, n);
  sh(kBenchCurve + 2, 0);
  sw(kBenchCurve + 4, kBenchCurvePoints);
  sw(kBenchCurve + 8, ys);
  for (uint32_t i = 0; i < n; ++i) {
    int32_t x = -4096 + int32_t(8192 * i / (n - 1)), y = int32_t((i * i * 1237) % 8192) - 4096;
    if (width == 2) {
      sh(kBenchCurvePoints + 2 * i, uint32_t(x));
      sh(ys + 2 * i, uint32_t(y));
    } else {
      sw(kBenchCurvePoints + 4 * i, uint32_t(x * 64));
      sw(ys + 4 * i, uint32_t(y * 256));
    }
  }
}

void curve_bench(benchmark::State& state, NativeFn fn, uint32_t width, int32_t scale) {
  bench_curve(uint32_t(state.range(0)), width);
  int32_t x = -4200;
  for (auto _ : state) {
    run(fn, kBenchCurve, uint32_t(x * scale), 0);
    benchmark::DoNotOptimize(g_cpu.v0());
    x = x >= 4200 ? -4200 : x + 37;
  }
}

void BM_ShortCurve(benchmark::State& state) { curve_bench(state, tamain_80067d10, 2, 1); }
BENCHMARK(BM_ShortCurve)->Arg(8)->Arg(16);
void BM_LongCurve(benchmark::State& state) { curve_bench(state, tamain_80058bfc, 4, 64); }
BENCHMARK(BM_LongCurve)->Arg(8)->Arg(16);

// Angles within three turns either way: the wrap's loop runs up to twice.
void BM_AngleDifference(benchmark::State& state) {
  mem_init();
  int32_t a = -12000, b = 7000;
  for (auto _ : state) {
    run(tamain_8005f1d0, uint32_t(a), uint32_t(b), 0);
    benchmark::DoNotOptimize(g_cpu.v0());
    a = a >= 12000 ? -12000 : a + 61;
    b = b <= -12000 ? 12000 : b - 97;
  }
}
BENCHMARK(BM_AngleDifference);

// The race executable's text: fixed-pitch glyphs one by one, characters of a
// formatted print, and a HUD frame of 200 glyphs (the lap counter, the race
// position, the race title with its countdown figure, four fixed-pitch lines,
// three formatted times and a proportional word) against the frame's 16.7 ms.
// A synthetic font (every printable code 8 x 10, no kerning) and synthetic
// texts; the bodies alone (Preservation), so no capture hook runs.
constexpr uint32_t kTxEntry = 0x80140000, kTxPackets = 0x80150000, kTxStrings = 0x80170000;
constexpr uint32_t kTxRows = 0x80160000;

// Returns the preservation mode to put back afterwards.
int32_t start_text() {
  const int32_t mode = g_original_game;
  g_cpu = CPU{};
  mem_init();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  g_original_game = 1;
  plant_format_tables();
  const uint32_t glyphs[4] = {0x800999dc, 0x8009be5c, 0x800a1d5c, 0x800a765c};
  const uint32_t rows[4] = {0x8009ba5c, 0x800a195c, 0x800a725c, 0x800ad4dc};
  for (uint32_t i = 0; i < 128; i += 4) sw(kTxRows + i, 0);
  for (uint32_t s = 0; s < 4; ++s)
    for (uint32_t c = 0; c < 256; ++c) {
      sw(rows[s] + 4 * c, kTxRows);
      bool shown = c > 32 && c < 127;
      sw(glyphs[s] + 8 * c, shown ? (8u * (c & 31)) | (10u * (c >> 5)) << 8 | 8u << 16 | 10u << 24 : 0);
      sw(glyphs[s] + 8 * c + 4, 4u << 8 | 8u << 16);  // top 4, advance 8
    }
  sh(0x800c00a0 + 8, 20);
  sh(0x800c00a0 + 10, 0x25);
  sw(0x800c00a0 + 12, 0x64808080);
  run(tamain_8006c770, 1, 0, 0);
  return mode;
}

void text_frame_start() {
  sw(0x800bfe7c, kTxPackets);
  sw(kTxEntry, 0x00FFFFFF);
}

void BM_TextFixedPitchGlyphs(benchmark::State& state) {
  const int32_t mode = start_text();
  const char* line = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!?";  // 64
  std::memcpy(g_ram + (kTxStrings & 0x1FFFFF), line, 65);
  for (auto _ : state) {
    text_frame_start();
    g_cpu.a3() = kTxStrings;
    run(tamain_8006c700, kTxEntry, 16, 16);
    benchmark::DoNotOptimize(lw(0x800bfe7c));
  }
  state.counters["per_glyph"] = benchmark::Counter(double(state.iterations()) * 64,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  g_original_game = mode;
}
BENCHMARK(BM_TextFixedPitchGlyphs);

// A time printed as "%02d:%02d.%03d": 9 characters through the format engine.
void BM_TextFormattedPrintGlyphs(benchmark::State& state) {
  const int32_t mode = start_text();
  std::memcpy(g_ram + (kTxStrings & 0x1FFFFF), "%02d:%02d.%03d", 15);
  for (auto _ : state) {
    text_frame_start();
    sw(kTxEntry + 4, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    sw(0x801FFE00 + 16, 1);
    sw(0x801FFE00 + 20, 23);
    sw(0x801FFE00 + 24, 456);
    g_cpu.a3() = kTxStrings;
    g_cpu.deadline = ~uint64_t{0};
    g_cpu.a0() = kTxEntry, g_cpu.a1() = 16, g_cpu.a2() = 16;
    tamain_8006c6a8(&g_cpu);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.counters["per_glyph"] = benchmark::Counter(double(state.iterations()) * 9,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  g_original_game = mode;
}
BENCHMARK(BM_TextFormattedPrintGlyphs);

void BM_TextHud200Glyphs(benchmark::State& state) {
  const int32_t mode = start_text();
  const uint32_t lap_caption = kLapCaption, times = kTxStrings + 0x100, line = kTxStrings + 0x200;
  std::memcpy(g_ram + (lap_caption & 0x1FFFFF), "LAP", 4);
  std::memcpy(g_ram + (kLapFormat & 0x1FFFFF), "%d/%d", 6);
  std::memcpy(g_ram + (kCountFormat & 0x1FFFFF), "%d", 3);
  std::memcpy(g_ram + (times & 0x1FFFFF), "%02d:%02d.%03d", 15);
  std::memcpy(g_ram + (line & 0x1FFFFF), "SPEED-123KM/H-GEAR-4-RPM-6500-XY", 33);  // 32
  std::memcpy(g_ram + ((kTxStrings + 0x300) & 0x1FFFFF), "1ST", 4);
  std::memcpy(g_ram + ((kTxStrings + 0x340) & 0x1FFFFF), "END", 4);
  for (uint32_t i = 0; i < 6; ++i) sw(kPlaceTexts + 4 * i, kTxStrings + 0x300);
  for (uint32_t e = 0; e < 8; ++e) {
    uint32_t t = kTxStrings + 0x400 + 32 * e;
    std::memcpy(g_ram + (t & 0x1FFFFF), "GRAND-PRIX-RACE!", 17);  // 16
    sh(caption(kCaptions3, e) + kCaptionX, 32);
    sw(caption(kCaptions3, e) + kCaptionText, t);
  }
  sw(kPlaceBox, 14 << 16 | 60);
  sw(kPlaceBox + 4, 40 << 16 | 100);
  sh(kCars + kCarLap, 2);
  sh(kRaceLaps, 3);
  sb(kCars + kCarPlace, 1);
  sh(kStartTimer, 100);
  sh(kStartCount, 2);
  sw(kCountColours, 0x808080);
  sw(kCountColours + 4, 0x404040);
  uint32_t glyphs = 0;
  for (auto _ : state) {
    text_frame_start();
    g_cpu.a3() = kCars;
    run(tamain_8002fc9c, kTxEntry, 16, 16);                    // LAP, 2/3: 6
    run(tamain_8002fc3c, kTxEntry, kCars, 0);                  // 1, ST: 3
    g_cpu.a3() = 1;
    run(tamain_800306b0, kTxEntry, 60, 0);                     // two 16-letter lines and 2: 33
    for (uint32_t k = 0; k < 4; ++k) {                         // 128
      g_cpu.a3() = line;
      run(tamain_8006c700, kTxEntry, 8, 150 + 12 * k);
    }
    for (uint32_t k = 0; k < 3; ++k) {                         // 27
      sw(0x801FFE00 + 16, k);
      sw(0x801FFE00 + 20, 23);
      sw(0x801FFE00 + 24, 456);
      g_cpu.a3() = times;
      run(tamain_8006c6a8, kTxEntry, 200, 16 + 12 * k);
    }
    g_cpu.a3() = kTxStrings + 0x340;
    run(tamain_8006c9f0, kTxEntry, 140, 200);                  // 3
  }
  for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4)
    glyphs += (lw(at + 4) >> 24) == 0x64;
  state.counters["glyphs"] = glyphs;
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  g_original_game = mode;
}
BENCHMARK(BM_TextHud200Glyphs)->Unit(benchmark::kMicrosecond);

// --- Car dynamics body ---
// The dynamics body of six cars, per run: the drive train, both slip runs,
// the slip bytes, the four half steps of each car's axles and the load
// curves; a stage not translated yet is a routine that does nothing. Six
// rear-driven cars at 50 km/h in third gear, the clutch engaged, the rear
// wheels spinning a little; curves, tuning bytes and set-ups synthetic.
void dynamics_cars() {
  g_cpu = CPU{};
  mem_init();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  struct Stage {
    uint32_t address;
    NativeFn& slot;
  };
  const Stage later[] = {
      {0x8005b75c, TA_SLOT(tamain_8005b75c)}, {0x8005c624, TA_SLOT(tamain_8005c624)},
      {0x8005cd24, TA_SLOT(tamain_8005cd24)}, {0x8005bb1c, TA_SLOT(tamain_8005bb1c)},
      {0x8005b438, TA_SLOT(tamain_8005b438)}, {0x8005d0dc, TA_SLOT(tamain_8005d0dc)},
      {0x8005d440, TA_SLOT(tamain_8005d440)}, {0x8005d6e0, TA_SLOT(tamain_8005d6e0)},
  };
  for (const Stage& s : later)
    if (!dispatch_lookup(s.address, nullptr)) s.slot = no_work;
  for (uint32_t i = 0; i < 256; ++i) {  // the 64-bit division's bit lengths
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
  const uint8_t tuning[50] = {10, 5, 4, 0, 20, 60, 120, 0, 0, 0, 0, 50, 100, 150, 250};  // drag curve
  for (uint32_t k = 0; k < 50; ++k) sb(0x80093e28 + k, tuning[k]);
  for (uint32_t k = 0; k < 8; ++k) sb(0x80093e4b + k, 10);  // drag factors 1.0
  tamain_80058f60(&g_cpu);
  const uint32_t layouts[4] = {0x80059f8c, 0x8005a4ec, 0x8005a1f0, 0x8005a4ec};  // rear drive
  for (uint32_t t = 0; t < 4; ++t) sw(0x8008e018 + 24 * t, layouts[t]);
  sw(0x8008e078, 0x8005b558);  // the engine turns with the rear axle
  sw(0x8008e090, 0x80067b2c);  // and upshifts by the rear wheels' slip
  auto curve = [](uint32_t at, std::initializer_list<int> xs, std::initializer_list<int> ys) {
    const uint32_t n = uint32_t(xs.size()), px = at + 12, py = px + ((2 * n + 3) & ~3u);
    sh(at, n), sh(at + 2, 0), sw(at + 4, px), sw(at + 8, py);
    uint32_t k = 0;
    for (int x : xs) sh(px + 2 * k++, uint16_t(x));
    k = 0;
    for (int y : ys) sh(py + 2 * k++, uint16_t(y));
  };
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    for (uint32_t j = 0; j < 2; ++j) {
      curve(car + 940 + 64 * j, {-4096, -1024, -300, 0, 300, 1024, 4096},
            {2800, 3400, 4096, 0, 4096, 3400, 2800});
      curve(car + 1068 + 36 * j, {-4096, 4096}, {3000, 3000});
      sh(car + 1560 + 2 * j, 1229);   // wheel radius
      sh(car + 1580 + 2 * j, 40);     // axle inertia
      sh(car + 1616 + 2 * j, 60);     // axle mass
      sw(car + 1620 + 4 * j, 30000);  // brake gain
      sw(car + 1732 + 4 * j, j ? 61000 : 56900);  // axle speeds
    }
    sw(car + 444, 1200);  // body mass
    sb(car + 32, 3);      // third gear
    sw(car + 1496 + 12, 6144), sw(car + 1528 + 12, 12000), sw(car + 1584 + 12, 36);
    sb(car + 1691, 1), sb(0x1f8001fd + 4 * i, 1);  // the clutch engaged and held
    sh(car + 18, 3000), sh(car + 38, 4000), sh(car + 660, 7000);
    sw(car + 1680, 2500), sw(car + 1684, 300);
    sw(car + 1724, 56900), sw(car + 4, 2184);  // 50 km/h, a 30 Hz step
    for (uint32_t w = 0; w < 4; ++w) {
      sw(car + 132 + 68 * w + 20, 9000);   // contact weight
      sw(car + 132 + 68 * w + 24, 10000);  // wheel load
    }
  }
}

// Each run from the same speeds, gear and clutch, as the cars' speeds move.
void steady_cars() {
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    sw(car + 1724, 56900), sw(car + 1732, 56900), sw(car + 1736, 61000);
    sb(car + 32, 3), sb(car + 1691, 1);
  }
}

void BM_DynamicsBodySixCars(benchmark::State& state) {
  dynamics_cars();
  for (auto _ : state) {
    steady_cars();
    run(tamain_8005dc38_orig, 0x800b6880, 6, 0);
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_DynamicsBodySixCars)->Unit(benchmark::kMicrosecond);

// --- Car dynamics body: engine, gears, wall force, speed and wheel work ---
// The six cars of the body's row with every path of these stages at work:
// each scraping a wall at 45 degrees, its wheel work on (the totals mid-way
// up the range, the status latch open), its automatic gearbox past third's
// upshift rpm, shifting to fourth at the end of the run.
void working_cars() {
  dynamics_cars();
  const int32_t work[7] = {400000, 1200, 3500, -100000, 300, 150000, 400};  // from 0x80093e74
  for (uint32_t k = 0; k < 7; ++k) sw(0x80093e74 + 4 * k, uint32_t(work[k]));
  sw(0x800bf548, 30);  // the step rate
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    sb(car + 1, 20), sb(car + 1698, 1);          // scrape and the wall bit of step_mark
    sh(car + 72, 4096), sh(car + 82, 4096);      // heading along x, the side along z
    sh(car + 1972, 2896), sh(car + 1974, 2896);  // the wall's direction
    sw(car + 1644, 11760);                       // body weight
    sw(car + 1652, 3000);                        // sprung load
    for (uint32_t k = 0; k < 4; ++k) sh(car + 1668 + 2 * k, k < 2 ? 2048 : 4096);  // work gains
    sh(car + 38, 6600);                          // rpm
    for (uint32_t w = 0; w < 4; ++w) sb(car + 132 + 68 * w, 1);  // the wheels' contact flags
  }
}

void BM_DynamicsBodySixCarsWorking(benchmark::State& state) {
  working_cars();
  for (auto _ : state) {
    steady_cars();
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t car = 0x800b6880 + 3380 * i + 40;
      for (uint32_t w = 0; w < 4; ++w) sw(car + 132 + 68 * w + 36, 200000);  // wheel work
      sb(car + 58, 0);  // status
    }
    run(tamain_8005dc38_orig, 0x800b6880, 6, 0);
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_DynamicsBodySixCarsWorking)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// taend's low layer: a vertical blank through taend's manager and
// dispatcher with two callbacks in the vertical-blank slots, and a data
// sector through taend's CD-ROM response handler and its ready callback,
// which moves the sector's 2,048 bytes; against 16.7 ms and 6.67 ms. The
// cells are taend's, the manager table synthetic.
void taend_move_sector(CPU* cpu) {
  cpu->a0() = kSectorDest;
  cpu->a1() = 512;
  taend_8001f810(cpu);
}
const FuncEntry kTaendCdCallbacks[] = {{0x80003100, taend_move_sector}};

void start_taend_interrupt_layer() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, taend_sig, 16);
  add_module_once({"handlers", 0x80002000, 0x80003000, 0, nullptr, 0, kHandlers, 2});
  add_module_once({"taend cd callbacks", 0x80003100, 0x80003200, 0, nullptr, 0, kTaendCdCallbacks, 1});
  dispatch_select();  // taend resident, the handlers beside it
  g_event_handlers[EV_VBLANK] = blank_only;
  sw(0x80042b00, 0x80100000);  // the manager's table: source setter, start
  sw(0x80100008, 0x80022db4);
  sw(0x8010000c, 0x80022b0c);
  const uint32_t cells[][2] = {{0x80042b04, 0x1F801070}, {0x80042b08, 0x1F801074}, {0x80042b0c, 0x1F8010F0},
                               {0x80042b80, 0x1F8010F4}, {0x80042ba4, 0x1F801080}, {0x80042b28, 0x1F801814},
                               {0x80042b2c, 0x1F801110}, {0x80042b74, 0x1F801114}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FFE00;
  taend_80022978(&g_cpu);  // start the manager
  for (uint32_t slot = 0; slot < 2; ++slot) run(taend_8002333c, slot, 0x80002000 + 16 * slot, 0);
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
}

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

// --- Vertical blank (tamenu): its interrupt path with both halves of its
// sound frame: the BIOS's interrupt entry into tamenu's manager, the
// vertical-blank module, the system module's walker and the handler at
// priority 0xFFFFFFFF that runs the driver's half (24 voices playing with
// every register pending) and the music's (one player whose 16 tracks each
// run a loop end, a bend and a delta every frame, 25 busy note slots
// re-levelled by a pan that moves), against the 16.7 ms of a frame.
void menu_sound_frame(CPU* cpu) {
  tamenu_8002e8ac(cpu);
  tamenu_8002f17c(cpu);
}
const FuncEntry kMenuFrame[] = {{0x80005000, menu_sound_frame}};

void BM_TamenuVblankWithSound(benchmark::State& state) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  spu_init();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  add_module_once({"tamenu sound frame", 0x80005000, 0x80005100, 0, nullptr, 0, kMenuFrame, 1});
  dispatch_select();
  g_event_handlers[EV_VBLANK] = blank_only;
  // The interrupt layer's cells and a manager table of tamenu's routines.
  sw(0x8007d214, 0x80100000);
  sw(0x80100008, 0x8004e9cc);
  sw(0x8010000c, 0x8004e724);
  sw(0x80100010, 0x8004eb14);
  const uint32_t cells[][2] = {{0x8007d218, 0x1F801070}, {0x8007d21c, 0x1F801074}, {0x8007d220, 0x1F8010F0},
                               {0x8007d294, 0x1F8010F4}, {0x8007d2b8, 0x1F801080}, {0x8007d23c, 0x1F801814},
                               {0x8007d240, 0x1F801110}, {0x8007d288, 0x1F801114}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FFE00;
  tamenu_8004e590(&g_cpu);     // start the manager
  g_cpu.a0() = 0x80041454;
  tamenu_8004e620(&g_cpu);     // the list's walker in slot 4
  sw(0x8007b584, 1);
  sw(0x8007b580, 0x8007db18);  // the sound frame's handler record, alone
  const uint32_t rec[4] = {0, 0, 0x80005000, 0xFFFFFFFF};
  for (uint32_t w = 0; w < 4; ++w) sw(0x8007db18 + 4 * w, rec[w]);
  // The driver and the sequencer on tamenu's cells, as started (tamenu
  // takes the control codes by their own numbers: it has no handler table).
  constexpr uint32_t kDrv = 0x8009ad28, kPlayer = 0x80160000;
  plant_driver(kDrv, 0x80070c58, 0x80070c78, 0x800556c4, 0x80055ac4, 0x800559c4);
  plant_looping_player(kDrv, 0x8009b0f8, kPlayer);
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  uint32_t pan = 0;
  for (auto _ : state) {
    next_sound_frame(kDrv, kPlayer, &pan);
    irq_raise(IRQ_VBLANK);
    g_irq_entry(&g_cpu);
  }
  state.counters["vblank_count"] = lw(0x8007d284);
  state.counters["frames"] = lw(0x800a8854);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuVblankWithSound)->Unit(benchmark::kMicrosecond);

// --- Simulation step ---
// The simulation step of six cars from the go, per frame: its own work with
// every stage of the other areas doing nothing (the per-car loop, contact,
// the wheel and body passes, the race order update, the per-car progress
// update and the gap text): six placements through the frame conversion,
// the angles and the GTE, the progress driver over four split points, the
// race clock and the order-neighbour pace pass of five pairs through the
// 64-bit division. The whole step, with the stages of the other areas, is
// a row to add as they land. Cars and settings synthetic.
struct StageSlot {
  NativeFn& slot;
  NativeFn saved;
};

std::vector<StageSlot> simstep_cars() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  std::vector<StageSlot> stages;
  for (NativeFn* slot : {&TA_SLOT(tamain_80052174), &TA_SLOT(tamain_80067330), &TA_SLOT(tamain_8005f6fc),
                         &TA_SLOT(tamain_8005fa64), &TA_SLOT(tamain_8005fafc), &TA_SLOT(tamain_8005284c),
                         &TA_SLOT(tamain_80065348), &TA_SLOT(tamain_80057bc0), &TA_SLOT(tamain_8002e080)}) {
    stages.push_back({*slot, *slot});
    *slot = no_work;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);  // the division's bit-length table
  }
  sh(kCarCount, 6);
  sh(kStartCount, 0);
  sw(kFrameStep, 2);
  sw(kCourseDataCell, 0x80120000);
  sw(0x80120000 + kCdLastSplit, 3);
  sw(kSectionTableCell, 0x80121000);
  sw(0x80121000 + kStLength, 1000000);
  sb(kRaceKind, 0);
  sw(0x8008df70, 0x80052dc4);  // race kind 0: the order-neighbour pairs
  const uint32_t pace[][2] = {{kPaceTrailGain, 1024}, {kPaceTrailGapHigh, 80000}, {kPaceLeadGain, 512},
                              {kPaceLeadGapHigh, 80000}, {kPaceBaseFactor, 4096}};
  for (const auto& p : pace) sw(kPaceSettings + p[0], p[1]);
  const uint8_t order[6] = {4, 2, 0, 5, 1, 3};  // the player third
  for (uint32_t k = 0; k < 6; ++k) {
    const uint32_t car = car_object(order[k]);
    sb(kRaceOrder + k, order[k]);
    sb(car + kObjRacePosition, k + 1);
    sw(car + kObjCourseProgress, 60000 - 7000 * k);  // inside the ramps
    sw(car + kObjPosition + 4, 60000 - 7000 * k);
    const int16_t axes[3][3] = {{0, 4096, 0}, {4096, 0, 0}, {0, 0, 4096}};
    for (uint32_t r = 0; r < 3; ++r)
      for (uint32_t c = 0; c < 3; ++c) {
        sh(car + kObjAxisLong + kObjAxisStride * r + 2 * c, uint16_t(axes[r][c]));
        sh(car + kObjGroundAxisLong + kObjAxisStride * r + 2 * c, uint16_t(axes[r][c]));
      }
    sw(car + kObjPlacementOffset, 100);
    for (uint32_t w = 0; w < 4; ++w) {
      const uint32_t point = car + kObjWheelPoint + kCarWheelStep * w;
      sh(point + kWheelLateral, w & 1 ? 700 : uint16_t(-700));
      sh(point + kWheelLongitudinal, w < 2 ? 1300 : uint16_t(-1100));
    }
  }
  return stages;
}

void BM_SimStepSixCars(benchmark::State& state) {
  const std::vector<StageSlot> stages = simstep_cars();
  for (auto _ : state) run(tamain_80052c10, 0, 0, 0);
  for (const StageSlot& s : stages) s.slot = s.saved;
  state.counters["race_clock"] = lw(kRaceClock);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_SimStepSixCars)->Unit(benchmark::kMicrosecond);

// --- Car dynamics body with the lateral stages ---
// The working cars of the row before, cornering: each steered a little, at
// 50 km/h with a side speed and a yaw rate, its curves of the side forces
// in place; per run the per-car loop's side stages (grip weights, then side
// speeds and travel angles) of the six cars, then the body with every stage
// translated. The sine and arc-tangent tables and the surface grip factors
// are synthetic.
void cornering_cars() {
  working_cars();
  for (uint32_t i = 0; i < 5120; ++i)  // sine, 4,096 a turn
    sh(0x80094280 + 2 * i, uint32_t(std::lround(4096 * std::sin(i * 2 * M_PI / 4096))));
  for (uint32_t r = 0; r <= 4096; ++r)  // arc tangent of r / 4,096
    sh(0x800af9fc + 2 * r, uint32_t(std::lround(std::atan(r / 4096.0) * 4096 / (2 * M_PI))));
  const int16_t base[8] = {0, 1025, 2049, 1024, 4096, 3072, 2048, 3073};
  const int8_t mask[8] = {0, -1, -1, 0, -1, 0, 0, -1};
  for (uint32_t o = 0; o < 8; ++o) sh(0x800999cc + 2 * o, uint32_t(base[o])), sb(0x800999c4 + o, uint32_t(mask[o]));
  for (uint32_t k = 0; k < 8; ++k) sh(0x80093e90 + 2 * k, 4096);  // surface grip 1.0
  auto curve = [](uint32_t at, uint32_t points, std::initializer_list<int> xs, std::initializer_list<int> ys,
                  uint32_t width) {
    const uint32_t n = uint32_t(xs.size()), py = points + ((width * n + 3) & ~3u);
    sh(at, n), sh(at + 2, 0), sw(at + 4, points), sw(at + 8, py);
    uint32_t k = 0;
    for (int x : xs) width == 2 ? sh(points + 2 * k++, uint32_t(x)) : sw(points + 4 * k++, uint32_t(x));
    k = 0;
    for (int y : ys) width == 2 ? sh(py + 2 * k++, uint32_t(y)) : sw(py + 4 * k++, uint32_t(y));
  };
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    const uint32_t points = 0x80120000 + 0x200 * i;
    for (uint32_t j = 0; j < 2; ++j) {
      curve(car + 852 + 44 * j, points + 0x00 + 0x20 * j, {0, 200, 1024}, {0, 4000, 3000}, 2);  // cornering
      curve(car + 1140 + 36 * j, points + 0x40 + 0x20 * j, {-4096, 0, 4096}, {3000, 4096, 3000}, 2);  // side load
      curve(car + 1220 + 44 * j, points + 0x80 + 0x20 * j, {0, 1000, 8000}, {0, 3000, 4000}, 2);  // side slip
      curve(car + 1308 + 44 * j, points + 0xc0 + 0x20 * j, {0, 10000, 40000}, {0, 9000, 30000}, 4);  // grip load
      curve(car + 1396 + 28 * j, points + 0x100 + 0x20 * j, {0, 600}, {4096, 3000}, 2);  // camber
    }
    sh(car + 416, 4915), sh(car + 418, 5734);  // axle arms
    sw(car + 448, 3), sw(car + 500, 2);        // side inverse mass, inverse yaw inertia
    sh(car + 1456, 30), sh(car + 1458, 20);    // camber
  }
}

// Each run from the same cornering state.
void steady_cornering() {
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = 0x800b6880 + 3380 * i + 40;
    for (uint32_t w = 0; w < 4; ++w) sw(car + 132 + 68 * w + 36, 200000);  // wheel work
    sb(car + 58, 0);                          // status
    sh(car + 14, 120), sh(car + 1788, 40);    // steer angle, body roll
    sw(car + 1728, 3000), sw(car + 1792, 60);  // side speed, yaw rate
    sw(car + 1712, 56900), sw(car + 1716, 0);  // velocity
  }
}

void BM_DynamicsBodySixCarsCornering(benchmark::State& state) {
  cornering_cars();
  for (auto _ : state) {
    steady_cars();
    steady_cornering();
    for (uint32_t i = 0; i < 6; ++i) run(tamain_8005c088, 0x800b6880 + 3380 * i + 40, 0, 0);
    for (uint32_t i = 0; i < 6; ++i) run(tamain_8005c4dc, 0x800b6880 + 3380 * i + 40, 0, 0);
    run(tamain_8005dc38_orig, 0x800b6880, 6, 0);
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_DynamicsBodySixCarsCornering)->Unit(benchmark::kMicrosecond);

// --- Car contact driver ---
// The contact driver of six cars on the model's oval (tests/game/gen_course.py,
// parsed in the load area), per call: each car's reset and wall-tested move,
// the five pair passes and the 15 pairs' proximity. The six run along
// section 0's outer wall, about 2,200 units apart (every pair within the
// neighbour distance), each turned 10.5 degrees into it at 12,000 so that its
// front corner crosses it this frame: the sweep through the course's wall
// test, the scrape, the wall response and the second move run for all six.
// The pair passes and the body corners run as written; both corner banks
// start as the tests' box turned through a synthetic sine table (a pass
// with no translation would do nothing, the corners would take that box).
// The cars are put back each call (a 20 KB copy, part of the figure).
namespace contact_bench {

constexpr uint32_t kCarsBytes = 6 * kCarSize;

// The body corners as the tests' stand-in gives them, into the current
// bank only: the cars' starting corners, and the routine's place should its
// address have no translation.
void body_corners(CPU* cpu) {
  const uint32_t car = cpu->a0(), a = lhu(car + kObjBodyYaw) & 4095;
  const int64_t s = int16_t(lhu(0x80094280 + 2 * a)), c = int16_t(lhu(0x80094280 + 2 * (a + 1024)));
  const int64_t half = int16_t(lhu(car + kObjBodyWidth)) >> 1;
  const int64_t front = int32_t(lw(car + kObjBodyFront)), rear = -int64_t(int32_t(lw(car + kObjBodyRear)));
  const int64_t box[4][2] = {{front, -half}, {front, half}, {rear, -half}, {rear, half}};
  const uint32_t bank = car + kObjBodyCorner + kObjCornerBankSize * lbu(car + kObjCornerBank);
  auto q = [](int64_t p) { return (p < 0 ? p + 4095 : p) >> 12; };
  for (uint32_t k = 0; k < 4; ++k) {
    const int64_t l = box[k][0], t = box[k][1];
    sw(bank + 8 * k, lw(car + kObjPosition) + uint32_t(q(c * t) - q(s * l)));
    sw(bank + 8 * k + 4, lw(car + kObjPosition + 4) + uint32_t(q(s * t) + q(c * l)));
  }
}

struct Slot {
  uint32_t address;
  NativeFn& slot;
  NativeFn saved;
};

}  // namespace contact_bench

void BM_ContactDriverSixCars(benchmark::State& state) {
  using namespace contact_bench;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  Slot slots[] = {{0x800613f0, TA_SLOT(tamain_800613f0), nullptr}, {0x800621fc, TA_SLOT(tamain_800621fc), nullptr},
                  {0x80062b4c, TA_SLOT(tamain_80062b4c), nullptr}, {0x80062ce0, TA_SLOT(tamain_80062ce0), nullptr},
                  {0x800644ec, TA_SLOT(tamain_800644ec), nullptr}, {0x8006496c, TA_SLOT(tamain_8006496c), nullptr}};
  for (Slot& s : slots) {
    s.saved = s.slot;
    if (!dispatch_lookup(s.address, nullptr)) s.slot = s.address == 0x800613f0 ? body_corners : no_work;
  }
  sh(0x800b640e, 0);  // the start countdown over
  sw(0x800bf548, 30);  // FrameRate
  // Section 0's outer wall, from angle 0 to 45 degrees at 3,000,000 from the
  // oval's centre, on the 256 grid; its normal outward at 22.5 degrees.
  const double pi = 3.141592653589793, r = 3000000, centre = 0x400000;
  const double x0 = centre + 256 * std::lround(r / 256), z0 = centre;
  const double x1 = centre + 256 * std::lround(r * std::cos(pi / 4) / 256), z1 = centre + 256 * std::lround(r * std::sin(pi / 4) / 256);
  const double nx = std::cos(pi / 8), nz = std::sin(pi / 8);
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t record = kCars + kCarSize * i, car = record + kCarObject;
    for (uint32_t at = 0; at < kCarSize; at += 4) sw(record + at, 0);
    const double f = 0.05 + 0.04 * i;
    sw(car + kObjPosition, uint32_t(int32_t((x0 + (x1 - x0) * f) / 16 - 950 * nx)));
    sw(car + kObjPosition + 4, uint32_t(int32_t((z0 + (z1 - z0) * f) / 16 - 950 * nz)));
    const int32_t yaw = 256 - 120;
    sh(car + kObjBodyYaw, uint32_t(yaw));
    sw(car + kObjVelocity, uint32_t(int32_t(-12000 * std::sin(2 * pi * yaw / 4096))));
    sw(car + kObjVelocity + 4, uint32_t(int32_t(12000 * std::cos(2 * pi * yaw / 4096))));
    sw(car + kObjBodyFront, 1300), sw(car + kObjBodyRear, 1100), sh(car + kObjBodyWidth, 1400);
    sb(car + kObjDriverKind, 3);
    sw(car + kObjStepTime, 2184);
    const double lx = std::cos(2 * pi * yaw / 4096), lz = std::sin(2 * pi * yaw / 4096);
    sh(car + kObjAxisLong, uint32_t(int16_t(-4096 * lz))), sh(car + kObjAxisLong + 2, uint32_t(int16_t(4096 * lx)));
    sh(car + kObjAxisLat, uint32_t(int16_t(4096 * lx))), sh(car + kObjAxisLat + 2, uint32_t(int16_t(4096 * lz)));
    sw(car + kObjForwardSpeed, 12000);
    sb(car + kObjAiMode, i == 0 ? 0 : 1);
    for (uint32_t b : {1u, 0u}) {
      sb(car + kObjCornerBank, b);
      g_cpu.a0() = car;
      body_corners(&g_cpu);
    }
    for (uint32_t k = 0; k < 3; ++k)  // the per-car loop's step of the frame
      sw(step_vector(i) + 4 * k, uint32_t(int64_t(int32_t(lw(car + kObjVelocity + 4 * k))) * 2184 / 65536));
  }
  std::vector<uint8_t> cars(g_ram + (kCars & 0x1FFFFF), g_ram + (kCars & 0x1FFFFF) + kCarsBytes);
  std::vector<uint8_t> steps(16 * 6);
  std::memcpy(steps.data(), g_scratch + (kStepVectors & 0x3FF), steps.size());
  uint32_t hits = 0;
  for (auto _ : state) {
    std::memcpy(g_ram + (kCars & 0x1FFFFF), cars.data(), kCarsBytes);
    std::memcpy(g_scratch + (kStepVectors & 0x3FF), steps.data(), steps.size());
    run(tamain_80067330, kCars, 6, 0);
    hits = 0;
    for (uint32_t i = 0; i < 6; ++i) hits += lbu(car_object(i) + kObjWallHit) != 0;
  }
  for (Slot& s : slots) s.slot = s.saved;
  state.counters["wall_hits"] = hits;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_ContactDriverSixCars)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Race start's per-frame routines: for each of six cars the time step, the
// wheel offsets, the footprint corners and the pedal level byte (the player
// car's from its control values, the others' from their amounts), then the
// race order update with the race comparison over cars that overtake each
// other in turn. Cars, sine table and settings synthetic.

constexpr uint32_t kBenchControls = 0x80110000;

void start_frame_cars() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  sh(kCarCount, 6);
  sw(kStepRate, 30);
  sw(kStepTime, 2184);
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = car_object(i);
    sh(car + kObjTimeFactor, 4096 + 100 * i);
    sh(car + kObjBodyYaw, 300 * i);
    for (uint32_t k = 0; k < 3; ++k) {
      sh(car + kObjAxisLong + 2 * k, uint16_t(int16_t(k == 1 ? 4000 : 300)));
      sh(car + kObjAxisLat + 2 * k, uint16_t(int16_t(k == 0 ? 4000 : -300)));
    }
    sw(car + kObjBodyFront, 10240);
    sw(car + kObjBodyRear, 9216);
    sh(car + kObjBodyWidth, 7372);
    sh(car + kObjFrontAxleArm, 4915);
    sh(car + kObjRearAxleArm, 5325);
    sh(car + kObjFrontHalfTrack, 3072);
    sh(car + kObjRearHalfTrack, 3112);
    sh(car + kObjThrottleRequest, 2048);
    sh(car + kObjLapCount, 1);
    sw(car + kObjCourseProgress, 10000 * i);
    sb(kRaceOrder + i, i);
  }
  sh(kBenchControls + kDiAnalogue, kAnThrottle | kAnBrake);
  sh(kBenchControls + kDiThrottle, 0x0A00);
}

void BM_RaceStartFrameSixCars(benchmark::State& state) {
  start_frame_cars();
  uint32_t frame = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t car = car_object(i);
      run(tamain_80061f40, car, 0, 0);
      run(tamain_8005f504, car, 0, 0);
      run(tamain_800613f0, car, 0, 0);
      if (i == 0) run(tamain_8005205c, car, kBenchControls, 0);
      else run(tamain_8005212c, car, 0, 0);
      // the cars move at their own pace: the order changes from frame to frame
      sw(car + kObjCourseProgress, lw(car + kObjCourseProgress) + 50 * ((i + frame) % 6));
    }
    run(tamain_80065348, kCars, 6, 0);
    ++frame;
  }
  state.counters["leader"] = lbu(kRaceOrder);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceStartFrameSixCars)->Unit(benchmark::kMicrosecond);

// --- Per-car loop ---
// One call of the per-car loop over the cornering cars of the row before:
// timers and time step, the speed-squared values, the engine curve, the
// side stages (translated), then car 0 driven as a player from a cleared
// input (the player drive and its shaping: limit curve, digital steering,
// the pedal ramps) and cars 1 to 5 through the AI's drive preparation, and
// the step vectors. The dynamics body, the AI's driving step, the time step
// and the input-level setters do nothing (their own rows, or not built).
// Curves, gains, pedal rates and the control-source table synthetic.
void BM_CarLoopSixCars(benchmark::State& state) {
  cornering_cars();
  NativeFn* idle[] = {&TA_SLOT(tamain_8005dc38), &TA_SLOT(tamain_80055d18), &TA_SLOT(tamain_80061f40),
                      &TA_SLOT(tamain_8005205c), &TA_SLOT(tamain_8005212c)};
  NativeFn saved[std::size(idle)];
  for (size_t k = 0; k < std::size(idle); ++k) saved[k] = *idle[k], *idle[k] = no_work;
  const uint32_t sources[7] = {0x80052514, 0x80052620, 0x80052620, 0x80052620,
                               0x80052620, 0x80052620, 0x80052620};
  for (uint32_t s = 0; s < 7; ++s) sw(0x8008df38 + 4 * s, sources[s]);
  sw(0x80093e1c, 409600), sw(0x80093e20, 49152), sw(0x80093e24, 122880);  // steering gains
  for (uint32_t k = 0; k < 12; ++k) sh(0x80093f4c + 2 * k, 300);           // pedal rates
  sh(0x800b640e, 0);
  sw(0x80093dc4, 2867);  // slipstream drag
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t rec = 0x800b6880 + 3380 * i, car = rec + 40;
    const uint32_t points = 0x80121000 + 0x40 * i;
    sh(car + 520, 3), sh(car + 522, 0), sw(car + 524, points), sw(car + 528, points + 12);  // engine
    const int32_t torque[6] = {0, 120000, 280000, 50000, 140000, 100000};
    for (uint32_t k = 0; k < 6; ++k) sw(points + 4 * k, uint32_t(torque[k]));
    sh(car + 460, 2), sh(car + 462, 0), sw(car + 464, points + 24), sw(car + 468, points + 28);  // limit
    sh(points + 24, 0), sh(points + 26, 32767), sh(points + 28, 600), sh(points + 30, 200);
    sw(car + 1888, 150000), sw(car + 664, 40);  // engine speed, drag
    sw(car + 1656, 3000), sw(car + 1660, 800), sw(car + 1664, 1200);  // air drag and loads
    sh(rec + 24, i == 0 ? 0 : 1);  // control source
    sb(car + 1689, i == 0 ? 0 : 2);  // player, then computer drivers
  }
  for (auto _ : state) {
    steady_cars();
    steady_cornering();
    sh(0x800b68a8 + 14, 0), sh(0x800b68a8 + 26, 0);  // car 0's steering from the centre
    run(tamain_80052174, 0x800b6880, 6, 0);
  }
  for (size_t k = 0; k < std::size(idle); ++k) *idle[k] = saved[k];
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CarLoopSixCars)->Unit(benchmark::kMicrosecond);

// --- Race frame callbacks ---
// One frame of the race scene's callbacks as the frame-loop runner makes it
// (frame start, logic, exit test, draw, frame end) with six cars, per run:
// the controller read, the pause input, the sound as the pause stands, the
// music, the end-of-race checks, the frame's progress over the cars (pad
// motors, the skidding wheels' smoke), the lap timing and the smoke's frame
// over the pool. Stood in by routines that do nothing: the simulation step,
// the scene and the HUD (each a row of its own), the cameras, the
// controller library and the pad motors, the sound and CD audio, the time
// texts, the drawing sync and the graphics calls. A race of three laps, one
// view, three cars skidding on their rear wheels (level 160), which keeps
// most of the 128 puffs in use; cars synthetic.
void race_frame_cars() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  for (NativeFn* slot :
       {&TA_SLOT(tamain_80052c10), &TA_SLOT(tamain_8002b8a0), &TA_SLOT(tamain_8002b5e8), &TA_SLOT(tamain_80029090),
        &TA_SLOT(tamain_8001e07c), &TA_SLOT(tamain_8001e218), &TA_SLOT(tamain_8001e2d4), &TA_SLOT(tamain_8007a730),
        &TA_SLOT(tamain_8003136c), &TA_SLOT(tamain_80031630), &TA_SLOT(tamain_800316d8), &TA_SLOT(tamain_80031ca0),
        &TA_SLOT(tamain_800701c4), &TA_SLOT(tamain_80070200), &TA_SLOT(tamain_8006ffd8), &TA_SLOT(tamain_80070004),
        &TA_SLOT(tamain_80070034), &TA_SLOT(tamain_800700f8), &TA_SLOT(tamain_8006ca30), &TA_SLOT(tamain_80086b5c),
        &TA_SLOT(tamain_8006f778), &TA_SLOT(tamain_80070220), &TA_SLOT(tamain_8007029c), &TA_SLOT(tamain_800702d8),
        &TA_SLOT(tamain_80030bec)})
    *slot = no_work;
  sh(kCarCount, 6);
  sh(kLoadedSlots, 6);
  sw(kFrameStep, 2);
  sb(kRaceKind, 0);
  sh(kRaceLaps, 3);
  sh(kRaceState, 0);
  sb(kPauseState, 0);
  sw(kReplay, 0);
  sb(kViewLayout, 0);
  sb(kSessionResult, 0);
  sw(kRaceClock, 90000);
  sw(kRaceScene, 0x80120000);
  for (uint32_t n = 0; n < 6; ++n) {
    const uint32_t car = kCars + kCarSize * n;
    sw(car + kCarFlags, kCarDriven);
    sh(car + kCarLap, 2);
    sh(car + kCarPlayerSlot, n == 0 ? kSlotPlayer1 : 0);
    sh(car + kCarControlSource, n == 0 ? kSourcePad1 : kSourceNone);
    for (uint32_t w = 2; w < 4 && n % 2 == 0; ++w) sb(obj_wheel(car + kCarObject, w) + kWbWheelEffect, 160);
  }
}

void race_frame() {
  for (NativeFn fn : {tamain_8002b56c, tamain_8002b2f0, tamain_8002b414, tamain_8002ba28, tamain_8002b5a0})
    run(fn, 0, 0, 0);
}

void BM_RaceFrameCallbacksSixCars(benchmark::State& state) {
  race_frame_cars();
  for (int i = 0; i < 60; ++i) race_frame();  // the smoke pool settled
  for (auto _ : state) race_frame();
  uint32_t puffs = 0;
  for (uint32_t k = 0; k < kSmokeMapWords; ++k) puffs += uint32_t(__builtin_popcount(lw(kSmokeMap + 4 * k)));
  state.counters["puffs_in_use"] = puffs;
  state.counters["session_result"] = lb(kSessionResult);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceFrameCallbacksSixCars)->Unit(benchmark::kMicrosecond);

// --- Body attitude pass ---
// The passes after the dynamics for six cars at rest on level ground, per
// frame: the suspension's five passes (extensions, springs and dampers, the
// loads, the body motion, no bottoming), the tyre effects, the follow yaw,
// the body axes, the ground plane with its two angles and the readouts with
// the wheel spin. The race start's vector update stands in doing nothing.
// The drop's car of tests/game/gen_body.py six times over; against the
// 16.7 ms of a frame.
}  // namespace
namespace body_bench {
#include "tests/game/body_drop.inc"
}  // namespace body_bench
namespace {

void body_cars() {
  using namespace body_bench;
  using course_bench::kAtanTable;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kSineTable + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  for (uint32_t i = 0; i < 4097; ++i) sh(0x800af9fc + 2 * i, uint32_t(kAtanTable[i]));
  for (uint32_t i = 0; i < 8; ++i) {
    sb(0x800999c4 + i, uint32_t(course_bench::kOctantMask[i]));
    sh(0x800999cc + 2 * i, uint32_t(course_bench::kOctantBase[i]));
  }
  TA_SLOT(tamain_8005f504) = no_work;
  sh(kStartCount, 0);
  sw(kStepRate, 30);
  for (uint32_t j = 0; j < 2; ++j) {
    sw(kFollowYawStiffness + 4 * j, uint32_t(kFollowStiffness[j]));
    sw(kFollowYawDamping + 4 * j, uint32_t(kFollowDamping[j]));
  }
  const DropBody& b = kDropBody;
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = car_object(i);
    for (uint32_t at = 0; at < kCarSize; at += 4) sw(kCars + kCarSize * i + at, 0);
    sb(car + kObjDriverKind, 3);
    sw(car + kObjStepTime, uint32_t(kDropPaceStep));
    sw(car + kObjStepInverse, uint32_t(kDropFrameRate << 12));
    sh(car + kObjIdleRpm, 800);
    sh(car + kObjFrontAxleArm, uint32_t(b.front_axle_arm));
    sh(car + kObjRearAxleArm, uint32_t(b.rear_axle_arm));
    sh(car + kObjWheelbase, uint32_t(b.wheelbase));
    sh(car + kObjTrackWidth, uint32_t(b.track_width));
    sh(car + kObjCgFraction, uint32_t(b.cg_fraction));
    sh(car + kObjFrontHalfTrack, uint32_t(b.front_half_track));
    sh(car + kObjRearHalfTrack, uint32_t(b.rear_half_track));
    sw(car + kObjHeaveGain, uint32_t(b.heave_gain));
    const int32_t radius[2] = {1229, 1270}, inverse[2] = {13332, 12900};
    for (uint32_t j = 0; j < 2; ++j) {
      sw(car + kObjPitchGain + 4 * j, uint32_t(b.pitch_gain[j]));
      sw(car + kObjRollGain + 4 * j, uint32_t(b.roll_gain[j]));
      sh(car + kObjWheelRadius + 2 * j, uint32_t(radius[j]));
      sh(car + kObjWheelRadiusInverse + 2 * j, uint32_t(inverse[j]));
      put_suspension(car + kObjSuspension + kAxleSuspensionSize * j, [j](uint32_t k) { return kDropSusp[j].v[k]; });
    }
    sw(car + kObjPosition, uint32_t(kDropX));
    sw(car + kObjPosition + 4, uint32_t(kDropY + 8000 * int32_t(i)));
    sw(car + kObjPosition + 8, uint32_t(kRideHeight));
    for (uint32_t row : {kObjAxisLong, kObjGroundAxisLong}) {
      sh(row + car + 2, 4096);                        // along the course
      sh(row + car + kObjAxisStride, 4096);           // lateral
      sh(row + car + 2 * kObjAxisStride + 4, 4096);   // up
    }
    for (uint32_t w = 0; w < 4; ++w) {
      sb(obj_wheel(car, w) + kWbContact, 1);
      sh(obj_wheel(car, w) + kWbSuspExtension, uint32_t(kStaticDeflection));
      sh(obj_wheel(car, w) + kWbHeightOffset, 0);
    }
  }
}

void BM_BodyAttitudeSixCars(benchmark::State& state) {
  body_cars();
  for (auto _ : state) run(tamain_8005284c, kCars, 6, 0);
  state.counters["height"] = double(int32_t(lw(car_object(0) + kObjPosition + 8)));
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_BodyAttitudeSixCars)->Unit(benchmark::kMicrosecond);

// --- Menus (tamain): the generic menu and the name keyboard as the race
// executable's screens draw them each frame, against the 16.7 ms frame: a
// 10-row GenMenu of 20 size-2 labels (its cursor moving every eighth call,
// so that the window glides now and then), and the name keyboard's 95
// grid characters, three boxes, cursor and end item, both through the real
// text drawing into glyph packets (the synthetic font of the text block
// above; the bodies alone, no capture hook). The kind table (every kind a
// size-2 label), the palette, pulse table, end label and names are
// synthetic.
constexpr uint32_t kGmMenu = 0x80170400, kGmItems = 0x80170500, kGmLabels = 0x80170600;
constexpr uint32_t kGmKeyboard = 0x800919b0, kGmName = 0x80170800;

int32_t start_tamain_menu_text() {
  const int32_t mode = start_text();
  for (uint32_t k = 0; k < 15; ++k) sw(0x8008ce10 + 4 * k, 0x8003c020);
  for (uint32_t i = 0; i < 3 * 17; ++i) sb(0x80091b3c + i, 128 + 7 * (i / 3));  // pulse
  for (uint32_t i = 0; i < 3 * 8; ++i) sb(0x80091abc + i, 32 * (i % 8));       // palette
  sw(0x80091b80, 0x0F0F0F0F);                                                   // blink pattern
  sb(kGmMenu + 0, 20);
  sb(kGmMenu + 2, 10);
  sw(kGmMenu + 4, kGmItems);
  sb(kGmMenu + 8, 0);  // centred
  sb(kGmMenu + 9, 16);
  sb(kGmMenu + 10, 4);
  for (uint32_t i = 0; i < 20; ++i) {
    sb(kGmItems + 8 * i, 0);
    sw(kGmItems + 8 * i + 4, kGmLabels + 16 * i);
    std::memcpy(g_ram + ((kGmLabels + 16 * i) & 0x1FFFFF), "MENU ROW", 9);
  }
  std::memcpy(g_ram + (0x800bc992 & 0x1FFFFF), "END", 4);
  return mode;
}

void BM_TamainGenMenu10Rows(benchmark::State& state) {
  const int32_t mode = start_tamain_menu_text();
  uint32_t frame = 0;
  for (auto _ : state) {
    text_frame_start();
    sw(kTxEntry + 4, 0x00FFFFFF);
    sb(kGmMenu + 12, lbu(kGmMenu + 1));  // the list input's previous cursor
    if (++frame % 8 == 0) sb(kGmMenu + 1, (lbu(kGmMenu + 1) + 1) % 20);
    g_cpu.a3() = 40;
    sw(0x801FFE00 + 20, 255);  // brightness
    sw(0x801FFE00 + 24, 0);    // no row layout
    run(tamain_8003b9f8_orig, kTxEntry, kGmMenu, 160);
    benchmark::DoNotOptimize(lw(0x800bfe7c));
  }
  state.counters["frame_budget_ms"] = 16.7;
  g_original_game = mode;
}
BENCHMARK(BM_TamainGenMenu10Rows)->Unit(benchmark::kMicrosecond);

void BM_TamainKeyboardDraw(benchmark::State& state) {
  const int32_t mode = start_tamain_menu_text();
  g_cpu.a3() = kGmName;
  run(tamain_8003c2dc, kGmKeyboard, 3, 0);
  std::memcpy(g_ram + (kGmName & 0x1FFFFF), "AB", 3);
  sb(kGmKeyboard + 0, 2);
  sb(kGmKeyboard + 1, 2);
  for (auto _ : state) {
    text_frame_start();
    g_cpu.a3() = 48;
    sw(0x801FFE00 + 16, 255);  // brightness
    run(tamain_8003c958_orig, kTxEntry, kGmKeyboard, 32);
    benchmark::DoNotOptimize(lw(0x800bfe7c));
  }
  state.counters["frame_budget_ms"] = 16.7;
  g_original_game = mode;
}
BENCHMARK(BM_TamainKeyboardDraw)->Unit(benchmark::kMicrosecond);

// --- Clipped course drawing ---
// The draw-sections driver over 64 sections of 32 small polygons each
// (four of every kind, on the course renderers' grid) from a camera 256
// above the ground looking down, half the sections' prisms inside the
// view and half across its left bound (the clipping renderer); the
// clipping renderer's hand-off of a polygon beyond the GPU's size to each
// clip kernel; and a textured square of side 2,000 across the left edge
// subdivided with clip codes. The real view set-up and bounding test; the
// section transform loads the driver's section matrix and (0, 0, 256).
constexpr uint32_t kDsCamera = 0x80130000, kDsTable = 0x80140000, kDsList = 0x80145000;
constexpr uint32_t kDsSections = 0x80150000, kDsPackets = 0x801B0000;

void overhead_transform(CPU* cpu) {  // with the copies the clip kernels restore
  for (uint32_t i = 0; i < 5; ++i) {
    const uint32_t w = lw(kCPw + kPwSecMatrix + 4 * i);
    gte_ctc2(cpu, GTE_RT + int(i), w);
    sw(kCPw + kPwRotCopy + 4 * i, w);
  }
  const uint32_t tr[3] = {0, 0, kCTz};
  for (uint32_t i = 0; i < 3; ++i) {
    gte_ctc2(cpu, GTE_TRX + int(i), tr[i]);
    sw(kCPw + kPwTrCopy + 4 * i, tr[i]);
  }
  sh(kCPw + kPwDepthShift, 0);
}

// The course renderers' view, then the camera's: clip margins 48 and 32.
void overhead_course(uint32_t sections) {
  course_view();
  TA_SLOT(tamain_80026e78) = overhead_transform;
  const uint16_t block[9] = {0, 0, 320, 240, 160, 120, 256, 48, 32};
  for (uint32_t i = 0; i < 9; ++i) sh(kDsCamera + 2 * i, block[i]);
  const int16_t view[9] = {4096, 0, 0, 0, 0, 4096, 0, -4096, 0};
  for (uint32_t i = 0; i < 9; ++i) sh(kDsCamera + kCamViewRot + 2 * i, uint32_t(view[i]));
  sw(kDsCamera + kCamPos + 4, kCTz);
  sw(kActiveCamera, kDsCamera);
  run(tamain_8006b3c0, kDsCamera, 0, 0);
  run(tamain_80070428, kCPw, kDsCamera, 0);
  for (uint32_t k = 0; k < 4096; ++k) sh(kFogTable + 2 * k, k);
  sw(kSectionTableCell, kDsTable);
  sw(kDsTable + kStTextures, kCTextures);
  sh(kDsList, sections);
  for (uint32_t i = 0; i < sections; ++i) {
    const uint32_t sec = kDsSections + 0x100 * i;
    sw(kDsTable + kStSections + 4 * i, sec);
    sw(sec + kSecVisible, kDsList);
    sw(sec + kSecGroupMask, 1u << (i & 31));
    sw(sec + kSecMesh + kPmVertices, kCPool);
    sw(sec + kSecMesh + kPmPolygons, kCRecords);
    sh(kDsList + 2 + 2 * i, i);
  }
  sw(kCameraSectionCell, 0);
}

// Section i's prisms: inside the view, or from x = -1,000 across its left
// bound.
void overhead_prism(uint32_t i, bool crossing) {
  const uint32_t sec = kDsSections + 0x100 * i;
  const int32_t xs[4] = {crossing ? -1000 : -60, 60, 60, crossing ? -1000 : -60};
  const int32_t zs[4] = {-100, -100, 100, 100};
  for (uint32_t box : {kSecBoxA, kSecBoxB}) {
    for (uint32_t k = 0; k < 4; ++k) {
      sw(sec + box + kPrismCornerBytes * k, uint32_t(xs[k]));
      sw(sec + box + kPrismCornerBytes * k + kPrismZ, uint32_t(zs[k]));
    }
    sw(sec + box + kPrismLow, 0);
    sw(sec + box + kPrismHigh, 64);
  }
}

void BM_DrawSectionsHalfCrossing(benchmark::State& state) {
  overhead_course(64);
  for (uint32_t i = 0; i < 64; ++i) overhead_prism(i, i & 1);
  course_grid(6);
  const uint32_t per_kind[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  const uint32_t lamps = course_records(false, per_kind, true);
  for (uint32_t i = 0; i < 64; ++i) {  // every section on the one model
    const uint32_t mesh = kDsSections + 0x100 * i + kSecMesh;
    for (uint32_t k = 0; k < 8; ++k) sh(mesh + kPmCounts + 2 * k, per_kind[k]);
    sw(mesh + kPmLamps, lamps);
  }
  uint32_t groups = 0;
  for (auto _ : state) {
    pgxp_new_frame();
    for (uint32_t k = 0; k < kCOtEntries; ++k) sw(kCOt + 4 * k, 0x00FFFFFF);
    sw(kPrimWritePtr, kDsPackets);
    run(tamain_80025098, kCPw, kCOt, 0);
    groups = g_cpu.v0();
  }
  benchmark::DoNotOptimize(groups);
  state.counters["per_section"] = benchmark::Counter(
      64, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = lw(kPrimWritePtr) - kDsPackets;
  state.counters["frame_us"] = 1e6 / 60;
}
BENCHMARK(BM_DrawSectionsHalfCrossing)->Unit(benchmark::kMicrosecond);

// Section 0 drawn by the clipping renderer: `n` records of `kind` on the
// quads from (-1,400, z) to (-100, z - 2), or one textured square of side
// 2,000 across the left edge.
uint32_t clip_draw() {
  pgxp_new_frame();
  for (uint32_t k = 0; k < kCOtEntries; ++k) sw(kCOt + 4 * k, 0x00FFFFFF);
  sw(kCPw + kPwSecOt, kCOt + 64);
  sw(kCPw + kPwSecPacket, kDsPackets);
  sw(kCPw + kPwSecCue, kFogTable);
  run(tamain_80011da0, kCPw, kDsSections, 0);
  return lw(kCPw + kPwSecPacket);
}

void BM_ClipKernelHandoff(benchmark::State& state) {
  const uint32_t kind = uint32_t(state.range(0));
  overhead_course(1);
  run(tamain_80025098, kCPw, kCOt, 0);  // the per-draw cells
  constexpr uint32_t kRows = 100;
  for (uint32_t r = 0; r < kRows; ++r)
    for (uint32_t c = 0; c < 4; ++c) {
      const uint32_t v = kCPool + 8 * (4 * r + c);
      sh(v, uint32_t(c == 1 || c == 2 ? -100 : -1400));
      sh(v + 2, uint32_t(int(r) - 50 - (c >= 2 ? 2 : 0)));
      sh(v + 4, 0);
    }
  uint32_t at = kCRecords;
  const uint32_t bytes = kSecPolyBytes[kind - 1];
  for (uint32_t r = 0; r < kRows; ++r, at += bytes) {
    const uint32_t a = 4 * r;
    sw(at, a | (a + 1) << 9 | (a + 2) << 18);
    sw(at + 4, a + 3);
    for (uint32_t w = 2; w < bytes / 4; ++w) sw(at + 4 * w, 0x00406080u);
    sw(at + kPolyColour, 0x00406080u | kCCommands[kind] << 24);
  }
  for (uint32_t k = 0; k < 8; ++k)
    sh(kDsSections + kSecMesh + kPmCounts + 2 * k, k == kind - 1 ? kRows : 0);
  sw(kDsSections + kSecMesh + kPmLamps, at);
  uint32_t end = 0;
  for (auto _ : state) end = clip_draw();
  state.counters["per_handoff"] = benchmark::Counter(
      kRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = end - kDsPackets;
  static const char* const kKernels[9] = {"", "", "flat", "", "Gouraud", "", "", "", "shaded tex"};
  state.SetLabel(kKernels[kind]);
}
BENCHMARK(BM_ClipKernelHandoff)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_ClipCodedSubdivision(benchmark::State& state) {
  overhead_course(1);
  run(tamain_80025098, kCPw, kCOt, 0);  // the per-draw cells
  const int xs[4] = {-1900, 100, 100, -1900}, zs[4] = {1000, 1000, -1000, -1000};
  for (uint32_t c = 0; c < 4; ++c) {
    sh(kCPool + 8 * c, uint32_t(xs[c]));
    sh(kCPool + 8 * c + 2, uint32_t(zs[c]));
    sh(kCPool + 8 * c + 4, 0);
  }
  uint32_t per_kind[8] = {};
  per_kind[5] = 1;
  sw(kDsSections + kSecMesh + kPmLamps, course_records(false, per_kind, false));
  for (uint32_t k = 0; k < 8; ++k)
    sh(kDsSections + kSecMesh + kPmCounts + 2 * k, per_kind[k]);
  uint32_t end = 0;
  for (auto _ : state) end = clip_draw();
  state.counters["packets"] = count_packets(end, kDsPackets);
}
BENCHMARK(BM_ClipCodedSubdivision)->Unit(benchmark::kMicrosecond);


// The course objects: us per placement of 300 in the group drawn every
// frame (each with one billboard, no polygons; half behind the camera and
// culled by the box), and per lamp flare of 100, against the frame. The
// sine table and the scene are synthetic.
constexpr uint32_t kOPw = 0x1F800000, kOOt = 0x80100000, kOPackets = 0x80120000;
constexpr uint32_t kOCam = 0x800b6440, kOCourse = 0x80140000, kOModels = 0x80140400;
constexpr uint32_t kOModel = 0x80140500, kOMesh = 0x80140600, kOLists = 0x80140700;
constexpr uint32_t kOGroup = 0x80141000, kOEmpty = 0x80148000;
constexpr uint32_t kOPlacements = 300, kOFlares = 100;

void objects_scene() {
  g_cpu = CPU{};
  mem_init();
  gte_reset();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kSineTable + 2 * i, uint32_t(int32_t(std::lround(std::sin(i * 2 * M_PI / 4096) * 4096))));
  for (uint32_t i = 0; i < 4096; ++i) sh(kFogTable + 2 * i, i);
  const int16_t cam[7] = {0, 0, 320, 240, 160, 120, 256};
  for (uint32_t i = 0; i < 7; ++i) sh(kOCam + 2 * i, uint32_t(cam[i]));
  run(tamain_8006b3c0, kOCam, 0, 0);
  const uint32_t unit[5] = {4096, 0, 4096, 0, 4096};
  for (uint32_t i = 0; i < 5; ++i) sw(kOCam + kCamViewRot + 4 * i, unit[i]);
  sw(kActiveCamera, kOCam);
  run(tamain_80070428, kOPw, kOCam, 0);
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
  gte_ctc2(&g_cpu, GTE_H, 256);
  sw(kCourseDataCell, kOCourse);
  sw(kOCourse + kCdModels, kOModels);
  for (uint32_t i = 0; i < kMaskedGroups; ++i) sw(kOCourse + kCdGroups + 4 * i, kOEmpty);
  sw(kOCourse + kCdEveryFrameGroup, kOGroup);
  sw(kOModels + kCdModelAt, kOModel);
  sh(kOModel + kLodCount, 1);
  sw(kOModel + kLodLevels, 0x7FFFFFFF);
  sw(kOModel + kLodLevels + 4, kOMesh);
  sw(kOMesh + kObjPrims, kOLists);
  sh(kOMesh + kOmBillboards, 1);
  const int16_t box[8] = {-800, 0, -10, 0, 800, 1200, 10, 16};
  for (uint32_t i = 0; i < 8; ++i) sh(kOMesh + kOmBoxMin + 2 * i, uint32_t(box[i]));
  const int16_t bb[6] = {0, 0, 0, 1, 1600, 1200};
  for (uint32_t i = 0; i < 6; ++i) sh(kOLists + 2 * i, uint32_t(bb[i]));
  sw(kOLists + 12, 0x2D808080);
  sw(kOGroup, kOPlacements);
  for (uint32_t i = 0; i < kOPlacements; ++i) {
    const uint32_t p = kOGroup + kOgPlacements + kPlacementBytes * i;
    const int16_t w[8] = {int16_t(i * 37), 0, 0, 0, 4096, 4096, 4096, 256};
    for (uint32_t k = 0; k < 8; ++k) sh(p + 2 * k, uint32_t(w[k]));
    const int32_t z = (i & 1) ? -int32_t(4096 + 200 * i) : int32_t(8192 + 300 * i);
    sw(p + kOpPosition, uint32_t(int32_t(i % 7) * 200 - 600));
    sw(p + kOpPosition + 4, 0);
    sw(p + kOpPosition + 8, uint32_t(z));
  }
  // lamps facing the viewer, for the flares
  for (uint32_t i = 0; i < kOFlares; ++i) {
    const uint32_t l = kOLists + 0x100 + kLightBytes * i;
    const int16_t w[7] = {int16_t(int32_t(i % 10) * 100 - 500), int16_t(int32_t(i / 10) * 60 - 300), 0, 400,
                          0, 0, -4096};
    for (uint32_t k = 0; k < 7; ++k) sh(l + 2 * k, uint32_t(w[k]));
    sw(l + kLightColour, 0x204080);
  }
}

void objects_frame() {
  for (uint32_t k = 0; k < 4192; ++k) sw(kOOt + 4 * k, 0x00FFFFFF);
  sw(kCourseLayerTable, kOOt);
  sw(kPrimWritePtr, kOPackets);
}

void BM_CourseObjects(benchmark::State& state) {
  objects_scene();
  TA_SLOT(tamain_80016bcc) = empty_routine;
  for (auto _ : state) {
    objects_frame();
    run(tamain_8002f6b4_orig, kOPw, 0, 0);
  }
  state.counters["drawn"] = double(lw(kPrimWritePtr) - kOPackets) / 40;
  state.counters["us_per_placement"] = benchmark::Counter(
      double(kOPlacements) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseObjects)->Unit(benchmark::kMicrosecond);

void BM_LampFlares(benchmark::State& state) {
  objects_scene();
  objects_frame();
  // the GTE as a near section leaves it: identity, 4,096 ahead; the viewer
  // 4,096 before the lamps
  const uint32_t unit[5] = {4096, 0, 4096, 0, 4096};
  for (int i = 0; i < 5; ++i) gte_ctc2(&g_cpu, GTE_RT + i, unit[i]);
  gte_ctc2(&g_cpu, GTE_TRX, 0);
  gte_ctc2(&g_cpu, GTE_TRY, 0);
  gte_ctc2(&g_cpu, GTE_TRZ, 4096);
  sw(kOPw + kPwEyeModel, 0);
  sw(kOPw + kPwEyeModel + 4, uint32_t(-4096));
  sh(kOPw + kPwSecZShift, 5);
  sh(kOPw + kPwSecScale, 0);
  sw(kOPw + kPwSecOt, kOOt + 64);
  for (auto _ : state) {
    sw(kOPw + kPwSecPacket, kOPackets);
    run(tamain_800267b4_orig, kOPw, kOLists + 0x100, kOFlares);
  }
  state.counters["drawn"] = double(lw(kOPw + kPwSecPacket) - kOPackets) / kStarBytes;
  state.counters["us_per_flare"] = benchmark::Counter(
      double(kOFlares) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_LampFlares)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The race scene's sky: a 16 x 16 grid of flat quadrilaterals at depth H
// round the view's centre, drawn straight (a short lens) or, with a long
// lens and the grid wider than the view, each handed to the flat clip
// kernel; and a whole scene of the single view on empty stand-ins for the
// sections, objects, cars and particles. Sky and camera are synthetic.
constexpr uint32_t kSkyBench = 0x80140000, kSkyBenchOt = 0x80130000, kSkyBenchPackets = 0x80180000;
constexpr uint32_t kSkyBenchGrid = 16;

void sky_bench_setup(int16_t h, int16_t spacing) {
  const uint32_t b = kSkyBench, n = kSkyBenchGrid + 1;
  sw(0x8008f260, b);
  sw(b + 16, 0x20C08040);
  sw(b + 20, 0x20206080);
  sw(b + 24, b + 56);
  sw(b + 36, n * n);
  for (uint32_t k = 0; k < 8; ++k) sh(b + 40 + 2 * k, k == 1 ? kSkyBenchGrid * kSkyBenchGrid : 0);
  uint32_t at = b + 56;
  for (uint32_t j = 0; j < n; ++j)
    for (uint32_t i = 0; i < n; ++i, at += 8) {
      sh(at, uint32_t((int32_t(i) - 8) * spacing));
      sh(at + 2, uint32_t((int32_t(j) - 8) * spacing));
      sh(at + 4, uint32_t(h));
    }
  for (uint32_t list = 0; list < 2; ++list) {
    sw(b + 28 + 4 * list, at);
    for (uint32_t j = 0; j < kSkyBenchGrid; ++j)
      for (uint32_t i = 0; i < kSkyBenchGrid; ++i, at += 32) {
        const uint32_t v = j * n + i;
        sw(at, v | (v + 1) << 12);
        sw(at + 4, (v + n) | (v + n + 1) << 12);
        sw(at + 8, 5u << 24);
        sw(at + 12, 0x28000000 | (i * 16) | (j * 16) << 8);
      }
  }
  // The race camera with the lens h, its view in PolyWork and the GTE.
  constexpr uint32_t cam = 0x800b6440, pw = 0x1F800000;
  const int16_t view[9] = {0, 0, 320, 240, 160, 104, h, 48, 32};
  for (uint32_t i = 0; i < 9; ++i) sh(cam + 2 * i, uint32_t(view[i]));
  run(tamain_8006b3c0, cam, 0, 0);
  const int16_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  for (uint32_t i = 0; i < 9; ++i) sh(cam + 160 + 2 * i, uint32_t(identity[i]));
  for (uint32_t i = 0; i < 12; i += 4) sw(cam + 120 + i, 0);
  sw(0x800b6668, cam);
  run(tamain_80070428, pw, cam, 0);
  g_cpu.a3() = 0;
  run(tamain_8007049c, pw, 0, 256);
  gte_ctc2(&g_cpu, GTE_H, uint32_t(h));
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 104u << 16);
  sw(pw + 772, kSkyBenchOt);
  for (uint32_t i = 0; i < 16; ++i) sw(0x8008b8bc + 4 * i, 0x8001a3ec);  // every code: the level layout
}

void BM_SkyPolygons(benchmark::State& state) {
  const bool clipped = state.range(0) != 0;
  sky_bench_setup(clipped ? 1024 : 256, clipped ? 48 : 8);
  for (auto _ : state) {
    sw(kSkyBenchOt, 0x00FFFFFF);
    sw(kSkyBenchOt + 4, kSkyBenchOt & 0x00FFFFFF);
    sw(0x800bfe7c, kSkyBenchPackets);
    run(tamain_8001a758, 0x1F800000, 0, 0);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSkyBenchGrid * kSkyBenchGrid);
  state.counters["packet_bytes"] = double(lw(0x800bfe7c) - kSkyBenchPackets);
  state.SetLabel(clipped ? "long lens, grid wider than the view: clipped at its edges" : "direct");
}
BENCHMARK(BM_SkyPolygons)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RaceSceneOnStandIns(benchmark::State& state) {
  sky_bench_setup(164, 8);
  std::vector<StageSlot> slots;
  for (NativeFn* slot : {&TA_SLOT(tamain_80025098), &TA_SLOT(tamain_8002f6b4), &TA_SLOT(tamain_80021da8),
                         &TA_SLOT(tamain_8002e658)}) {
    slots.push_back({*slot, *slot});
    *slot = empty_routine;
  }
  sw(0x800b6428, kSkyBenchOt);
  sb(0x800b63f8, 0);
  for (auto _ : state) {
    sw(kSkyBenchOt, 0x00FFFFFF);
    sw(kSkyBenchOt + 4, kSkyBenchOt & 0x00FFFFFF);
    sw(0x800bfe7c, kSkyBenchPackets);
    sw(0x800bfe80, kSkyBenchPackets + 0x40000);
    run(tamain_8002b8a0, 0, 0, 0);
  }
  for (const StageSlot& s : slots) s.slot = s.saved;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceSceneOnStandIns)->Unit(benchmark::kMicrosecond);

// The race HUD of a running race's frame: the HUD frame with the HUD main,
// the race composer, the four timing read-outs (three laps shown), the lap
// pop-up, the lap counter, the race position and the race message, on the
// synthetic font of the text rows above. The pause menu, the tachometer and
// the course map stand in as no-ops (the tachometer is measured on its own
// below).
void hud_noop(CPU*) {}

void BM_HudFrameRunningRace(benchmark::State& state) {
  const int32_t mode = start_text();
  NativeFn& pause = TA_SLOT(tamain_8002d198);
  NativeFn& tach = TA_SLOT(tamain_8002c2e0);
  NativeFn& map = TA_SLOT(tamain_800301bc);
  const NativeFn saved[3] = {pause, tach, map};
  pause = tach = map = hud_noop;
  std::memcpy(g_ram + (0x8008e178 & 0x1FFFFF), "%2d'%02d\"%03d", 14);
  for (uint32_t caption : {0x800bdafbu, 0x800bd945u, 0x800bdaedu, 0x800bd895u})
    std::memcpy(g_ram + (caption & 0x1FFFFF), "TIME", 5);
  std::memcpy(g_ram + (kLapCaption & 0x1FFFFF), "LAP", 4);
  std::memcpy(g_ram + (kLapFormat & 0x1FFFFF), "%d/%d", 6);
  std::memcpy(g_ram + ((kTxStrings + 0x300) & 0x1FFFFF), "1ST", 4);
  for (uint32_t i = 0; i < 6; ++i) sw(kPlaceTexts + 4 * i, kTxStrings + 0x300);
  sw(0x8008c858, 0x8003058c);  // race kind 0: the race composer
  sb(kRaceKind, 0);
  sh(kRaceState, 0);
  sh(kStartCount, 0);
  sh(kRaceLaps, 3);
  sh(kCars + kCarLap, 2);
  sb(kCars + kCarPlace, 1);
  sb(kLapTimeCount, 1);
  sw(kLapTimes, 63456);
  sw(kLapTimes + 4, 21000);
  sw(kLapTimes + 8, 0xFFFFFFFF);
  for (uint32_t text : {kTotalTimeText, kRaceBestText, kLapBestText})
    std::memcpy(g_ram + (text & 0x1FFFFF), " 1'24\"456", 10);
  std::memcpy(g_ram + (kPopupText & 0x1FFFFF), " 1'03\"456", 10);
  sw(kHudWord, kTxEntry);
  uint32_t glyphs = 0;
  for (auto _ : state) {
    text_frame_start();
    sh(kPopupTimer, 100);
    run(tamain_8002b5e8, 0, 0, 0);
  }
  for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4)
    glyphs += (lw(at + 4) >> 24) == 0x64;
  state.counters["glyphs"] = glyphs;
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  pause = saved[0], tach = saved[1], map = saved[2];
  g_original_game = mode;
}
BENCHMARK(BM_HudFrameRunningRace)->Unit(benchmark::kMicrosecond);

// The results screen of a six-car finish with all six rows due: the finish
// order (the leader's time, four gaps and a car without a time), the
// banner with its heading word, the result choice and the backdrop, on the
// synthetic font of the text rows above. The car names come from a native
// stand-in; the caption tables' words are planted.
void results_car_name(CPU* cpu) { cpu->v0() = kTxStrings + 0x400 + 16 * (cpu->a0() & 7); }

void BM_HudResultsSixRows(benchmark::State& state) {
  const int32_t mode = start_text();
  NativeFn& name = TA_SLOT(tamain_8006c1ac);
  const NativeFn saved = name;
  name = results_car_name;
  std::memcpy(g_ram + (0x8008e178 & 0x1FFFFF), "%2d'%02d\"%03d", 14);
  std::memcpy(g_ram + (kGapFormat & 0x1FFFFF), "+%d.%03d", 9);
  std::memcpy(g_ram + (kNoFinishText & 0x1FFFFF), "RETIRED", 8);
  std::memcpy(g_ram + (kResultChoiceText1 & 0x1FFFFF), "REPLAY", 7);
  std::memcpy(g_ram + (kResultChoiceText2 & 0x1FFFFF), "EXIT", 5);
  const char* names[6] = {"ZETA", "ORCA", "LUNA", "VEGA", "NOVA", "KITE"};
  for (uint32_t k = 0; k < 6; ++k) std::memcpy(g_ram + ((kTxStrings + 0x400 + 16 * k) & 0x1FFFFF), names[k], 5);
  std::memcpy(g_ram + ((kTxStrings + 0x300) & 0x1FFFFF), "RESULTS", 8);
  for (uint32_t e = 0; e < 16; ++e) {
    sw(kCaptions3 + kCaptionBytes * e + kCaptionText, kTxStrings + 0x300);
    sh(kCaptions3 + kCaptionBytes * e + kCaptionX, 120);
  }
  const uint32_t boxes[5][4] = {{0, 20, 319, 30}, {0, 31, 319, 33}, {64, 200, 150, 216}, {160, 200, 246, 216},
                                {8, 60, 311, 179}};
  const uint32_t at[5] = {kBannerBar, kBannerShade, kResultBox1, kResultBox2, kResultsBackdrop};
  for (uint32_t b = 0; b < 5; ++b)
    for (uint32_t k = 0; k < 4; ++k) sh(at[b] + 2 * k, boxes[b][k]);
  const uint32_t times[6] = {185432, 186001, 190250, 194999, 201234, 0xFFFFFFFF};
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = kCars + kCarSize * i;
    sw(car + kCarFinishTime, times[i]);
    sh(car + kCarPlayerSlot, i == 2 ? kSlotPlayer1 : 0);
    sw(car + kCarNumber, i);
    sw(car + kCarOrderNext, i < 5 ? car + kCarSize : 0);
  }
  sw(kOrderHead, kCars);
  sh(kRaceStateTimer, 48);
  uint32_t glyphs = 0;
  for (auto _ : state) {
    text_frame_start();
    run(tamain_80023250, kTxEntry, 0, 1);
  }
  for (uint32_t p = kTxPackets; p < lw(0x800bfe7c); p += 4 * (lw(p) >> 24) + 4)
    glyphs += (lw(p + 4) >> 24) == 0x64;
  state.counters["glyphs"] = glyphs;
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  name = saved;
  g_original_game = mode;
}
BENCHMARK(BM_HudResultsSixRows)->Unit(benchmark::kMicrosecond);
// The tachometer of a car whose dial has 40 marks (built by the race's dial
// builder for 11,000 revolutions, its count cut to 40): the needle turned,
// 40 ticks, 39 ring segments, 10 figures, the speed, its units and the gear,
// on the synthetic font above and a synthetic sine table.
void BM_Tachometer40Marks(benchmark::State& state) {
  const int32_t mode = start_text();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  const uint32_t car = kCars, dial = kCars + kCarTach;
  sh(dial + kTachRedLine, 8500);
  sh(dial + kTachMaximum, 10001);
  run(tamain_8002c530, dial, 0, 0);
  sh(dial + kTachTickCount, 40);
  sh(car + kCarRpm, 6400);
  sh(car + kCarSpeed, 187);
  sb(car + kCarGear, 4);
  sb(car + kCarGearLight, 1);
  std::memcpy(g_ram + (0x8008c06c & 0x1FFFFF), "%d", 3);
  std::memcpy(g_ram + (0x8008c070 & 0x1FFFFF), "%3d", 4);
  std::memcpy(g_ram + (0x8008c074 & 0x1FFFFF), "km/h", 5);
  for (auto _ : state) {
    text_frame_start();
    g_cpu.a3() = car;
    run(tamain_8002c2e0, kTxEntry, 238, 150);
    benchmark::DoNotOptimize(lw(0x800bfe7c));
  }
  state.counters["packet_bytes"] = double(lw(0x800bfe7c) - kTxPackets);
  state.counters["frame_budget_ms"] = 16.7;
  g_original_game = mode;
}
BENCHMARK(BM_Tachometer40Marks)->Unit(benchmark::kMicrosecond);

// --- Car-to-car contact ---------------------------------------------------------
// The contact driver for six cars bunched at the start, two columns
// overlapping side by side, each row 1,544 behind the next and closing on
// it by 2,000 in the frame: resets, moves, the five pair passes (the rows'
// crossings resolved, the columns' overlaps pushed), the pairs' proximity
// and the clamp.
// The start countdown is left running so that the moves skip the course's
// wall test (no course is loaded here); the pair passes all run.
void bunch_cars() {
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t car = car_object(i);
    sh(car + kObjBodyYaw, 20 * i);
    sw(car + kObjPosition, 5000 * (i % 2));
    sw(car + kObjPosition + 4, 21000 * (i / 2) + 2000 * (i % 2));
    sw(car + kObjPosition + 8, 0);
    for (uint32_t k = 0; k < 3; ++k) sw(car + kObjVelocity + 4 * k, k == 1 ? 120000 - 60000 * (i / 2) : 0);
    for (uint32_t b = 0; b < 2; ++b) {
      sb(car + kObjCornerBank, b);
      run(tamain_800613f0, car, 0, 0);
    }
    const uint32_t step = step_vector(i);
    sw(step + kSvPosition, 0);
    sw(step + kSvPosition + 4, 4000 - 2000 * (i / 2));
    sw(step + kSvPosition + 8, 0);
    sw(step + kSvYaw, 0);
  }
}

void BM_ContactDriverSixCarsBunched(benchmark::State& state) {
  start_frame_cars();
  sh(kStartCount, 1);
  run(tamain_80061fd4, 0, 0, 0);
  uint32_t touching = 0, pushed = 0;
  for (auto _ : state) {
    // the frame before: the cars at their places, the pair rows of that
    // frame in the bank the driver's corner pass turns into the last one
    state.PauseTiming();
    bunch_cars();
    run(tamain_800621fc, kCars, 6, 0);
    state.ResumeTiming();
    run(tamain_80067330, kCars, 6, 0);
    touching = pushed = 0;
    for (uint32_t i = 0; i < 6; ++i) {
      touching += lhu(car_object(i) + kObjContactLevel) != 0;
      pushed += lw(car_object(i) + kObjOverlapPush) != 0;
    }
  }
  state.counters["cars_touching"] = touching;
  state.counters["cars_pushed"] = pushed;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_ContactDriverSixCarsBunched)->Unit(benchmark::kMicrosecond);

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

// ---------------------------------------------------------------------------
// Parts table: one 16-row table of every kind (the sub-line rows with 8
// lines) with its frame, highlight and background, through the game's text,
// colour and packet routines; the figure drawer does nothing here. Texts of
// six letters in an empty font (no glyph sprites), synthetic.

void no_figure(CPU*) {}

void BM_PartsTable16Rows(benchmark::State& state) {
  start_tamain_menu();
  constexpr uint32_t kTable = 0x80120000, kRows = 0x80120100, kData = 0x80120200, kText = 0x80121000;
  constexpr uint32_t kOt = 0x80140000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
  std::memcpy(g_ram + (kText & 0x1FFFFF), "ENGINE", 7);
  sb(kTable + kPartsTableRows, 16);
  sb(kTable + kPartsTableCursor, 5);
  sw(kTable + kPartsTableRowArray, kRows);
  for (uint32_t t : {kPartsTableTitle, kPartsTableHeader1, kPartsTableHeader2}) sw(kTable + t, kText);
  for (uint32_t i = 0; i < 16; ++i) {
    const uint32_t d = kData + 64 * i;
    sb(kRows + 8 * i, i % 4);
    sw(kRows + 8 * i + 4, d);
    sw(d + kRowLabel, kText);
    if (i % 4 == kRowSubLines) {
      sb(d + kRowSubCount, kRowSubLinesMost);
      for (uint32_t j = 0; j < kRowSubLinesMost; ++j) sw(d + kRowSubTexts + 4 * j, kText);
    } else if (i % 4 == kRowText) {
      sw(d + kRowValueText, kText);
    }
  }
  NativeFn figure = TA_SLOT(tamain_80043c78);
  TA_SLOT(tamain_80043c78) = no_figure;
  g_original_game = 1;
  for (auto _ : state) {
    sw(kWrite, kPackets);
    sw(kOt, 0x00FFFFFF);
    sw(kOt + 4, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    sw(g_cpu.sp() + 20, 255);
    sw(g_cpu.sp() + 24, 1);
    ta_call(&g_cpu, tamain_8004bd78, kCallRa, kOt, kTable, 40, 60);
  }
  g_original_game = 0;
  TA_SLOT(tamain_80043c78) = figure;
  state.counters["packet_bytes"] = double(lw(kWrite) - kPackets);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_PartsTable16Rows)->Unit(benchmark::kMicrosecond);
// Part chooser: one input frame that tries a choice for the chart: the
// car record saved, the choice's part fitted in section 35, the section's
// install, the recompute (an empty assembly table), the performance
// computation with the maxima, the record put back and the second
// recompute; the gate closed, so no list input. The parameter block is a
// plausible five-gear car, the car data synthetic; the debug prints do
// nothing here.
// The player car's parameter block for the settings benchmarks: a plausible
// five-gear car with a torque curve of eight points, 1,200 kg; and the
// 64-bit division's bit-length table (synthetic).
void plant_settings_car() {
  constexpr uint32_t kBlock = 0x800bb880;
  const uint16_t ratios[8] = {0, 3500, 2100, 1450, 1100, 900, 0, 0};
  for (uint32_t i = 0; i < 8; ++i) sh(kBlock + kCarParamGearRatios + 2 * i, ratios[i]);
  sh(kBlock + kCarParamFinalDrive, 4100);
  sb(kBlock + kCarParamGearCount, 5);
  sb(kBlock + kCarParamRatioPercent, 100);
  sb(kBlock + kCarParamCurveCount, 8);
  for (uint32_t i = 0; i < 8; ++i) {
    sb(kBlock + kCarParamCurveSpeeds + i, 10 + 10 * i);
    sh(kBlock + kCarParamCurveTorques + 2 * i, 1500 + 200 * i - (i > 5 ? 600 : 0));
  }
  sb(kBlock + kCarParamRevLimit, 80);
  sb(kBlock + kCarParamShiftUp, 75);
  sb(kBlock + kCarParamShiftDown, 30);
  sb(kBlock + kCarParamTorqueScale, 100);
  sb(kBlock + kCarParamEngineFigure, 100);
  sb(kBlock + kCarParamLowEngineSpeed, 80);
  sb(kBlock + kCarParamDriveValue, 50);
  sb(kBlock + kCarParamAxles, 40);
  sb(kBlock + kCarParamAxles + 1, 40);
  sh(kBlock + kCarParamWeight, 300);
  for (uint32_t a = 0; a < 2; ++a) {
    sb(kBlock + kCarParamRims + a, 16);
    sb(kBlock + kCarParamTyreWidths + a, 20);
    sb(kBlock + kCarParamTyreAspects + a, 10);
  }
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);  // the division's bit-length table
  }
}

void no_print(CPU*) {}

void BM_PartChooserTrialFrame(benchmark::State& state) {
  start_tamain_menu();
  constexpr uint32_t kW = 0x801d300c, kCarCopy = 0x800bb7c0, kData = 0x800d700c;
  sb(kTamainMW + kMenuInputLive, 0);
  ta_call(&g_cpu, tamain_80043938, kCallRa);  // the settings cells on the player car
  sb(0x800b53b4, 35);                         // the chosen section
  sb(0x80094201 + 35, 24);                    // its fitted-part field, and section 27's
  sb(0x80094201 + 27, 26);
  sh(0x800b5354 + 8 * 0, 1);                  // choice 0 fits record 1
  sh(0x80092948, 35);                         // the part section table: section 35's install
  sw(0x80092948 + 8, 0x80042804);
  sh(0x80092948 + 12, 0xFFFF);
  sw(kData + 0x10 + 12 * 35, 0x1000);         // section 35's records at the block + 0x1018
  sh(kData + 0x18 + 0x1000 + 14 - 10, 4);
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008dfe8 + 4 * k, 0x800583d8), sw(0x8008e000 + 4 * k, 0x800586a8);
  plant_settings_car();
  sh(kW + 2, 1);  // one choice, flagged
  sb(kW + 4, 1);
  NativeFn print = TA_SLOT(tamain_8008b840);
  TA_SLOT(tamain_8008b840) = no_print;
  const std::vector<uint8_t> before(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  for (auto _ : state) {
    sh(kW, 0);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    ta_call(&g_cpu, tamain_800458d8, kCallRa);
  }
  TA_SLOT(tamain_8008b840) = print;
  const std::vector<uint8_t> after(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  state.counters["car_kept"] = before == after ? 1 : 0;
  state.counters["chart_max"] = double(lw(kW + 12));
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_PartChooserTrialFrame)->Unit(benchmark::kMicrosecond);
// Car-settings page: one drawing of a graph page (section 30's two sliders)
// as the page makes it each frame: the first slider at its top and the
// store with its recompute, the scales reset, the performance computation
// and the maxima, the slider back and the store and computation again, the
// graph with its grid, curves and figures, the car record put back and
// recomputed, the hint sprite, the slider list and the caption. The big
// text, the cells text and the sprites do nothing here (their own sections
// measure them); the car is the chooser's.
void BM_SettingsPageGraphDraw(benchmark::State& state) {
  start_tamain_menu();
  constexpr uint32_t kCarCopy = 0x800bb7c0, kSliders30 = 0x80092af8, kCaption = 0x80130000;
  constexpr uint32_t kEntry = 0x80131000;
  ta_call(&g_cpu, tamain_80043938, kCallRa);  // the settings cells on the player car
  plant_settings_car();
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008dfe8 + 4 * k, 0x800583d8), sw(0x8008e000 + 4 * k, 0x800586a8);
  sb(kSettingsCategory, 1);
  sb(kChosenSettingsRow, 3);
  sw(kSliderTable1 + kSliderEntrySize * 3 + kSliderStore, 0x80043808);  // section 30's store
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t s = kSliders30 + kSliderSize * i;
    sw(s + kSliderLabel, kCaption);
    sh(s + kSliderLow, 0);
    sh(s + kSliderHigh, 100);
    sh(s + kSliderCurrent, 40 + 20 * i);
  }
  sb(kSliderList + kSliderListCount, 2);
  sw(kSliderList + kSliderListRecords, kSliders30);
  sb(kSliderList + kSliderListShown, 2);
  sb(kPartsIcon, 0x40);
  sw(kSettingsRowTexts, kCaption);
  std::memcpy(g_ram + (kCaption & 0x1FFFFF), "BRAKE BALANCE", 14);
  for (uint32_t k = 0; k < 6; ++k) sw(0x8008d91c + 4 * k, 0x80043b5c);  // the value drawer: no units
  sh(0x8008decc + kChartXMul, 95), sh(0x8008decc + kChartYMul, 100);    // the graph's scale template
  sw(kEntry, 0x00FFFFFF);
  sw(kEntry + 4, 0x00FFFFFF);
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamain_8003a874), empty_routine},
                                            {&TA_SLOT(tamain_8003a924), empty_routine},
                                            {&TA_SLOT(tamain_8003a8bc), empty_routine},
                                            {&TA_SLOT(tamain_80046324), empty_routine},
                                            {&TA_SLOT(tamain_8008b840), no_print}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  const std::vector<uint8_t> before(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  uint32_t packet_bytes = 0;
  for (auto _ : state) {
    sw(0x800bfe7c, 0x80140000);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    sw(g_cpu.sp() + 16, 255);
    ta_call(&g_cpu, tamain_8004636c, kCallRa, kEntry, 0, 0, 240);
    packet_bytes = lw(0x800bfe7c) - 0x80140000;
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  const std::vector<uint8_t> after(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  state.counters["car_kept"] = before == after ? 1 : 0;
  state.counters["packet_bytes"] = packet_bytes;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_SettingsPageGraphDraw)->Unit(benchmark::kMicrosecond);
// Card screen widgets: one frame of the file list of recordings as the card
// dialog draws it (three entry rows with their kind, course, car, time and
// units, the help line of the cursor row, the save hint and the card gauge)
// through the real text and packet routines into the primitive buffer, on
// the synthetic font of the text rows above and a synthetic index of five
// entries. The car and course names stand in as fixed texts.
constexpr uint32_t kCwRecord = 0x80180000, kCwNames = 0x801a0000;
void cw_car_name(CPU* cpu) { cpu->r[R_V0] = kCwNames; }

// The file list's set-up, as its frame and the card screen's share it.
void card_file_list_setup() {
  std::memcpy(g_ram + (kCwNames & 0x1FFFFF), "Coupe Sport GT-R Special Edition", 33);
  // The generic menu: kind 8 draws nothing but lays the rows out; rows of
  // 30 pixels, 10 apart.
  for (uint32_t k = 0; k < 15; ++k) sw(0x8008ce10 + 4 * k, 0x8003be10);
  sb(0x80092f00 + 9, 30);
  sb(0x80092f00 + 10, 10);
  const uint32_t tails[5] = {0x800494d8, 0x80049530, 0x80049530, 0x80049578, 0x80049578};
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008dcdc + 4 * k, tails[k]);
  const uint32_t rows[6] = {0x80048cc8, 0x80048cc8, 0x80048c88, 0x80048c88, 0x80048c98, 0x80048c78};
  for (uint32_t k = 0; k < 6; ++k) sw(0x8008dc84 + 4 * k, rows[k]);
  for (uint32_t v = 0; v < 6; ++v)
    for (uint32_t c = 0; c < 5; ++c) sw(0x80092f10 + 20 * v + 4 * c, kTxStrings);
  std::memcpy(g_ram + (kTxStrings & 0x1FFFFF), "Overwrite this recording", 25);
  for (uint32_t at : {0x800bd68cu, 0x800bd6abu})
    std::memcpy(g_ram + (at & 0x1FFFFF), "Choose where to save", 21);
  std::memcpy(g_ram + (0x800bd6c7 & 0x1FFFFF), "%d units", 9);
  std::memcpy(g_ram + (0x800bd6e1 & 0x1FFFFF), "%d files, %d of %d free", 24);
  std::memcpy(g_ram + (0x8008dc7c & 0x1FFFFF), "%d", 3);
  std::memcpy(g_ram + (0x8008dc78 & 0x1FFFFF), "..", 3);
  std::memcpy(g_ram + (0x800bd50a & 0x1FFFFF), "Event", 6);
  std::memcpy(g_ram + (0x800bd4d9 & 0x1FFFFF), "Cup", 4);
  sw(0x800bdd38, 0x800bdd40);
  sw(0x800bdd40 + 152, kCwNames + 64);
  const uint32_t body = kCwRecord + 512;
  sb(body, 5);
  sh(body + 2, 300);
  sh(body + 4, 465);
  for (uint32_t i = 0; i < 5; ++i) {
    const uint32_t e = body + 8 + 52 * i;
    std::memcpy(g_ram + (e & 0x1FFFFF), "Morning run on the coast", 25);
    sh(e + 34, 60);
    sb(e + 40, 5);
    sw(e + 44, 83456 + 1000 * i);
  }
  run(tamain_800492b4, kCwRecord, 7000, 0);
  sb(0x80092f01, 1);
}

void BM_CardFileListFrame(benchmark::State& state) {
  const int32_t mode = start_text();
  NativeFn& car = TA_SLOT(tamain_8006c1ac);
  NativeFn& course = TA_SLOT(tamain_8006ea9c);
  const NativeFn saved[2] = {car, course};
  car = course = cw_car_name;
  card_file_list_setup();
  uint32_t packets = 0;
  for (auto _ : state) {
    text_frame_start();
    sw(kTxEntry + 4, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    ta_set_args(&g_cpu, kTxEntry, 0, 0, 0, 255, 0, 1);
    tamain_80049624(&g_cpu);
  }
  for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4) ++packets;
  state.counters["packets"] = packets;
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  car = saved[0], course = saved[1];
  g_original_game = mode;
}
BENCHMARK(BM_CardFileListFrame)->Unit(benchmark::kMicrosecond);

// The card screen's frame while the player chooses where to save a
// recording: the card manager's step (the card library's status poll while
// a check waits, the save list's input without a button) and the card
// dialog with the file list above and its gauge, the title, the requester's
// empty picture and the background panel, on the file list's data above and
// the manager's synthetic tables of the tests.
void BM_CardScreenFrame(benchmark::State& state) {
  const int32_t mode = start_text();
  NativeFn& car = TA_SLOT(tamain_8006c1ac);
  NativeFn& course = TA_SLOT(tamain_8006ea9c);
  const NativeFn saved[2] = {car, course};
  car = course = cw_car_name;
  card_file_list_setup();
  cardmgr::plant_tables();
  const uint32_t step_cases[11] = {0x8007abe4, 0x8007abd0, 0x8007abd0, 0x8007abd0, 0x8007abe4, 0x8007abe4,
                                   0x8007abc8, 0x8007abe4, 0x8007abc8, 0x8007abd0, 0x8007abd0};
  for (uint32_t k = 0; k < 11; ++k) sw(0x8008e3a8 + 4 * k, step_cases[k]);
  constexpr uint32_t kWork = 0x801f200c;
  sw(kWork + kCardWorkBuffer, kCwRecord);
  sb(kWork + kCardWorkKind, 1);
  sh(kWork + kWorkValue, 7000);
  sw(kWork + kWorkDrawing, 0x80035d50);  // the empty drawing
  sb(kWork + kWorkState, 38);
  sb(kWork + kWorkStatus, 1);
  sb(0x800bdd40 + kMenuInputLive, 1);
  std::memcpy(g_ram + (0x800bc3dc & 0x1FFFFF), "MEMORY CARD SLOT 1", 19);
  uint32_t packets = 0, result = 0;
  for (auto _ : state) {
    sh(0x800b1ad6, 1);  // the card library waits on a check's answer
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    tamain_8003e0a0(&g_cpu);
    result = g_cpu.v0();
    text_frame_start();
    sw(kTxEntry + 4, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    ta_set_args(&g_cpu, kTxEntry, 0, 0, 0, 255);
    tamain_8003f66c(&g_cpu);
  }
  for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4) ++packets;
  state.counters["packets"] = packets;
  state.counters["state"] = lbu(kWork + kWorkState);
  state.counters["result"] = result;
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  car = saved[0], course = saved[1];
  g_original_game = mode;
}
BENCHMARK(BM_CardScreenFrame)->Unit(benchmark::kMicrosecond);
// tamenu's page pictures and glyphs: the run-length decoder on a synthetic
// 320 x 240 coded picture (300 colour macroblocks, each block a DC value,
// eight table codes, two escapes and its end), against the 16.7 ms frame;
// and a glyph placed in the cache and expanded into its 16 x 16 cell, per
// glyph, 64 of them filling a 256 x 64 area.

void BM_TamenuCodedPicture320x240(benchmark::State& state) {
  constexpr uint32_t kTables = 0x800748e0, kStream = 0x80120000, kOut = 0x80160000;
  for (uint32_t z = 0; z < 33; ++z)
    for (uint32_t k = 0; k < 64; ++k)
      sw(kTables + 256 * z + 4 * k, (z < 9 ? z + 7 : z - 2) << 26 | (z * 64 + k));
  std::vector<uint8_t> bits;
  auto put = [&](uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bits.push_back(uint8_t((v >> i) & 1));
  };
  constexpr uint32_t kBlocks = 300 * 6;
  for (uint32_t b = 0; b < kBlocks; ++b) {
    put(b & 0x1FF, 10);
    for (uint32_t c = 0; c < 8; ++c) put(0x40 | ((b + c) & 0x3F), 8);  // 01 and six bits
    for (uint32_t c = 0; c < 2; ++c) {
      put(0x01, 6);
      put(b * 31 + c, 16);
    }
    put(2, 2);
  }
  put(0x1FF, 10);
  while (bits.size() % 16 != 0) bits.push_back(0);
  const uint32_t words = kBlocks * 12 / 2;  // decoder words, two a word
  sh(kStream, words);
  sh(kStream + 2, 0x3800);
  sh(kStream + 4, 1);
  sh(kStream + 6, 2);
  for (size_t w = 0; w * 16 < bits.size(); ++w) {
    uint32_t v = 0;
    for (size_t i = 0; i < 16; ++i) v = v << 1 | bits[16 * w + i];
    sh(kStream + 8 + 2 * uint32_t(w), v);
  }
  for (uint32_t i = 0; i < 16; ++i) sh(kStream + 8 + uint32_t(bits.size() / 8) + 2 * i, 0);
  for (auto _ : state) {
    run(tamenu_80035170, kStream, kOut, 0);
    benchmark::DoNotOptimize(lhu(kOut + 4));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuCodedPicture320x240)->Unit(benchmark::kMillisecond);

void BM_TamenuGlyphCacheAndExpand(benchmark::State& state) {
  constexpr uint32_t kCache = 0x80120000, kImage = 0x80121000, kNodes = 0x80130000;
  constexpr uint32_t kGlyph = 0x80131000, kOut = 0x80131100, kMasks = 0x80073ea0;
  constexpr uint32_t kGlyphs = 64;
  for (uint32_t p = 0; p < 16; ++p) {
    uint32_t m = 0;
    for (uint32_t b = 0; b < 4; ++b)
      if (p & (1u << b)) m |= 0xFu << (4 * b);
    sh(kMasks + 2 * p, m);
  }
  for (uint32_t r = 0; r < 15; ++r) sh(kGlyph + 2 * r, 0x1234 * (r + 3));
  for (auto _ : state) {
    for (uint32_t i = 0; i < 48; i += 4) sw(kCache + i, 0);
    sw(kCache, kImage);
    sw(kCache + 12, kNodes);
    sh(kCache + 32, 256);
    sh(kCache + 34, 64);
    sh(kCache + 44, 32);
    for (uint32_t g = 0; g < kGlyphs; ++g) {
      g_cpu.a3() = kOut + 4;
      run(tamenu_80035448, kCache, 0x8140 + g * 37, kOut);
      g_cpu.a3() = 32;
      run(tamenu_800355ac, g_cpu.v0(), kGlyph, 0x000F0001);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kGlyphs);
}
BENCHMARK(BM_TamenuGlyphCacheAndExpand);
// --- Page change (tamenu): the page interpreter's work when a screen opens
// a page, against the 16.7 ms of a frame: the page before released (its 60
// elements with their nodes and texts), the page context reset, the page's
// 1 KB entry unpacked from the page archive (a literal-only stream), and its
// 60 records run (20 texts of 45 characters, 20 characters, 20 line breaks)
// through the engine's own makers on the heap, released by the engine's own
// element release. The two closing frames and the link list's routines do
// nothing. The opcode table is synthetic.

void BM_TamenuPageChange(benchmark::State& state) {
  constexpr uint32_t kHeap = 0x80120000, kArchive = 0x80110000, kNames = 0x8010f000, kName = 0x8010fe00;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  run(tamenu_8004522c, kHeap, 0x40000, 0);
  for (uint32_t op = 1; op <= 73; ++op) sw(0x80053df4 + 4 * (op - 1), 0x8001c034);  // characters
  sw(0x80053df4 + 4 * 22, 0x8001c008);                                              // 23: text
  sw(0x80053df4 + 4 * 2, 0x8001beb4);                                               // 3: break
  std::vector<uint8_t> page = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 20; ++i) {
    page.push_back(23);
    page.push_back(45);
    for (int c = 0; c < 45; ++c) page.push_back(uint8_t('a' + (i + c) % 26));
    page.push_back(uint8_t(0x4a + i));
    page.push_back(3);
    page.push_back(0);
  }
  page.push_back(0);
  std::vector<uint8_t> packed;  // a flag byte of literals before every eight bytes
  for (size_t i = 0; i < page.size(); ++i) {
    if (i % 8 == 0) packed.push_back(0);
    packed.push_back(page[i]);
  }
  const uint32_t entry[3] = {28, uint32_t(packed.size()), uint32_t(page.size())};
  for (uint32_t w = 0; w < 3; ++w) sw(kArchive + 16 + 4 * w, entry[w]);
  std::memcpy(g_ram + ((kArchive + 28) & 0x1FFFFF), packed.data(), packed.size());
  sw(0x80099484, kArchive);
  std::memcpy(g_ram + (kNames & 0x1FFFFF), "BENCH\n", 7);
  std::memcpy(g_ram + (kName & 0x1FFFFF), "BENCH", 6);
  run(tamenu_800230d0, 0x8009948c, kNames, 0);
  const uint16_t area[4] = {10, 630, 42, 470};
  for (uint32_t i = 0; i < 4; ++i) sh(0x800a7628 + 2 * i, area[i]);
  sh(0x800a7854, 7);  // the car trade page: no car lists
  std::pair<NativeFn*, NativeFn> slots[] = {
      {&TA_SLOT(tamenu_8001bcfc), empty_routine}, {&TA_SLOT(tamenu_80018300), empty_routine},
      {&TA_SLOT(tamenu_80018278), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  run(tamenu_8001bd48, kName, 0, 0);  // the first page, so that each pass releases one
  for (auto _ : state) run(tamenu_8001bd48, kName, 0, 0);
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  uint32_t elements = 0;
  for (uint32_t n = lw(lw(0x800a7a60)); n != 0; n = lw(n + 4)) ++elements;
  state.counters["elements"] = elements;
  state.counters["page_bytes"] = double(page.size());
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPageChange)->Unit(benchmark::kMicrosecond);

// --- Page frame (tamenu): a page already laid out, walked each frame as
// the element dispatcher walks it (a walk by kind stands in), against the 16.7 ms of a frame: 200 elements (50 rules, 150 inline
// records, every one drawn once already, so each renderer only tests its
// drawn bit), then 40 characters of page text drawn from the glyph cache
// (each cached on the first frame). The cache and its font are synthetic.
void BM_TamenuPageFrame(benchmark::State& state) {
  constexpr uint32_t kHeap = 0x80120000, kPrims = 0x80180000, kEntry = 0x8017fff0;
  constexpr uint32_t kFont = 0x8008f2b4, kImage = 0x80160000, kNodes = 0x80170000;
  constexpr uint32_t kElements = 200, kGlyphs = 40;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  run(tamenu_8004522c, kHeap, 0x40000, 0);
  sh(0x800a7ab4, 10);  // margins, character size and gap
  sh(0x800a7ab6, 630);
  sh(0x800a7aac, 16);
  sh(0x800a7aae, 16);
  sh(0x800a7ab0, 3);
  const uint32_t list = 0x80110000;
  for (uint32_t i = 0; i < kElements; ++i) {
    if (i % 4 == 0) {
      g_cpu.a3() = 300;  // the width
      run(tamenu_8002a76c, list, 0, 2);
    } else {
      run(tamenu_8002643c, list, (i % 8 == 1) ? 14 : 16, 0);
    }
  }
  for (uint32_t i = 0; i < 48; i += 4) sw(kFont + i, 0);
  sw(kFont, kImage);
  sw(kFont + 12, kNodes);
  sh(kFont + 32, 256);
  sh(kFont + 34, 256);
  sh(kFont + 44, 32);
  sw(kFont + 24, 0x00707C40);
  TA_SLOT(tamenu_8002b41c) = empty_routine;
  auto frame = [&]() {
    sw(0x800a84c4, kPrims);
    sw(kEntry, 0x00FFFFFF);
    sh(0x800a7a64, 10);
    sh(0x800a7a66, 42);
    sw(0x800a7acc, 0);
    for (uint32_t n = lw(list); n != 0; n = lw(n + 4)) {
      const uint32_t e = lw(n);
      if (lw(e) == 0x8005)
        run(tamenu_80029c28, kEntry, e, 0);
      else
        run(tamenu_80029d74, e, 0, 0);
      sw(0x800a7acc, e);
    }
    for (uint32_t g = 0; g < kGlyphs; ++g) {
      g_cpu.a3() = 16 | 16 << 16;
      sw(0x801FFE00 + 16, 0);
      run(tamenu_8002c96c, 0x8140 + g, kEntry, (40 + 16 * g) | 300 << 16);
    }
  };
  frame();  // lays the page out and fills the cache
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  state.counters["elements"] = kElements;
  state.counters["glyphs"] = kGlyphs;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPageFrame)->Unit(benchmark::kMicrosecond);
// --- Car list frame (tamenu): a page's list window of nine car rows drawn
// by the list step through the standard renderer, against the 16.7 ms of a
// frame: the band, the scroll, each row's two catalogue texts looked up in
// the text list and joined in its line buffer, its price, its separator,
// the pulsing bar behind the cursor row and the two drawing areas. The text
// layer and the money numbers do nothing, so that the figure is the list's
// own; the catalogue and its texts are synthetic.
void BM_TamenuCarListFrame(benchmark::State& state) {
  constexpr uint32_t kBlock = 0x80140000, kNodes = 0x80150000, kWindow = 0x80150800;
  constexpr uint32_t kPrims = 0x80180000, kEntry = 0x8017fff0, kCarList = 0x8007dae0;
  constexpr uint32_t kRows = 9;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  // The car data block: section 13's records and its text list (group 0:
  // each car's name and second text, "Maker Car n" and "Type R n").
  const uint32_t section = kBlock + 0x1000, records = section + 24, texts = records + kRows * 424;
  sw(kBlock + 16 + 12 * 13, 0x1000);
  sw(section + 16, texts);
  sw(0x800805f8, kBlock);
  const uint32_t list = texts + 0x100;
  sw(texts + 4, list);
  uint32_t at = list + 2;
  for (uint32_t i = 0; i < 2 * kRows; ++i) {
    const std::string t = (i % 2 == 0 ? "Maker Car " : "Type R ") + std::to_string(i / 2);
    sb(at, uint32_t(t.size()));
    std::memcpy(g_ram + ((at + 1) & 0x1FFFFF), t.c_str(), t.size() + 1);
    at += uint32_t(t.size()) + 2;
  }
  for (uint32_t i = 0; i < kRows; ++i) {
    const uint32_t r = records + 424 * i, n = kNodes + 32 * i;
    sw(r + 388, 1000000 * (i + 1));
    sw(r + 392, 2 * i), sw(r + 396, 2 * i + 1);
    for (uint32_t k = 0; k < 24; k += 4) sw(n + k, 0);
    sw(n + 4, i + 1 < kRows ? n + 32 : 0);
    sw(n + 12, r);
  }
  sw(kCarList, kNodes), sw(kCarList + 8, kRows);
  std::memcpy(g_ram + (0x80053dec & 0x1FFFFF), " ", 2);
  sw(kWindow, 3), sh(kWindow + 4, 100), sh(kWindow + 6, 60), sh(kWindow + 8, 400), sh(kWindow + 10, 270);
  sw(kWindow + 12, 0), sw(kWindow + 16, kCarList), sh(kWindow + 20, 4), sh(kWindow + 22, 60);
  sb(0x800584e8, 1), sb(0x800584e9, 1), sb(0x80058d18, 0);
  sw(0x80058d24, 1), sw(0x80058d28, 0);
  std::pair<NativeFn*, NativeFn> slots[] = {
      {&TA_SLOT(tamenu_8001b280), empty_routine}, {&TA_SLOT(tamenu_8001b4ec), empty_routine},
      {&TA_SLOT(tamenu_8001ad54), empty_routine}, {&TA_SLOT(tamenu_8001ac3c), empty_routine},
      {&TA_SLOT(tamenu_8001b074), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    sw(0x800a84c4, kPrims);
    sw(kEntry, 0x00FFFFFF);
    run(tamenu_8001a7c8, kEntry, kWindow, 0);
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["rows"] = kRows;
  state.counters["packet_bytes"] = double(lw(0x800a84c4) - kPrims);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuCarListFrame)->Unit(benchmark::kMicrosecond);
// --- Specification sheet frame (tamenu): the car information screen's
// content page 0 against the 16.7 ms of a frame: the name-table look-up,
// the grid's eighteen outlines as line packets and the sixteen labels and
// figures, each figure formatted by the game's own print into its row
// buffer, in imperial units (every conversion taken). The text layer's
// drawing does nothing (it is measured with the page frames); the
// catalogue record, the parameter block, the texts and tables are
// synthetic.
void BM_TamenuSpecSheetFrame(benchmark::State& state) {
  constexpr uint32_t kBlock = 0x80140000, kCar = 0x80150000, kParams = 0x80150100, kTexts = 0x80150400;
  constexpr uint32_t kPrims = 0x80180000, kEntry = 0x8017fff0;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  const uint32_t section = kBlock + 0x1000, record = section + 24;
  sw(kBlock + 16 + 12 * 13, 0x1000);
  sw(0x800805f8, kBlock);
  std::memcpy(g_ram + (record & 0x1FFFFF), "snrar", 6);
  sh(record + 404, 4400), sh(record + 406, 2568), sh(record + 408, 280), sh(record + 410, 6800);
  sh(record + 412, 3530), sh(record + 414, 4400), sh(record + 90, 1260);
  sh(kCar, 1);
  for (uint32_t i = 0; i < 128; i += 2) sh(kParams + i, 1000 + i);
  sb(kParams + 104, 20), sb(kParams + 106, 11), sb(kParams + 102, 16);
  sb(kParams + 105, 22), sb(kParams + 107, 9), sb(kParams + 103, 17);
  uint32_t at = kTexts;
  auto text = [&](const char* t) {
    uint32_t here = at;
    std::memcpy(g_ram + (at & 0x1FFFFF), t, std::strlen(t) + 1);
    at += (uint32_t(std::strlen(t)) + 4) & ~3u;
    return here;
  };
  for (uint32_t cell : {0x800586ccu, 0x800586d0u, 0x800586b0u, 0x800586b4u, 0x800586c0u, 0x800586c8u,
                        0x800586b8u, 0x800586bcu})
    sw(cell, text("unit"));
  std::memcpy(g_ram + (0x800a75e6 & 0x1FFFFF), "PS", 3);
  const std::pair<uint32_t, const char*> formats[] = {
      {0x8005427c, "%d %s"}, {0x80054284, "%d%s/%d"}, {0x80054290, "%d%s@%d"}, {0x800542a0, "%s"},
      {0x800542a4, "%d/%dR%d"}, {0x800542b0, "%d%s*%d"}, {0x800542bc, "%s,%s"}};
  for (auto [a, f] : formats) std::memcpy(g_ram + (a & 0x1FFFFF), f, std::strlen(f) + 1);
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t table : {0x80058548u, 0x80058538u, 0x80058518u, 0x8005850cu}) sw(table + 4 * i, text("table text"));
  sw(0x800586f8, text("abcd")), sw(0x800586fc, 1), sw(0x80058700, text("efgh")), sw(0x80058704, 2);
  sw(0x80058708, 0);
  sw(0x800586f0, kParams), sw(0x800586f4, kParams + 0x80), sb(0x800586ea, 0);
  sb(0x8009b8ed, 0);
  sw(0x8008245c, kEntry);
  plant_format_tables(0x800467c8, 0x80055f2c, 0x80056800);  // tamenu's format engine and its flag table
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamenu_8001b280), empty_routine},
                                            {&TA_SLOT(tamenu_8001ad54), empty_routine},
                                            {&TA_SLOT(tamenu_8001ac3c), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    sw(0x800a84c4, kPrims);
    sw(kEntry, 0x00FFFFFF);
    run(tamenu_8001eb08, kCar, record, 0);
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["rows"] = 16;
  state.counters["packet_bytes"] = double(lw(0x800a84c4) - kPrims);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuSpecSheetFrame)->Unit(benchmark::kMicrosecond);
// taend's credits text: a string of n glyphs drawn by the ending's string
// draw into one ordering-table entry, on synthetic glyph records (every code
// an 8 x 12 glyph, no kerning). A credits frame holds up to 509 glyphs; two
// vertical blanks, the ending's frame period, are 33.4 ms.
void BM_TaendStringDraw(benchmark::State& state) {
  constexpr uint32_t kText = 0x8006a000, kPrim = 0x80069f08, kGlyphs = 0x80100000;
  constexpr uint32_t kRows = 0x80100800, kRow = 0x80100c00, kString = 0x80101000;
  constexpr uint32_t kEntry = 0x80102000, kPackets = 0x80110000;
  std::memcpy(g_ram + 0x11000, taend_sig, 16);
  dispatch_select();
  const uint32_t n = uint32_t(state.range(0));
  for (uint32_t c = 0; c < 256; ++c) {
    uint32_t g = kGlyphs + kGlyphBytes * c;
    sb(g + kGlyphUv, uint8_t(c * 8));
    sb(g + kGlyphUv + 1, uint8_t((c >> 5) * 12));
    sb(g + kGlyphWidth, 8);
    sb(g + kGlyphHeight, 12);
    sb(g + kGlyphAdvance, 8);
    sw(kRows + 4 * c, kRow);
  }
  for (uint32_t i = 0; i < 8; ++i) sw(kRow + 4 * i, 0);
  for (uint32_t i = 0; i < n; ++i) sb(kString + i, uint8_t('A' + i % 26));
  sb(kString + n, 0);
  sw(kText + kTextGlyphs, kGlyphs);
  sw(kText + kTextKerning, kRows);
  sw(kText + kTextColour, 0x64808080);
  for (auto _ : state) {
    sw(kPrim + kPrimWrite, kPackets);
    sw(kEntry, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    g_cpu.a0() = kEntry;
    g_cpu.a1() = 16;
    g_cpu.a2() = 200;
    g_cpu.a3() = kString;
    taend_800135b0(&g_cpu);
    benchmark::DoNotOptimize(lw(kPrim + kPrimWrite));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
  state.counters["ns_per_glyph"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_TaendStringDraw)->Arg(40)->Arg(509)->Unit(benchmark::kMicrosecond);

// --- Page drawing (tamenu): against the 16.7 ms of a frame, the pointer
// layer of a frame after the first (the 17 lines of the shown field
// restored and saved, the pointer sprite, the page links' actions doing
// nothing) and a page's first frame through the frame step: 20 text runs of
// 40 two-byte characters each laid out with five glyph copies a character
// (the glyph routine doing nothing), the pointer targets of one map of 40
// areas built and the pointer snapped. Synthetic page.
void page_bench_start() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  const uint32_t labels[6] = {0x80024b64, 0x80024b88, 0x80024bec, 0x80024ba4, 0x80024bb4, 0x80024bd8};
  for (uint32_t i = 0; i < 6; ++i) sw(0x80054fac + 4 * i, labels[i]);
  const uint16_t area[4] = {10, 630, 42, 470};
  for (uint32_t i = 0; i < 4; ++i) sh(0x800a7628 + 2 * i, area[i]);
  for (uint32_t i = 0; i < 4; ++i) sh(0x800a7a60 + 0x54 + 2 * i, area[i]);
  sh(0x800a7a60 + 0x4c, 16);
  sh(0x800a7a60 + 0x4e, 16);
  sh(0x800a7a60 + 0x50, 3);
  sh(0x800a7854, 1);
  sb(0x800a7c18, 1);
  sb(0x800a7c19, 1);
  sw(0x80130000, 0x00ffffff);
}

void BM_TamenuPointerLayerFrame(benchmark::State& state) {
  page_bench_start();
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamenu_80017e78), empty_routine},
                                            {&TA_SLOT(tamenu_8001a8a8), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    sw(0x800a84c4, 0x80140000);
    sw(0x80130000, 0x00ffffff);
    g_cpu.sp() = 0x801FFE00;
    sw(g_cpu.sp() + 16, 1);
    g_cpu.a3() = 1;
    run(tamenu_80028d40, 0x80130000, 300, 200);
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["prim_bytes"] = double(lw(0x800a84c4) - 0x80140000);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPointerLayerFrame)->Unit(benchmark::kMicrosecond);

void BM_TamenuPageFirstFrame(benchmark::State& state) {
  page_bench_start();
  constexpr uint32_t kPage = 0x80150000, kList = 0x80150000;
  uint32_t at = kPage + 8, last = 0;
  std::vector<uint32_t> elements;
  for (int r = 0; r < 20; ++r) {
    uint32_t e = at, node = at + 20, text = at + 28;
    at += 28 + 84;
    sw(e, 0x8000);
    sw(e + 12, text);
    sw(e + 16, 80);
    for (uint32_t c = 0; c < 40; ++c) {
      sb(text + 2 * c, 0xa4);
      sb(text + 2 * c + 1, uint32_t(0xa2 + (c + uint32_t(r)) % 80));
    }
    sb(text + 80, 0);
    sw(node, e);
    sw(node + 4, 0);
    if (last)
      sw(last + 4, node);
    else
      sw(kList, node);
    last = node;
    elements.push_back(e);
  }
  sw(kList + 4, last);
  sw(0x800a7a60, kList);
  uint32_t map = at;
  at += 48;
  for (uint32_t i = 0; i < 48; i += 4) sw(map + i, 0);
  uint32_t prev = 0;
  for (uint32_t k = 0; k < 40; ++k, at += 48) {
    for (uint32_t i = 0; i < 48; i += 4) sw(at + i, 0);
    sw(at + 36, 1);
    sh(at + 40, 16 * k), sh(at + 42, 100), sh(at + 44, 16 * k + 12), sh(at + 46, 120);
    if (prev)
      sw(prev, at);
    else
      sw(map + 40, at);
    prev = at;
  }
  sw(map + 44, prev);
  sw(0x800a7a60 + 0x40, map);
  sw(0x800a7a60 + 0x44, map);
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamenu_8002c96c), empty_routine},
                                            {&TA_SLOT(tamenu_80024854), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    for (uint32_t e : elements) sw(e + 4, 0);
    sw(0x800a7a60 + 0x48, 0);
    sw(0x800a7a60 + 0x0c, 0);
    sw(0x800a84c4, 0x80140000);
    run(tamenu_8001b93c_orig, 0x80130000, 0, 0);
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["items"] = double(lw(0x800a75f4));
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPageFirstFrame)->Unit(benchmark::kMicrosecond);

// The championship screen's frame against the 16.7 ms: its input step (the
// trophy stepped, the timer run) and its drawing (two sliding lines and the
// prompt in the synthetic font of the text rows above, the trophy through
// the model view and the car-model driver on the 1,000-primitive part of
// the car-model section, the gradient backdrop), the trophy flying in and
// then turning. Synthetic texts, palette and model; the bodies alone. The
// counter says how many packets the frame filed; the car-model section
// measures a drawn body on its own.
void BM_ChampionshipFrame(benchmark::State& state) {
  const int32_t mode = start_text();
  const EmptySlots stand_ins = car_body_view();
  const uint32_t trophy_file = 0x8018500c;
  for (uint32_t k = 56; k < 72; k += 4) sw(trophy_file + k, lw(kCModel + k));
  std::memcpy(g_ram + (0x800bcbbc & 0x1FFFFF), "CHAMPION", 9);
  std::memcpy(g_ram + (0x800bcbca & 0x1FFFFF), "OF THE YEAR", 12);
  std::memcpy(g_ram + (0x800bcc3c & 0x1FFFFF), "PRESS START", 12);
  sw(0x800bdd38, 0x800bdd40);
  sb(0x800bdd40, 1);
  run(tamain_80034ed0, 0, 0, 0);
  uint32_t packets = 0;
  for (auto _ : state) {
    text_frame_start();
    sw(kTxEntry + 16000, 0x00FFFFFF);
    sh(0x801d3034, 100);  // the timer past the prompt
    run(tamain_80034b60, 0, 0, 0);
    g_cpu.sp() = 0x801FFE00;
    ta_set_args(&g_cpu, kTxEntry, 0, 0, 0, 255);
    tamain_80034c98_orig(&g_cpu);
    if (packets == 0)
      for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4) ++packets;
  }
  state.counters["packets"] = packets;
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.016710837,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  g_original_game = mode;
}
BENCHMARK(BM_ChampionshipFrame)->Unit(benchmark::kMicrosecond);

// A credits frame of taend: the draw slot with 24 lines of 20 characters
// on screen (a full screen), the filler, the erase boxes and the movie quad,
// on synthetic fonts planted in taend's data as the disc holds them (every
// code an 8 x 12 glyph, no kerning); and one movie frame's 16 column
// uploads, each from its 5,120-byte slot of the decoder's output buffer
// into the area being decoded, through taend's graphics library on the run
// time's GPU (the library's cells synthetic, as taend's data would hold
// them, the loop's empty drained-queue routine set), ending in the
// frame-done callback. The decoder's transfer of the next column is the
// device's work and stands empty. Two vertical blanks, the ending's frame
// period, are 33.4 ms.
void BM_TaendCreditsFrame(benchmark::State& state) {
  // The texts clear of the interrupt manager's table at 0x80100000.
  constexpr uint32_t kFonts = 0x80030000, kTexts = 0x80108000, kEntry = 0x80102000;
  constexpr uint32_t kPrim = 0x80069f08, kPackets = 0x80110000, kLayer = 0x80043438;
  constexpr uint32_t kOutput = 0x80140000, kPart = kTaendStream + kMsDecoder;
  constexpr uint32_t kGpuCells = 0x8004116c;
  start_taend_interrupt_layer();
  dma_init();
  // Counts the pictures the GPU writes into VRAM: the columns that arrived.
  struct CountingWrites : NoDrawing {
    void vram_write(int, int, int, int, const uint16_t*, bool, bool) override { ++writes; }
    uint64_t writes = 0;
  };
  static CountingWrites vram;
  vram.writes = 0;
  g_renderer = &vram;
  const uint32_t slots[][2] = {{2, 0x8001c0d8},  {3, 0x8001b8d8}, {4, 0x8001bfc4},
                               {6, 0x8001c03c},  {7, 0x8001bd44}, {8, 0x8001bb08},
                               {11, 0x8001b7f8}, {13, 0x8001c5e8}, {15, 0x8001c738}};
  for (const auto& s : slots) sw(kGpuTable + 4 * s[0], s[1]);
  sw(kGpuCells, kGpuTable);
  sw(kGpuCells + 4, 0x80002000);  // the print: a routine that does nothing
  for (uint32_t t = 0; t < 3; ++t) sw(kGpuCells + 0x88 + 4 * t, 1024), sw(kGpuCells + 0x94 + 4 * t, 512);
  sw(kGpuCells + 0xb4, 0x00ffffff);
  const uint32_t regs[][2] = {{0xdc, 0x1F801810}, {0xe0, 0x1F801814}, {0xe4, 0x1F8010A0},
                              {0xe8, 0x1F8010A4}, {0xec, 0x1F8010A8}, {0xf0, 0x1F8010E0},
                              {0xf4, 0x1F8010E4}, {0xf8, 0x1F8010E8}, {0xfc, 0x1F8010F0}};
  for (const auto& r : regs) sw(kGpuCells + r[0], r[1]);
  run(taend_80019fac, 5, 0, 0);  // graphics reset without the diagnostic
  // The loop's empty drained-queue routine, as the credits run with it: every
  // draw and upload waits in the graphics queue and runs from its entry.
  run(taend_8001a230, 0x80010c14, 0, 0);
  const EmptySlots transfer({&TA_SLOT(taend_8001ecd8)});
  for (uint32_t i = 0; i < 16 * 5120; i += 4) sw(kOutput + i, 0x3DEF0000u + i);
  sw(kTaendOutputBuffer, kOutput);
  sw(0x80069f00, kTaendStream);
  uint32_t g = kFonts;
  for (uint32_t f = 0; f < 4; ++f) {
    for (uint32_t c = 0; c < 256; ++c) {
      uint32_t r = g + kGlyphBytes * c;
      sb(r + kGlyphUv, uint8_t(c * 8));
      sb(r + kGlyphWidth, 8);
      sb(r + kGlyphHeight, 12);
      sb(r + kGlyphAdvance, 8);
    }
    const uint32_t row = g + 2048, k = row + 128;
    for (uint32_t i = 0; i < 32; ++i) sw(row + 4 * i, 0);
    for (uint32_t c = 0; c < 256; ++c) sw(k + 4 * c, row);
    g = k + 1024;
  }
  constexpr uint32_t kLines = 24;
  for (uint32_t n = 0; n < kLines; ++n) {
    const uint32_t l = kCreditLines + kLineBytes * n, t = kTexts + 32 * n;
    for (uint32_t i = 0; i < 20; ++i) sb(t + i, uint8_t('A' + (i + n) % 26));
    sb(t + 20, 0);
    sw(l + kLineKind, n % 8);
    sw(l + kLineX, 200);
    sw(l + kLineY, 20 * n);
    sw(l + kLineWidth, 180);
    sw(l + kLineBox, 26);
    sw(l + kLineChars, 20);
    sw(l + kLineSize, 3);
    sw(l + kLineText, t);
  }
  for (uint32_t k = 0; k < 10; ++k) sw(0x80024fa8 + 4 * k, 0x8001177c + 16 * (k % 6));
  const char* filler = "..........";
  for (uint32_t i = 0; i <= 10; ++i) sb(0x80024fd0 + i, i < 10 ? uint8_t(filler[i]) : 0);
  sw(kCreditLineCount, kLines);
  sw(kCreditHeight, 20 * kLines + 1000);
  sw(kLayer + 24, kEntry);
  sb(kTaendMovieActive, 1);
  sb(kTaendMovieReady, 1);
  sw(kTaendMovieFrames, 20);
  for (auto _ : state) {
    sw(kPrim + kPrimWrite, kPackets);
    sw(kEntry, 0x00FFFFFF);
    sw(kCreditScroll, 20 * kLines);
    sw(kCreditFirst, 0);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    g_cpu.a0() = 0;
    taend_800107bc(&g_cpu);
    benchmark::DoNotOptimize(lw(kPrim + kPrimWrite));
    // The movie frame: 16 columns of 160 lines into area 1 at (640, 256).
    sh(kPart + kMdX, 640);
    sh(kPart + kMdY, 256);
    sh(kPart + kMdSliceW, 16);
    sh(kPart + kMdSliceH, 160);
    sb(kPart + kMdState, kMdDecoding);
    sh(kPart + kMdWords, 1280);
    sh(kPart + kMdSlices, 16);
    sh(kPart + kMdLeft, 16);
    sw(kPart + kMdDone, 0x800103ac);
    for (uint32_t c = 0; c < 16; ++c) run(taend_80011064, kPart, kTaendStream, 0);
  }
  state.counters["columns_per_frame"] = double(vram.writes) / double(state.iterations());
  state.counters["frame_budget_ms"] = 33.4;
}
BENCHMARK(BM_TaendCreditsFrame)->Unit(benchmark::kMicrosecond);

// A race frame's drawing, sound and bookkeeping, with precise vertices on:
// the six cars' first pass, their wheels and second passes, the sound
// driver's tick and the sound chip's mix of a frame, the frame engine's
// bookkeeping, and the command processor's synthetic frame of 2,950
// primitives (bench/synthetic_frame.h) with its vertical blank. Each part is
// timed after its own set-up (outside the time: the parts plant different
// cells), so the figure is their sum with the caches as each set-up leaves
// them; frame_share is that sum over the 16.7 ms frame. The parts are timed
// on the thread's own processor clock: on a machine shared with builds a
// wall clock also counts the time the thread waits for a core.
double thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_RaceFrame(benchmark::State& state) {
  int prims = 0;
  const std::vector<uint32_t> gpu_words = bench_frame::race_frame_words(&prims);
  Renderer* const saved = g_renderer;
  Renderer* const soft = make_soft_renderer();
  bench_frame::put_texture(soft);
  constexpr int kParts = 5;
  static const char* const kNames[kParts] = {"cars_us", "wheels_and_second_pass_us", "sound_us",
                                             "frame_engine_us", "gpu_frame_us"};
  double part_s[kParts] = {};
  uint32_t pan = 0;
  uint64_t car_bytes = 0, wheel_bytes = 0;
  for (auto _ : state) {
    double frame_s = 0.0;
    auto timed = [&](int part, auto&& work) {
      const double t0 = thread_seconds();
      work();
      const double s = thread_seconds() - t0;
      part_s[part] += s;
      frame_s += s;
    };
    {
      const EmptySlots stand_ins = six_car_view();
      timed(0, [] {
        sw(0x800bfe7c, kRPackets);
        run(tamain_80021da8, kRPw, 0, 0);
      });
      car_bytes += lw(0x800bfe7c) - kRPackets;
    }
    car_view();
    timed(1, [] {
      sw(kWWrite, kWPackets);
      for (int car = 0; car < 6; ++car) car_wheels(), car_second_pass();
    });
    wheel_bytes += lw(kWWrite) - kWPackets;
    sound_ticks_view();
    timed(2, [&] {
      sound_ticks(&pan);
      spu_tick_frame();
    });
    start_frame_engine();
    timed(3, [] {
      run(tamain_8006f8e0, 0, 0, 0);
      run(tamain_80078ab8, 3, 0, 0);
      run(tamain_80078b40, 1, 0, 0);
      run(tamain_80086b5c, 0, 0, 0);
    });
    g_renderer = soft;
    timed(4, [&] {
      for (uint32_t w : gpu_words) gpu_gp0(w);
      gpu_vblank();
    });
    g_renderer = saved;
    state.SetIterationTime(frame_s);
  }
  if (car_bytes == 0 || wheel_bytes == 0) state.SkipWithError("a part drew nothing");
  const double n = double(std::max<int64_t>(1, int64_t(state.iterations())));
  double frame_s = 0.0;
  for (int k = 0; k < kParts; ++k) {
    state.counters[kNames[k]] = 1e6 * part_s[k] / n;
    frame_s += part_s[k];
  }
  state.counters["frame_share"] = frame_s / n / 0.016710837;
  delete soft;
}
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
// --- The career's turning car view (tamenu): one frame of the car screens'
// view, the real view set-up, matrices and GTE, the floor disc's 64
// triangles and draw mode; the model drivers (measured apart above) stand
// in, and so does the vector angle the orientation reads its angles back
// with (3 x + 5 y: tamenu's own finds its tables in tamenu's image, which
// the bench does not plant). The sine table (a parabola a half turn)
// and the model are synthetic.
void vector_angle_stand_in(CPU* cpu) {
  cpu->v0() = uint32_t(int32_t(int16_t(3 * uint32_t(int16_t(cpu->a0())) + 5 * uint32_t(int16_t(cpu->a1())))));
}
void BM_TamenuTurningCarFrame(benchmark::State& state) {
  constexpr uint32_t kModel = 0x801a0000, kOt = 0x801a1000, kPrims = 0x801a4000;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  for (uint32_t i = 0; i < 5120; ++i) {
    uint32_t a = i & 4095, x = a & 2047;
    int32_t v = int32_t(x * (2048 - x) / 256);
    sh(0x80071274 + 2 * i, uint32_t(a & 2048 ? -v : v));
  }
  for (uint32_t i = 0; i < 40; i += 4) sw(0x80071260 + i, 0);
  sh(kModel + 18, 5);
  sh(kModel + 50, 25);
  sw(kModel + 56, kModel + 0x800);
  sw(0x8008e4d4, kModel);
  sw(0x80082478, kOt);
  sb(0x800586e0, 1);
  sh(0x800586de, 900);
  sh(0x8008e98c, 150), sh(0x8008e98e, 55), sh(0x8008e990, 458), sh(0x8008e992, 242);
  TA_SLOT(tamenu_800332b0) = empty_routine;
  TA_SLOT(tamenu_80033860) = empty_routine;
  TA_SLOT(tamenu_800339e4) = empty_routine;
  NativeFn angle = TA_SLOT(tamenu_8003efe4);
  TA_SLOT(tamenu_8003efe4) = vector_angle_stand_in;
  for (auto _ : state) {
    sw(0x800a84c4, kPrims);
    sw(kOt + 512, 0x00FFFFFF);
    run(tamenu_8001db44, 24, 0, 0);
    run(tamenu_8001dd40, 0, 0, 0);
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  TA_SLOT(tamenu_800332b0) = tamenu_800332b0;
  TA_SLOT(tamenu_80033860) = tamenu_80033860;
  TA_SLOT(tamenu_800339e4) = tamenu_800339e4;
  TA_SLOT(tamenu_8003efe4) = angle;
  state.counters["triangles"] = 64;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuTurningCarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
