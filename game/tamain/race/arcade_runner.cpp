// The arcade mode: the race the arcade executable chose (against opponents,
// a time trial, two players, or the time trial at 60 frames a second) set
// up, raced until the player leaves the after-race screen, with replays of
// the race just run; the course-name look-ups that turn an arcade course
// into the variant it is raced on and into its record slot (the extra
// arcade courses hook two of them); and the race's title texts.
#include "game/hooks/arcade.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race/after_race.h"
#include "game/tamain/race/event_record.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// Executable data: the course-file prefixes, the record slots' name tables
// (text addresses, 0 ends), the pause list of the time trial.
constexpr uint32_t kCourseFilePrefix = 0x8008bcd8;  // 7 characters
constexpr uint32_t kPrefixLength = 7;
constexpr uint32_t kTwoPlayerPrefix = 0x8008bcd4;
constexpr uint32_t kSlotNames = 0x80091a88;
constexpr uint32_t kSlotNames60 = 0x80091aac;
constexpr uint32_t kTimeTrialPauseList = 0x8008f7ec;

// The title texts: the long name's prefixes dropped, the title's format and
// its texts, the title lines' buffers (the words of the title-line table the
// HUD reads: +0 the title, +8 the course, +72 the car).
constexpr uint32_t kTitlePrefix1 = 0x8008c808, kTitlePrefix1Length = 7;
constexpr uint32_t kTitlePrefix2 = 0x8008c810, kTitlePrefix2Length = 3;
constexpr uint32_t kTitleFormat = 0x8008c814;
constexpr uint32_t kTitleTexts = 0x800912d4;  // word a title index
constexpr uint32_t kTitleMessage = 0x800bda95;
constexpr uint32_t kTitleLine = 0x80091268, kCourseLine = 0x80091270, kCarLine = 0x800912b0;
constexpr uint32_t kPlayerCarNumber = kCars + kCarNumber;

constexpr uint32_t kArcadeRaceOpponents = 5;
constexpr uint32_t kArcadeLaps = 2;
constexpr uint32_t kEntryFromArcade = 1;  // the entry build's source: the arcade's choices
constexpr uint32_t kEntrySections = 3;

// Race kinds of the arcade.
constexpr uint32_t kKindOpponents = 0, kKindTimeTrial = 1, kKindTwoPlayers = 2, kKindTimeTrial60 = 6;

// The race entries from the arcade's choices for race kind `kind`; the course
// is loaded again after them; the first title.
void build_entries(CPU* cpu, uint32_t kind) {
  CALL_RA(tamain_8001e988, kCallRa, kLoadArea, kEntryFromArcade, kind, kEntrySections);
  sw(kLoadedCourse, 0xFFFFFFFF);
  CALL_RA(tamain_8002f960, kCallRa, 0u);
}

// The course raced is the prefixed variant of the chosen one; its record slot.
void variant_and_slot(CPU* cpu) {
  sb(kRaceCourse, CALL_RA(tamain_800275c0, kCallRa, lbu(kRaceCourse)));
  sb(kCourseSlot, CALL_RA(tamain_8002753c, kCallRa, lbu(kRaceCourse)));
}

}  // namespace

// the two-player course: the variant named by the two-player prefix and the
// course's name, when the game data has one
void tamain_8002745c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 56, .ra_at = 48}> f(cpu);
  const uint32_t buffer = f.sp() + 16;
  CALL_RA(tamain_8007bd70, kCallRa, buffer, kTwoPlayerPrefix);
  CALL_RA(tamain_8007bdfc, kCallRa, buffer, CALL_RA(tamain_8006ea70, kCallRa, lbu(kRaceCourse)));
  uint32_t course = CALL_RA(tamain_8006e93c, kCallRa, buffer);
  if (int32_t(course) >= 0) sb(kRaceCourse, course);
  f.leave();
}

