// The career mode's race kinds: time trials on the career's courses (at 30
// and at 60 frames a second), the two-player race, the event, the licence
// test and the machine tests, each set up and raced until the player leaves;
// and the bookkeeping the career keeps from them: the day counter, licence
// awards and rankings, the time trials' course records, the machine tests'
// rankings and the car's dirt.
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/common/sdk/clib/div64.h"
#include "game/tamain/race/after_race.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// The game's jump tables of the kinds' bodies (kind - 1) and of the machine
// tests' (sub-kind 0 .. 10), and the bodies they are known to hold.
constexpr uint32_t kKindBodies = 0x8008be64, kKindBodyCount = 6;
constexpr uint32_t kMachineBodies = 0x8008be7c, kMachineBodyLast = 10;
constexpr uint32_t kBodyTimeTrial = 0x800281c8, kBodyTwoPlayers = 0x8002831c, kBodyEvent = 0x800281b8,
                   kBodyLicence = 0x80027e40, kBodyMachineTests = 0x80027f6c, kBodyTimeTrial60 = 0x80028444;
constexpr uint32_t kBodyStandingStart = 0x80027f9c, kBodyTopSpeed = 0x800280ac,
                   kBodyEventHandOff = 0x800281a0, kBodyNone = 0x80028548;
constexpr uint32_t kHandOffEvents = 12;  // a machine sub-kind's event: sub-kind + 12

// Executable data: the courses of the time trials and of the two-player
// race, the test course's layouts, the machine tests' titles, the pause
// lists, the licence classes' prize cars, the two-player print.
constexpr uint32_t kTimeTrialNames = 0x8008f828;  // course-name text a course index
constexpr uint32_t kTimeTrialNames60 = 0x8008f880;
constexpr uint32_t kTwoPlayerNames = 0x8008f89c;
constexpr uint32_t kStandingStartCourse = 0x8008bd18, kTopSpeedCourse = 0x8008bd24;
constexpr uint32_t kMachineTitles = 0x8008f754;  // text a test
constexpr uint32_t kTimeTrialPauseList = 0x8008f800, kMachinePauseList = 0x8008f7fc;
constexpr uint32_t kClassPrizeCars = 0x8008f81c;  // code text a licence class
constexpr uint32_t kTwoPlayerPrint = 0x8008be50;

constexpr uint32_t kCourseLine = 0x80091270;  // the title texts' second line
constexpr uint32_t kCareerOptionLaps = kTamainHandover + kHandoverOption27510;  // two-player laps option
constexpr uint32_t kRaceCarCell = kTamainHandover + kHandoverRaceCar;
constexpr uint32_t kRaceOptionCells = kTamainHandover + kHandoverRaceOptions;
constexpr uint32_t kPitVariantCareer = 2;
constexpr uint32_t kEntryFromCareer = 2, kEntryFromLicence = 1, kEntrySections = 3;
constexpr uint32_t kKindTimeTrial = 1, kKindTwoPlayers = 2, kKindEvent = 3, kKindLicence = 4,
                   kKindMachine = 5;
constexpr uint32_t kFiveLapTest = 4;
constexpr uint32_t kNoTimeToBeat = 0xFFFFFFFF;
constexpr uint32_t kAllTests = 0xFF;  // a class's mask once every one of its eight tests has it

// The licence screen's answers.
constexpr uint32_t kLicenceReplay = 0, kLicenceAgain = 1, kLicenceOtherTest = 2;
// The licence's flags: the licence newly complete, every test newly at the
// best award, its prize car added.
constexpr uint32_t kFlagComplete = 1, kFlagAllBest = 2, kFlagPrizeCar = 4;

uint32_t machine_ranking(uint32_t test) {
  return kMachineRankings + kMachineRankingBytes * (test == 0 ? 0 : test == 1 ? 1 : 2);
}

// A live session: no best run flagged, no replay.
uint32_t live_session(CPU* cpu) {
  sb(kRaceEnded, 0);
  sw(kReplay, 0);
  return CALL(tamain_8002bb9c);
}

// The course index's course from the list of course-name texts `names`.
void course_of(CPU* cpu, uint32_t names, uint32_t index) {
  sb(kRaceCourse, CALL_RA(tamain_8006e93c, kCallRa, lw(names + 4 * index)));
}

// The career's entries for race kind `kind`; the course loads again after
// them (they share its load area).
void career_entries(CPU* cpu, uint32_t kind) {
  CALL_RA(tamain_8001e988, kCallRa, kLoadArea, kEntryFromCareer, kind, kEntrySections);
  sw(kLoadedCourse, 0xFFFFFFFF);
}

