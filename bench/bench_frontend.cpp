// The front end's per-frame list building: a screen of about 200 items on
// its canvas (backdrop, header, twelve cards with their texts and meters,
// spec rows, a wrapped description, a footer), and its placement in the band of a 4:3 window. The
// frame's budget is 16.7 ms; both stay far below 0.1 ms of it. And the
// frame's screen choice with the end of its capture: 512 glyph sprites read
// back into text on the text screen, below 0.2 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "frontend/fe_band.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "game/common/menus/menu_work.h"
#include "runtime/guest.h"
#include "settings/config.h"

namespace {

const char* const kNames[12] = {"ALPINE RIDGE", "HARBOUR LOOP", "DESERT RUN", "NIGHT CITY",
                                "COAST ROAD",   "FOREST PASS",  "OLD TOWN",   "MOUNTAIN STAGE",
                                "AIRFIELD",     "CANYON",       "LAKESIDE",   "TEST TRACK"};

// Returns the number of items built.
size_t build_screen(std::vector<FeOp>& ops, int w, int h) {
  ops.clear();
  FeCanvas c(ops, w, h);
  const float s = c.scale, L = c.left;
  c.backdrop("fe_course", 0.3f);
  c.header("ARCADE", "COURSE SELECT", "12 COURSES");
  for (int i = 0; i < 12; ++i) {
    const float x = L + float(120 + (i % 2) * 560) * s, y = float(240 + (i / 2) * 110) * s;
    c.card(x, y, x + 520 * s, y + 90 * s, i == 3, i > 9, 0xFF1C70FFu);
    c.text(kNames[i], x + 60 * s, y + 34 * s, 30 * s, 0xFFFFFFFFu, 0xFFEADAD2u, kFeLeft, 0, 0, 2 * s);
    c.text("3.2 km", x + 60 * s, y + 66 * s, 20 * s, 0xFFE8DCD6u, 0xFFE8DCD6u, kFeLeft, 1);
    c.meter(x + 300 * s, y + 56 * s, x + 500 * s, y + 72 * s, 0.6f, 5, 0xFF1C70FFu);
  }
  const char* about = "A fast coastal circuit with two long straights, a tight hairpin at the harbour "
                      "and a flowing section through the old town before the finish.";
  float y = 580 * s;
  for (const std::string& line : fe_wrap(about, 22 * s, 480 * s)) {
    c.text(line, L + 1300 * s, y, 22 * s, 0xFFE8DCD6u, 0xFFE8DCD6u, kFeLeft, 1);
    y += 34 * s;
  }
  for (int i = 0; i < 8; ++i)
    c.stat(L + 1300 * s, L + 1780 * s, float(240 + 40 * i) * s, "LENGTH", "3,214 m", 26 * s);
  c.arrows(L + 1540 * s, 620 * s, 140 * s, 16 * s, true);
  c.footer({{2, "COURSE"}, {0, "SELECT"}, {1, "BACK"}, {6, "PAGE"}});
  size_t items = 0;
  for (const FeOp& o : ops) items += o.items.size();
  return items;
}

void BM_FeCanvasScreen(benchmark::State& state) {
  config_reset_for_tests();
  std::vector<FeOp> ops;
  size_t items = 0;
  for (auto _ : state) {
    items = build_screen(ops, 1920, 1440);
    benchmark::DoNotOptimize(ops.data());
  }
  state.counters["items"] = double(items);
}
BENCHMARK(BM_FeCanvasScreen);

void BM_FePlaceBand(benchmark::State& state) {
  config_reset_for_tests();
  std::vector<FeOp> ops;
  const size_t items = build_screen(ops, 1920, 1440);
  std::vector<FeOp> unused;
  FeCanvas c(unused, 1920, 1440);
  c.ops = &ops;
  // Each run moves the list 180 further down; the work is the same every time.
  for (auto _ : state) benchmark::DoNotOptimize(fe_place_band(c));
  state.counters["items"] = double(items);
}
BENCHMARK(BM_FePlaceBand);

void nothing_routine(CPU*) {}

// taos resident (its signature and a one-routine table) on its options text
// screen, with a synthetic font of 94 glyphs 6 x 10 texels, 2 texels apart
// on two rows.
void text_screen_up() {
  static const FuncEntry one[] = {{0x80010000, &nothing_routine}};
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_install("taos", one, 1);
  dispatch_select();
  sw(kCurrentMenuWork, 0x80100000);
  sb(0x80100000 + kMenuTop, 1);
  sw(0x80100000 + kMenuStack + 4, 0x8004dd3c);
  for (int c = 33; c <= 126; ++c) sw(0x8005b704 + 8 * uint32_t(c), uint32_t(2 * ((c - 32) % 64)) | uint32_t(16 * ((c - 32) / 64)) << 8 | 6u << 16 | 10u << 24);
}

void BM_FeScreenAndCapture(benchmark::State& state) {
  config_reset_for_tests();
  text_screen_up();
  size_t runs = 0;
  for (auto _ : state) {
    g_cpu.cycles += kFrameCycles;
    benchmark::DoNotOptimize(fe_screen());
    fe_note_string("OPTIONS", 10, 10, 80, 20, 8, 0x808080);
    // 16 lines of 32 glyphs, a blank every 8.
    for (int i = 0; i < 512; ++i) {
      const float x = float(20 + (i % 32) * 8 + (i % 32) / 8 * 4), y = float(30 + (i / 32) * 12);
      const int c = 33 + (i * 7) % 94;
      fe_note_sprite("g", x, y, x + 6, y + 10, 2 * ((c - 32) % 64), 16 * ((c - 32) / 64), 6, 10, 0x808080);
    }
    fe_frame_done();
    runs = fe_strings().size();
  }
  state.counters["runs"] = double(runs);
  dispatch_install("taos", nullptr, 0);
  dispatch_select();
}
BENCHMARK(BM_FeScreenAndCapture);

}  // namespace

BENCHMARK_MAIN();
