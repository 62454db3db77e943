// The race enhancements' per-call work against the 16.7 ms frame: the
// whole-track list of a course of 1,024 sections (two views a frame), the
// rewrite of 64 lamp flares into discs in the extension RAM's primitive
// buffer, the GPU's lamp question for every polygon of a frame with 64
// flares, the course-object pass with the far objects rescued, the HUD
// capture's packet question for a frame's 2,000 HUD packets, a frame's
// analogue controls with the telemetry read, and a dynamics step's braking
// balance over six cars. The game's own routines stand aside: the bodies
// are empty, only put the game's stars back, or only ask the level choice
// of each object. Synthetic courses, stars and objects.
#include "game/hooks/car_physics.h"
#include "game/hooks/course_draw.h"
#include "game/hooks/course_objects.h"
#include "enhance/exec_state.h"
#include "enhance/front_glyph.h"
#include "enhance/hud_packets.h"
#include "enhance/ta_hud_capture.h"
#include "enhance/telemetry.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/course_objects.h"
#include "host/input.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/sched.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kPw = 0x1F800000;
constexpr uint32_t kTable = 0x80140000;
constexpr uint32_t kSections = 0x80150000;  // 0xB0 bytes each
constexpr uint32_t kList = 0x80148000;

void empty_body(CPU*) {}

// A course of 1,024 sections scattered over 4,000,000 units about the
// view, the camera's section listing 40 of them.
void plant_course() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  g_cfg.full_track = 1;
  std::mt19937 rng(1024);
  auto any = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  sw(kSectionTableCell, kTable);
  sh(kTable + kStCount, 1024);
  for (uint32_t i = 0; i < 1024; ++i) {
    const uint32_t s = kSections + 0xB0 * i;
    sw(kTable + kStSections + 4 * i, s);
    const int32_t x = any(-2000000, 2000000), z = any(-2000000, 2000000);
    for (uint32_t box : {kSecBoxA, kSecBoxB}) {
      const int32_t xs[4] = {x, x + 3000, x + 3000, x}, zs[4] = {z, z, z + 3000, z + 3000};
      for (uint32_t k = 0; k < 4; ++k) {
        sw(s + box + 8 * k, uint32_t(xs[k]));
        sw(s + box + 8 * k + 4, uint32_t(zs[k]));
      }
      sw(s + box + 32, 0);
      sw(s + box + 36, uint32_t(any(0, 3000)));
    }
    sw(s + kSecVisible, kList);
  }
  sh(kList, 40);
  for (uint32_t i = 0; i < 40; ++i) sh(kList + 2 + 2 * i, i | (i % 4) << 14);
  sw(kCameraSectionCell, 0);
  sw(kPw + kPwEye + 4, 1500);
  sh(kPw + kPwViewRot + 12, 1448);  // looking along (1, 0, 1)
  sh(kPw + kPwViewRot + 16, 1448);
}

void BM_WholeTrackList1024Sections(benchmark::State& state) {
  plant_course();
  g_cpu.a0() = kPw;
  for (auto _ : state) {
    hook_draw_sections(&g_cpu, empty_body);
    benchmark::DoNotOptimize(lhu(0x80800000));
  }
}
BENCHMARK(BM_WholeTrackList1024Sections)->Unit(benchmark::kMicrosecond);

// 64 stars as the game writes them, put back by the body each call.
constexpr uint32_t kStars = 0x80a00000;
std::vector<uint32_t> g_stars;

void put_stars(CPU* cpu) {
  for (uint32_t i = 0; i < g_stars.size(); ++i) sw(kStars + 4 * i, g_stars[i]);
  sw(cpu->a0() + kPwSecPacket, kStars + 64 * kStarBytes);
}

// The 64 stars, made once.
void build_stars() {
  if (!g_stars.empty()) return;
  for (uint32_t s = 0; s < 64; ++s) {
    const int cx = 10 * int(s % 30), cy = 8 * int(s / 30);
    uint32_t star[kStarBytes / 4] = {};
    for (uint32_t q = 0; q < 6; ++q) {
      uint32_t* p = star + (8 + 36 * q) / 4;
      p[1] = 0x3B406080;
      p[2] = uint32_t(uint16_t(cx)) | uint32_t(cy) << 16;
      p[3] = p[5] = 0x203040;
      p[8] = uint32_t(uint16_t(cx + int(q) * 2)) | uint32_t(cy + 9) << 16;
    }
    g_stars.insert(g_stars.end(), star, star + kStarBytes / 4);
  }
}

