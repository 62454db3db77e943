// What the race HUD capture leaves of one call of a HUD entry: where its hook
// runs (the enhancements, and Preservation+ for the elements it keeps), the
// span of the primitive buffer the call wrote, recorded last in the frame
// being drawn (an element the body calls records its own span before it);
// where the body runs alone, no span at all.
#pragma once

#include "enhance/exec_state.h"
#include "enhance/ta_hud_capture.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "runtime/guest.h"

#include <gtest/gtest.h>

class HudSpanCheck {
 public:
  // Before the call: the capture emptied, the write pointer noted.
  HudSpanCheck() : p0_(lw(kPrimWritePtr) & 0xFFFFFF) { ta_hud_reset(); }
  ~HudSpanCheck() { ta_hud_reset(); }
  // After it.
  void expect(bool hooked) const {
    const auto& r = ta_hud::building.ranges;
    if (!hooked) {
      EXPECT_TRUE(r.empty());
      return;
    }
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.back().first, p0_);
    EXPECT_EQ(r.back().end, lw(kPrimWritePtr) & 0xFFFFFF);
  }

 private:
  uint32_t p0_;
};
