// A career event: its races one after another, each with practice,
// qualifying, the pit visit before the start and the race, the start order
// from the qualifying, points, prize money and the race records carried from
// race to race; the race session with its replay rerun that every runner
// uses; the small routines around the event's tables; the debug prints.
#include "game/common/cars/car_params.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/cars/opponent_pick.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/event_record.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

// The debug prints' formats and labels.
constexpr uint32_t kPrintStart = 0x8008b9e8, kPrintValue = 0x8008b9f4, kPrintEnd = 0x8008b9f8;
constexpr uint32_t kLabelEventStart = 0x8008b9fc;
constexpr uint32_t kLabelOrderBefore = 0x8008ba14, kLabelOrderAfter = 0x8008ba20;
constexpr uint32_t kLabelPointsMoved = 0x8008ba2c, kLabelPointsAfter = 0x8008ba34;
constexpr uint32_t kGridPrint = 0x8008bce0;

// The game's jump tables by event: the opponents' record set, the race
// record's address.
constexpr uint32_t kOpponentSetCases = 0x8008ba80;
constexpr uint32_t kOpponentSetFirstCase = 0x80022708, kOpponentSetCaseStep = 8;
constexpr uint32_t kOpponentSets[] = {9, 10, 11, 6, 4, 8, 5, 12, 7, 3};
constexpr uint32_t kOpponentSetDefault = 3;
constexpr uint32_t kRecordCases = 0x8008bad8;

// The race record's cases: where the event's records lie from the money
// cell, and whether each race has its own.
struct RecordCase {
  uint32_t address, offset;
  bool per_race;
};
constexpr RecordCase kRecordCaseList[] = {
    {0x80022790, 16512, true}, {0x800227b0, 16764, true}, {0x800227d0, 17016, true},
    {0x800227f0, 17352, true}, {0x80022810, 17856, true}, {0x80022830, 18276, true},
    {0x80022850, 19200, true}, {0x80022870, 18696, true}, {0x80022890, 18948, true},
    {0x800228b0, 19452, true}, {0x800228fc, 20124, true}, {0x8002291c, 20376, true},
    {0x8002293c, 20796, true}, {0x8002295c, 21216, true}, {0x8002297c, 21636, false},
    {0x80022984, 21720, false}, {0x8002298c, 21804, false},
};
constexpr uint32_t kRecordCaseByEvent = 0x800228d0, kRecordCaseByEventOffset = 18864;

// The pause lists of practice, qualifying and the pit visit; the race's is
// the default (0).
constexpr uint32_t kPracticePauseList = 0x8008f808, kQualifyingPauseList = 0x8008f810,
                   kPitPauseList = 0x8008f814;

constexpr uint32_t kEntryFromCareer = 2, kKindEvent = 3;
constexpr uint32_t kEventRaceCars = 6;
constexpr uint32_t kLastSlot = 5;
constexpr uint32_t kPitPractice = 0, kPitBeforeRace = 1;

// The entries' blocks the start order moves.
constexpr uint32_t kParamBytes = kMaxCars * kCarParamSize;
constexpr uint32_t kEntryBytes = kMaxCars * kRaceEntrySize;

uint32_t event_record() { return kEventRecords + kEventRecordBytes * lbu(kTamainRaceClass); }

// The race record's case at `address`, or none.
const RecordCase* record_case(uint32_t address) {
  for (const RecordCase& c : kRecordCaseList)
    if (c.address == address) return &c;
  return nullptr;
}

// A session of the event, live.
uint32_t live_session(CPU* cpu) {
  sb(kRaceEnded, 0);
  sw(kReplay, 0);
  return CALL(tamain_8002bb9c);
}

}  // namespace