// Time trial on the career's courses.
void time_trial(CPU* cpu) {
  const uint32_t index = lbu(kTamainRaceSubKind);
  sb(kCourseSlot, index);
  course_of(cpu, kTimeTrialNames, index);
  sh(kRaceLaps, 2);
  sb(kModeCarCount, 1);
  CALL(tamain_80022018);
  CALL(tamain_8001efac);
  career_entries(cpu, kKindTimeTrial);
  CALL_RA(tamain_8002f960, kCallRa, 0u);
  CALL_RA(tamain_80024d18, kCallRa, lbu(kRaceCourse));
  CALL(tamain_800221b8);
  CALL_RA(tamain_80022438, kCallRa, lbu(kRaceCourse));
  if (CALL(tamain_80037ec8) == kScreenLeave) return;
  CALL_RA(tamain_80022110, kCallRa, kEntryFromCareer);
  CALL_RA(tamain_8002ce14, kCallRa, kTimeTrialPauseList);
  for (;;) {
    sb(kPlayerStartSlots, 0);
    CALL_RA(tamain_80023840, kCallRa, 0u);
    if (CALL(tamain_80027400) != kResultQuit) CALL_RA(tamain_80023890, kCallRa, 0u);
    if (!after_race_screen(cpu, TA_SLOT(tamain_80037e88), 1u, kBodyTimeTrial)) return;
    CALL_RA(tamain_80022110, kCallRa, kEntryFromCareer);
    loop_edge(cpu, 12, kBodyTimeTrial);
  }
}

// Time trial at one vertical blank a frame; it runs as kind 1 from here on.
void time_trial_60(CPU* cpu) {
  const uint32_t index = lbu(kTamainRaceSubKind);
  sb(kCourseSlot, index);
  sb(kRaceKind, kKindTimeTrial);
  sw(kFrameStep, 1);
  course_of(cpu, kTimeTrialNames60, index);
  sh(kRaceLaps, 2);
  CALL(tamain_80022018);
  sb(kModeCarCount, 1);
  CALL(tamain_8001efac);
  sw(kLoadedCourse, 0xFFFFFFFF);
  CALL_RA(tamain_8001e988, kCallRa, kLoadArea, kEntryFromCareer, kKindTimeTrial, kEntrySections);
  CALL_RA(tamain_8002f960, kCallRa, 0u);
  do {
    sb(kPlayerStartSlots, 0);
    CALL_RA(tamain_80023840, kCallRa, 1u);
    if (CALL(tamain_80027400) != kResultQuit) CALL_RA(tamain_80023890, kCallRa, 1u);
    loop_edge(cpu, 12, kBodyTimeTrial60);
  } while (after_race_screen(cpu, TA_SLOT(tamain_80037d48), 1u, kBodyTimeTrial60));
}

// The two players' race.
void two_players(CPU* cpu) {
  const uint32_t index = lbu(kTamainRaceClass);
  sb(kCourseSlot, index);
  sb(kPlayerStartSlots, 0);
  sb(kSecondPlayerRace, 1);
  course_of(cpu, kTwoPlayerNames, index);
  CALL_RA(tamain_8008b840, kCallRa, kTwoPlayerPrint, index);
  CALL(tamain_8002745c);
  sb(kModeCarCount, 2);
  sh(kRaceLaps, lbu(kTwoPlayerLaps + lbu(kCareerOptionLaps)));
  CALL(tamain_8001efac);
  career_entries(cpu, kKindTwoPlayers);
  CALL_RA(tamain_8002f960, kCallRa, 0u);
  do {
    sw(kFinishPlayer1, 0);
    sw(kFinishPlayer2, 0);
    if (CALL(tamain_80027400) != kResultQuit) CALL(tamain_80026418);
    loop_edge(cpu, 10, kBodyTwoPlayers);
  } while (after_race_screen(cpu, TA_SLOT(tamain_80037f08), 1u, kBodyTwoPlayers));
}

