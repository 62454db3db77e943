// Course progress and lap timing: each frame a car's course distance (or
// its place on the oval of the oval licence test), its crossings of the
// start line, the split points and the checkpoints turned into times
// interpolated within the frame, the laps and checkpoints counted, the
// crossing order of the cars at each checkpoint, the times the HUD and the
// licence judging take, a car driving backwards fast, and the pit lane's
// progress.
#include "game/common/cars/fixed.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race/licence.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

using physics::mul12_wide;

constexpr int32_t kOvalStraight = 40960;   // half a straight of the oval, along its axis
constexpr int32_t kOvalArc = 84;           // position units an angle unit of its half circles
constexpr int32_t kOvalFarStraight = 253952, kOvalSecondArc = 294912, kOvalRound = 507904;
constexpr int32_t kBackSlow = 2844, kBackFast = 7905;
constexpr uint32_t kMsgNone = 0, kMsgBackwards = 1;

int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

bool oval_test() { return lbu(kRaceKind) == 4 && lhu(kLicenceTarget + kLtgKind) == kLicOval; }
bool licence_test() { return lbu(kRaceKind) == 4; }

// The race time in milliseconds of a crossing `part` clock units into the
// frame.
uint32_t crossing_ms(int32_t part) { return (uint32_t(part) + lw(kRaceClock)) / 3; }

// A crossing the CheckpointOrderTable has no room for: its index past the
// table, or a seventh car in one lap group. Logged once for each course, and
// again in a later race.
void no_room(uint32_t j, int32_t count) {
  static bool logged = false;
  static uint32_t logged_course = 0, last_clock = 0;
  const uint32_t course = lw(kLoadedCourse), clock = lw(kRaceClock);
  const bool again = !logged || course != logged_course || clock < last_clock;
  last_clock = clock;
  if (!again) return;
  logged = true, logged_course = course;
  rt_log(0, "course %d: no room in the crossing order for checkpoint %u, entry %d; crossings skipped",
         int32_t(course), j, count);
}

}  // namespace

// enters the crossing of car sp + 20 at checkpoint (or line) a2 at time a3
// in the crossing order: the first car of a new lap group (a1 completed
// laps) starts it, a later one of the same group is inserted by its time
// among the entries the gap display has not taken yet; an earlier group's
// car is not entered
void tamain_800574c0(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t j = cpu->a2(), t = cpu->a3(), index = arg<5>(cpu);
  const int32_t laps = int32_t(cpu->a1());
  if (j >= kOrderIndices) {
    no_room(j, 0);
    return;
  }
  const uint32_t times = kOrderTimes + kOrderRowBytes * j, cars = kOrderCars + kOrderRowBytes * j;
  const int32_t group = int32_t(lw(kOrderGroup + 4 * j));
  if (group < laps) {
    sw(kOrderGroup + 4 * j, uint32_t(laps));
    sw(kSplitCrossings + 4 * j, 1);
    sw(kOrderTaken + 4 * j, 0);
    sw(times, t);
    sw(cars, index);
    return;
  }
  if (group != laps) return;
  const int32_t n = int32_t(lw(kSplitCrossings + 4 * j)), taken = int32_t(lw(kOrderTaken + 4 * j));
  if (n < 0 || n >= int32_t(kOrderPlaces)) {
    no_room(j, n);
    return;
  }
  int32_t pos = n;
  while (pos > taken && pos > 0 && lw(times + 4 * uint32_t(pos - 1)) > t) {
    --pos;
    loop_edge(cpu, 8, 0x800574c0);
  }
  for (int32_t k = n; k > pos; --k) {
    sw(times + 4 * uint32_t(k), lw(times + 4 * uint32_t(k - 1)));
    sw(cars + 4 * uint32_t(k), lw(cars + 4 * uint32_t(k - 1)));
    loop_edge(cpu, 8, 0x800574c0);
  }
  sw(times + 4 * uint32_t(pos), t);
  sw(cars + 4 * uint32_t(pos), index);
  sw(kSplitCrossings + 4 * j, uint32_t(n + 1));
}