// debug print of the six entries' event points under the label a0
void tamain_80020610(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 1}> f(cpu);
  CALL_RA(tamain_8008b840, kCallRa, kPrintStart, cpu->a0());
  for (cpu->s(0) = 0; cpu->s(0) < kMaxCars; ++cpu->s(0)) {
    CALL_RA(tamain_8008b840, kCallRa, kPrintValue, lh(kEventPoints + 2 * cpu->s(0)));
    loop_edge(cpu, 6, 0x80020610);
  }
  CALL_RA(tamain_8008b840, kCallRa, kPrintEnd);
  f.leave();
}

// debug print of the six entries' start slots under the label a0
void tamain_80020684(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 1}> f(cpu);
  CALL_RA(tamain_8008b840, kCallRa, kPrintStart, cpu->a0());
  for (cpu->s(0) = 0; cpu->s(0) < kMaxCars; ++cpu->s(0)) {
    CALL_RA(tamain_8008b840, kCallRa, kPrintValue, lbu(kPositions + cpu->s(0)));
    loop_edge(cpu, 6, 0x80020684);
  }
  CALL_RA(tamain_8008b840, kCallRa, kPrintEnd);
  f.leave();
}

// the event's start: no points yet, the start order as the entries stand
void tamain_800206e8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bc90, kCallRa, kEventPoints, 0u, kEventPointsBytes);
  for (uint32_t i = 0; i < kMaxCars; ++i) {
    sb(kPositions + i, i);
    loop_edge(cpu, 4, 0x800206e8);
  }
  CALL_RA(tamain_80020610, kCallRa, kLabelEventStart);
  f.leave();
}

// the start order rebased on the player: the player from slot 0, the others
// in their qualifying order behind
void tamain_80020884(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t p = lbu(kPositions);
  if (p == 0) return;
  sb(kPositions, 0);
  for (uint32_t i = 1; i < kMaxCars; ++i) {
    const uint32_t b = lbu(kPositions + i);
    if (b < p) sb(kPositions + i, b + 1);
    loop_edge(cpu, 7, 0x80020884);
  }
}

// the six entries moved to their start slots: parameter blocks, race
// entries, points and the opponents' picks
void tamain_800208f8(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 2832, .ra_at = 2824, .s_at = 2816, .s_count = 2}> f(cpu);
  const uint32_t params = f.sp() + 16, entries = params + kParamBytes;
  const uint32_t points = entries + kEntryBytes, picks = points + kEventPointsBytes;
  CALL_RA(tamain_80020684, kCallRa, kLabelOrderBefore);
  CALL(tamain_80020884);
  CALL_RA(tamain_80020684, kCallRa, kLabelOrderAfter);
  CALL_RA(tamain_8007bd34, kCallRa, params, kCarParamBlocks, kParamBytes);
  CALL_RA(tamain_8007bd34, kCallRa, entries, kRaceEntries, kEntryBytes);
  CALL_RA(tamain_8007bd34, kCallRa, points, kEventPoints, kEventPointsBytes);
  CALL_RA(tamain_8007bd34, kCallRa, picks, kOpponentPicks, kOpponentPickBytes);
  for (cpu->s(0) = 0; cpu->s(0) < kMaxCars; ++cpu->s(0)) {
    const uint32_t i = cpu->s(0), s = lbu(kPositions + i);
    CALL_RA(tamain_8007bd34, kCallRa, kCarParamBlocks + kCarParamSize * s, params + kCarParamSize * i,
            kCarParamSize);
    CALL_RA(tamain_8007bd34, kCallRa, kRaceEntries + kRaceEntrySize * s, entries + kRaceEntrySize * i,
            kRaceEntrySize);
    sh(kEventPoints + 2 * s, lhu(points + 2 * i));
    if (i > 0) sh(kOpponentPicks + 2 * (s - 1), lhu(picks + 2 * (i - 1)));
    loop_edge(cpu, 16, 0x800208f8);
  }
  CALL_RA(tamain_80020610, kCallRa, kLabelPointsMoved);
  CALL_RA(tamain_80020610, kCallRa, kLabelPointsAfter);
  f.leave();
}