// the index of the first text of the list a0 (0 ends it) equal to a1, -1
// when none is
void tamain_800274bc(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t table = cpu->a0(), text = cpu->a1();
  uint32_t found = 0xFFFFFFFF;
  for (uint32_t i = 0; lw(table + 4 * i) != 0; ++i) {
    if (CALL_RA(tamain_8007be3c, kCallRa, lw(table + 4 * i), text) == 0) {
      found = i;
      break;
    }
    loop_edge(cpu, 9, 0x800274bc);
  }
  f.leave();
  ret(cpu, found);
}

// the record slot of course a0: its name, without the course-file prefix,
// looked up among the slots' names; -1 when it is none of them
void tamain_8002753c_orig(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = CALL_RA(tamain_8006ea70, kCallRa, cpu->a0());
  if (CALL_RA(tamain_8008b850, kCallRa, cpu->s(0), kCourseFilePrefix, kPrefixLength) == 0)
    cpu->s(0) += kPrefixLength;
  uint32_t slot = CALL_RA(tamain_800274bc, kCallRa, kSlotNames, cpu->s(0));
  f.leave();
  ret(cpu, slot);
}

// The record slot is patched: the extra arcade courses have their own.
void tamain_8002753c(CPU* cpu) {
  hook_stub(cpu, hook_arcade_slot, tamain_8002753c_orig, HookGate::kOffInBothModes);
}

// the record slot of course a0 in the 60-frames time trial's list
void tamain_80027590(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t name = CALL_RA(tamain_8006ea70, kCallRa, cpu->a0());
  uint32_t slot = CALL_RA(tamain_800274bc, kCallRa, kSlotNames60, name);
  f.leave();
  ret(cpu, slot);
}

// the course raced for arcade course a0: the one named by the course-file
// prefix and its name, -1 when the game data has none
void tamain_800275c0_orig(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 88, .ra_at = 84, .s_at = 80, .s_count = 1}> f(cpu);
  const uint32_t buffer = f.sp() + 16;
  cpu->s(0) = cpu->a0();
  CALL_RA(tamain_8007bd70, kCallRa, buffer, kCourseFilePrefix);
  CALL_RA(tamain_8007bdfc, kCallRa, buffer, CALL_RA(tamain_8006ea70, kCallRa, cpu->s(0)));
  uint32_t course = CALL_RA(tamain_8006e93c, kCallRa, buffer);
  f.leave();
  ret(cpu, course);
}

// The course variant is patched: the extra arcade courses have their own.
void tamain_800275c0(CPU* cpu) {
  hook_stub(cpu, hook_arcade_course_file, tamain_800275c0_orig, HookGate::kOffInBothModes);
}