// the crossings of car a0 (index a2) moving from course distance a1 to its
// new one this frame: over the start line forwards (a lap completed and
// timed, the first crossing only starting lap 1, one after backing over
// the line only cancelling that), backwards over it, or on inside the lap
// past a split point and the next checkpoint; v0 = 1 when the car moved
// backwards
void tamain_8005769c(CPU* cpu) {
  charge(cpu, 50);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), index = cpu->a2();
  const int32_t d0 = int32_t(cpu->a1()), d1 = int32_t(lw(car + kObjCourseProgress));
  const int32_t length = oval_test() ? kOvalLap : course_maths::course_length();
  const int32_t half = int32_t(quot_s(uint32_t(length), 2));
  const int32_t counter = int16_t(lhu(car + kObjLapCounter)), laps = counter != 0 ? counter - 1 : 0;
  const int32_t step = lw(kFrameStep) == 1 ? kClockStepFast : kClockStep;
  const uint32_t flags = lbu(car + kObjProgressFlags);
  const bool timed = lbu(car + kObjFinished) == 0;
  uint32_t result = 0;
  if (d1 < d0) {
    if (add(d1, half) >= d0) {
      result = 1;
    } else if (flags & kPfBackedOver) {
      sb(car + kObjProgressFlags, flags & ~kPfBackedOver);
      if (counter == 0) sh(car + kObjLapCounter, 1);
    } else if (counter == 0) {
      sh(car + kObjLapCounter, 1);
    } else {
      const int32_t rest = sub(length, d0);
      const int32_t part =
          physics::div_unguarded(cpu, int32_t(uint32_t(rest) * uint32_t(step)), add(rest, d1), 0x8005769c);
      if (timed) {
        const uint32_t t = crossing_ms(part), lap = t - lw(car + kObjLapStart);
        sw(car + kObjLapStart, t);
        if (lbu(kOrderCrossings) != 0)
          CALL_RA(tamain_800574c0, kCallRa, car, uint32_t(laps), lbu(car + kObjCheckpoint), t, lap, index);
        if (lbu(kReportLaps) != 0) CALL_RA(tamain_8002de80, kCallRa, index, uint32_t(counter), t, lap);
        if (licence_test()) {
          CALL_RA(tamain_80056ec0, kCallRa, lap);
          CALL_RA(tamain_80056f0c, kCallRa, uint32_t(counter), t);
        }
      }
      sb(car + kObjCheckpoint, 0);
      sh(car + kObjLapCounter, uint32_t(counter + 1 > kMostLaps ? kMostLaps : counter + 1));
    }
  } else if (add(d0, half) < d1) {
    sb(car + kObjProgressFlags, flags | kPfBackedOver);
    result = 1;
  } else {
    const bool backed_over = flags & kPfBackedOver;
    const uint32_t split = lbu(car + kObjSplit);
    if (lbu(kTimeSplits) != 0 && int32_t(split) < int16_t(lhu(kSplitCount)) && !backed_over) {
      const int32_t mark = int32_t(lhu(kSplits + 2 * split) << 16);
      if (d0 < mark && mark <= d1) {
        const int32_t part = physics::div_unguarded(cpu, int32_t(uint32_t(sub(mark, d0)) * uint32_t(step)),
                                                    sub(d1, d0), 0x8005769c);
        CALL_RA(tamain_8002dd64, kCallRa, index, split, crossing_ms(part) - lw(car + kObjLapStart));
        sb(car + kObjSplit, split + 1);
      }
    }
    const uint32_t j = lbu(car + kObjCheckpoint);
    const int32_t mark = int32_t(lw(lw(kCourseDataCell) + kCdCheckpoints + 4 * j));
    if (!backed_over && d0 < mark && d1 >= mark) {
      if (timed) {
        const int32_t part = physics::div_unguarded(cpu, int32_t(uint32_t(sub(mark, d0)) * uint32_t(step)),
                                                    sub(d1, d0), 0x8005769c);
        const uint32_t t = crossing_ms(part), since = t - lw(car + kObjLapStart);
        if (lbu(kOrderCrossings) != 0)
          CALL_RA(tamain_800574c0, kCallRa, car, uint32_t(laps), j, t, since, index);
        if (licence_test()) CALL_RA(tamain_80056e84, kCallRa, since);
      }
      sb(car + kObjCheckpoint, j + 1);
    }
  }
  f.leave();
  ret(cpu, result);
}

