// The pit lane: as a car's course position passes the marks of line 4 it
// moves through the AI's pit states (approach, the stop at its box with
// the wheel change, back into the lane, out to racing or to the finish),
// with a short message for the HUD at each step; and the message post.
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "runtime/guest.h"

namespace {

constexpr int32_t kBoxApproach = 1310720;  // the box mark lies this far before the box point
constexpr int32_t kPastBox = 65536;        // a car that did not stop leaves its box this far on
constexpr int32_t kBoxSpeedMost = 125179;  // fastest a car may reach its box mark and stop
constexpr int32_t kBackingFast = 5690;
constexpr uint32_t kStopSeconds = 5;

// The messages the HUD shows for a car.
constexpr uint32_t kMsgRacing = 0, kMsgBackingNearLane = 2, kMsgInLane = 4, kMsgInLaneFast = 5,
                   kMsgLeavingLane = 6, kMsgTooFast = 7, kMsgLastLap = 8, kMsgStopsOff = 9,
                   kMsgBeforeBox = 10, kMsgAtBox = 11, kMsgBackingIn = 12;

int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// prev < mark <= cur: the car reached the mark this frame.
bool crossed(int32_t prev, int32_t mark, int32_t cur) { return prev < mark && mark <= cur; }

}  // namespace

bool ai_last_lap(uint32_t car) {
  const int32_t laps = int16_t(lhu(kRaceLaps));
  if (laps == 0) return false;
  const int32_t done = int16_t(lhu(car + kObjLapCounter));
  const uint32_t length = uint32_t(course_maths::course_length());
  const bool first_half = lw(car + kObjCourseProgress) < (length >> 1);
  const bool last = first_half ? done >= laps + 1 : done >= laps;
  return last && !(lbu(car + kObjProgressFlags) & kPfBackedOver);
}

