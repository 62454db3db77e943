// The set-up the pre-race screens' and pages' tests share: every screen's
// state forgotten before and after each test, the clock three cycles into
// frame kNow.
#pragma once
#include <cstdint>

#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/resident_kit.h"

constexpr uint64_t kNow = 1000;

class PreraceTest : public fe_kit::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    fe_kit::forget_screens();
    g_cpu.cycles = kNow * kFrameCycles + 3;
  }
  void TearDown() override {
    fe_kit::forget_screens();
    CanvasTest::TearDown();
  }
};