// The licence test: attempts, each judged and shown on the licence screen,
// until the player leaves; a replay shows the screen again with nothing
// earned, another test goes back to the set-up.
void licence(CPU* cpu) {
  CALL_RA(tamain_80031d94, kCallRa, 1u);
  CALL(tamain_800225c0);
  CALL(tamain_8001efac);
  for (;;) {  // set-up
    CALL(tamain_8002a538);
    uint32_t r = kLicenceAgain;
    while (r == kLicenceAgain) {  // attempt
      uint32_t rank = 0xFFFFFFFF, award = 0xFFFFFFFF, flags = 0;
      sb(kRaceEnded, 0);
      sw(kReplay, 0);
      sw(kCareerDayCell, lw(kCareerDayCell) + 1);
      const uint32_t result = CALL(tamain_8002bb9c);
      if (result != kResultQuit && result != kResultBriefBack) {
        const uint32_t packed = CALL(tamain_8002a5fc);
        rank = uint32_t(int32_t(packed) >> 24);
        flags = (packed >> 16) & 0xff;
        award = packed & 0xffff;
      }
      if (flags & kFlagAllBest) {
        const uint32_t code = lw(kClassPrizeCars + 4 * lbu(kLicenceClass));
        if (CALL_RA(tamain_8001ee20, kCallRa, code) != 0) flags |= kFlagPrizeCar;
      }
      for (;;) {  // the screen
        r = CALL_RA(tamain_80039aa4, kCallRa, award, rank, flags);
        if (r != kLicenceReplay) break;
        sw(kReplay, 1);
        CALL(tamain_8002bb9c);
        award = rank = 0xFFFFFFFF;
        flags = 0;
        loop_edge(cpu, 8, kBodyLicence);
      }
      loop_edge(cpu, 20, kBodyLicence);
    }
    if (r != kLicenceOtherTest) return;
    loop_edge(cpu, 4, kBodyLicence);
  }
}

// One machine test: test `test` on the test course's layout `course`,
// ranked and shown on `screen`.
void machine_test(CPU* cpu, uint32_t test, uint32_t course, NativeFn& screen) {
  sb(kModeCarCount, 1);
  sh(kRaceLaps, 1);
  sb(kRaceCourse, CALL_RA(tamain_8006e93c, kCallRa, course));
  CALL(tamain_8001efac);
  CALL_RA(tamain_8001e988, kCallRa, kLoadArea, kEntryFromCareer, kKindMachine, kEntrySections);
  sh(kRaceCarCell, lhu(kPlayerModels));
  CALL_RA(tamain_800239b0, kCallRa, test);
  CALL_RA(tamain_8002ce14, kCallRa, kMachinePauseList);
  do {
    sb(kPlayerStartSlots, 0);
    CALL_RA(tamain_80023a34, kCallRa, test);
    const uint32_t r = live_session(cpu);
    CALL(tamain_80027ab0);
    if (r != kResultQuit) CALL_RA(tamain_80023a78, kCallRa, test);
    loop_edge(cpu, 14, kBodyMachineTests);
  } while (after_race_screen(cpu, screen, 1u, kBodyMachineTests));
}

}  // namespace

// the records a time trial's run is measured against: the course entry's
// best total and fastest lap, of the 30-frames table (a0 = 0) or the other
void tamain_80023840(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t entry = (cpu->a0() == 0 ? kTimeTrialRecords : kTimeTrialRecords60) +
                         kCourseRecordEntryBytes * lbu(kCourseSlot);
  sw(kBestRaceTime, lw(entry + kCreTotal + kReTime));
  sw(kBestLapTime, lw(entry + kCreLap + kReTime));
}

// a time trial's new records into the course's entry (a0 as above), the run
// kept as the best when it beat it, and the records screen
void tamain_80023890(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t index = lbu(kCourseSlot);
  const uint32_t count = cpu->s(0) == 0 ? kTimeTrialCourses : kTimeTrialCourses60;
  cpu->s(1) = (cpu->s(0) == 0 ? kTimeTrialRecords : kTimeTrialRecords60) + kCourseRecordEntryBytes * index;
  cpu->s(2) = 0;
  if (index >= count) {
    rt_log(0, "time trial: course index %u has no record entry; records not kept", index);
  } else {
    const uint32_t car = lhu(kPlayerEntryCar);
    if (lbu(kRaceBestNew) != 0) {
      sw(cpu->s(1) + kCreTotal + kReTime, lw(kBestRaceTime));
      sh(cpu->s(1) + kCreTotal + kReCar, car);
      cpu->s(2) = 2;
    }
    if (lbu(kLapBestNew) != 0) {
      sw(cpu->s(1) + kCreLap + kReTime, lw(kBestLapTime));
      sh(cpu->s(1) + kCreLap + kReCar, car);
      cpu->s(2) |= 1;
    }
  }
  cpu->s(3) = lw(kRecordedTime);
  CALL_RA(tamain_80022090, kCallRa, cpu->s(3));
  if (cpu->s(0) != 0)
    CALL_RA(tamain_80033ea8, kCallRa, cpu->s(2), cpu->s(1), cpu->s(1) + kCreTotal, kLapTimes, lh(kRaceLaps),
            cpu->s(3));
  else
    CALL_RA(tamain_80033e0c, kCallRa, cpu->s(2), cpu->s(1), cpu->s(1) + kCreTotal, kLapTimes, lh(kRaceLaps),
            cpu->s(3));
  f.leave();
}

