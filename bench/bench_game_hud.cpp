// The race executable's text and HUD: glyphs, formatted prints, a HUD frame of
// a running race, the results screen and the tachometer.

#include "bench/game_kit.h"

#include "enhance/exec_state.h"
#include "enhance/ta_hud_capture.h"
#include "game/tamain/car_record.h"
#include "render/render_d3d11.h"

#include "game/tamain/race_cells.h"
#include "game/tamain/scene/caption_table.h"
#include "game/tamain/scene/hud_words.h"
#include "game/tamain/scene/scene_cells.h"
#include "bench_game_hud.routines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

using namespace game_kit;

// The race executable's text: fixed-pitch glyphs one by one, characters of a
// formatted print, and a HUD frame of 200 glyphs (the lap counter, the race
// position, the race title with its countdown figure, four fixed-pitch lines,
// three formatted times and a proportional word) against the frame's 16.7 ms.
// A synthetic font (every printable code 8 x 10, no kerning) and synthetic
// texts; the bodies alone (Preservation), so no capture hook runs.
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
  const double started = thread_seconds();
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
  frame_share(state, thread_seconds() - started);
  g_original_game = mode;
}
BENCHMARK(BM_TextHud200Glyphs)->Unit(benchmark::kMicrosecond);

// The race HUD of a running race's frame: the HUD frame with the HUD main,
// the race composer, the four timing read-outs (three laps shown), the lap
// pop-up, the lap counter, the race position and the race message, on the
// synthetic font of the text rows above. The pause menu, the tachometer and
// the course map stand in as no-ops (the tachometer is measured on its own
// below). Argument 1: with the enhancements and the HD HUD on, so every
// element runs under capture (its text recorded, its glyphs unlinked) and
// the frame is committed after it.
void hud_noop(CPU*) {}

// The running race's cells and texts the HUD frame reads.
void running_race_hud() {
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
}

void BM_HudFrameRunningRace(benchmark::State& state) {
  const int32_t mode = start_text();
  NativeFn& pause = TA_SLOT(tamain_8002d198);
  NativeFn& tach = TA_SLOT(tamain_8002c2e0);
  NativeFn& map = TA_SLOT(tamain_800301bc);
  const NativeFn saved[3] = {pause, tach, map};
  pause = tach = map = hud_noop;
  running_race_hud();
  const bool captured = state.range(0) == 1;
  if (captured) g_original_game = 0;
  g_ta_hud_on = captured;
  uint32_t glyphs = 0;
  const double started = thread_seconds();
  for (auto _ : state) {
    text_frame_start();
    sh(kPopupTimer, 100);
    run(tamain_8002b5e8, 0, 0, 0);
    if (captured) ta_hud_commit(0);
  }
  state.counters["captured_glyphs"] = double(ta_hud::shown.glyphs.size());
  g_ta_hud_on = false;
  ta_hud_reset();
  for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4)
    glyphs += (lw(at + 4) >> 24) == 0x64;
  state.counters["glyphs"] = glyphs;
  frame_share(state, thread_seconds() - started);
  pause = saved[0], tach = saved[1], map = saved[2];
  g_original_game = mode;
}
BENCHMARK(BM_HudFrameRunningRace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
  const double started = thread_seconds();
  for (auto _ : state) {
    text_frame_start();
    run(tamain_80023250, kTxEntry, 0, 1);
  }
  for (uint32_t p = kTxPackets; p < lw(0x800bfe7c); p += 4 * (lw(p) >> 24) + 4)
    glyphs += (lw(p + 4) >> 24) == 0x64;
  state.counters["glyphs"] = glyphs;
  frame_share(state, thread_seconds() - started);
  name = saved;
  g_original_game = mode;
}
BENCHMARK(BM_HudResultsSixRows)->Unit(benchmark::kMicrosecond);
// The tachometer of a car whose dial has 40 marks (built by the race's dial
// builder for 11,000 revolutions, its count cut to 40): the needle turned,
// 40 ticks, 39 ring segments, 10 figures, the speed, its units and the gear,
// on the synthetic font above and a synthetic sine table.
void tachometer_car() {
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
}

void BM_Tachometer40Marks(benchmark::State& state) {
  const int32_t mode = start_text();
  const uint32_t car = kCars;
  tachometer_car();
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

// The race HUD's frame as above with everything the HD HUD captures drawn
// by the game's own routines and captured: the tachometer of 40 marks
// above, the course map of six cars and the pause menu held over the race
// (four items, the cursor on the second), the frame committed after it.
// Argument 0: the same frame in Preservation, nothing captured.
void BM_HudFrameTachMapPauseCaptured(benchmark::State& state) {
  const int32_t mode = start_text();
  running_race_hud();
  tachometer_car();
  // The map's cars: six running, placed about the plan.
  sh(kCarCount, 6);
  for (uint32_t k = 0; k < 6; ++k) {
    sw(kCars + kCarSize * k + kCarFlags, 1);
    sh(kCars + kCarSize * k + kCarPlacement + 2, uint32_t(-500 + 200 * int32_t(k)));
    sh(kCars + kCarSize * k + kCarPlacement + 10, uint32_t(300 - 100 * int32_t(k)));
  }
  // The pause menu: held, its box, four items with their labels.
  constexpr uint32_t kPauseOt = 0x80148000, kPauseCodes = 0x80148100, kPauseLabels = 0x80148200;
  sb(kPauseState, 1);
  sh(kPauseBoxLeft, 100);
  sh(kPauseBoxTop, 80);
  sh(kPauseBoxWidth, 120);
  sh(kPauseBoxHeight, 50);
  sw(kPauseLayerTable, kPauseOt);
  sw(kPauseOt, 0x00FFFFFF);
  sw(kPauseList, kPauseCodes);
  sb(kPauseItems, 4);
  sb(kPauseCursor, 1);
  const char* labels[4] = {"CONTINUE", "RETRY", "QUIT", "OPTIONS"};
  for (uint32_t i = 0; i < 4; ++i) {
    sb(kPauseCodes + i, i);
    std::memcpy(g_ram + ((kPauseLabels + 16 * i) & 0x1FFFFF), labels[i], std::strlen(labels[i]) + 1);
    sw(kPauseTexts + 4 * i, kPauseLabels + 16 * i);
  }
  const bool captured = state.range(0) == 1;
  g_original_game = captured ? 0 : 1;
  g_ta_hud_on = captured;
  const double started = thread_seconds();
  for (auto _ : state) {
    text_frame_start();
    sw(kPauseOt, 0x00FFFFFF);
    sh(kPopupTimer, 100);
    run(tamain_8002b5e8, 0, 0, 0);
    if (captured) ta_hud_commit(0);
  }
  state.counters["captured_glyphs"] = double(ta_hud::shown.glyphs.size());
  state.counters["tach_captured"] = ta_hud::shown.tach.valid ? 1 : 0;
  frame_share(state, thread_seconds() - started);
  g_ta_hud_on = false;
  ta_hud_reset();
  sb(kPauseState, 0);
  sh(kCarCount, 0);
  g_original_game = mode;
}
BENCHMARK(BM_HudFrameTachMapPauseCaptured)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