// the pit-lane progress of car a0 from course position a2 to a1 this frame
// (both taken past the course length in its first half, as line 4's marks
// are): the approach from line 4's first mark, the stop at the box point
// (five seconds, the wheels fresh a second before the end), the lane, and
// out at its exit mark; backing into the lane; the messages on the way
void tamain_80055030(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0(), lane = course_maths::line_entry(kLinePitLane);
  if (lane == 0) {
    f.leave();
    return;
  }
  const int32_t length = course_maths::course_length(), half = int32_t(quot_s(uint32_t(length), 2));
  int32_t cur = int32_t(cpu->a1()), prev = int32_t(cpu->a2());
  if (cur < half) cur = add(cur, length);
  if (prev < half) prev = add(prev, length);
  const int32_t n = int32_t(lw(lane));
  auto mark = [&](int32_t i) { return int32_t(lw(lane + kLinePoints + kLinePointBytes * uint32_t(i) + kLpDistance)); };
  auto post = [&](uint32_t code, uint32_t time) { CALL_RA(tamain_80065c0c, kCallRa, car, code, time); };
  auto set_state = [&](uint32_t state) { CALL_RA(tamain_80054de8, kCallRa, car, state); };
  const uint32_t rate = lw(kStepRate), shown = 2 * rate;
  if (lhu(car + kObjStopCountdown) != 0) post(kMsgAtBox, 0);
  const uint32_t flags = lbu(car + kObjProgressFlags);
  const int32_t kind = int8_t(lbu(car + kObjDriverKind));
  if (flags & kPfBackwards) {
    if (kind != 2 && lbu(car + kObjAiState) == kAiRacing && (flags & kPfStopRequested) && mark(3) < cur &&
        cur < mark(n - 2)) {
      const int32_t along = int32_t(lw(car + kObjForwardSpeed)), across = int32_t(lw(car + kObjSideSpeedCentre));
      if (mark(n - 3) < prev && mark(n - 3) >= cur) {
        set_state(kAiPitLane);
        post(kMsgBackingIn, shown);
      } else if ((along < -kBackingFast || along > kBackingFast || across < -kBackingFast || across > kBackingFast) &&
                 lbu(car + kObjQuietSpeed) == 0) {
        post(kMsgBackingNearLane, 0);
      }
    }
    f.leave();
    return;
  }
  if (kind != 0 && !(flags & kPfStopDue)) {
    f.leave();
    return;
  }
  const bool last_lap = ai_last_lap(car);
  const bool requested = flags & kPfStopRequested;
  const int32_t box = mark(int8_t(lbu(car + kObjPitBox)));
  switch (lbu(car + kObjAiState)) {
    case kAiPitBox: {
      const uint32_t countdown = lhu(car + kObjStopCountdown);
      if (countdown != 0) {
        if (countdown == rate) CALL_RA(tamain_80051360, kCallRa, car);
        break;
      }
      uint32_t worn = 0;
      for (uint32_t w = 0; w < kWheels; ++w) worn += lw(obj_wheel(car, w) + kWbWheelWork) != lw(kFreshWheel);
      if (worn != 0 && crossed(prev, box, cur)) {
        CALL_RA(tamain_800517c8, kCallRa, car);
        if (lbu(kShortStop) != 0) {
          sh(car + kObjStopCountdown, 1);
        } else {
          sh(car + kObjStopCountdown, kStopSeconds * rate);
          post(kMsgAtBox, 0);
        }
      } else if (cur >= add(box, kPastBox)) {
        set_state(kAiPitLane);
        sb(car + kObjProgressFlags, lbu(car + kObjProgressFlags) & ~kPfBoxLeft);
      }
      break;
    }
    case kAiPitLane: {
      if (kind == 0 && !requested && cur < length) {
        set_state(kAiRacing);
        post(kMsgRacing, 0);
      }
      const bool far_exit = kind != 0 || lbu(car + kObjFinished) != 0;
      const int32_t exit = far_exit ? mark(n - 1) : mark(n - 2), inner = far_exit ? mark(n - 2) : mark(n - 3);
      if (crossed(prev, exit, cur)) {
        if (lbu(car + kObjFinished) != 0) {
          CALL_RA(tamain_80054fac, kCallRa, car);
        } else {
          set_state(kAiRacing);
          if (!last_lap) post(kMsgLeavingLane, shown);
        }
        sb(car + kObjProgressFlags, lbu(car + kObjProgressFlags) & ~kPfStopDue);
      } else if (!last_lap) {
        if (cur >= inner) {
          post((lbu(car + kObjInputLevels) & 15) == 15 ? kMsgInLaneFast : kMsgInLane, 0);
        } else if (lw(kPitStops) != 0) {
          post(kMsgBeforeBox, 0);
        }
      }
      break;
    }
    case kAiPitApproach:
      if (last_lap) {
        set_state(kAiPitLane);
        post(kMsgLastLap, shown);
      } else if (lw(kPitStops) == 0) {
        set_state(kAiPitLane);
        post(kMsgStopsOff, shown);
      } else if (crossed(prev, add(box, -kBoxApproach), cur)) {
        if (int32_t(lw(car + kObjForwardSpeed)) > kBoxSpeedMost) {
          set_state(kAiPitLane);
          post(kMsgTooFast, shown);
        } else {
          set_state(kAiPitBox);
        }
      } else {
        post(kMsgBeforeBox, 0);
        if (kind == 0 && !requested) {
          set_state(kAiRacing);
          post(kMsgRacing, 0);
        }
      }
      break;
    default:
      if (kind != 0) {
        if (!last_lap && crossed(prev, mark(0), cur)) set_state(kAiPitApproach);
        if (requested && crossed(prev, mark(1), cur)) set_state(kAiPitApproach);
      } else if (requested && crossed(prev, mark(1), cur)) {
        set_state(kAiPitApproach);
      }
      break;
  }
  f.leave();
}

// posts message a1 for car a0 for a2 steps; a message of no time does not
// replace one still showing. v0 = the time it found.
void tamain_80065c0c(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t car = cpu->a0(), time = lbu(car + kObjMessageTime);
  if (cpu->a2() != 0 || time == 0) {
    sb(car + kObjMessage, cpu->a1());
    sb(car + kObjMessageTime, cpu->a2());
  }
  ret(cpu, time);
}
