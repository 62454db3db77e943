// The race's controller read: once a frame the controller library polls both
// ports, then each of the three control records takes its pad's data: the
// button words with edges and auto-repeat, the driving controls as control
// bits, and for analogue pads the steering, throttle and brake values, by
// the player's button layout and calibrations. With the records' resets and
// their set-up at the start of a race.
#include "game/tamain/race/control_record.h"
#include "game/common/sdk/pad/pad_module.h"
#include "game/common/cars/race_entry.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kTwoPlayerKind = 2;
constexpr uint32_t kSecondSocket = 4;
constexpr uint32_t kNoPort = 0xFFFF;       // the port halfword of a record not read
constexpr uint32_t kSteerCleared = 0x80;
constexpr uint32_t kRepeatFirst = 15, kRepeatInterval = 5;
constexpr uint32_t kSteerFull = 64, kPedalFull = 15;
constexpr uint32_t kReversedBelow = 128;   // a pedal span under the centre counts the other way
constexpr uint32_t kRecvAnalogue = kRecvData + 2;  // the analogue bytes follow the button word

// The map bytes that set control bits from held buttons, in the order the
// mapping tests them.
constexpr struct {
  uint32_t map, bit;
} kButtonBits[] = {{kMapThrottle, kCtlThrottle}, {kMapBrake, kCtlBrake},   {kMapButtons, kCtlButton9},
                   {kMapButtons + 1, kCtlGearUp}, {kMapButtons + 2, kCtlGearDown},
                   {kMapButtons + 3, kCtlButton10}, {kMapExtra0, kCtlExtra0}, {kMapExtra1, kCtlExtra1}};

// The analogue byte a selector of 16 or more names.
uint32_t analogue_byte(uint32_t data, uint32_t selector) {
  return lbu(data + kRecvAnalogue + (selector & 15));
}

}  // namespace

// clears record a0's analogue values: no steering, no pedals
void tamain_80028a28(CPU* cpu) {
  charge(cpu, 6);
  uint32_t r = cpu->a0();
  sb(r + kCrAnalogue, 0);
  sb(r + kCrSteer, kSteerCleared);
  sb(r + kCrThrottle, 0);
  sb(r + kCrBrake, 0);
}

// resets record a0 as if its pad were gone: disconnected, the library's
// button state reset, no control bits
void tamain_80028a40(CPU* cpu) {
  charge(cpu, 9);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t r = cpu->s(0) = cpu->a0();
  sb(r + kCrConnected, 0);
  CALL_RA(tamain_8007a754, kCallRa, r + kCrPad);
  sh(r + kCrNewBits, 0);
  sh(r + kCrBits, 0);
  CALL_RA(tamain_80028a28, kCallRa, r);
  f.leave();
}

// the race-start set-up of the three records: the players' ports (a second
// pad only in the two-player race), the pad settings' defaults where none
// were written, the default auto-repeat, every record reset
void tamain_80028a7c(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kPlayer2Port, 0xFF);
  sb(kPlayer1Port, 0);
  if (lbu(kRaceKind) == kTwoPlayerKind) sb(kPlayer2Port, kSecondSocket);
  CALL_RA(tamain_8006f38c, kCallRa, kPadSettings1);
  CALL_RA(tamain_8006f38c, kCallRa, kPadSettings2);
  sb(kRepeatDefaultEntry + kRepeatDelay, kRepeatFirst);
  sb(kRepeatDefaultEntry + kRepeatPeriod, kRepeatInterval);
  CALL_RA(tamain_80028a40, kCallRa, kControlA);
  CALL_RA(tamain_80028a40, kCallRa, kControlB);
  CALL_RA(tamain_80028a40, kCallRa, kControlC);
  sh(kControlC + kCrPort, kNoPort);
  sh(kControlA + kCrPort, lb(kPlayer1Port));
  sh(kControlB + kCrPort, lb(kPlayer2Port));
  f.leave();
}

// the pedal value 0 .. 15 of selector a0 from the received data a2 with the
// calibration a3 (low, high); a digital selector gives 0. With the reverse
// flag (sp + 16) a span below the centre runs the other way.
void tamain_80028b70(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t selector = cpu->a0(), data = cpu->a2(), cal = cpu->a3();
  const uint32_t reverse = arg<4>(cpu);
  if (selector < kAnalogueSelector) {
    ret(cpu, 0);
    return;
  }
  const uint32_t v = analogue_byte(data, selector);
  const uint32_t low = lbu(cal + kCalLow), high = lbu(cal + kCalHigh);
  uint32_t x;
  if (slt(v, low))
    x = 0;
  else if (slt(high, v))
    x = high - low;
  else
    x = v - low;
  // The game's calibrations keep high above low; the divider's answer
  // stands for one that does not (the readers take the low four bits).
  if (high == low) rt_break(cpu, 0x80028b70);
  x = quot_s(x * kPedalFull, high - low);
  charge(cpu, 8);
  if (reverse != 0 && high < kReversedBelow) x = kPedalFull - x;
  ret(cpu, x);
}

