// What the menu framework's tests of every executable share: a screen
// descriptor written in place, and the screens each slide state draws.
#pragma once

#include "game/common/menu_work.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace menu_kit {

inline void descriptor(uint32_t d, uint32_t input, uint32_t draw, uint32_t init, uint32_t resume,
                       uint32_t title = 0, uint32_t flags = 0) {
  sb(d + kScreenFlags, flags);
  sw(d + kScreenTitle, title);
  sw(d + kScreenInput, input);
  sw(d + kScreenDraw, draw);
  sw(d + kScreenInit, init);
  sw(d + kScreenResume, resume);
}

// The draw step `draw` on MenuWork `mw` (a 320 x 240 menu, its slide
// positions set to 100 here) in each slide state, under a draw-case table
// of 1 from the left, 2 from the right, 3 from below and 4 from above: the
// screen drawer's calls `drawer` records, as (x, y, which).
inline void expect_slide_draws(uint32_t mw, NativeFn draw, const StandIn& drawer) {
  sh(mw + kMenuSlideX, 100);
  sh(mw + kMenuSlideY, 100);
  struct Case {
    int state;
    std::vector<std::array<int32_t, 3>> calls;
  };
  const Case cases[] = {
      {0, {{0, 0, 0}}},
      {1, {{-100, 0, 0}, {220, 0, 1}}},
      {2, {{-220, 0, 1}, {100, 0, 0}}},
      {3, {{0, -140, 1}, {0, 100, 0}}},
      {4, {{0, -100, 0}, {0, 140, 1}}},
      {5, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    sb(mw + kMenuSlide, uint32_t(c.state));
    size_t before = drawer.calls().size();
    guest_call(draw);
    ASSERT_EQ(drawer.calls().size() - before, c.calls.size()) << c.state;
    for (size_t i = 0; i < c.calls.size(); ++i) {
      const StandIn::Call& call = drawer.calls()[before + i];
      EXPECT_EQ(call[0], mw);
      EXPECT_EQ(int32_t(call[1]), c.calls[i][0]) << c.state;
      EXPECT_EQ(int32_t(call[2]), c.calls[i][1]) << c.state;
      EXPECT_EQ(call[3], uint32_t(c.calls[i][2])) << c.state;
    }
  }
}

}  // namespace menu_kit