// the event's set of opponents' records, by the game's table; 3 past the
// events
void tamain_800226d8(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t event = lbu(kTamainRaceClass);
  if (event >= kEventCount) {
    ret(cpu, kOpponentSetDefault);
    return;
  }
  const uint32_t target = lw(kOpponentSetCases + 4 * event);
  const uint32_t k = (target - kOpponentSetFirstCase) / kOpponentSetCaseStep;
  if (target < kOpponentSetFirstCase || (target - kOpponentSetFirstCase) % kOpponentSetCaseStep != 0 ||
      k >= sizeof kOpponentSets / sizeof kOpponentSets[0]) {
    rt_jump(cpu, target);
    return;
  }
  ret(cpu, kOpponentSets[k]);
}

// the address of the current race's EventRaceRecord, by the game's table;
// 0 past the events
void tamain_8002275c(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t event = lbu(kTamainRaceClass);
  if (event >= kEventCount) {
    ret(cpu, 0);
    return;
  }
  const uint32_t target = lw(kRecordCases + 4 * event);
  const uint32_t race = lbu(kTamainRaceNumber);
  if (target == kRecordCaseByEvent) {
    ret(cpu, kCareerMoneyCell + kRecordCaseByEventOffset + kEventRaceRecordBytes * event);
    return;
  }
  const RecordCase* c = record_case(target);
  if (c == nullptr) {
    rt_jump(cpu, target);
    return;
  }
  ret(cpu, kCareerMoneyCell + c->offset + (c->per_race ? kEventRaceRecordBytes * race : 0));
}

// the event's word of the current race
void tamain_800229f4(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, lw(lw(event_record() + kErRaceValues) + 4 * lbu(kTamainRaceNumber)));
}

// 1 when the event has a race after the current one
void tamain_80022a34(CPU* cpu) {
  charge(cpu, 9);
  const uint32_t list = lw(event_record() + kErCourses);
  ret(cpu, lw(list + 4 * (lbu(kTamainRaceNumber) + 1)) != 0 ? 1 : 0);
}

// the next session of the event, of race type a0 (qualifying, race,
// practice): its course, cars and laps; v0 = 1 when the event has no race
// left
void tamain_80022a74(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = event_record();
  const uint32_t list = lw(cpu->s(1) + kErCourses);
  sb(kQualified, lw(list + 4) == 0 ? 1 : 0);
  const uint32_t name = lw(list + 4 * lbu(kTamainRaceNumber));
  if (name == 0) {
    f.leave();
    ret(cpu, 1);
    return;
  }
  uint32_t course = CALL_RA(tamain_8006e93c, kCallRa, name);
  if (int32_t(course) < 0) course = 0;
  // The extra courses' hook learns the course; its answer is not used here.
  CALL_RA(tamain_800275c0, kCallRa, course);
  sb(kPitSwitch, 0);
  sb(kRaceCourse, course);
  sb(kTamainRaceSubKind, cpu->s(0));
  switch (cpu->s(0)) {
    case kRaceProper:
      sh(kCarLoadMark, 0);
      sb(kModeCarCount, kEventRaceCars);
      sh(kRaceLaps, lhu(cpu->s(1) + kErLaps));
      break;
    case kRaceQualifying:
      sb(kModeCarCount, 1);
      sh(kRaceLaps, 1);
      break;
    case kRacePractice:
      sb(kPitSwitch, 1);
      sb(kModeCarCount, 1);
      sh(kRaceLaps, 0);
      break;
    default:
      break;
  }
  f.leave();
  ret(cpu, 0);
}