// the machine test a0's title (0 .. 2) into the second title line
void tamain_800239b0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cpu->a0() < kMachineTestCount)
    CALL_RA(tamain_8007bd70, kCallRa, lw(kCourseLine), lw(kMachineTitles + 4 * cpu->a0()));
  f.leave();
}

// the ranking of machine test a0 (0, 1, else 2)
void tamain_800239ec(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, machine_ranking(cpu->a0()));
}

// the standing-start tests' time to beat: the ranking's best, 0xFFFFFFFF
// when it is empty; the top-speed test has none
void tamain_80023a34(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t test = cpu->a0();
  if (test == kTopSpeedTest) return;
  const uint32_t best = lw(machine_ranking(test) + kReTime);
  sw(kBestRaceTime, best == 0 ? kNoTimeToBeat : best);
}

// the run placed in machine test a0's ranking (a time: below every time not
// above it; the top speed: below every speed not below it), and the
// ranking screen with its place, -1 when it did not place
void tamain_80023a78(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  const bool speed = cpu->s(0) == kTopSpeedTest;
  cpu->s(1) = speed ? lw(kPlayerTopSpeed) : lw(kCars + kCarFinishTime);
  cpu->s(2) = machine_ranking(cpu->s(0));
  uint32_t place = 0;
  for (; place < kMachineRankingPlaces; ++place) {
    const uint32_t v = lw(cpu->s(2) + kRankingEntryBytes * place + kReTime);
    if (speed ? v < cpu->s(1) : (v == 0 || v > cpu->s(1))) break;
    loop_edge(cpu, 8, 0x80023a78);
  }
  cpu->s(3) = 0xFFFFFFFF;
  if (place < kMachineRankingPlaces) {
    const uint32_t at = cpu->s(2) + kRankingEntryBytes * place;
    CALL_RA(tamain_8007bf7c, kCallRa, at + kRankingEntryBytes, at,
            (kMachineRankingPlaces - 1 - place) * kRankingEntryBytes);
    for (uint32_t i = 0; i < kRankingEntryBytes; i += 4) sw(at + i, 0);
    sw(at + kReTime, cpu->s(1));
    sh(at + kReCar, lhu(kPlayerEntryCar));
    cpu->s(3) = place;
  }
  // The ranking screen of the test.
  if (speed)
    CALL_RA(tamain_80034194, kCallRa, cpu->s(1), cpu->s(3), cpu->s(2));
  else if (cpu->s(0) == 1)
    CALL_RA(tamain_80034118, kCallRa, cpu->s(1), cpu->s(3), cpu->s(2));
  else
    CALL_RA(tamain_8003409c, kCallRa, cpu->s(1), cpu->s(3), cpu->s(2));
  f.leave();
}

// the course data's address past its header's first 64 bytes
void tamain_80023c5c(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kCourseDataCell) + 64);
}

// the player car's dirt from the race's dirt counter: 0 clean .. 4,096 (the
// counter's 600,000), written over the garage copy's value
void tamain_80027ab0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t v = divide64(cpu, int64_t(int32_t(lw(kDirtCounter))) * kDirtFull, kDirtCounterFull);
  if (v >= kDirtFull) v = kDirtFull;
  sh(kGarageDirt, uint32_t(v));
  f.leave();
}

// the career mode: the body of the race kind from the game's table, run
// until the player leaves; kinds outside 1 .. 6 run nothing
void tamain_80027de0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t kind = lbu(kRaceKind);
  sb(kPitArgument, kPitVariantCareer);
  if (kind != kKindLicence) CALL_RA(tamain_80031d94, kCallRa, 0u);
  if (kind - 1 >= kKindBodyCount) {
    f.leave();
    return;
  }
  const uint32_t body = lw(kKindBodies + 4 * (kind - 1));
  switch (body) {
    case kBodyTimeTrial: time_trial(cpu); break;
    case kBodyTwoPlayers: two_players(cpu); break;
    case kBodyEvent: CALL(tamain_80027b10); break;
    case kBodyLicence: licence(cpu); break;
    case kBodyTimeTrial60: time_trial_60(cpu); break;
    case kBodyMachineTests: {
      const uint32_t sub = lbu(kTamainRaceSubKind);
      if (sub > kMachineBodyLast) break;
      const uint32_t test_body = lw(kMachineBodies + 4 * sub);
      switch (test_body) {
        case kBodyStandingStart:
          machine_test(cpu, sub, kStandingStartCourse,
                       sub != 0 ? TA_SLOT(tamain_8003800c) : TA_SLOT(tamain_80037fe0));
          break;
        case kBodyTopSpeed:
          machine_test(cpu, kTopSpeedTest, kTopSpeedCourse, TA_SLOT(tamain_80038038));
          break;
        case kBodyEventHandOff:
          sb(kRaceKind, kKindEvent);
          sb(kTamainRaceClass, sub + kHandOffEvents);
          CALL(tamain_80027b10);
          break;
        case kBodyNone:
          break;
        default: f.leave(); rt_jump(cpu, test_body); return;
      }
      break;
    }
    default: f.leave(); rt_jump(cpu, body); return;
  }
  f.leave();
}

