// tamenu's volume ramps of its music: a ramp record set up to move a value
// to a target in whole frames of the sequencer, and the player's ramp built
// on it, which the sequencer's frame steps on the player's volume.
#include "game/common/sound/sound_lib.h"
#include "runtime/guest.h"

// sets up the ramp record a0 to move the 16-bit value a1 to a2 over a3
// milliseconds at the sequencer's frame rate (at least one frame): a step a
// frame, and one unit more on the frames where the remainder carries, so
// that the value ends on the target; a ramp to the value itself ends at once
void tamenu_8002fd1c(CPU* cpu) {
  charge(cpu, 30);
  uint32_t ramp = cpu->a0(), ms = cpu->a3();
  int32_t from = int16_t(cpu->a1()), to = int16_t(cpu->a2());
  uint32_t rate = lhu(kTamenuSoundLib.seq_state + kSeqRate);
  int32_t frames = int32_t(quot_s(rate * ms, 1000));
  if (frames < 1) frames = 1;
  int32_t difference = to - from;
  if (difference == 0) {
    sh(ramp + kFdSteps, 0);
    sh(ramp + kFdDenominator, 0);
    return;
  }
  charge(cpu, 20);
  int32_t sign = difference < 0 ? -1 : 1;
  uint32_t magnitude = uint32_t(difference * sign);
  uint32_t step = magnitude / uint32_t(frames), remainder = magnitude % uint32_t(frames);
  sh(ramp + kFdChange, uint32_t(sign * int32_t(step)));
  sh(ramp + kFdExtra, remainder != 0 ? uint32_t(sign) : 0);
  sh(ramp + kFdNumerator, remainder);
  sh(ramp + kFdError, uint32_t(frames / 2));
  sh(ramp + kFdDenominator, uint32_t(frames));
  sh(ramp + kFdSteps, uint32_t(frames));
}

// ramps player a0's volume to a1 over a2 milliseconds; it does not wait
void tamenu_8002fe54(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t player = cpu->a0(), target = cpu->a1(), ms = cpu->a2();
  CALL_RA(tamenu_8002fd1c, kCallRa, player + kPlFade, lhu(player + kPlVolume), target, ms);
  f.leave();
}
