/*
 * Saves the settings and preservation level once tamain is resident, runs each test at level 0,
 * and restores both afterwards.
 */
#include "tests/game/enhance/enhance_kit.h"

#include "enhance_kit.routines.h"
#include "runtime/gte.h"

void EnhanceTest::SetUp() {
  LibTest::SetUp();
  guest_reset(KitReset::kAsMain);
  make_resident(tamain_sig);
  saved_cfg_ = g_cfg;
  saved_level_ = g_original_game;
  g_original_game = 0;
}

void EnhanceTest::TearDown() {
  g_cfg = saved_cfg_;
  g_original_game = saved_level_;
  g_gte_far = false;
  LibTest::TearDown();
}
