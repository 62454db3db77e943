// Fixture of the race patches' tests: the console as main leaves it with
// tamain resident, enhanced, and the settings and the preservation level
// put back after each test.
#pragma once

#include "render/draw_device.h"
#include "settings/config.h"
#include "tests/game/common/lib_kit.h"

class EnhanceTest : public LibTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  Config saved_cfg_;
  int32_t saved_level_ = 0;
};

// A device that only starts the overlay drawer, for the HD HUD's measures.
class OverlayOnlyDevice : public DrawDevice {
 public:
  void upload_vram(const Rect&, const uint16_t*) override {}
  void draw(const std::vector<HwVtx>&, const std::vector<DrawCall>&, bool, HdImage) override {}
  void copy_target(int, int, int, int, int, int) override {}
  void resize(int, int) override {}
  HdImage overlay_atlas(int, int) override { return this; }
  bool overlay_program() override { return true; }
};
