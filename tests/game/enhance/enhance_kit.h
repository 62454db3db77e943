// Fixture of the race patches' tests: the console as main leaves it with
// tamain resident, enhanced, and the settings and the preservation level
// put back after each test.
#pragma once

#include "settings/config.h"
#include "tests/game/lib_kit.h"

class EnhanceTest : public LibTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  Config saved_cfg_;
  int32_t saved_level_ = 0;
};
