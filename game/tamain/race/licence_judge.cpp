// Licence judging: the target of a new drive, the judging step that passes
// or fails the first car by the test's kind (stop inside a zone, reach the
// first checkpoint, drive laps, drive laps of the oval) and the general
// failures, the award against the test's time limit and the two best times
// of its ranking, and the recorders through which the lap timing reports
// the times measured.
#include "game/common/cars/race_entry.h"
#include "game/hooks/licence.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race/licence.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kJudgedCar = kCars + kCarObject;  // the test's car, the first
constexpr uint32_t kWheelSurface = kObjWheel + kWbDragClass;  // byte: 2 and above off the course
constexpr uint32_t kOffCourse = 2;
constexpr int32_t kContactMost = 1024;
constexpr int32_t kStillBelow = 1138;
constexpr int32_t kOvalHalf = 0x3e0000;

uint32_t target(uint32_t field) { return kLicenceTarget + field; }
uint32_t kind() { return lhu(target(kLtgKind)); }

// The ranking of the running test.
uint32_t ranking() {
  return kLicenceRankings + kRankingClassBytes * lbu(kLicenceClass) + kRankingTestBytes * lbu(kLicenceTest);
}

// The test is running from its first judged frame.
void mark_running() {
  if (lhu(target(kLtgState)) != kLicRunning) sh(target(kLtgState), kLicRunning);
}

int32_t abs32(int32_t v) { return course_maths::abs32(v); }

}  // namespace

// judges the licence drive once a frame: its award, when the judging step
// decides it, from the measured time against the test's limit and the two
// best times of its ranking (an empty place takes the limit above it);
// a decided drive is not judged again. A drive decided before its second
// lap counts as one lap of that time; the race logic moves on a second on.
void tamain_80029f08_orig(CPU* cpu) {
  charge(cpu, 40);
  if (lbu(kRaceKind) != 4 || lbu(kLicenceOutcome) != 0) return;
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t code = CALL_RA(tamain_80057148, kCallRa, kJudgedCar);
  if (code == kJudgeRunning) {
    f.leave();
    return;
  }
  const uint32_t record = lw(kLicenceTests + 4 * lbu(kLicenceClass)) + kLicenceTestBytes * lbu(kLicenceTest);
  const uint32_t places = ranking();
  const uint32_t l1 = lw(record + kLtrLimit);
  const uint32_t second = lw(places + kRankingEntryBytes + kReTime), best = lw(places + kReTime);
  const uint32_t l2 = second != 0 ? second : l1, l3 = best != 0 ? best : l2;
  const uint32_t t = lw(target(kLtgTime));
  uint32_t outcome = code, award;
  if (t > l1) {
    outcome = uint32_t(-1), award = 0;
  } else {
    award = t > l2 ? 1 : t > l3 ? 2 : 3;
  }
  sb(kLicenceOutcome, outcome);
  sb(kLicenceAward, award);
  if (int16_t(lhu(kCars + kCarLap)) < 2) {
    const uint32_t value = award >= 1 ? t : 0;
    sh(kCars + kCarLap, 2);
    sw(kCars + kCarResultTime, value);
    CALL_RA(tamain_8002d884, kCallRa, value);
    int32_t n = int8_t(lbu(kLapTimeCount));
    if (n <= kLapTimesMost - 1) {
      sw(kLapTimes + 4 * uint32_t(n), value);
      ++n;
    }
    sb(kLapTimeCount, uint32_t(n));
  }
  sh(kRaceState, kRaceStateJudged);
  sh(kRaceStateDelay, lw(kStepRate));
  f.leave();
}

// the judging's entry
void tamain_80029f08(CPU* cpu) { hook_stub(cpu, hook_lic_award, tamain_80029f08_orig, HookGate::kOffInBothModes); }

// v0 = the ranking of the running licence test
void tamain_8002a394(CPU* cpu) {
  charge(cpu, 10);
  ret(cpu, ranking());
}

// sets the target of a new licence drive: kind a0, targets a2 and a3, no
// time yet; for the oval, car a1's place on the oval, the lap counter at 1
// when it stands in the oval's first half
void tamain_80056e10(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t car = cpu->a1();
  sh(target(kLtgState), kLicNotStarted);
  sh(target(kLtgKind), cpu->a0());
  sw(target(kLtgTargetA), cpu->a2());
  sw(target(kLtgTargetB), cpu->a3());
  sw(target(kLtgTime), kNoTime);
  if ((cpu->a0() & 0xffff) == kLicOval) {
    const int32_t p = int32_t(CALL_RA(tamain_8005f298, kCallRa, car + kObjPosition));
    sw(car + kObjCourseProgress, uint32_t(p));
    if (p < kOvalHalf) sh(car + kObjLapCounter, 1);
  }
  f.leave();
  ret(cpu, 0);
}

// the checkpoint test's time: the time a0 since the lap start, when it
// is the shortest yet
void tamain_80056e84(CPU* cpu) {
  charge(cpu, 10);
  if (kind() == kLicCheckpoint && cpu->a0() < lw(target(kLtgTime))) sw(target(kLtgTime), cpu->a0());
}

// the lap test's time: the lap time a0, when it is the best yet
void tamain_80056ec0(CPU* cpu) {
  charge(cpu, 10);
  if (kind() == kLicLaps && cpu->a0() < lw(target(kLtgTime))) sw(target(kLtgTime), cpu->a0());
}

