// Fixture for tamain's screen runs on synthetic memory: tamain resident with
// its kit's tables (TamainTest), the menu framework's three case tables
// planted at tamain's addresses, the launcher and timed screens' descriptors
// naming tamain's routines, test screens whose routines are stand-ins at
// made-up addresses, and every menu cell of taos poisoned, so that a shared
// body that reads or writes taos's cells on tamain's record shows. The tables
// are synthetic: plausible mappings of results, slide states and guide modes
// onto tamain's case addresses, not the disc's.
#pragma once

#include "game/common/menus/menu_work.h"
#include "tests/game/common/sdk/intr/intr_kit.h"
#include "tests/game/common/menus/menu_screens_kit.h"
#include "tests/game/tamain/tamain_kit.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>
#include <optional>

namespace tamain_screen {

// tamain's menu record, its cell and the descriptors of the framework's own
// screens (the timed one 28 bytes after the launcher, where related screens
// lie; synthetic).
constexpr uint32_t kMW = 0x800bdd40, kCell = 0x800bdd38;
constexpr uint32_t kRootCell = 0x800b5334, kCountdown = 0x800b5338, kLeaving = 0x800b5339;
constexpr uint32_t kMusicFlag = 0x800b533a;
constexpr uint32_t kLauncher = 0x80092198, kTimed = kLauncher + kScreenSize;
constexpr uint32_t kEmptyAt = 0x8003a374;  // the framework's routine that does nothing

// The tables and tamain's cases they name.
constexpr uint32_t kActions = 0x8008cc34, kDrawCases = 0x8008cc0c, kGuideCases = 0x8008cdf8;
constexpr uint32_t kActStartExit = 0x80035c04, kActSlide2 = 0x80035c2c, kActSlide1 = 0x80035c38;
constexpr uint32_t kActEnd = 0x80035c44, kActBack = 0x80035c60, kActBackTwice = 0x80035ca8;
constexpr uint32_t kActStartPushed = 0x80035d04, kActNothing = 0x80035d34;
constexpr uint32_t kStill = 0x80035830, kFromAbove = 0x80035844, kFromBelow = 0x80035880;
constexpr uint32_t kFromLeft = 0x800358b4, kFromRight = 0x800358f0;
constexpr uint32_t kGuideAt112 = 0x8003b384, kGuideAt120 = 0x8003b3a4, kGuideNone = 0x8003b3c8;

// The frame counters and the menu palette.
constexpr uint32_t kPalette = 0x80091abc, kPulseTable = 0x80091b3c, kPulseStep = 0x80091b7c;
constexpr uint32_t kRequest = 0x80091b7d, kBlinkPattern = 0x80091b80, kBlinkCounter = 0x80091b84;
constexpr uint32_t kBlinkBit = 0x80091b85;
constexpr uint32_t kGuideSprites = 0x80092378;
// tamain's prim buffer write pointer, and which buffer the GPU draws.
constexpr uint32_t kPrimWriteCell = 0x800bfe7c, kDrawnIndexCell = 0x800bff9c;

// The synthetic tables: results 0 nothing, 1 back, 2 the start rule, 3 start
// the pushed screen, 4 and 5 the sideways slides 1 and 2, 6 back twice, 7 end
// the run; slide states 0 still, 1 from the left, 2 from the right, 3 (a pop)
// from below, 4 (a push) from above; guide modes 1 the extra sprite at 112, 2
// at 120, 0, 3 and 4 none.
void plant_tables();
// The launcher (tamain's routines 8003a30c, 8003a374, 8003a37c, 8003a398)
// and the timed screen (8003a3b8, 8003a3e4, 8003a3ec).
void plant_framework_screens();
using menu_kit::descriptor;
// The licence after-race screens' descriptors (prize, licence complete,
// name entry, post-test menu, records), naming tamain's routines, each
// titled by the text at `title`.
void plant_licence_descriptors(uint32_t title);

// taos's menu cells, record and tables, each filled with a pattern (its
// pointer cells naming a decoy record also filled), and the test of them.
void poison_taos_menu();
bool taos_menu_untouched();

// A menu run's devices, after the interrupt manager has started: a white
// font page in video memory (the font's upload is not the test's), the
// graphics library, the system module's vertical-blank list and the
// controller module with an idle pad; and their end.
void start_menu_devices();
void end_menu_devices();
// The pad's buttons held (pad bits, 1 pressed), the screen on top of the
// stack, and whether a screen stands on top, still and taking input.
void press(uint32_t buttons);
uint32_t top_screen();
bool standing(uint32_t screen);

// A menu run's display (synthetic): display mode 1 of the mode table as 320
// x 240 with the second buffer 240 lines down, and the menu font marked as
// uploaded already.
void plant_menu_display();
// The frame runner's debug formats (synthetic texts at their places).
void plant_frame_texts();
// The lap-time screen's step table, steps 54 .. 127 (synthetic): a tick and
// the labels at 54, 66 and 102, the race-time row at 78, a lap row at 114,
// all shown (or back to 114) at 126, then still.
void plant_lap_steps();

}  // namespace tamain_screen

// A menu run through the real run time: tamain resident with the interrupt
// layer, the graphics library, the debug print standing in, tamain's pad
// cells naming the console's registers, the framework's tables and screens.
// A test's SetUp plants its own screens and data after this one's and then
// calls start_run(): interrupts on with the first vertical blank a frame
// ahead, the interrupt manager and the menu devices, which TearDown ends.
class MenuRunEndToEnd : public IntrTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void start_run();
  std::optional<StandIn> print_;
};

class TamainScreenTest : public TamainTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};