// the driving controls of record a0 from the received data a1 by the map a2:
// steering from the direction buttons or an axis calibrated by a3 (centre,
// dead zone, range), the pedals by the calibrations at sp + 16 and sp + 20
// (reverse flag sp + 24), then the buttons' control bits
void tamain_80028c10(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t r = cpu->a0(), data = cpu->a1(), map = cpu->a2(), steer_cal = cpu->a3();
  const uint32_t throttle_cal = arg<4>(cpu), brake_cal = arg<5>(cpu), reverse = arg<6>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  cpu->s(0) = r, cpu->s(1) = data, cpu->s(2) = map;
  cpu->s(3) = throttle_cal, cpu->s(4) = brake_cal, cpu->s(5) = reverse;
  CALL_RA(tamain_80028a28, kCallRa, r);
  uint32_t bits = lhu(r + kCrBits);
  const uint32_t steer = lbu(map + kMapSteer);
  if (steer < kAnalogueSelector) {
    const uint32_t held = lhu(r + kCrHeld);
    if (held & kBtnLeft) bits |= kCtlLeft;
    if (held & kBtnRight) bits |= kCtlRight;
    if ((bits & (kCtlLeft | kCtlRight)) == (kCtlLeft | kCtlRight)) bits &= ~(kCtlLeft | kCtlRight);
  } else {
    const int32_t d = int32_t(analogue_byte(data, steer)) - int32_t(lbu(steer_cal + kCalCentre));
    const int32_t zone = int32_t(lbu(steer_cal + kCalDeadZone));
    const int32_t range = int32_t(lbu(steer_cal + kCalRange));
    const int32_t span = zone == range ? 1 : range - zone;
    const int32_t m = (d < 0 ? -d : d) - zone;
    int32_t value = 0;
    if (m >= 0) value = int32_t(quot_s(uint32_t((m < span ? m : span) * int32_t(kSteerFull)), uint32_t(span)));
    if (d < 0) value = -value;
    sb(r + kCrSteer, uint32_t(value));
    sb(r + kCrAnalogue, lbu(r + kCrAnalogue) | kAnSteer);
    charge(cpu, 24);
  }
  sh(r + kCrBits, bits);
  uint32_t v = CALL_RA(tamain_80028b70, kCallRa, lbu(map + kMapThrottle), r, data, throttle_cal, reverse);
  sb(r + kCrThrottle, v);
  v = CALL_RA(tamain_80028b70, kCallRa, lbu(map + kMapBrake), r, data, brake_cal, reverse);
  sb(r + kCrBrake, v);
  if (lbu(map + kMapThrottle) >= kAnalogueSelector) sb(r + kCrAnalogue, lbu(r + kCrAnalogue) | kAnThrottle);
  if (lbu(map + kMapBrake) >= kAnalogueSelector) sb(r + kCrAnalogue, lbu(r + kCrAnalogue) | kAnBrake);
  const uint32_t held = lhu(r + kCrHeld);
  bits = lhu(r + kCrBits);
  for (const auto& b : kButtonBits) {
    if (held & (1u << (lbu(map + b.map) & 31))) bits |= b.bit;
    loop_edge(cpu, 7, 0x80028c10);
  }
  sh(r + kCrBits, bits);
  f.leave();
}

// reads the pad of record a0 with the settings a1: a silent pad resets a
// connected record; an answering one of a handled type is mapped by its
// type's map and calibrations, any other type resets it. The bits set this
// frame are kept unless the pad has only now connected.
void tamain_80028ec8(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 32, .s_count = 5}> f(cpu);
  const uint32_t r = cpu->s(0) = cpu->a0();
  const uint32_t settings = cpu->s(1) = cpu->a1();
  if (lhu(r + kCrPort) == kNoPort) {
    f.leave();
    return;
  }
  const uint32_t data = cpu->s(2) = CALL_RA(tamain_8007a7b4, kCallRa, lh(r + kCrPort));
  if (lbu(data + kRecvStatus) != 0) {
    if (lbu(r + kCrConnected) != 0) CALL_RA(tamain_80028a40, kCallRa, r);
    f.leave();
    return;
  }
  const uint32_t was = cpu->s(3) = lbu(r + kCrConnected);
  const uint32_t old_bits = cpu->s(4) = lhu(r + kCrBits);
  sb(r + kCrConnected, 1);
  sh(r + kCrBits, 0);
  sb(r + kCrAnalogue, 0);
  CALL_RA(tamain_8007a7f4, kCallRa, r + kCrPad, data);
  const uint32_t type = lbu(data + kRecvIdentity) & 0xF0;
  sb(r + kCrType, type);
  switch (type) {
    case kPadType50:
    case kPadType70:
      CALL_RA(tamain_80028c10, kCallRa, r, data, settings + kPadMap50, kFixedSteerCal, settings + kPadThrottle50,
              settings + kPadBrake50, 1u);
      break;
    case kPadType20:
      CALL_RA(tamain_80028c10, kCallRa, r, data, settings + kPadMap20, settings + kPadSteer20,
              settings + kPadThrottle20, settings + kPadBrake20, 0u);
      sb(r + kCrAnalogue, lbu(r + kCrAnalogue) | kAnType20);
      break;
    case kPadType40:
      CALL_RA(tamain_80028c10, kCallRa, r, data, settings + kPadMap40, kFixedSteerCal, kFixedPedalCal,
              kFixedPedalCal, 0u);
      break;
    default:
      CALL_RA(tamain_80028a40, kCallRa, r);
      break;
  }
  const uint32_t bits = lhu(r + kCrBits);
  sh(r + kCrNewBits, was == 1 ? bits & ~old_bits : 0);
  f.leave();
}

// the race's controller read: the library polls both ports, then the first
// player's record, the second's and the playback record take their pads
void tamain_80029090(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007a924, kCallRa);
  CALL_RA(tamain_80028ec8, kCallRa, kControlA, kPadSettings1);
  CALL_RA(tamain_80028ec8, kCallRa, kControlB, kPadSettings2);
  CALL_RA(tamain_80028ec8, kCallRa, kControlC, kPadSettings1);
  f.leave();
}