// the records to beat of the current race: the qualifying's (a0 = 0) or the
// race's best total, and the fastest lap; none past the events
void tamain_80022bcc(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t r = CALL(tamain_8002275c);
  if (r == 0) {
    sw(kBestRaceTime, 0);
    sw(kBestLapTime, 0);
  } else {
    sw(kBestRaceTime, lw(r + (cpu->s(0) == 0 ? kErrQualifying : kErrRace) + kReTime));
    sw(kBestLapTime, lw(r + kErrLap + kReTime));
  }
  f.leave();
}

// the session's new records into the current race's record (a0 = 0 the
// qualifying's total, else the race's), and the race result screen; past
// the events nothing is kept and the screen gets an empty record
void tamain_80022c1c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 152, .ra_at = 144, .s_at = 128, .s_count = 3}> f(cpu);
  const uint32_t empty = f.sp() + 40;
  cpu->s(0) = cpu->a0();
  cpu->s(1) = CALL(tamain_8002275c);
  cpu->s(2) = 0;
  if (cpu->s(1) == 0) {
    rt_log(0, "event %u: no race records; none kept", lbu(kTamainRaceClass));
    for (uint32_t i = 0; i < kEventRaceRecordBytes; i += 4) sw(empty + i, 0);
    cpu->s(1) = empty;
  } else {
    const uint32_t total = cpu->s(1) + (cpu->s(0) == 0 ? kErrQualifying : kErrRace);
    const uint32_t car = lhu(kPlayerEntryCar);
    if (lbu(kRaceBestNew) != 0) {
      sw(total + kReTime, lw(kBestRaceTime));
      sh(total + kReCar, car);
      cpu->s(2) = 2;
    }
    if (lbu(kLapBestNew) != 0) {
      sw(cpu->s(1) + kErrLap + kReTime, lw(kBestLapTime));
      sh(cpu->s(1) + kErrLap + kReCar, car);
      cpu->s(2) |= 1;
    }
  }
  CALL_RA(tamain_80033fc0, kCallRa, cpu->s(2), lb(kPlayer1Saved), 0u, cpu->s(0), cpu->s(1), kLapTimes,
          lh(kRaceLaps), lw(kRecordedTime), 0u);
  f.leave();
}

// the session's prize money (a0 = 0 the qualifying: the pole prize for
// place 0 only; else the race's prize for the place), the money capped,
// and the prize screen
void tamain_80022d04(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  const uint32_t t = cpu->a0(), place = lbu(kPlayer1Saved);
  const uint32_t prizes = lw(event_record() + kErPrizes);
  uint32_t prize = 0;
  if (t != 0)
    prize = lw(prizes + 4 * (place + 1));
  else if (place == 0)
    prize = lw(prizes + 4 * kPrizePole);
  // Summed wide: a sum past the 32-bit range is capped too, not wrapped.
  int64_t money = int64_t(int32_t(lw(kCareerMoneyCell))) + int32_t(prize);
  if (money > kMoneyCap - 1) money = kMoneyCap;
  sw(kCareerMoneyCell, uint32_t(money));
  CALL_RA(tamain_80034f24, kCallRa, t, place, prize, uint32_t(money), 0u);
  f.leave();
}

// a race session and, when it asks for one, its replay; v0 = the first
// session's result
void tamain_80027400(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = live_session(cpu);
  if (cpu->s(0) == kResultReplay) {
    sw(kReplay, 1);
    CALL(tamain_8002bb9c);
  }
  const uint32_t r = cpu->s(0);
  f.leave();
  ret(cpu, r);
}

