// The overlay drawer's per-frame cost: turning a panel's item list and a
// text-heavy list into vertices (the device takes the draws and drops them);
// and building the in-car overlays' lists, each against the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "enhance/race_overlays.h"
#include "tests/fakes/fakes.h"

#include "settings/config.h"
#include "host/panel_services.h"
#include "render/hud_overlay.h"
#include "render/ui_item.h"

namespace {

class NullDevice : public DrawDevice {
 public:
  void upload_vram(const Rect&, const uint16_t*) override {}
  void draw(const std::vector<HwVtx>&, const std::vector<DrawCall>&, bool) override {}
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
  custom_race_cars_fake_race_car(false);
}
BENCHMARK(BM_CockpitBuild)->Unit(benchmark::kMicrosecond);

void BM_RearWindowBuild(benchmark::State& state) {
  std::vector<UiItem> items;
  for (auto _ : state) {
    items.clear();
    ta_rear_window_build(items, 0, 0, 2560, 1440);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = double(items.size());
}
BENCHMARK(BM_RearWindowBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
