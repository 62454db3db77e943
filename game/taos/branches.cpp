// The arcade front end's four branches. Each branch names its root screen, opens the screen task
// with the base screen, prepares what its screens need and runs them until one ends the run; then
// it turns what they left in memory into its result.
#include "game/common/engine/files_lib.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_lib.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kBaseScreen = 0x8004dde0;
constexpr uint32_t kLaunchFlag = 0x80079368;   // 1: the second branch launches its executable
constexpr uint32_t kStartChoice = 0x8004dad8;  // signed
constexpr uint32_t kStartArg = 0x8004dad9;

// Root screens.
constexpr uint32_t kCardCheckScreen = 0x8004daf4;
constexpr uint32_t kArcadeMenu = 0x8004e3f4;
constexpr uint32_t kOptionsMenu = 0x8004e82c;
constexpr uint32_t kSecondMenu = 0x8004e894;

// The start path's pictures: an archive named in the settings strings.
constexpr uint32_t kPictureKey = 0x8004b650;
constexpr uint32_t kDirectory = 0x8018902c;  // the card work buffer, borrowed
constexpr uint32_t kDirectoryBytes = 4096;
constexpr uint32_t kPicture = 0x8008d02c, kPictureEntry = 22;
constexpr uint32_t kTextBlock = 0x80076f80, kTextEntryBase = 11;
constexpr uint32_t kDoubleSpeed = 128;
constexpr uint32_t kPictureClut = 0x00FF0300;  // x 768, y 255
constexpr uint32_t kPicturePixels = 0x300;     // x 768, y 0
constexpr uint32_t kAsStored = 0xFFFFFFFF, kPixelsFirst = 1;

constexpr uint32_t kStopArg = 1;  // the CD-audio stop's argument, as the branches pass it
constexpr uint32_t kNoChoice = 0xFFFFFFFF;

// What every branch does around its own set-up: the root named, the screen
// task opened on the base screen, the music file found, the CD music
// stopped before and after the run.
void run_screens(CPU* cpu, uint32_t root, void (*set_up)(CPU*)) {
  sw(kTaosMenuLib.root_cell, root);
  CALL_RA(taos_80017f54, kCallRa, kTaosMenuLib.menu_work, kBaseScreen);
  set_up(cpu);
  CALL_RA(taos_80029d84, kCallRa);
  CALL_RA(taos_8002baa8, kCallRa, kStopArg);
  CALL_RA(taos_80018038, kCallRa);
  CALL_RA(taos_8002baa8, kCallRa, kStopArg);
}

// Loads archive entry `index` to `dest`, at most its size raised to a
// whole word.
void load_entry(CPU* cpu, uint32_t name, uint32_t sector, uint32_t index, uint32_t dest) {
  uint32_t size = lw(kDirectory + kArcEntries + kArcEntryBytes * index + kArcEntrySize);
  CALL_RA(taos_8002b880, kCallRa, name, kDirectory, sector, index, dest, (size + 3) & ~3u);
}

}  // namespace

// the start path's pictures: the picture into video memory beside the
// display, the card check's texts into their block
void taos_800123d4(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 28, .s_count = 2}> f(cpu);
  const uint32_t sector_word = f.sp() + 24;
  CALL_RA(taos_8002ae50, kCallRa, kDoubleSpeed);
  uint32_t name = CALL_RA(taos_800410c8, kCallRa, kPictureKey);
  CALL_RA(taos_8002b744, kCallRa, name, sector_word, kDirectory, kDirectoryBytes);
  uint32_t sector = lw(sector_word);
  load_entry(cpu, name, sector, kPictureEntry, kPicture);
  CALL_RA(taos_8002b9e0, kCallRa, kPicture, kPictureClut, kAsStored, kPicturePixels, kAsStored,
          kPixelsFirst);
  uint32_t mode = lbu(kTaosHandover + kHandoverEntryMode);
  load_entry(cpu, name, sector, 2 * mode + kTextEntryBase, kTextBlock);
  f.leave();
}

// the start path from the boot executable: the card check, and with a0 = 0
// the start menu; v0 = the start choice
void taos_80012504(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  sb(kStartArg, cpu->a0() & 0xFF);
  run_screens(cpu, kCardCheckScreen, [](CPU* cpu) { CALL_RA(taos_800123d4, kCallRa); });
  f.leave();
  ret(cpu, uint32_t(int32_t(int8_t(lbu(kStartChoice)))));
}

// the course-pick branch: v0 = 0 when a race is chosen, 1 for the mode-6
// launch, -1 to go back to the main menu
void taos_80013058(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kOutcome, 0);
  run_screens(cpu, kArcadeMenu, [](CPU* cpu) {
    CALL_RA(taos_8001276c, kCallRa);
    CALL_RA(taos_800127a8, kCallRa);
  });
  uint32_t v = kNoChoice;
  switch (int8_t(lbu(kOutcome))) {
    case 1:
      CALL_RA(taos_80012eec, kCallRa);
      v = 0;
      break;
    case 2: v = 1; break;
  }
  f.leave();
  ret(cpu, v);
}

// the options branch
void taos_80013398(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  run_screens(cpu, kOptionsMenu, [](CPU* cpu) { CALL_RA(taos_80013170, kCallRa, 0u); });
  f.leave();
}

// the second branch: launches its executable when the launch screen asked
// for it, else v0 = 0
void taos_8001340c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  run_screens(cpu, kSecondMenu, [](CPU* cpu) { CALL_RA(taos_80013170, kCallRa, 1u); });
  if (lbu(kLaunchFlag) == 1) CALL_RA(taos_8001055c, kCallRa);
  f.leave();
  ret(cpu, 0);
}

// names a0 as the screen the next run starts with
void taos_80017b70(CPU* cpu) {
  charge(cpu, 3);
  sw(kTaosMenuLib.root_cell, cpu->a0());
}
