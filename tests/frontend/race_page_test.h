// The set-up the race pages' tests share: tamenu resident over home_kit.h's
// career, the race pages' and garage's state fresh, and frames whose
// captured text runs are the test's own (all synthetic).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_kit.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/frontend/home_kit.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

class RacePageTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    fe_kit::make_resident("tamenu", tamenu_sig);
    home_kit::plant_home();
    ta_race::reset();
    ta_garage::reset();
    g_rail_tag = {};
    capture({});
  }
  void TearDown() override {
    g_rail_tag = {};
    fe_kit::forget_screens();
  }
  struct Run {
    std::string text;
    int x0, y0, x1, y1;
  };
  // A new frame whose captured runs are these.
  void capture(const std::vector<Run>& runs) {
    fe_frame_done();
    for (const Run& r : runs) fe_note_string(r.text.c_str(), r.x0, r.y0, r.x1, r.y1, r.y1 - r.y0, 0xffffff);
    g_cpu.cycles = (++frame) * kFrameCycles;
    fe_frame_done();
  }
  // A fresh canvas.
  FeCanvas canvas() {
    ops.clear();
    return FeCanvas(ops, 1920, 1080);
  }

  uint64_t frame = 1000;
  std::vector<FeOp> ops;
};
