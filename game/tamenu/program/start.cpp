// The career executable's spine: its entry and main, the start of every
// console library, the game state fetched from sound RAM, the game data and
// the mode's text blocks loaded, the career taken into its working form (or
// a new one started), the run of screens, then the exit: the career back in
// its saved form, the next executable read, the game state parked, the
// libraries stopped and the switch.
#include "game/common/sdk/clib/clib.h"
#include "game/common/sdk/clib/crt_entry.h"
#include "game/hooks/career.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kStackPreset = 0x8007b6c4;  // word: non-zero, the stack to use

// The zero-initialised data, 0x8007d2d4 ... 0x800aca8f; the clear also takes
// the word below it.
constexpr uint32_t kBssStart = 0x8007d2d4;
constexpr uint32_t kBssEnd = 0x800aca90;

constexpr uint32_t kDiscDirCell = 0x80070f30;  // the disc reader's pointer cell
constexpr uint32_t kDiscDirCellValue = 0x8007d2e0;

constexpr uint32_t kGraphicsResetMode = 3;
constexpr uint32_t kCdMode = 2;
constexpr uint32_t kModeEntryBase = 12;  // archive entry = mode byte + 12
constexpr uint32_t kArchiveHeaderBytes = 2048;

constexpr int32_t kMoneyCap = 2000000000;

}  // namespace

// entry: the stack kept (or the preset one taken), the zero-initialised data
// cleared, the heap set up, main, then the run-time exit with main's result
void tamenu_80010000(CPU* cpu) {
  charge(cpu, 10);
  entry_take_stack(cpu, kTamenuEntryStack, kStackPreset);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  // 0x8007d2d0, the word below the area, is cleared too.
  entry_clear_data(cpu, kBssStart, kBssEnd, 0x80010000);
  CALL(tamenu_800451fc);
  uint32_t result = CALL_RA(tamenu_800103ac, kCallRa, cpu->s(0), cpu->s(1));
  CALL_RA(tamenu_80044a4c, kCallRa, result);
  f.leave();
}

// garage in: each car's number down to its catalogue index
void tamenu_80010154_orig(CPU* cpu) {
  charge(cpu, 6);
  career_shift_cars(cpu, kTamenuCareer, 0xFFFFFFFF, 0x80010154);
}

void tamenu_80010154(CPU* cpu) {
  hook_stub(cpu, hook_garage_in, tamenu_80010154_orig, HookGate::kOffInBothModes);
}

// garage out: each car's number back to the saved form
void tamenu_800101ac_orig(CPU* cpu) {
  charge(cpu, 6);
  career_shift_cars(cpu, kTamenuCareer, 1, 0x800101ac);
}

void tamenu_800101ac(CPU* cpu) {
  hook_stub(cpu, hook_garage_out, tamenu_800101ac_orig, HookGate::kOffInBothModes);
}

// the system set-up: the libraries in the order each relies on, the game
// data file, the game state from sound RAM (a damaged one comes back empty),
// the mode's text blocks and the sound
void tamenu_80010204(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_8004e590);
  CALL(tamenu_80047440);
  CALL(tamenu_8002e7fc);
  CALL_RA(tamenu_8004465c, kCallRa, 0u);
  CALL(tamenu_800446c8);
  CALL(tamenu_8004472c);
  CALL(tamenu_8004068c);
  CALL_RA(tamenu_8004aac0, kCallRa, kGraphicsResetMode);
  CALL_RA(tamenu_80046db0, kCallRa, 0u);
  CALL(tamenu_8004e428);
  CALL_RA(tamenu_800406d0, kCallRa, 1u);
  CALL(tamenu_80040854);
  charge(cpu, 3);
  sw(kDiscDirCell, kDiscDirCellValue);
  CALL_RA(tamenu_8003089c, kCallRa, kCdMode);
  CALL_RA(tamenu_800308f0, kCallRa, kTamenuGameDataName, kTamenuGameData, kTamenuGameDataBytes);
  CALL_RA(tamenu_80030a50, kCallRa, kTamenuHandover);
  CALL(tamenu_8001057c);
  CALL(tamenu_80011f54);
  f.leave();
}

// the library shutdown before a switch: card events, card service,
// controllers, sound, the blank routine, the interrupt manager. The
// controller stop lies at 0x80040934, between the card events' close and the
// blank routine's removal, as it does in every other executable.
void tamenu_800102cc(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_800408d8);
  CALL(tamenu_80044700);
  CALL(tamenu_80040934);
  CALL(tamenu_80011fbc);
  CALL(tamenu_80040954);
  CALL(tamenu_8004e684);
  f.leave();
}

// the exit: the next executable by ExitFlags (bit 0 A, else bit 1 B, else
// A) read whole into a fresh heap, the game state parked, the libraries
// stopped and the switch, which does not come back. A file that cannot be
// read gives buffer 0, which the run time's switch refuses.
void tamenu_80010314(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t flags = lw(kExitFlags);
  cpu->s(0) = (flags & kExitToA) ? kTamenuExeNameA
              : (flags & kExitToB) ? kTamenuExeNameB
                                   : kTamenuExeNameA;
  CALL(tamenu_800452ac);
  cpu->s(0) = CALL_RA(tamenu_80030aec, kCallRa, cpu->s(0), 0u, 0u, 0u);
  CALL_RA(tamenu_80030b80, kCallRa, kTamenuHandover);
  CALL(tamenu_800102cc);
  CALL_RA(tamenu_80030cf0, kCallRa, cpu->s(0));
  f.leave();
}

// main: the initialisers once, the set-up, the career in its working form
// (money capped) or a new one, the run of screens, the resume marker, the
// career back in its saved form and the exit
void tamenu_800103ac(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_80044b70);
  CALL(tamenu_80010204);
  charge(cpu, 3);
  if (lw(kTamenuCareer + kCareerDay) != 0) {
    CALL(tamenu_80010154);
    charge(cpu, 5);
    if (int32_t(lw(kTamenuCareer + kCareerMoney)) > kMoneyCap)
      sw(kTamenuCareer + kCareerMoney, uint32_t(kMoneyCap));
  } else {
    CALL(tamenu_80011840);
  }
  CALL(tamenu_800124cc);
  charge(cpu, 4);
  sw(kTamenuResumeMarker, lw(kTamenuResumeMarker) | kResumeMarkerBits);
  CALL(tamenu_800101ac);
  CALL(tamenu_80010314);
  f.leave();
}

// the mode's text blocks: the archive's directory read onto the stack, then
// its entry mode byte + 12 to their place
void tamenu_8001057c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 2088, .ra_at = 2084, .s_at = 2080, .s_count = 1}> f(cpu);
  uint32_t sector = f.sp() + 24, buffer = f.sp() + 28;
  cpu->s(0) = CALL_RA(tamenu_80031010, kCallRa, kTamenuModeArchiveName, sector, buffer,
                      kArchiveHeaderBytes);
  CALL_RA(tamenu_8003114c, kCallRa, kTamenuModeArchiveName, cpu->s(0), lw(sector),
          lbu(kTamenuModeByte) + kModeEntryBase, kTamenuModeTexts, 0u);
  f.leave();
}
