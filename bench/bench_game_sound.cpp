// The sound driver: tamain's and taos's ticks, the engine sound of six cars and
// tamenu's vertical blank with its sound frame.

#include "bench/game_kit.h"
#include "bench_game_sound.routines.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace game_kit;

// The sound driver's work of every frame on tamain's cells: tick part 1 with
// all 24 voices active and every register pending, tick part 2 with 25 busy
// note slots whose channel pan moves each frame (each one re-levelled), and
// the engine-sound update of six cars on the nearest-first list.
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

}  // namespace