// the progress of car a0 (index a1) this frame: its new course distance
// (of its course point, its position x 16), then, once the start countdown
// is over, its crossings, the backwards message (code 1 while it backs
// fast, 0 once it slows or drives on) and its pit-lane progress
void tamain_80057bc0(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  const uint32_t car = cpu->a0(), index = cpu->a1(), point = f.sp() + 16;
  const uint32_t old = lw(car + kObjCourseProgress);
  uint32_t d;
  if (oval_test()) {
    d = CALL_RA(tamain_8005f298, kCallRa, car + kObjPosition);
  } else {
    sw(point, lw(car + kObjPosition) << 4);
    sw(point + 4, lw(car + kObjPosition + 8) << 4);
    sw(point + 8, lw(car + kObjPosition + 4) << 4);
    d = CALL_RA(tamain_80023f74, kCallRa, lw(car + kObjSectionIndex), point);
  }
  sw(car + kObjCourseProgress, d);
  if (lhu(kStartCount) != 0) {
    f.leave();
    return;
  }
  if (CALL_RA(tamain_8005769c, kCallRa, car, old, index) == 1) {
    sb(car + kObjProgressFlags, lbu(car + kObjProgressFlags) | kPfBackwards);
    const int64_t p = int32_t(lw(car + kObjForwardSpeed)), q = int32_t(lw(car + kObjSideSpeedCentre));
    const int32_t s = int32_t(uint32_t(uint64_t(p * p) >> 12) + uint32_t(uint64_t(q * q) >> 12));
    if (s <= kBackSlow) CALL_RA(tamain_80065c0c, kCallRa, car, kMsgNone, 0);
    if (s >= kBackFast && lbu(car + kObjQuietSpeed) == 0) CALL_RA(tamain_80065c0c, kCallRa, car, kMsgBackwards, 0);
  } else {
    sb(car + kObjProgressFlags, lbu(car + kObjProgressFlags) & ~kPfBackwards);
    CALL_RA(tamain_80065c0c, kCallRa, car, kMsgNone, 0);
  }
  CALL_RA(tamain_80055030, kCallRa, car, d, old);
  f.leave();
}

// the place along the oval of the oval licence test of the point a0 (three
// words), x 16: the straights between -40,960 and 40,960 along its axis
// by their length, the half circles by their angle
void tamain_8005f298(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t p = cpu->a0();
  int32_t along = 0, across = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    const int32_t d = sub(int32_t(lw(p + 4 * i)), int32_t(lw(kOvalCentre + 4 * i)));
    along = add(along, mul12_wide(d, int16_t(lhu(kOvalAlong + 2 * i))));
    across = add(across, mul12_wide(d, int16_t(lhu(kOvalAcross + 2 * i))));
  }
  int32_t v;
  if (along >= kOvalStraight) {
    v = add(kOvalStraight, kOvalArc * course_maths::angle(cpu, sub(along, kOvalStraight), across));
  } else if (along < 1 - kOvalStraight) {
    v = add(kOvalSecondArc,
            kOvalArc * course_maths::angle(cpu, sub(sub(0, along), kOvalStraight), sub(0, across)));
  } else if (across <= 0) {
    v = sub(kOvalFarStraight, along);
  } else {
    v = along < 0 ? add(along, kOvalRound) : along;
  }
  f.leave();
  ret(cpu, uint32_t(v) << 4);
}
