// Where an AI car goes: the AI state setter with the racing line each state
// takes, the hand-over of a car that has finished, the target point ahead
// on the car's line that the driver steers at, and the clearing of a car's
// cells in the car-pair tables when it leaves the racing lines.
#include "game/common/support/case_table.h"
#include "game/common/cars/race_entry.h"
#include "game/hooks/ai.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

using course_maths::abs32;
using course_maths::line_entry;

constexpr int32_t kTargetReach = 20480;  // line units a target lies from the car at least
constexpr int32_t kTargetStep = 65536;   // course distance between the points tried
constexpr int32_t kTargetTries = 10;

// tamain's initialised data: from the end of its code to the race's records.
constexpr uint32_t kDataFirst = 0x8008b8b0, kDataEnd = kCars;

}  // namespace

uint32_t setter_cases() {
  return find_case_run("the AI state setter's cases",
                       {kCaseStopDue, kCasePitSide, kCasePitLane, kCaseRecover, kCaseCommon, kCaseReturn, kCaseSet},
                       kSetterCaseCount, kDataFirst, kDataEnd);
}

// puts car a0 into AI state a1 by the state's case of the executable's
// table: on the pit-side line (a stop due first), into the pit lane, back
// to the racing line, or straight in; v0 = 0 when the line the case needs
// is missing (or the car is on the pit lane already), the state unchanged
void tamain_80054de8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), k = cpu->a1();
  enum { kCommon, kReturn, kSet } next = kCommon;
  if (k < kSetterCaseCount) {
    const uint32_t target = lw(setter_cases() + 4 * k);
    switch (target) {
      case kCaseStopDue:
        sb(car + kObjProgressFlags, lbu(car + kObjProgressFlags) | kPfStopDue);
        [[fallthrough]];
      case kCasePitSide:
        if (lbu(car + kObjRacingLine) != kLinePitSide) {
          if (line_entry(kLinePitSide) == 0) {
            f.leave();
            ret(cpu, 0);
            return;
          }
          CALL_RA(tamain_80054dc8, kCallRa, car, kLinePitSide);
        }
        next = kSet;
        break;
      case kCasePitLane:
        if (line_entry(kLinePitLane) == 0 || lbu(car + kObjRacingLine) == kLinePitLane) {
          f.leave();
          ret(cpu, 0);
          return;
        }
        CALL_RA(tamain_80054dc8, kCallRa, car, kLinePitLane);
        CALL_RA(tamain_80062100, kCallRa, lbu(car + kObjPairRow), lh(kCarCount));
        next = kSet;
        break;
      case kCaseRecover:
        sb(car + kObjRecovery, 0);
        next = kCommon;
        break;
      case kCaseCommon: next = kCommon; break;
      case kCaseReturn: next = kReturn; break;
      case kCaseSet: next = kSet; break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  if (next == kCommon) {
    const uint32_t state = lbu(car + kObjAiState);
    if (state == kAiPitApproach || state == kAiPitBox || state == kAiPitLane) {
      next = kReturn;
    } else if (lbu(car + kObjDriverKind) == 0 && state == kAiRacing) {
      CALL_RA(tamain_800548b8, kCallRa, car);
    }
  }
  if (next == kReturn) {
    const uint32_t r = CALL_RA(tamain_80053ab8, kCallRa, kReturnLineKind);
    CALL_RA(tamain_80054dc8, kCallRa, car, r);
  }
  sb(car + kObjAiState, k);
  f.leave();
  ret(cpu, 1);
}

// hands car a0 over once it crosses the finish for the last time: marks it
// finished and, unless it was in the pit lane on that first call, puts it
// into state 1 and halves its corner-speed factor (again on every later call)
void tamain_80054fac(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t car = cpu->a0();
  if (lbu(car + kObjFinished) == 0) {
    sb(car + kObjFinished, 1);
    const uint32_t state = lbu(car + kObjAiState);
    if (state == kAiPitApproach || state == kAiPitBox || state == kAiPitLane) {
      f.leave();
      return;
    }
  }
  CALL_RA(tamain_80054de8, kCallRa, car, kAiFinished);
  sh(car + kObjCornerFactor, uint32_t(int16_t(lhu(car + kObjCornerFactor)) / 2));
  f.leave();
}

// the target of car a0 on its line: the first point, from the look-ahead
// a1 on in steps of 65,536 of course distance (ten at most), that lies
// 20,480 or more from the car; its offset from the car to the words at a2
// (x) and a3 (z), v0 = the look-ahead it was found at. A point off the open
// pit lane leaves the last one found, the car's own position to begin with.
void tamain_80055bd4_orig(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 28, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0(), out_x = cpu->a2(), out_z = cpu->a3();
  const uint32_t k = lbu(car + kObjRacingLine), hint = lbu(car + kObjPointAhead);
  const uint32_t x = f.sp() + 16 + 4, z = x + 4;  // past the fifth argument's word
  const int32_t cx = int32_t(lw(car + kObjPosition)), cz = int32_t(lw(car + kObjPosition + 4));
  sw(x, uint32_t(cx));
  sw(z, uint32_t(cz));
  uint32_t o = cpu->a1();
  int32_t dx = 0, dz = 0;
  for (int32_t i = 0;;) {
    const uint32_t d = lw(car + kObjCourseProgress) + o;
    if (k == kLinePitLane) {
      CALL_RA(tamain_80054684, kCallRa, k, hint, d, x, z);
    } else {
      CALL_RA(tamain_8005412c, kCallRa, k, hint, d, x, z);
    }
    dx = int32_t(lw(x) - uint32_t(cx)), dz = int32_t(lw(z) - uint32_t(cz));
    const int32_t ax = abs32(dx), az = abs32(dz);
    if (ax + az - ((ax < az ? ax : az) >> 1) >= kTargetReach) break;
    if (i <= kTargetTries - 2) o += kTargetStep;
    if (++i == kTargetTries) break;
    loop_edge(cpu, 30, 0x80055bd4);
  }
  sw(out_x, uint32_t(dx));
  sw(out_z, uint32_t(dz));
  f.leave();
  ret(cpu, o);
}

// the target's entry, patched by the smart AI (its hook relies on a0, a2 and a3)
void tamain_80055bd4(CPU* cpu) { hook_stub(cpu, hook_ai_target, tamain_80055bd4_orig, HookGate::kOffInBothModes); }

// clears every cell of both car-pair tables that relates car a0 to one of
// the other a1 - 1 cars: its own row, and its cell in each other row
void tamain_80062100(CPU* cpu) {
  charge(cpu, 12);
  const int32_t c = int32_t(cpu->a0()), n = int32_t(cpu->a1());
  for (uint32_t table : kPairTables) {
    for (int32_t cell = 0; cell <= n - 2; ++cell) {
      const uint32_t at = table + kPairRowBytes * uint32_t(c) + kPairCellBytes * uint32_t(cell);
      for (uint32_t b = 0; b < kPairCellBytes; ++b) sb(at + b, 0);
      loop_edge(cpu, 10, 0x80062100);
    }
    for (int32_t j = 0; j < n; ++j) {
      if (j == c) continue;
      const int32_t cell = c > j ? c - 1 : c;
      const uint32_t at = table + kPairRowBytes * uint32_t(j) + kPairCellBytes * uint32_t(cell);
      for (uint32_t b = 0; b < kPairCellBytes; ++b) sb(at + b, 0);
      loop_edge(cpu, 12, 0x80062100);
    }
  }
}