// the oval test's time: the race time a1 of the crossing that completes
// lap a0, when that is the lap count of the test
void tamain_80056f0c(CPU* cpu) {
  charge(cpu, 10);
  if (kind() == kLicOval && lw(target(kLtgTargetA)) == cpu->a0()) sw(target(kLtgTime), cpu->a1());
}

// v0 = the wheels of car a0 that stand off the course (surface 2 and up)
void tamain_80056f5c(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t car = cpu->a0();
  uint32_t n = 0;
  for (uint32_t w = 0; w < kWheels; ++w) n += lbu(car + kWheelSurface + kWheelBlockSize * w) >= kOffCourse;
  ret(cpu, n);
}

// the nearest and farthest course distances of car a0's four body corners
// into the words at a1 and a2, a corner in the second half of the lap
// counted before the start line
void tamain_80056fa4(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  const uint32_t car = cpu->a0(), out_near = cpu->a1(), out_far = cpu->a2(), point = f.sp() + 16;
  const int32_t length = course_maths::course_length(), half = int32_t(quot_s(uint32_t(length), 2));
  int32_t nearest = 0x7fffffff, farthest = -0x7fffffff;
  const uint32_t corners = car + kObjBodyCorner + kObjCornerBankSize * lbu(car + kObjCornerBank);
  for (uint32_t i = 0; i < 4; ++i) {
    sw(point, lw(corners + 8 * i) << 4);
    sw(point + 4, lw(car + kObjPosition + 8) << 4);
    sw(point + 8, lw(corners + 8 * i + 4) << 4);
    int32_t d = int32_t(CALL_RA(tamain_80023f74, kCallRa, lw(car + kObjSectionIndex), point));
    if (d > half) d = int32_t(uint32_t(d) - uint32_t(length));
    if (d < nearest) nearest = d;
    if (d > farthest) farthest = d;
    loop_edge(cpu, 20, 0x80056fa4);
  }
  sw(out_near, uint32_t(nearest));
  sw(out_far, uint32_t(farthest));
  f.leave();
}

// fails the test: the car stops
void tamain_800570c8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(target(kLtgState), kLicFailed);
  CALL_RA(tamain_80054de8, kCallRa, cpu->a0(), kAiStopping);
  f.leave();
}

// passes the test: the car finishes a lap test, stops straight on the
// oval, stops in any other
void tamain_800570f4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(target(kLtgState), kLicPassed);
  const uint32_t k = kind();
  CALL_RA(tamain_80054de8, kCallRa, cpu->a0(),
          k == kLicLaps ? kAiFinished : k == kLicOval ? kAiStoppingStraight : kAiStopping);
  f.leave();
}

// judges car a0's drive this frame: 0 running, 1 passed, 3 past the stop
// zone, 4 off the course, 5 too hard a contact. The stop test passes once
// the whole car stands inside the zone, its time taken to the stop.
void tamain_80057148(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0();
  auto done = [&](uint32_t code) {
    f.leave();
    ret(cpu, code);
  };
  auto fail = [&](uint32_t code) {
    CALL_RA(tamain_800570c8, kCallRa, car);
    done(code);
  };
  auto pass = [&]() { CALL_RA(tamain_800570f4, kCallRa, car); };
  const uint32_t state = lhu(target(kLtgState));
  if (state == kLicFailed || state == kLicPassed) return done(kJudgeRunning);
  const uint32_t off = CALL_RA(tamain_80056f5c, kCallRa, car);
  if (off == kWheels) return fail(kJudgeOffCourse);
  if (int16_t(lhu(car + kObjContactLevel)) > kContactMost) return fail(kJudgeContact);
  switch (kind()) {
    case kLicCheckpoint:
      mark_running();
      if (lbu(car + kObjCheckpoint) != 1) return done(kJudgeRunning);
      pass();
      return done(kJudgePassed);
    case kLicLaps:
    case kLicOval:
      mark_running();
      if (!(int32_t(lw(target(kLtgTargetA))) < int16_t(lhu(car + kObjLapCounter)))) return done(kJudgeRunning);
      pass();
      return done(kJudgePassed);
    case kLicStopZone: {
      const uint32_t words = f.sp() + 16;
      CALL_RA(tamain_80056fa4, kCallRa, car, words, words + 4);
      if (int32_t(lw(words + 4)) > int32_t(lw(target(kLtgTargetB)))) return fail(kJudgePastZone);
      mark_running();
      if (int32_t(lw(words)) < int32_t(lw(target(kLtgTargetA)))) return done(kJudgeRunning);
      int32_t v[3];
      for (uint32_t i = 0; i < 3; ++i) v[i] = abs32(int32_t(lw(car + kObjVelocity + 4 * i)));
      const int32_t top = v[0] > v[1] ? (v[0] > v[2] ? 0 : 2) : (v[1] > v[2] ? 1 : 2);
      const int32_t rest = int32_t(uint32_t(v[(top + 1) % 3]) + uint32_t(v[(top + 2) % 3]));
      const int32_t speed = int32_t(uint32_t(v[top]) + uint32_t(rest >> 2));
      if (speed >= kStillBelow) return done(kJudgeRunning);
      if (off != 0) return fail(kJudgeOffCourse);
      const int32_t step = lw(kFrameStep) == 1 ? kClockStepFast : kClockStep;
      const int32_t extra = speed * step / kStillBelow;
      pass();
      sw(target(kLtgTime), (uint32_t(extra) + lw(kRaceClock)) / 3 - lw(car + kObjLapStart));
      return done(kJudgePassed);
    }
    default: return done(kJudgeRunning);
  }
}
