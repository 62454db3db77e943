// The two ends of a race series: the opponents chosen before it (an event's
// from its candidates, an arcade race's from the class of the player's car),
// and what it earns after it (an event's bonus, prize car, best place and
// follow-on; an arcade race's win marks, records, result screen and
// follow-on).
#include "game/tamain/race/event_record.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// Executable data: the arcade classes' car-code lists and per-course words.
constexpr uint32_t kClassLists = 0x8008f7dc;    // address of a code list a class
constexpr uint32_t kClassCourseWords = 0x8008f7d0;  // address of a word a course, a class
constexpr uint32_t kEventOpponents = 5;
constexpr uint32_t kArcadeCar = kTamainHandover + kHandoverRaceCar;      // int16 the player's car
constexpr uint32_t kArcadeColour = kTamainHandover + kHandoverRaceOptions;  // byte its colour
constexpr uint32_t kArcadeDifficulty = kTamainRaceNumber;

// The prize award's call of the prize car: the HD prize screen's hook
// knows this return address.
constexpr uint32_t kPrizeCarReturn = 0x80022ea8;
// The best places of events 0, 1 and 2 all 1 (won).
constexpr uint32_t kFirstThreeMask = 0x00FFFFFF, kFirstThreeWon = 0x00010101;
constexpr uint32_t kWinFileEvent = 3;

constexpr uint32_t kFlagWin = 1, kFlagPrizeCar = 2;

}  // namespace

// the event's five opponents, picked from its candidates for the player's car
void tamain_800229a0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t car = lhu(kGarageCopies);
  const uint32_t candidates = lw(kEventRecords + kEventRecordBytes * lbu(kTamainRaceClass) + kErOpponents);
  CALL_RA(tamain_8001f5c8, kCallRa, candidates, kEventOpponents, (car & 0xfff) - 1, car >> 12);
  f.leave();
}

// the event's end: the winner's bonus (capped with the money) and a prize car
// drawn from the event's list, the prize screen when a bonus was paid, the
// best place, and the follow-on file once event 3 is won after events 0-2
void tamain_80022da4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  const uint32_t e = lbu(kTamainRaceClass);
  cpu->s(0) = kEventRecords + kEventRecordBytes * e;
  cpu->s(1) = lbu(kQualified) != 0 ? lbu(kPlayer1Saved) : lbu(kStandingPlace);
  cpu->s(2) = 0;  // flags
  cpu->s(3) = 0;  // bonus
  if (cpu->s(1) == 0) {
    cpu->s(3) = lw(lw(cpu->s(0) + kErPrizes) + 4 * kPrizeBonus);
    cpu->s(2) |= kFlagWin;
    const uint32_t cars = lw(cpu->s(0) + kErPrizeCars);
    if (cars != 0 && lw(cars) != 0) {
      uint32_t n = 0;
      while (lw(cars + 4 * n) != 0) {
        ++n;
        loop_edge(cpu, 4, 0x80022da4);
      }
      const uint32_t k = CALL(tamain_8006c294) % n;
      if (CALL_RA(tamain_8001ee20, kPrizeCarReturn, lw(cars + 4 * k)) != 0) cpu->s(2) |= kFlagPrizeCar;
    }
  }
  const int32_t old = int32_t(lw(kCareerMoneyCell));
  int64_t money = int64_t(old) + int32_t(cpu->s(3));
  if (money > kMoneyCap - 1) {
    cpu->s(3) = uint32_t(kMoneyCap - old);
    money = kMoneyCap;
  }
  sw(kCareerMoneyCell, uint32_t(money));
  if (cpu->s(3) != 0)
    CALL_RA(tamain_80034f24, kCallRa, 1u, cpu->s(1), cpu->s(3), uint32_t(money), cpu->s(2));
  if (e < kEventCount) {
    const uint32_t best = lbu(kEventBestPlaces + e);
    if (best == 0 || int32_t(cpu->s(1) + 1) < int32_t(best)) sb(kEventBestPlaces + e, cpu->s(1) + 1);
  } else {
    rt_log(0, "event %u has no best place; none kept", e);
  }
  if ((lw(kEventBestPlaces) & kFirstThreeMask) == kFirstThreeWon && cpu->s(1) == 0 && e == kWinFileEvent)
    sw(kNextExeName, kEventWinFile);
  f.leave();
}

