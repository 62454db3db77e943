// tamain's own pieces of a screen run: the top screen replaced in place, the
// current-screen word, the run's memory, display and SceneRecord, and the
// pit-settings style of screen start.
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/engine/scene_record.h"
#include "game/tamain/menus/menu_cells.h"

namespace {

// The run's memory: both ordering-table buffers of 5,120 entries, both
// primitive buffers, and the areas the screens lay out, as the debug lines
// report them.
constexpr uint32_t kTablesA = 0x801a900c, kTablesB = 0x801ae00c, kTableEntries = 0x1400;
constexpr uint32_t kPrims0 = 0x801b300c, kPrims1 = 0x801c300c, kPrimBytes = 0x10000;
constexpr uint32_t kWorkArea = 0x801d300c, kWorkBytes = 0x1f000;
constexpr uint32_t kPictureRecord = 0x801f400c, kPictureSecond = 0x801f483c;

// The debug lines' formats, and what each reports.
struct Report {
  uint32_t format, value, second, ra;
};
constexpr Report kReports[] = {
    {0x8008cd48, kTablesA, 0, 0x8003a464},   {0x8008cd58, kTablesB, 0, 0x8003a474},
    {0x8008cd68, kTableEntries, 0, 0x8003a484}, {0x8008cd78, kPrims0, 0, 0x8003a494},
    {0x8008cd88, kPrims1, 0, 0x8003a4a4},    {0x8008cd98, kPrimBytes, 0, 0x8003a4b4},
    {0x8008cdac, kWorkArea, kWorkBytes, 0x8003a4d0}, {0x8008cdcc, kPictureRecord, kPictureSecond, 0x8003a4ec},
};

constexpr uint32_t kScreenMode = 1, kFrameBlanks = 1, kMenuFont = 5;
constexpr uint32_t kRepeatDelay = 30, kRepeatPeriod = 10;

// The menu frame routines the SceneRecord names.
constexpr uint32_t kLogicAt = 0x80035ab8, kExitTestAt = 0x80035940, kDrawAt = 0x800357d8;
constexpr uint32_t kFrameEndAt = 0x80035d58;

// The pit-settings style: a 208-pixel body above the bottom bar.
constexpr uint32_t kPitWidth = 320, kPitHeight = 208, kPitStepX = 20, kPitStepY = 13;

}  // namespace

// replaces the top screen of the current menu with the screen a0
void tamain_8003532c(CPU* cpu) {
  charge(cpu, 9);
  uint32_t mw = lw(kTamainMenuLib.menu_cell);
  int32_t top = int8_t(lbu(mw + kMenuTop));
  sw(mw + kMenuStack + 4 * uint32_t(top), cpu->a0());
}

// names the screen a0 as the one the launcher pushes
void tamain_8003a220(CPU* cpu) {
  charge(cpu, 3);
  sw(kTamainMenuLib.root_cell, cpu->a0());
}

// the run's ordering tables and primitive buffers, with its debug lines
void tamain_8003a400(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8006f058, 0x8003a434, kTablesA, kTablesB, kTableEntries);
  CALL_RA(tamain_8006f080, 0x8003a454, kPrims0, kPrims1, kPrimBytes);
  for (const Report& r : kReports) {
    if (r.second != 0)
      CALL_RA(tamain_8008b840, r.ra, r.format, r.value, r.second);
    else
      CALL_RA(tamain_8008b840, r.ra, r.format, r.value);
  }
  f.leave();
}

// the run set-up: memory, screen mode 1, the pads' repeat, one vertical
// blank a frame, the clear colour, the menu font, and the SceneRecord a0
// with the four menu frame routines
void tamain_8003a508(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t scene = cpu->s(0) = cpu->a0();
  CALL_RA(tamain_8003a400, 0x8003a51c);
  CALL_RA(tamain_8006ed7c, 0x8003a524, kScreenMode);
  sb(kPadRepeatDelay, kRepeatDelay);
  sb(kPadRepeatPeriod, kRepeatPeriod);
  CALL_RA(tamain_8006f0a0, 0x8003a544, kFrameBlanks);
  CALL_RA(tamain_8006f0b0, 0x8003a558, 1, 0, 0, 0);
  CALL_RA(tamain_80027258, 0x8003a560, kMenuFont);
  scene = cpu->s(0);
  CALL_RA(tamain_8007bc90, 0x8003a570, scene, 0, kSceneSize);
  sw(scene + kSceneDraw, kDrawAt);
  sw(scene + kSceneLogic, kLogicAt);
  sw(scene + kSceneExitTest, kExitTestAt);
  sw(scene + kSceneFrameEnd, kFrameEndAt);
  f.leave();
}

// starts the menu a0 (the fixed one) on the root screen a1 in the
// pit-settings style, after the root's init has run; the slide values and
// the top go to the fixed record whatever a0 is
void tamain_8003a66c(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t mw = cpu->a0(), root = cpu->s(0) = cpu->a1();
  CALL_RA(tamain_80035244, 0x8003a690, lw(root + kScreenInit));
  root = cpu->s(0);
  const uint32_t fixed = kTamainMenuLib.menu_work;
  sb(fixed + kMenuTop, 0);
  sw(mw + kMenuStack, root);
  sh(fixed + kMenuWidth, kPitWidth);
  sh(fixed + kMenuHeight, kPitHeight);
  sh(fixed + kMenuStepX, kPitStepX);
  sb(fixed + kMenuTitleStyle, 0);
  sh(fixed + kMenuStepY, kPitStepY);
  f.leave();
}