// the licence test's set-up: its course and car from the test's record, the
// option bytes cleared, one car, its entries and title, its laps
void tamain_8002a538(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = lw(kLicenceTests + 4 * lbu(kLicenceClass)) + kLicenceTestBytes * lbu(kLicenceTest);
  sb(kRaceCourse, CALL_RA(tamain_8006e93c, kCallRa, lw(cpu->s(0) + kLtrCourse)));
  sh(kRaceCarCell, CALL_RA(tamain_8006b808, kCallRa, lw(cpu->s(0) + kLtrCar)));
  for (uint32_t i = 0; i < 4; ++i) sb(kRaceOptionCells + i, 0);
  sb(kModeCarCount, 1);
  sw(kLoadedCourse, 0xFFFFFFFF);
  CALL_RA(tamain_8001e988, kCallRa, kLoadArea, kEntryFromLicence, kKindLicence, kEntrySections);
  CALL(tamain_8002a4c8);
  sh(kRaceLaps, lw(cpu->s(0) + kLtrKind) == kFiveLapTest ? 5 : 1);
  f.leave();
}

// the licence attempt's bookkeeping: the test's award raised to the one
// earned, the licence's flags (newly complete, every test newly at the best
// award), the time placed in the test's ranking (below every time not above
// it); v0 = place << 24 | flags << 16 | award, the place -1 when none
void tamain_8002a5fc(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t flags = 0, rank = 0xFFFFFFFF, award = lbu(kLicenceAward);
  const uint32_t cls = lbu(kLicenceClass), test = lbu(kLicenceTest);
  if (lb(kLicenceOutcome) != 1) {
    award = 0;
  } else if (cls >= kLicenceClasses || test >= kLicenceTestsInClass) {
    rt_log(0, "licence: class %u test %u has no award or ranking; nothing kept", cls, test);
  } else {
    cpu->s(0) = award;
    cpu->s(1) = CALL(tamain_8002a3d0);
    const uint32_t at = kLicenceAwards + lbu(kLicenceClassOffsets + cls) + test;
    if (lbu(at) < cpu->s(0)) sb(at, cpu->s(0));
    const uint32_t after = CALL(tamain_8002a3d0), before = cpu->s(1);
    award = cpu->s(0);
    if ((before & 0xffff) != (after & 0xffff) && (after & 0xffff) == kAllTests) flags |= kFlagComplete;
    if ((before >> 16) != (after >> 16) && (after >> 16) == kAllTests) flags |= kFlagAllBest;
    const uint32_t places = kLicenceRankings + kRankingClassBytes * cls + kRankingTestBytes * test;
    const uint32_t time = lw(kLicenceTarget + kLtgTime);
    for (uint32_t i = 0; i < kLicencePlaces; ++i) {
      const uint32_t v = lw(places + kRankingEntryBytes * i + kReTime);
      if (v == 0 || v > time) {
        rank = i;
        break;
      }
      loop_edge(cpu, 8, 0x8002a5fc);
    }
    if (rank != 0xFFFFFFFF) {
      for (uint32_t j = kLicencePlaces - 1; j > rank; --j) {
        for (uint32_t i = 0; i < kRankingEntryBytes; i += 4)
          sw(places + kRankingEntryBytes * j + i, lw(places + kRankingEntryBytes * (j - 1) + i));
        loop_edge(cpu, 16, 0x8002a5fc);
      }
      sw(places + kRankingEntryBytes * rank + kReTime, time);
    }
  }
  f.leave();
  ret(cpu, rank << 24 | flags << 16 | award);
}

// the text a0 into the title texts' second line
void tamain_8002fa3c(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bd70, kCallRa, lw(kCourseLine), cpu->a0());
  f.leave();
}