// the event: its opponents and entries, then each race's practice,
// qualifying, pit visit and race with their records, prizes and start
// order, until the course list ends (the event's awards) or the player
// leaves
void tamain_80027b10(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  sb(kTamainRaceNumber, 0);
  sb(kEventStarted, 0);
  sb(kPitArgument, kPitPractice);
  CALL(tamain_800229a0);
  const uint32_t set = CALL(tamain_800226d8);
  CALL_RA(tamain_8001e988, kCallRa, kLoadArea, kEntryFromCareer, kKindEvent, set);
  CALL(tamain_800206e8);
  for (cpu->s(0) = 0;; ++cpu->s(0)) {
    sb(kTamainRaceNumber, cpu->s(0));
    sb(kPlayerStartSlots, 0);
    sw(kCareerDayCell, lw(kCareerDayCell) + 1);
    // Practice; a skip goes to the grid from the last slot.
    CALL_RA(tamain_8002ce14, kCallRa, kPracticePauseList);
    sb(kPitArgument, kPitPractice);
    if (CALL_RA(tamain_80022a74, kCallRa, kRacePractice) != 0) {
      CALL(tamain_80022da4);
      break;
    }
    CALL_RA(tamain_8002f960, kCallRa, 0u);
    CALL_RA(tamain_80022bcc, kCallRa, 0u);
    uint32_t r = live_session(cpu);
    CALL(tamain_80027ab0);
    if (r == kResultQuit) break;
    bool skipped = r == kResultSkip;
    if (!skipped) {
      // Qualifying.
      CALL_RA(tamain_8002ce14, kCallRa, kQualifyingPauseList);
      CALL_RA(tamain_80022a74, kCallRa, kRaceQualifying);
      r = CALL(tamain_80027400);
      CALL(tamain_80027ab0);
      if (r == kResultQuit) break;
      skipped = r == kResultSkip;
    }
    if (skipped) {
      sb(kPlayerStartSlots, kLastSlot);
    } else {
      CALL_RA(tamain_80022c1c, kCallRa, 0u);
      CALL_RA(tamain_80022d04, kCallRa, 0u);
      sb(kPlayerStartSlots, lbu(kPlayer1Saved));
    }
    // The grid.
    sh(kCarLoadMark, 0);
    CALL(tamain_800208f8);
    CALL_RA(tamain_8008b840, kCallRa, kGridPrint, lbu(kPlayerStartSlots), lbu(kPlayer1Saved),
            lbu(kPlayer1Position));
    // The pit visit.
    CALL_RA(tamain_8002ce14, kCallRa, kPitPauseList);
    sb(kPitArgument, kPitBeforeRace);
    CALL_RA(tamain_80022a74, kCallRa, kRacePractice);
    CALL_RA(tamain_8002f960, kCallRa, 1u);
    CALL_RA(tamain_80022bcc, kCallRa, 1u);
    r = live_session(cpu);
    CALL(tamain_80027ab0);
    if (r == kResultQuit || r == kResultSkip) break;
    // The race.
    CALL_RA(tamain_8002ce14, kCallRa, 0u);
    CALL_RA(tamain_80022a74, kCallRa, kRaceProper);
    CALL_RA(tamain_8002f960, kCallRa, 1u);
    r = CALL(tamain_80027400);
    if (r == kResultQuit || r == kResultSkip) {
      CALL(tamain_80027ab0);
      break;
    }
    CALL_RA(tamain_80022c1c, kCallRa, 1u);
    CALL_RA(tamain_80022d04, kCallRa, 1u);
    // The after-race screen: leave, replay, or the next race.
    bool leave = false;
    for (;;) {
      const uint32_t list = lw(event_record() + kErCourses);
      const uint32_t more = lw(list + 4 * (cpu->s(0) + 1)) != 0 ? 1 : 0;
      const uint32_t c = CALL_RA(tamain_80037f48, kCallRa, 1u, more);
      if (c == 0xFFFFFFFF) {
        CALL(tamain_80027ab0);
        leave = true;
        break;
      }
      if (c != 0) break;
      sw(kReplay, 1);
      CALL(tamain_8002bb9c);
      loop_edge(cpu, 8, 0x80027b10);
    }
    if (leave) break;
    CALL(tamain_80027ab0);
    sb(kPlayerStartSlots, 0);
    CALL(tamain_8001fbac);
    loop_edge(cpu, 40, 0x80027b10);
  }
  f.leave();
}
