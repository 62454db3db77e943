// The tyres' work: each wheel on a class-0 surface adds its load times its
// slip and side force over the step to a running total, which the image's
// range cells turn into the scale of the wheel's load for the next frame's
// grip and a signed level for display; the first wheel worn past the
// warning scale latches the car's status bits.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12;
using physics::mul12_wide;

namespace {

constexpr uint32_t kWheelWorkStage = 0x8005d6e0;

// The status bits read as bits 18 and 19 of the word at +56.
constexpr uint32_t kStatusWord = kObjStatusFlags - 2;
constexpr uint32_t kStatusWordShift = 16;

inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }

// (n x 4,096) / d on 64 bits through the game's division, its low word;
// a zero d gives 0 and the division's diagnostic.
int32_t fraction(CPU* cpu, int32_t n, int32_t d) {
  const uint64_t m = uint64_t(int64_t(n) * 4096);
  return int32_t(CALL_RA(tamain_8001e4a8, kCallRa, uint32_t(m), uint32_t(m >> 32), uint32_t(d),
                         sra(uint32_t(d), 31)));
}

}  // namespace

// the tyres' work of car a0 over the step word: each wheel's running total
// on a class-0 surface, its load scale and level from the range cells, and
// the status bits latched by the first wheel worn past the warning scale
void tamain_8005d6e0(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t car = cpu->a0();
  const int32_t dt = s32_at(kDynamicsStep);
  const int32_t sprung = s32_at(car + kObjSprungLoadRear);
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t wheel = obj_wheel(car, w), j = w / 2;
    sb(wheel + kWbWorkStep, 0);
    const int32_t weight = s32_at(wheel + kWbContactWeight);
    if (lbu(wheel + kWbDragClass) == 0 && weight != 0) {
      const int32_t v = int32_t(uint32_t(weight) + uint32_t(sprung)) / 3;
      const int32_t slip = mul12(s16_at(wheel + kWbSlipMagnitude), s16_at(car + kObjWorkSlipGain + 2 * j));
      const int32_t side = mul12(s16_at(wheel + kWbLatForceAbs), s16_at(car + kObjWorkSideGain + 2 * j));
      const int32_t s = slip + side;
      const int32_t inc = physics::step_mul(dt, mul12(v, s));
      sw(wheel + kWbWheelWork, lw(wheel + kWbWheelWork) + uint32_t(inc));
      sb(wheel + kWbWorkStep, uint32_t(inc > 255 ? 255 : inc));
    }
    loop_edge(cpu, 40, kWheelWorkStage);
  }

  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t wheel = obj_wheel(car, w);
    const int32_t limit = s32_at(kWorkLimit), knee = s32_at(kWorkKnee), low = s32_at(kWorkLowLimit);
    const int32_t loss_limit = s32_at(kWorkLossAtLimit), loss_knee = s32_at(kWorkLossAtKnee);
    const int32_t x = s32_at(wheel + kWbWheelWork);
    uint32_t scale;
    int32_t level;
    if (x >= limit) {
      sw(wheel + kWbWheelWork, uint32_t(limit));
      scale = 4096 - (uint32_t(loss_limit) & 0xFFFF);
      level = 127;
    } else if (x >= knee) {
      const int32_t fr = fraction(cpu, int32_t(uint32_t(x) - uint32_t(knee)),
                                  int32_t(uint32_t(limit) - uint32_t(knee)));
      scale = 4096 - uint32_t(mul12_wide(int32_t(uint32_t(loss_limit) - uint32_t(loss_knee)), fr)) -
              (uint32_t(loss_knee) & 0xFFFF);
      level = fr < 4096 ? 64 + int32_t(sra(uint32_t(fr), 6)) : 127;
    } else if (x >= 0) {
      const int32_t fr = fraction(cpu, x, knee);
      scale = 4096 - uint32_t(mul12_wide(loss_knee, fr));
      level = fr < 4096 ? int32_t(sra(uint32_t(fr), 6)) : 63;
    } else if (x >= low) {
      const int32_t fr = fraction(cpu, int32_t(0 - uint32_t(x)), int32_t(0 - uint32_t(low)));
      scale = 4096 - uint32_t(mul12_wide(s32_at(kWorkLossAtLow), fr));
      level = fr < 4096 ? -int32_t(sra(uint32_t(fr), 6)) : -63;
    } else {
      scale = 4096;
      level = -128;
    }
    sh(wheel + kWbLoadScale, scale);
    sb(wheel + kWbWorkLevel, uint32_t(level));
    loop_edge(cpu, 45, kWheelWorkStage);
  }

  const uint32_t latched = (kStatusWorkLatchA | kStatusWorkLatchB) << kStatusWordShift;
  const uint32_t status = lw(car + kStatusWord);
  if ((status & latched) == 0) {
    const int32_t warn = s32_at(kWorkWarnScale);
    for (uint32_t w = 0; w < kWheels; ++w) {
      const uint32_t wheel = obj_wheel(car, w);
      if (s32_at(wheel + kWbWheelWork) >= 0 && s16_at(wheel + kWbLoadScale) < warn) {
        uint32_t bits = kStatusWorkLatchA;
        if (lbu(car + kObjDriverKind) != 0) bits |= kStatusWorkLatchB;
        sw(car + kStatusWord, status | bits << kStatusWordShift);
        break;
      }
      loop_edge(cpu, 10, kWheelWorkStage);
    }
  }
  f.leave();
}
