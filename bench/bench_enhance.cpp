// The race enhancements' per-call work against the 16.7 ms frame: the
// whole-track list of a course of 1,024 sections (two views a frame), and
// the rewrite of 64 lamp flares into discs in the extension RAM's primitive
// buffer. The game's own routines stand aside: the bodies are empty, or
// only put the game's stars back. Synthetic courses and stars.
#include "enhance/course_object_hooks.h"
#include "enhance/draw_sections_hook.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/scene/course_objects.h"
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

void BM_LampFlares64(benchmark::State& state) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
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
  g_cpu.a0() = kPw;
  for (auto _ : state) {
    sw(kPw + kPwSecPacket, kStars);
    hook_lamp_flares(&g_cpu, put_stars);
    benchmark::DoNotOptimize(lw(kStars + 12));
  }
}
BENCHMARK(BM_LampFlares64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
