// Playback of a recorded race (modes 3 and 4): everything the race set-up
// needs restored from the first recording's header, then one session as its
// replay; and the licence test's title line, which the career mode shows too.
#include "game/common/cars/garage_car.h"
#include "game/tamain/cars/opponent_pick.h"
#include "game/tamain/race/event_record.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kRecording = kTamainRecording1;
constexpr uint32_t kRecordedSettings = kTamainHandover + kHandoverRaceRecorded;  // RaceSettings +4
constexpr uint32_t kRecordedSettingsWords = 192;  // copied 16 bytes a step, then the last 16 bits
constexpr uint32_t kRecordingOpponents = kRecordingGrid;  // byte: the number of opponents
constexpr uint32_t kRecordingSection = 821;               // byte: the entry build's section
constexpr uint32_t kEntryFromRecording = 3;

// The licence test's title: its format, message, class names; the buffer.
constexpr uint32_t kLicenceTitle = 0x800bc310;  // 32 bytes
constexpr uint32_t kLicenceTitleFormat = 0x8008c020;
constexpr uint32_t kLicenceTitleMessage = 0x800bd956;
constexpr uint32_t kClassNames = 0x8008fb3c;  // word a licence class

constexpr uint32_t kKindLicence = 4, kKindMachineTest = 5, kKindsKnown = 7;

// A recording the race could not run without overrunning its car records or
// its tables: its cars, frame period, mode and kind must be ones a race
// records.
bool recording_usable() {
  const uint32_t cars = lbu(kRecording + kRecordingCarCount);
  const uint32_t period = lbu(kRecording + kRecordingFramePeriod);
  const uint32_t mode = lbu(kRecording + kRecordingMode);
  const uint32_t kind = lbu(kRecording + kRecordingKind);
  if (cars >= 1 && cars <= kMaxCars && (period == 1 || period == 2) &&
      (mode == kModeArcade || mode == kModeCareer) && kind < kKindsKnown)
    return true;
  rt_log(0, "playback: recording of %u cars, frame period %u, mode %u, kind %u not played", cars,
         period, mode, kind);
  return false;
}

}  // namespace

// plays back the first recording: its header restored into the race's cells
// and RaceSettings, its title texts and entries set up, one session replayed
void tamain_80028560(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (!recording_usable()) {
    f.leave();
    return;
  }
  sw(kTotalTime, lw(kRecording + kRecordingTime));
  CALL_RA(tamain_8007bd34, kCallRa, kLapTimes, kRecording + kRecordingLapTimes, kRecordingLapTimeBytes);
  sb(kRaceCourse, lbu(kRecording + kRecordingCourse));
  for (uint32_t i = 0; i < kRecordingPickBytes; ++i)
    sb(kOpponentPicks + i, lbu(kRecording + kRecordingPicks + i));
  sh(kPlayerModels, lhu(kRecording + kRecordingHalf416));
  sh(kPlayerModels + 2, lhu(kRecording + kRecordingHalf418));
  for (uint32_t i = 0; i < kGarageCarSize; i += 4) {
    sw(kGarageCopies + i, lw(kRecording + kRecordingGarage1 + i));
    sw(kGarageCopies + kGarageCarSize + i, lw(kRecording + kRecordingGarage2 + i));
    loop_edge(cpu, 8, 0x80028560);
  }
  for (uint32_t i = 0; i < kRecordedSettingsWords; i += 16) {
    for (uint32_t w = 0; w < 16; w += 4)
      sw(kRecordedSettings + i + w, lw(kRecording + kRecordingSettings + i + w));
    loop_edge(cpu, 10, 0x80028560);
  }
  sh(kRecordedSettings + kRecordedSettingsWords,
     lhu(kRecording + kRecordingSettings + kRecordedSettingsWords));
  charge(cpu, 16);
  sw(kFrameStep, lbu(kRecording + kRecordingFramePeriod));
  sb(kRaceKind, lbu(kRecording + kRecordingKind));
  sb(kTamainRaceMode, lbu(kRecording + kRecordingMode));
  sb(kTamainRaceSubKind, lbu(kRecording + kRecordingSubKind));
  sb(kPlayerStartSlots, lbu(kRecording + kRecordingOpponents));
  sb(kModeCarCount, lbu(kRecording + kRecordingCarCount));
  sh(kRaceLaps, lbu(kRecording + kRecordingLaps));
  cpu->s(0) = lbu(kRaceKind);
  CALL_RA(tamain_80031d94, kCallRa, cpu->s(0) == kKindLicence ? 1u : 0u);
  CALL_RA(tamain_8002f960, kCallRa, 0u);
  if (lbu(kTamainRaceMode) == kModeArcade)
    sb(kCourseSlot, CALL_RA(tamain_8002753c, kCallRa, lbu(kRaceCourse)));
  if (cpu->s(0) == kKindLicence)
    CALL(tamain_8002a4c8);
  else if (cpu->s(0) == kKindMachineTest)
    CALL_RA(tamain_800239b0, kCallRa, lbu(kTamainRaceSubKind));
  CALL_RA(tamain_8001e988, kCallRa, kLoadArea, kEntryFromRecording, cpu->s(0),
          lbu(kRecording + kRecordingSection));
  sw(kReplay, 1);
  CALL(tamain_8002bb9c);
  f.leave();
}

// the licence test's title line: the message, the class's name and the test
// number from 1, into the course line of the title texts
void tamain_8002a4c8(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(tamain_8007bf4c, kCallRa, kLicenceTitle, kLicenceTitleFormat, kLicenceTitleMessage,
          lw(kClassNames + 4 * lbu(kTamainRaceClass)), lbu(kTamainRaceNumber) + 1);
  CALL_RA(tamain_8002fa3c, kCallRa, kLicenceTitle);
  f.leave();
}
