// The overlay drawer's per-frame cost: turning a panel's item list and a
// text-heavy list into vertices (the device takes the draws and drops them);
// the HD race HUD's list built from a captured race frame and from a
// results frame (synthetic records of the benchmark's own); and building the
// in-car overlays' lists; the settings pages' pad filter, binding capture and
// drawing of Button Mapping, each against the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "enhance/race_overlays.h"
#include "enhance/ta_hud_capture.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "host/panel_services.h"
#include "render/hud_overlay.h"
#include "render/ui_item.h"
#include "frontend/fe_canvas.h"
#include "frontend/pad_filters.h"
#include "game/common/menus/menu_work.h"
#include "launcher/options_pages.h"
#include "launcher/options_rows.h"
#include "launcher/options_state.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"

namespace {

class NullDevice : public DrawDevice {
 public:
  void upload_vram(const Rect&, const uint16_t*) override {}
  void draw(const std::vector<HwVtx>&, const std::vector<DrawCall>&, bool, HdImage) override {}
  void copy_target(int, int, int, int, int, int) override {}
  void resize(int, int) override {}
  HdImage overlay_atlas(int, int) override { return this; }
  bool overlay_program() override { return true; }
  bool overlay_draw(const OvVtx* v, int n, HdImage, int, int) override {
    benchmark::DoNotOptimize(v);
    vertices += n;
    return true;
  }
  int64_t vertices = 0;
};

void BM_PanelList(benchmark::State& state) {
  NullDevice dev;
  HudOverlay ov;
  ov.init(&dev, 0);
  g_cfg.preservation = 1;
  MenuInput esc{};
  esc.key_toggle = 1;
  original_panel_update(esc);
  ui_save_popup("Progress saved", "Autosave  -  Memory Card 1");
  for (auto _ : state) {
    ui_overlay_build();
    ov.draw_ui(&dev, g_ui, 2560, 1440);
  }
  state.counters["vertices/frame"] = double(dev.vertices) / double(state.iterations());
  ui_panels_reset_for_tests();
}
BENCHMARK(BM_PanelList);

void BM_OutlinedText(benchmark::State& state) {
  NullDevice dev;
  HudOverlay ov;
  ov.init(&dev, 1);
  std::vector<UiItem> items(40);
  for (size_t i = 0; i < items.size(); ++i) {
    UiItem& it = items[i];
    it.kind = UiItem::kText;
    it.x0 = 100, it.y0 = 30.0f * float(i), it.size = 24;
    it.colour = it.colour2 = 0xFFFFFFFFu;
    it.outline = 2, it.shadow = 2;
    it.text = "LAP 2/3  1'23\"456";
  }
  for (auto _ : state) ov.draw_ui(&dev, items, 2560, 1440);
  state.counters["vertices/frame"] = double(dev.vertices) / double(state.iterations());
}
BENCHMARK(BM_OutlinedText);

// A race frame: 300 glyphs in words of six touching letters and digits over
// ten lines, a map of 64 points with eight dots, the tachometer, the tyres.
void BM_HudRaceFrame(benchmark::State& state) {
  using namespace ta_hud;
  NullDevice dev;
  HudOverlay ov;
  ov.init(&dev, 1);
  shown = ta_hud::Frame{};
  shown.drawn = true;
  const char* text = "LAP2/3";
  for (int i = 0; i < 300; ++i) {
    const int line = i / 30, col = i % 30, x = 10 + col * 9 + (col / 6) * 6;
    shown.glyphs.push_back({text[i % 6], uint8_t(1 + line % 14), 1, int16_t(x),
                            int16_t(10 + 20 * line), int16_t(x + 9), int16_t(20 + 20 * line),
                            0x00808080});
  }
  shown.map_shown = true;
  shown.map_x = 260, shown.map_y = 30;
  path.points.clear();
  for (int i = 0; i < 64; ++i)
    path.points.push_back(float(i % 16) * 3), path.points.push_back(float(i / 16) * 10);
  path.closed = true;
  for (int i = 0; i < 8; ++i) shown.dots.push_back({260.0f + float(i) * 4, 40, 0x0000ff00});
  shown.tach = {true, 200, 150, 5500, 1, 33, 28};
  shown.tyres = {true, 24, 190, {0, 20, 40, -10}};
  std::vector<UiItem> items;
  for (auto _ : state) {
    items.clear();
    benchmark::DoNotOptimize(ta_hud_build(items, ov, 0, 0, 2560, 1440, 2));
  }
  state.counters["items/frame"] = double(items.size());
  shown = ta_hud::Frame{};
  path = MapPath{};
}
BENCHMARK(BM_HudRaceFrame)->Unit(benchmark::kMicrosecond);

// A results frame of 8 rows of eight cars with the result buttons.
void BM_HudResultsFrame(benchmark::State& state) {
  using namespace ta_hud;
  NullDevice dev;
  HudOverlay ov;
  ov.init(&dev, 1);
  shown = ta_hud::Frame{};
  shown.drawn = true;
  sb(kModeCarCount, 8);
  for (int row = 0; row < 8; ++row) {
    const std::string line = std::to_string(row + 1) + " DRIVER NAME|1:23:456";
    int x = 20;
    for (char c : line) {
      if (c == ' ' || c == '|') {
        x += c == ' ' ? 4 : 20;
        continue;
      }
      shown.glyphs.push_back({c, Role::kResults, 1, int16_t(x), int16_t(30 + 14 * row),
                              int16_t(x + 6), int16_t(40 + 14 * row),
                              row == 3 ? 0x00a03010u : 0x00808080u});
      x += 6;
    }
  }
  shown.choice_shown = true;
  shown.choice_left = "Retry", shown.choice_right = "Quit";
  std::vector<UiItem> items;
  for (auto _ : state) {
    items.clear();
    benchmark::DoNotOptimize(ta_hud_build(items, ov, 0, 0, 2560, 1440, 2));
  }
  state.counters["items/frame"] = double(items.size());
  shown = ta_hud::Frame{};
  sb(kModeCarCount, 0);
}
BENCHMARK(BM_HudResultsFrame)->Unit(benchmark::kMicrosecond);

// The cockpit with the racing wheel at 2560 x 1440 (the telemetry is
// invalid here, which costs the same as a live one).
void BM_CockpitBuild(benchmark::State& state) {
  custom_race_cars_fake_race_car(true);
  std::vector<UiItem> items;
  for (auto _ : state) {
    items.clear();
    ta_cockpit_build(items, 0, 0, 2560, 1440, 0.3f);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = double(items.size());
  custom_race_kit_reset();
}
BENCHMARK(BM_CockpitBuild)->Unit(benchmark::kMicrosecond);

void BM_RearWindowBuild(benchmark::State& state) {
  custom_race_cars_fake_race_car(false);
  std::vector<UiItem> items;
  for (auto _ : state) {
    items.clear();
    ta_rear_window_build(items, 0, 0, 2560, 1440);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = double(items.size());
  custom_race_kit_reset();
}
BENCHMARK(BM_RearWindowBuild)->Unit(benchmark::kMicrosecond);

void nothing_routine(CPU*) {}

// taos resident on its options screen, the game's page list resting on its
// second page, Button Mapping shown in edit mode at its last row (synthetic
// records of the benchmark's own).
void options_up() {
  static const FuncEntry one[] = {{0x80010000, &nothing_routine}};
  config_reset_for_tests();
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_install("taos", one, 1);
  dispatch_select();
  sw(kCurrentMenuWork, 0x80100000);
  sb(0x80100000 + kMenuTop, 1);
  sw(0x80100000 + kMenuStack + 4, 0x8004e82c);
  const uint32_t list = 0x8004e81c;
  sb(list, 5), sb(list + 1, 1), sh(list + 2, 320), sw(list + 8, 0x80101000), sb(list + 12, 0), sb(list + 13, 1);
  options_pages_reset();
  options::show_page(3, +1);
  options::g_slide.active = false;
  options::g_edit = true;
  options::g_row = 20;
  options::keep_visible();
}

void options_down() {
  options_pages_reset();
  g_pages.clear();
  dispatch_install("taos", nullptr, 0);
  dispatch_select();
}

// Up and Down held in turn: a row move every fifth frame after the first 25.
void BM_OptionsPadFilter(benchmark::State& state) {
  options_up();
  uint64_t n = 0;
  for (auto _ : state) {
    g_cpu.cycles += kFrameCycles;
    const uint16_t held = (n++ / 60) % 2 ? 0x10 : 0x40;
    uint8_t lo = uint8_t(~held), hi = 0xFF;
    benchmark::DoNotOptimize(options_pages_pad(lo, hi));
  }
  options_down();
}
BENCHMARK(BM_OptionsPadFilter);

// A capture on the Controller column waiting: four pads, the HID pad and 255 keys scanned.
void BM_OptionsCaptureFrame(benchmark::State& state) {
  options_up();
  options::start_capture(3, 1);
  for (auto _ : state) {
    options_pages_frame();
    if (!options::capturing()) options::start_capture(3, 1);
  }
  options_down();
}
BENCHMARK(BM_OptionsCaptureFrame);

void BM_OptionsDrawButtonMapping(benchmark::State& state) {
  options_up();
  std::vector<FeOp> ops;
  size_t n = 0;
  for (auto _ : state) {
    ops.clear();
    FeCanvas c(ops, 2560, 1440);
    options_pages_draw(c);
    n = ops.size();
  }
  state.counters["ops"] = double(n);
  options_down();
}
BENCHMARK(BM_OptionsDrawButtonMapping)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