void BM_LampFlares64(benchmark::State& state) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  build_stars();
  g_cpu.a0() = kPw;
  for (auto _ : state) {
    sw(kPw + kPwSecPacket, kStars);
    hook_lamp_flares(&g_cpu, put_stars);
    benchmark::DoNotOptimize(lw(kStars + 12));
  }
}
BENCHMARK(BM_LampFlares64)->Unit(benchmark::kMicrosecond);

// The GPU's lamp question for each polygon of frames of 64 flares: the
// shown frame's 64 discs (one lamp routine call a section, each after its
// section's polygons) and the 64 of the frame being built, with 2,000
// scenery polygons of the sections among them, every one asked (12 a
// flare: 1,536 flare polygons among 3,536).
void BM_LampLookup64Flares(benchmark::State& state) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  ta_lamps_commit();
  ta_lamps_commit();
  build_stars();
  std::vector<uint32_t> star(g_stars.begin(), g_stars.begin() + kStarBytes / 4);
  std::vector<uint32_t> polygons;
  uint32_t scenery = 0;
  constexpr uint32_t kSectionBytes = 1000 + kStarBytes;
  for (uint32_t frame = 0; frame < 2; ++frame) {
    for (uint32_t s = 0; s < 64; ++s) {
      const uint32_t base = kStars + frame * 0x100000 + s * kSectionBytes;
      for (uint32_t p = 0; p < 1000 && scenery < 2000; p += 64, ++scenery) polygons.push_back(base + p);
      const uint32_t r = base + 1000;
      for (uint32_t i = 0; i < star.size(); ++i) sw(r + 4 * i, star[i]);
      sw(kPw + kPwSecPacket, r);
      g_cpu.a0() = kPw;
      hook_lamp_flares(&g_cpu, [](CPU* cpu) { sw(cpu->a0() + kPwSecPacket, lw(cpu->a0() + kPwSecPacket) + kStarBytes); });
      for (uint32_t q = 0; q < 6; ++q) polygons.push_back(r + kStarSpikes + kStarSpikeBytes * q);
      for (uint32_t t = 0; t < 6; ++t) polygons.push_back(r + kStarGaps + kStarGapBytes * t);
    }
    if (frame == 0) ta_lamps_commit();
  }
  for (auto _ : state) {
    uint32_t discs = 0;
    for (uint32_t p : polygons) discs += ta_lamp_packet(p) != 0xFFFFFFFFu;
    benchmark::DoNotOptimize(discs);
  }
  state.counters["polygons"] = double(polygons.size());
  state.counters["per_polygon"] = benchmark::Counter(double(polygons.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
  ta_lamps_commit();
  ta_lamps_commit();
}
BENCHMARK(BM_LampLookup64Flares)->Unit(benchmark::kMicrosecond);

// The course objects' pass with the whole track on: 400 placements, each
// asking its model's level (every third dropped by distance and drawn at
// its coarsest, its cycles given back), the drawing itself left out.
uint32_t g_object_at = 0;
void object_lod_body(CPU* cpu) { cpu->v0() = (g_object_at++ % 3 == 0) ? 0xFFFFFFFFu : 1; }
void object_pass(CPU* cpu) {
  constexpr uint32_t kObjectLodReturn = 0x8002f388;
  for (uint32_t i = 0; i < 400; ++i) {
    cpu->cycles += 200;
    cpu->a0() = 0x801c0000 + 16 * (i % 32);
    cpu->ra() = kObjectLodReturn;
    hook_model_lod(cpu, object_lod_body);
    if (int32_t(cpu->v0()) >= 0) cpu->cycles += 1500;
  }
}
void BM_CourseObjectRescue400(benchmark::State& state) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  g_cfg.full_track = uint8_t(state.range(0));
  for (uint32_t m = 0; m < 32; ++m) sh(0x801c0000 + 16 * m + kLodCount, 3);
  for (auto _ : state) {
    g_object_at = 0;
    hook_course_objects(&g_cpu, object_pass);
    benchmark::DoNotOptimize(g_cpu.cycles);
  }
  state.SetLabel(state.range(0) ? "whole track: dropped objects rescued" : "whole track off: the pass alone");
  g_cfg.full_track = 1;
}
BENCHMARK(BM_CourseObjectRescue400)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The GPU's question for each HUD packet of a frame: 2,000 packets against
// the 40 spans of a busy frame shown and 40 of the one being drawn, half of
// the packets outside every span (the worst case, each span tried).
void BM_HudScreenPacket2000(benchmark::State& state) {
  ta_hud_reset();
  for (uint32_t i = 0; i < 40; ++i) ta_hud::building.ranges.push_back({0x100000 + 0x400 * i, 0x100000 + 0x400 * i + 0x200});
  ta_hud_commit(1);
  for (uint32_t i = 0; i < 40; ++i) ta_hud::building.ranges.push_back({0x120000 + 0x400 * i, 0x120000 + 0x400 * i + 0x200});
  for (auto _ : state) {
    uint32_t hud = 0;
    for (uint32_t k = 0; k < 2000; ++k) hud += ta_hud_screen_packet(0x80100000 + 0x50 * k);
    benchmark::DoNotOptimize(hud);
  }
  ta_hud_reset();
}
BENCHMARK(BM_HudScreenPacket2000)->Unit(benchmark::kMicrosecond);

