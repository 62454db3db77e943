#include "tests/game/taos/taos_menu_run_kit.h"

#include "game/common/menus/menu_lib.h"
#include "taos_menu_run_kit.routines.h"

TaosMenuRunTest::TaosMenuRunTest(NativeFn& set_up, Shape shape)
    : shape_(shape),
      set_up_(set_up),
      music_file_(TA_SLOT(taos_80029d84)),
      cd_stop_(TA_SLOT(taos_8002baa8)),
      text_setup_(TA_SLOT(taos_8002c240)),
      prepare_(TA_SLOT(taos_8002f430), [this](CPU* cpu) {
        // The real step goes first, so the writes below have the last word on the packet cell and
        // the end flag.
        if (!shape_.display) ::taos_8002f430(cpu);
        // Counting comes before the test: with a limit of 400, the 400th step sets the end byte,
        // and each later step sets it again.
        if (++frame_ >= shape_.frame_limit) sb(kTaosMenuWork + kMenuEndRun, 1);
        if (shape_.fresh_prims) sw(kMenuRunPrimCell, shape_.prims);
        frame_started();
      }),
      area_(TA_SLOT(taos_8002e744), [this](CPU* cpu) {
        // With the display side running, each frame's areas reach the GPU.
        if (!shape_.display) ::taos_8002e744(cpu);
      }) {
  // An optional left empty installs nothing, so the game's own routine runs in that slot.
  if (shape_.display) {
    buffers_.emplace(TA_SLOT(taos_8002a114));
    mode_.emplace(TA_SLOT(taos_8002a15c));
    clear_.emplace(TA_SLOT(taos_8002a384));
    segment_.emplace(TA_SLOT(taos_8002a3d0),
                     [this](CPU*) { sw(kTaosMenuWork + kMenuLayerDrawn, shape_.segment_entries); });
    display_.emplace(TA_SLOT(taos_8002f408));
    swap_.emplace(TA_SLOT(taos_8002f45c));
    draw_start_.emplace(TA_SLOT(taos_8002f4e4));
  }
  if (shape_.sync) sync_.emplace(TA_SLOT(taos_80046644));
  if (shape_.sizes) {
    font_.emplace(TA_SLOT(taos_8002b484));
    width_.emplace(TA_SLOT(taos_8002b5f4), 96);
  }
  if (shape_.string) string_.emplace(TA_SLOT(taos_8002b704));
}

void TaosMenuRunTest::SetUp() {
  TaosMainTest::SetUp();
  pad_run_begin();
}

// Undoes SetUp in reverse, ending the pad run before the base fixture checks the other
// executables' cells.
void TaosMenuRunTest::TearDown() {
  pad_run_end();
  TaosMainTest::TearDown();
}

void TaosMenuRunTest::plant_menu_framework() const {
  // Indexed by result: 3 reads the word at action_table + 12, which is 0x80014660.
  const uint32_t acts[8] = {0x80014690, 0x800145bc, 0x80014690, 0x80014660,
                            0x80014690, 0x80014690, 0x80014690, 0x800145a0};
  for (uint32_t i = 0; i < 8; ++i) sw(kTaosMenuLib.action_table + 4 * i, acts[i]);
  const uint32_t cases[5] = {0x8001418c, 0x80014210, 0x8001424c, 0x800141dc, 0x800141a0};
  for (uint32_t i = 0; i < 5; ++i) sw(kTaosMenuLib.draw_cases + 4 * i, cases[i]);
  screen(kMenuRunBase, 0x80017c5c, kMenuRunEmpty, 0x80017ccc, 0x80017ce8);
  screen(kClosingScreen, 0x80017d08, kMenuRunEmpty, 0x80017d3c, kMenuRunEmpty);
  // Without fresh_prims this is the fixture's only write to the cell, so it does not rewind the
  // packets between frames.
  sw(kMenuRunPrimCell, shape_.prims);
}

// Handlers are guest addresses; a screen with nothing to do at a step gets kMenuRunEmpty, not
// zero.
void TaosMenuRunTest::screen(uint32_t d, uint32_t input, uint32_t draw, uint32_t init, uint32_t resume,
                             uint32_t title) {
  sw(d + kScreenTitle, title);
  sw(d + kScreenInput, input);
  sw(d + kScreenDraw, draw);
  sw(d + kScreenInit, init);
  sw(d + kScreenResume, resume);
}
