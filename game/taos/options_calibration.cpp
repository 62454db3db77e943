// The options' controller classes, from each port's answer every frame, and
// the steering calibration page of the type-2 controller: the player
// captures both ends of the steering channel, then sets its centre, the two
// distances from it and the bounds of the two analog buttons' channels.
#include "game/taos/controller_setup.h"
#include "runtime/guest.h"

namespace {

// The page's rows dispatch through jump tables of the executable's data.
constexpr uint32_t kUpTable = 0x8004c764, kDownTable = 0x8004c78c;
constexpr uint32_t kRowFieldTable = 0x8004c7b4, kRowTable = 0x8004c7d4;
constexpr uint32_t kLastCursor = 8;

// The row bodies, by what they change.
constexpr uint32_t kRowCentre = 0x80026804, kRowOuter = 0x80026870, kRowInner = 0x800268cc;
constexpr uint32_t kRowALow = 0x8002692c, kRowAHigh = 0x80026978, kRowBLow = 0x800269c4;
constexpr uint32_t kRowBHigh = 0x80026a10, kRowClose = 0x80026a5c;
constexpr uint32_t kCentreFloor = 64, kCentreCeiling = 192, kOuterCeiling = 127, kBoundCeiling = 255;

bool analog(uint32_t setup, uint32_t at) { return lbu(setup + at) >= kAnalogCode; }

void sound(CPU* cpu, uint32_t effect) { CALL_RA(taos_8001409c, kCallRa, effect); }

// The receive-buffer byte an assignment code reads: channel n for 16 + n.
uint32_t channel(uint32_t buffer, uint32_t code) { return lbu(buffer + code - kChannelBias); }

int32_t distance(uint32_t value, uint32_t centre) {
  int32_t d = int32_t(value) - int32_t(centre);
  return d < 0 ? -d : d;
}

}  // namespace

// classifies the port a1 from its receive buffer a0 (status, then the type
// in the high nibble) and keeps both in the class table
void taos_800253b0(CPU* cpu) {
  charge(cpu, 16);
  uint32_t buffer = cpu->a0(), port = cpu->a1();
  sw(kPortBuffers + 4 * port, buffer);
  uint32_t cls = kClassNone;
  if (lbu(buffer) == 0) {
    switch (lbu(buffer + 1) & 0xF0) {
      case 0x50:
      case 0x70: cls = kClassAnalog; break;
      case 0x20: cls = kClassWheel; break;
      case 0x40: cls = kClassDigital; break;
      default: break;
    }
  }
  sb(kPortClasses + port, cls);
}

// a0 held between a1 and a2 (signed)
void taos_8002629c(CPU* cpu) {
  charge(cpu, 7);
  int32_t v = int32_t(cpu->a0()), lo = int32_t(cpu->a1()), hi = int32_t(cpu->a2());
  ret(cpu, uint32_t(v < lo ? lo : v > hi ? hi : v));
}

// the smaller of a0 and a1 (signed)
void taos_800262c4(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, int32_t(cpu->a0()) < int32_t(cpu->a1()) ? cpu->a0() : cpu->a1());
}

// the larger of a0 and a1 (signed)
void taos_800262e0(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, int32_t(cpu->a0()) > int32_t(cpu->a1()) ? cpu->a0() : cpu->a1());
}

// fits the centre word a0 into the capture a3 .. stack +16, and the inner
// and outer distances a1 and a2 within the centre's distance to the nearer end
void taos_800262fc(CPU* cpu) {
  charge(cpu, 24);
  uint32_t centre_at = cpu->a0(), inner_at = cpu->a1(), outer_at = cpu->a2();
  int32_t low = int32_t(cpu->a3()), high = int32_t(lw(cpu->sp() + 16));
  int32_t centre = int32_t(lw(centre_at));
  if (centre < low) centre = low;
  if (centre > high) centre = high;
  sw(centre_at, uint32_t(centre));
  int32_t d = centre - low < high - centre ? centre - low : high - centre;
  if (int32_t(lw(inner_at)) > d) sw(inner_at, uint32_t(d));
  if (int32_t(lw(outer_at)) > d) sw(outer_at, uint32_t(d));
}

