// The countdowns at a race's end: three seconds in the finish states 6 and
// 7, after which the race's frame loop ends with code 3, and the eight
// seconds of state 6 after which it ends with code 2, the replay. The race's
// end steps run the steps inline; these are the routines their tables and
// the game's data name.
#include "game/common/cars/race_entry.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kStateWait = 6, kStateFinish = 7;
constexpr uint32_t kFinishSeconds = 3, kEndSeconds = 8;
constexpr uint32_t kVariantFinish = 2;  // the race variant whose end starts the finish countdown

// the state a0 with its timer at a1 seconds of frames; v0 = the frames
void start(CPU* cpu, uint32_t state, uint32_t seconds) {
  const uint32_t frames = seconds * lw(kStepRate);
  sh(kRaceState, state);
  sh(kRaceStateTimer, frames);
  ret(cpu, frames);
}

}  // namespace

// the finish countdown in state 6: three seconds of frames
void tamain_80023444(CPU* cpu) {
  charge(cpu, 11);
  start(cpu, kStateWait, kFinishSeconds);
}

// the finish countdown in state 7: three seconds of frames
void tamain_80023470(CPU* cpu) {
  charge(cpu, 11);
  start(cpu, kStateFinish, kFinishSeconds);
}

// the race's end action of variant 2: the finish countdown in state 7;
// other variants start nothing
void tamain_8002349c(CPU* cpu) {
  charge(cpu, 5);
  if (lbu(kRaceVariant) != kVariantFinish) return;
  charge(cpu, 8);
  start(cpu, kStateFinish, kFinishSeconds);
}

// the finish countdown's frame: in states 6 and 7 the timer counts down,
// and the frame after it reached 0 ends the race with code 3
void tamain_800234cc(CPU* cpu) {
  charge(cpu, 6);
  const int32_t s = int16_t(lhu(kRaceState));
  if (s != int32_t(kStateWait) && s != int32_t(kStateFinish)) return;
  charge(cpu, 6);
  const uint32_t c = lhu(kRaceStateTimer) - 1;
  sh(kRaceStateTimer, c);
  if (int16_t(c) == -1) sb(kSessionResult, kResultOver);
}

// the end countdown: state 6, eight seconds of frames
void tamain_8002630c(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t frames = kEndSeconds * lw(kStepRate);
  sh(kRaceState, kStateWait);
  sh(kRaceStateTimer, frames);
}
TA_COPIES(tamain_8002630c, tamain_800264a0);

// the end countdown's frame: in state 6 the timer counts down, and the
// frame it reaches 0 ends the race with code 2, its replay
void tamain_80026334(CPU* cpu) {
  charge(cpu, 5);
  if (int16_t(lhu(kRaceState)) != int32_t(kStateWait)) return;
  charge(cpu, 7);
  const uint32_t t = lhu(kRaceStateTimer);
  sh(kRaceStateTimer, t - 1);
  if (int16_t(t) == 1) sb(kSessionResult, kResultReplay);
}
TA_COPIES(tamain_80026334, tamain_800264c8);