// the arcade race's opponents from the class of the player's car (a car in
// no class counts as class 0), and the class's word of the course
void tamain_80025b38(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL(tamain_8001efac);
  const uint32_t code = CALL_RA(tamain_8006b648, kCallRa, lhu(kArcadeCar));
  cpu->s(0) = CALL_RA(tamain_8001efd8, kCallRa, kClassLists, code);
  if (int32_t(cpu->s(0)) < 0) cpu->s(0) = 0;
  sb(kArcadeClass, cpu->s(0));
  const uint32_t words = lw(kClassCourseWords + 4 * cpu->s(0));
  sw(kArcadeClassWord, lw(words + 4 * lbu(kCourseSlot)));
  CALL_RA(tamain_8001f5c8, kCallRa, lw(kClassLists + 4 * cpu->s(0)), lbu(kModeCarCount), lhu(kArcadeCar),
          lbu(kArcadeColour));
  f.leave();
}

// the arcade records to beat: the course slot's best race total and
// fastest lap
void tamain_80025be8(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t record = kArcadeCourseRecords + kArcadeCourseRecordBytes * lbu(kCourseSlot);
  sw(kBestRaceTime, lw(record + kAcrRaceTime));
  sw(kBestLapTime, lw(record + kAcrLapTime));
}

// the arcade race's end: a win marked for the course, class and difficulty,
// the new records kept, the result screen (told whether the win opened
// anything); v0 = 1 when the win brought every course to difficulty 1 and
// named the follow-on file
void tamain_80025c2c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 80, .ra_at = 72, .s_at = 40, .s_count = 8}> f(cpu);
  const uint32_t course = lbu(kCourseSlot);
  const bool slot_known = course < kArcadeCourseSlots;
  cpu->s(0) = kArcadeCourseRecords + kArcadeCourseRecordBytes * course;
  cpu->s(1) = lb(kPlayer1Saved);
  cpu->s(2) = 0;  // flags
  cpu->s(3) = 0;  // opened
  if (!slot_known) rt_log(0, "arcade race: course slot %u has no records; none kept", course);
  if (cpu->s(1) == 0) {
    cpu->s(4) = CALL_RA(tamain_80035100, kCallRa, course);
    cpu->s(5) = CALL(tamain_8003519c);
    cpu->s(6) = CALL(tamain_800351f0);
    if (slot_known) {
      const uint32_t mark = kWinMarks + 4 * course + lbu(kArcadeClass);
      sb(mark, lbu(mark) | 1u << (lbu(kArcadeDifficulty) & 31));
    }
    const uint32_t open = CALL_RA(tamain_80035100, kCallRa, course);
    cpu->s(7) = CALL(tamain_8003519c);
    const uint32_t level2 = CALL(tamain_800351f0);
    cpu->s(3) = open != cpu->s(4) || cpu->s(7) != cpu->s(5) || level2 != cpu->s(6) ? 1 : 0;
  }
  if (slot_known) {
    const uint32_t car = lhu(kPlayerEntryCar);
    if (lbu(kRaceBestNew) != 0) {
      sw(cpu->s(0) + kAcrRaceTime, lw(kBestRaceTime));
      sh(cpu->s(0) + kAcrRaceCar, car);
      cpu->s(2) = 2;
    }
    if (lbu(kLapBestNew) != 0) {
      sw(cpu->s(0) + kAcrLapTime, lw(kBestLapTime));
      sh(cpu->s(0) + kAcrLapCar, car);
      cpu->s(2) |= 1;
    }
  }
  CALL_RA(tamain_80033cb4, kCallRa, cpu->s(2), cpu->s(1), cpu->s(0), cpu->s(0) + kAcrRaceHalf, kLapTimes,
          lh(kRaceLaps), lw(kRecordedTime), cpu->s(3));
  uint32_t result = 0;
  if (cpu->s(1) == 0 && cpu->s(7) != 0 && cpu->s(7) != cpu->s(5)) {
    sw(kNextExeName, kArcadeWinFile);
    result = 1;
  }
  f.leave();
  ret(cpu, result);
}
