// Fixture for taos's menu branches run end to end: taos as main hands it
// over (tests/game/taos/taos_kit.h), the run time's pad wired as in the pad runs,
// and the stand-ins every branch's screen run needs around the game's own
// menu framework: the branch's set-up, the CD music, the screen set-up's
// display, text and buffers, the menu's segment in the ordering table at a
// place of the test's, and the frame engine's GPU side, whose buffer step
// begins each frame, counts it and ends a run that never ends at a frame
// limit (to fail rather than hang). The framework's tables and the base and
// closing screens are synthetic (plausible, not the disc's).
#pragma once

#include "game/common/menus/menu_work.h"
#include "game/taos/course_choice.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/taos/taos_kit.h"

#include <cstdint>
#include <optional>

constexpr uint32_t kMenuRunBase = 0x8004dde0;   // the base screen's descriptor
// The branches' root screens' descriptors.
constexpr uint32_t kArcadeMenu = 0x8004e3f4, kOptionsMenu = 0x8004e82c;
constexpr uint32_t kMenuRunEmpty = 0x800146ac;  // the framework's handler that does nothing
constexpr uint32_t kMenuRunPrimCell = 0x8007a0d4;  // word: where the next packet is written

class TaosMenuRunTest : public TaosMainTest {
 protected:
  // What differs from one branch's run to the next.
  struct Shape {
    uint32_t segment_entries = 0x80140000;  // the menu's segment
    uint32_t prims = 0x80150000;            // the packets' buffer
    int frame_limit = 400;
    // The draw sync stands in (a run that does not start the graphics library).
    bool sync = true;
    // The string drawer stands in (a run with no font of its own).
    bool string = true;
    // The font size and the width stand in (a run with no font tables of
    // its own: every string 96 pixels wide).
    bool sizes = true;
    // Each frame's packets start afresh at `prims` (the buffer swap stands in).
    bool fresh_prims = false;
    // The screen set-up's display and buffers, the menu's segment, the
    // drawing areas and the frame engine's GPU side stand in; else they run,
    // and each frame's ordering table reaches the GPU with its areas (the
    // frames are still counted, one a vertical blank, but two between two
    // presents: the game's swap waits for a blank of its own on every
    // second frame, and the next frame's wait counts it at once).
    bool display = true;
  };
  // `set_up`: the branch's own set-up, which stands in.
  explicit TaosMenuRunTest(NativeFn& set_up, Shape shape);
  explicit TaosMenuRunTest(NativeFn& set_up) : TaosMenuRunTest(set_up, Shape{}) {}

  void SetUp() override;
  void TearDown() override;

  // The framework's tables: results 1 back, 3 start the pushed screen, 7
  // end the run, the rest nothing; slide 4 draws the pushed screen from
  // above; the base and closing screens; the packets' cell at `prims`.
  void plant_menu_framework() const;
  static void screen(uint32_t d, uint32_t input, uint32_t draw, uint32_t init, uint32_t resume,
                     uint32_t title = 0);

  // Called at each frame's start, once the frame is counted.
  virtual void frame_started() {}

  const Shape shape_;
  int frame_ = 0;  // frames the runner has started

  // The branch's set-up and the CD music around the run.
  StandIn set_up_, music_file_, cd_stop_;
  // The text of the screen set-up; its display and buffers, the menu's
  // segment.
  StandIn text_setup_;
  std::optional<StandIn> buffers_, mode_, clear_, segment_;
  // The frame engine's GPU side; each frame begins with the buffer step.
  std::optional<StandIn> display_, swap_, draw_start_;
  StandIn prepare_;
  std::optional<StandIn> sync_;
  // The drawing area (standing in with the display), and the text routines
  // under the screen drawer.
  StandIn area_;
  std::optional<StandIn> font_, width_, string_;
};