// One frame's questions of the renderer's 2D path against a full front-end
// glyph record (8,192 entries over the last four frames): 1,000 glyphs of the
// newest frame and 1,000 packets no glyph drew.
void BM_FrontGlyph2000(benchmark::State& state) {
  g_cpu = CPU{};
  constexpr uint64_t kNow = 1000;
  g_cpu.cycles = kNow * kFrameCycles;
  g_front.clear();
  for (uint32_t i = 0; i < kFrontMost; ++i) {
    const Spr s = {0x100000 + 20 * i, 0, 12, 'A'};
    ta_front_remember(&s, 1, kNow - 3 + i / 2048);
  }
  for (auto _ : state) {
    uint32_t found = 0;
    char ch;
    float off, cap;
    for (uint32_t k = 0; k < 1000; ++k) {
      found += ta_front_glyph(0x80000000u + 0x100000 + 20 * (kFrontMost - 1 - k), ch, off, cap);
      found += ta_front_glyph(0x80180000u + 20 * k, ch, off, cap);
    }
    benchmark::DoNotOptimize(found);
  }
  g_front.clear();
}
BENCHMARK(BM_FrontGlyph2000)->Unit(benchmark::kMicrosecond);

// One frame of player 1's controls with a wheel and triggers, the car's
// motion measured after them, and the host's read of the telemetry.
void BM_CarControlsAndTelemetry(benchmark::State& state) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  g_cfg.analog_triggers = 1;
  g_wheel_active = true;
  g_wheel_steer = -0.3f, g_trig_gas = 0.6f;
  const uint32_t car = kCars + kCarObject;
  sh(car + kObjAxisLong, 1200);
  sh(car + kObjAxisLong + 2, 3900);
  uint64_t frame = 0;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    sw(car + kObjVelocity, uint32_t(frame * 37 % 9000));
    g_cpu.a0() = car, g_cpu.a1() = kControlA, g_cpu.a2() = 1;
    hook_car_controls(&g_cpu, empty_body);
    benchmark::DoNotOptimize(ta_car_telemetry());
  }
  g_wheel_active = false;
}
BENCHMARK(BM_CarControlsAndTelemetry)->Unit(benchmark::kMicrosecond);

// A dynamics step's braking balance of six player-driven braking cars.
void BM_StableBraking6Cars(benchmark::State& state) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  g_cfg.stable_braking = 1;
  uint32_t step = 0;
  for (auto _ : state) {
    sw(kRaceClock, ++step);
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t c = car_object(i);
      sw(c + kObjForwardSpeed, 3000 + (step & 1) * 400);
      for (uint32_t w = 0; w < 4; ++w) sw(obj_wheel(c, w) + kWbWheelLoad, w < 2 ? 330 : 170);
    }
    g_cpu.a0() = kCars, g_cpu.a1() = 6;
    hook_car_dynamics(&g_cpu, empty_body);
    benchmark::DoNotOptimize(lw(obj_wheel(car_object(0), 0) + kWbWheelLoad));
  }
}
BENCHMARK(BM_StableBraking6Cars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