// the arcade mode: the race of the arcade's kind set up, then raced until
// the player leaves; a race against opponents may also end the mode when
// its win opens the follow-on file; any other kind runs nothing
void tamain_80027610(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  CALL_RA(tamain_80031d94, kCallRa, 0u);
  for (uint32_t i = 0; i < kRecordingOptionsLast + 1 - kRecordingOptions; ++i)
    sb(kTamainRecording1 + kRecordingOptions + i, lbu(kRecordingOptionsSource + i));
  sb(kRaceCourse, lbu(kTamainRaceClass));
  switch (lbu(kRaceKind)) {
    case kKindTimeTrial: {
      variant_and_slot(cpu);
      sh(kRaceLaps, kArcadeLaps);
      sb(kModeCarCount, 1);
      CALL(tamain_80022018);
      CALL(tamain_8001efac);
      build_entries(cpu, kKindTimeTrial);
      CALL_RA(tamain_8002ce14, kCallRa, kTimeTrialPauseList);
      CALL_RA(tamain_80024d18, kCallRa, lbu(kRaceCourse));
      CALL(tamain_800221b8);
      CALL_RA(tamain_80022438, kCallRa, lbu(kRaceCourse));
      if (CALL(tamain_80037e48) == kScreenLeave) break;
      do {
        CALL_RA(tamain_80022110, kCallRa, 1u);
        sb(kPlayerStartSlots, 0);
        CALL_RA(tamain_80026088, kCallRa, 0u);
        if (CALL(tamain_80027400) != kResultQuit) CALL_RA(tamain_80026108, kCallRa, 0u);
        loop_edge(cpu, 12, 0x80027610);
      } while (after_race_screen(cpu, TA_SLOT(tamain_80037e08), 1u, 0x80027610));
      break;
    }
    case kKindOpponents: {
      variant_and_slot(cpu);
      sb(kModeCarCount, 6);
      CALL(tamain_80025b38);
      build_entries(cpu, kKindOpponents);
      do {
        sb(kPlayerStartSlots, kArcadeRaceOpponents);
        sh(kRaceLaps, kArcadeLaps);
        sb(kModeCarCount, 6);
        sb(kTamainRaceSubKind, 1);
        const uint32_t record = kArcadeCourseRecords + kArcadeCourseRecordBytes * lbu(kCourseSlot);
        sw(kBestRaceTime, lw(record + kAcrRaceTime));
        sw(kBestLapTime, lw(record + kAcrLapTime));
        if (CALL(tamain_80027400) != kResultQuit && CALL(tamain_80025c2c) != 0) break;
        loop_edge(cpu, 16, 0x80027610);
      } while (after_race_screen(cpu, TA_SLOT(tamain_80037dc8), 1u, 0x80027610));
      break;
    }
    case kKindTwoPlayers: {
      sb(kPlayerStartSlots, 0);
      CALL(tamain_8002745c);
      sb(kModeCarCount, 2);
      sh(kRaceLaps, lbu(kTwoPlayerLaps + lbu(kTamainHandover + kHandoverOption27499)));
      CALL(tamain_8001efac);
      build_entries(cpu, kKindTwoPlayers);
      do {
        sw(kFinishPlayer1, 0);
        sw(kFinishPlayer2, 0);
        if (CALL(tamain_80027400) != kResultQuit) CALL(tamain_80026418);
        loop_edge(cpu, 10, 0x80027610);
      } while (after_race_screen(cpu, TA_SLOT(tamain_80037f08), 1u, 0x80027610));
      break;
    }
    case kKindTimeTrial60: {
      sw(kFrameStep, 1);
      sb(kRaceKind, kKindTimeTrial);
      sb(kCourseSlot, CALL_RA(tamain_80027590, kCallRa, lbu(kRaceCourse)));
      sh(kRaceLaps, kArcadeLaps);
      CALL(tamain_80022018);
      sb(kModeCarCount, 1);
      CALL(tamain_8001efac);
      build_entries(cpu, kKindTimeTrial);
      do {
        sb(kPlayerStartSlots, 0);
        CALL_RA(tamain_80026088, kCallRa, 1u);
        if (CALL(tamain_80027400) != kResultQuit) CALL_RA(tamain_80026108, kCallRa, 1u);
        loop_edge(cpu, 12, 0x80027610);
      } while (after_race_screen(cpu, TA_SLOT(tamain_80037d88), 1u, 0x80027610));
      break;
    }
    default:
      break;
  }
  f.leave();
}

// the race's title texts: the title a0 with the course's long name (its
// prefix dropped) and the message, the player's car name, the course line
void tamain_8002f960(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(1) = cpu->a0();
  cpu->s(0) = CALL_RA(tamain_8006ea9c, kCallRa, lbu(kRaceCourse));
  if (CALL_RA(tamain_8008b850, kCallRa, cpu->s(0), kTitlePrefix1, kTitlePrefix1Length) == 0)
    cpu->s(0) += kTitlePrefix1Length;
  else if (CALL_RA(tamain_8008b850, kCallRa, cpu->s(0), kTitlePrefix2, kTitlePrefix2Length) == 0)
    cpu->s(0) += kTitlePrefix2Length;
  CALL_RA(tamain_8007bf4c, kCallRa, lw(kTitleLine), kTitleFormat, lw(kTitleTexts + 4 * cpu->s(1)),
          kTitleMessage);
  CALL_RA(tamain_8007bd70, kCallRa, lw(kCarLine),
          CALL_RA(tamain_8006c1ac, kCallRa, lw(kPlayerCarNumber)));
  CALL_RA(tamain_8007bd70, kCallRa, lw(kCourseLine), cpu->s(0));
  f.leave();
}