// one step of the value a0 within a1 .. a2: down when a3 is set, then up
// when stack +16 is, each with the cursor sound
void taos_80026398(CPU* cpu) {
  charge(cpu, 10);
  int32_t v = int32_t(cpu->a0()), lo = int32_t(cpu->a1()), hi = int32_t(cpu->a2());
  bool down = cpu->a3() != 0, up = lw(cpu->sp() + 16) != 0;
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  if (down) {
    sound(cpu, kSoundStep);
    if (--v < lo) v = lo;
  }
  if (up) {
    sound(cpu, kSoundStep);
    if (++v > hi) v = hi;
  }
  f.leave();
  ret(cpu, uint32_t(v));
}

// whether the port a0's calibration page opens for the ControllerSetup a1: a
// type-2 controller with an analog assignment; sets the page's first state
void taos_80026424(CPU* cpu) {
  charge(cpu, 18);
  uint32_t setup = cpu->a1();
  if (lbu(kPortClasses + cpu->a0()) != kClassWheel ||
      !(analog(setup, kSetupWheel + kSlotSteer) || analog(setup, kSetupWheel + kSlotAnalogA) ||
        analog(setup, kSetupWheel + kSlotAnalogB))) {
    ret(cpu, 0);
    return;
  }
  sb(kCalibrationState, analog(setup, kSetupWheel + kSlotSteer) ? kCalibFirst : kCalibRows);
  ret(cpu, 1);
}

// moves the page's cursor a0 with the controller record a1 over the rows of
// the analog assignments of the ControllerSetup a3; v0 = the new cursor
void taos_80026490(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t cursor = cpu->a0(), rec = cpu->a1(), setup = cpu->a3();
  int32_t state = int8_t(lb(kCalibrationState));
  uint32_t d = lhu(rec + kPadPressed) | lhu(rec + kPadRepeat);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  if (state == kCalibFirst || state == kCalibSecond || !(d & (kBtnUp | kBtnDown))) return done(cursor);
  bool up = d & kBtnUp;
  sound(cpu, kSoundStep);
  uint32_t n = up ? cursor - 1 : cursor + 1;
  uint32_t k = up ? cursor : n;
  if (k > kLastCursor) return done(n);
  uint32_t target = lw((up ? kUpTable : kDownTable) + 4 * k);
  bool a = analog(setup, kSetupWheel + kSlotAnalogA), b = analog(setup, kSetupWheel + kSlotAnalogB);
  bool steer = analog(setup, kSetupWheel + kSlotSteer);
  switch (target) {
    // Up: past the rows of assignments that are buttons, to row 7 at the top.
    case 0x80026520: n = 5; [[fallthrough]];
    case 0x80026524: if (b) return done(n); n = 4; [[fallthrough]];
    case 0x80026534: if (a) return done(n); n = 1; [[fallthrough]];
    case 0x80026544: return done(steer ? n : kCalibCloseRow);
    case 0x800265b4: return done(kCalibCloseRow);
    // Down: the same from the top.
    case 0x80026584: n = 0; [[fallthrough]];
    case 0x80026588: if (steer) return done(n); n = 3; [[fallthrough]];
    case 0x80026598: if (a) return done(n); n = 5; [[fallthrough]];
    case 0x800265a8: return done(b ? n : kCalibCloseRow);
    case 0x800265b8: return done(n);
    default: rt_jump(cpu, target); return;
  }
}

