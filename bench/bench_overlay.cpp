// The overlay drawer's per-frame cost: turning a panel's item list and a
// text-heavy list into vertices (the device takes the draws and drops them).
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
