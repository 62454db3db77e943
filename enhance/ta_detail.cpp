// Full-detail cars and precise section transforms. Every car is drawn with
// its finest body and wheels, a car the game would have drawn coarser
// charged a third of its time so that the game's pace stays its own; and
// each section's translation is handed to geometry correction as the
// double it stands for, from the same inputs the game rounded.
#include <cstdint>

#include "enhance/ta_detail.h"
#include "game/hooks/course_objects.h"
#include "enhance/ta_track.h"
#include "game/common/maths/view_work.h"
#include "settings/config.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

int32_t car_lod_natural = -2;

namespace {

// The level choices' callers.
constexpr uint32_t kObjectLodReturn = 0x8002f388;  // the course-object driver
constexpr uint32_t kCarLodReturn = 0x8006cc90;     // the car-model driver, for a car body
// The car draw's wheel drawing; wheel model 0 is the finest.
constexpr uint32_t kCarWheelsReturn = 0x80021d14;

// A coarse car's full-detail draw is charged this part of its cycles.
constexpr uint64_t kFullDetailShare = 3;

// The section transform: the view position less its coarse part is
// rotated in 1/256 units; its result is in 1/4,096 of those.
constexpr uint32_t kFineShift = 8;
constexpr double kFineUnit = 256.0, kRotUnit = 4096.0;
constexpr uint32_t kMaxScale = 16;

// The routine's own rounding of a difference: the low 16 bits, signed, of
// its 32 bits shifted right logically by 8.
int64_t fine(uint32_t d) { return int16_t(uint16_t(d >> kFineShift)); }

}  // namespace

void hook_model_lod(CPU* cpu, NativeFn body) {
  const uint32_t ra = cpu->ra();
  if (ra == kObjectLodReturn) return ta_track_object_lod(cpu, body);
  body(cpu);
  if (ra != kCarLodReturn) return;
  car_lod_natural = int32_t(cpu->v0());
  if (g_cfg.full_detail_cars == 1 && car_lod_natural > 0) cpu->v0() = 0;
}

void hook_car_draw(CPU* cpu, NativeFn body) {
  if (g_cfg.full_detail_cars == 0) return body(cpu);
  car_lod_natural = -2;
  const uint64_t start = cpu->cycles;
  events_freeze(cpu);
  body(cpu);
  if (car_lod_natural > 0) cpu->cycles = start + (cpu->cycles - start) / kFullDetailShare;
  events_thaw(cpu);
}

void hook_wheel_lod(CPU* cpu, NativeFn body) {
  if (g_cfg.full_detail_cars == 1 && cpu->ra() == kCarWheelsReturn) cpu->a2() = 0;
  body(cpu);
}

void hook_object_xform(CPU* cpu, NativeFn body) {
  const uint32_t pw = cpu->a0();
  body(cpu);
  if (g_cfg.pgxp != 1) return;
  const uint32_t s = lhu(pw + kPwSecScale);
  if (s >= kMaxScale) return;

  uint32_t d[3];
  for (uint32_t j = 0; j < 3; ++j) d[j] = lw(pw + kPwEye + 4 * j) - lw(pw + kPwEyeHigh + 4 * j);
  double t[3];
  for (uint32_t i = 0; i < 3; ++i) {
    int64_t sum = 0;
    double exact = 0;
    for (uint32_t j = 0; j < 3; ++j) {
      const int32_t m = int16_t(lhu(pw + kPwViewRot + 6 * i + 2 * j));
      sum += fine(d[j]) * m;
      exact += m * double(int32_t(d[j])) / kFineUnit;
    }
    const int64_t q = sum >> 12;
    const int32_t stored = int32_t(lw(pw + kPwEyeLow + 4 * i));
    if (stored != q) return;  // not the record this hook knows
    // The rounded rotated difference enters the translation less its coarse
    // term in rows 0 and 2; row 1's matrix row is negated, so it enters the
    // other way there.
    const double correction = (stored - exact / kRotUnit) / double(uint64_t(1) << s);
    const double tr = int32_t(lw(pw + kPwTrCopy + 4 * i));
    t[i] = i == 1 ? tr - correction : tr + correction;
  }
  gte_precise_tr(t);
}