// the page's frame: cursor a0, the controller records a1 (the port being
// set up) and a2 (the other), port a3, ControllerSetup at stack +16; the
// two captures, then the rows; v0 = -1 when the page closes, else 0
void taos_800265d8(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 32, .s_count = 6}> f(cpu);
  uint32_t cursor = cpu->a0(), own = cpu->a1(), other = cpu->a2(), port = cpu->a3();
  uint32_t setup = lw(f.sp() + 64 + 16);
  uint32_t wheel = setup + kSetupWheel;
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  auto close = [&](uint32_t effect) {
    sound(cpu, effect);
    sb(kCalibrationState, uint32_t(kCalibClosed));
    done(0xFFFFFFFFu);
  };
  int32_t state = int8_t(lb(kCalibrationState));
  uint32_t cls = lbu(kPortClasses + port), buffer = lw(kPortBuffers + 4 * port);
  uint32_t pressed = lhu(own + kPadPressed);
  if ((state == kCalibFirst || state == kCalibSecond) && ((pressed | lhu(other + kPadPressed)) & kBtnBack))
    return close(kSoundBack);
  if (cls != kClassWheel) return close(kSoundRefused);
  uint32_t live = channel(buffer, lbu(wheel + kSlotSteer));

  bool fit = false, capture = false;
  uint32_t taken = 0;
  if (state == kCalibFirst) {
    if (pressed & kBtnR1) {
      sound(cpu, kSoundTaken);
      sb(kCaptureLow, live);
      sb(kCalibrationState, uint32_t(kCalibSecond));
    }
    return done(0);
  }
  if (state == kCalibSecond) {
    if (!(pressed & kBtnR1)) return done(0);
    sound(cpu, kSoundTaken);
    uint32_t first = lbu(kCaptureLow);
    sb(kCaptureHigh, live);
    sb(kCaptureLow, first < live ? first : live);
    sb(kCaptureHigh, first < live ? live : first);
    sb(kCalibrationState, uint32_t(kCalibRows));
    fit = true;
  } else if (cursor <= 6) {
    uint32_t target = lw(kRowFieldTable + 4 * cursor), field;
    switch (target) {
      case 0x80026780: field = kSlotSteer; break;
      case 0x8002678c: field = kSlotAnalogA; break;
      case 0x80026798: field = kSlotAnalogB; break;
      default: rt_jump(cpu, target); return;
    }
    uint32_t code = lbu(wheel + field);
    if (code >= kAnalogCode && (pressed & kBtnR1)) {
      capture = true;
      taken = channel(buffer, code);
    }
  }

  uint32_t d = lhu(own + kPadPressed) | lhu(own + kPadRepeat) | lhu(other + kPadPressed) |
               lhu(other + kPadRepeat);
  uint32_t left = d & kBtnLeft, right = d & kBtnRight;
  // Steps the field within lo .. hi; a capture replaces the stepped value,
  // cut to the same bounds.
  auto row = [&](uint32_t at, uint32_t lo, uint32_t hi, bool from_centre) {
    uint32_t v = CALL_RA(taos_80026398, kCallRa, lbu(setup + at), lo, hi, left, right);
    if (capture) {
      uint32_t value = from_centre ? uint32_t(distance(taken, lbu(setup + kSetupCentre))) : taken;
      sound(cpu, kSoundTaken);
      v = CALL_RA(taos_8002629c, kCallRa, value, lo, hi);
    }
    sb(setup + at, v);
  };
  if (cursor <= kCalibCloseRow) {
    uint32_t target = lw(kRowTable + 4 * cursor);
    switch (target) {
      case kRowCentre: {
        uint32_t lo = CALL_RA(taos_800262e0, kCallRa, kCentreFloor, lbu(kCaptureLow));
        uint32_t hi = CALL_RA(taos_800262c4, kCallRa, kCentreCeiling, lbu(kCaptureHigh));
        row(kSetupCentre, lo, hi, false);
        fit = true;
        break;
      }
      case kRowOuter:
        row(kSetupOuter, lbu(setup + kSetupInner), kOuterCeiling, true);
        fit = true;
        break;
      case kRowInner:
        row(kSetupInner, 0, lbu(setup + kSetupOuter), true);
        fit = true;
        break;
      case kRowALow: row(kSetupALow, 1, lbu(setup + kSetupAHigh) - 1, false); break;
      case kRowAHigh: row(kSetupAHigh, lbu(setup + kSetupALow) + 1, kBoundCeiling, false); break;
      case kRowBLow: row(kSetupBLow, 1, lbu(setup + kSetupBHigh) - 1, false); break;
      case kRowBHigh: row(kSetupBHigh, lbu(setup + kSetupBLow) + 1, kBoundCeiling, false); break;
      case kRowClose:
        if ((lhu(own + kPadPressed) | lhu(other + kPadPressed)) & kBtnConfirm) return close(kSoundTaken);
        break;
      default: rt_jump(cpu, target); return;
    }
  }
  if (fit) {
    // The three bytes as words on the frame (above the fifth argument's
    // word), fitted, written back.
    uint32_t words = f.sp() + 20;
    sw(words, lbu(setup + kSetupCentre));
    sw(words + 4, lbu(setup + kSetupInner));
    sw(words + 8, lbu(setup + kSetupOuter));
    CALL_RA(taos_800262fc, kCallRa, words, words + 4, words + 8, lbu(kCaptureLow), lbu(kCaptureHigh));
    sb(setup + kSetupCentre, lw(words));
    sb(setup + kSetupInner, lw(words + 4));
    sb(setup + kSetupOuter, lw(words + 8));
  }
  done(0);
}
