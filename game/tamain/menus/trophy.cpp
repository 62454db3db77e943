// The trophy's motion and drawing: a 120-frame fly-in that ends level at
// the origin, then an optional slow spin about y; the model view draws it.
#include "game/tamain/menus/trophy_motion.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kAngleMask = 0xFFF;

}  // namespace

// starts the TrophyMotion a0 for a fly-in; v0 = its frames
void tamain_8003d170(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t t = cpu->a0();
  sh(t + kTrophyAngleX, 1216);
  sh(t + kTrophyAngleY, 1696);
  sw(t + kTrophyPos + 4, 12000);
  sh(t + kTrophyAngleZ, 0);
  sw(t + kTrophyPos, 0);
  sw(t + kTrophyPos + 8, uint32_t(-864000));
  sh(t + kTrophyFlyIn, kTrophyFlyInFrames);
  ret(cpu, kTrophyFlyInFrames);
}

// one frame of the TrophyMotion a0: a fly-in step while frames are left,
// else a spin step about y when a1 asks for one
void tamain_8003d1a8(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t t = cpu->a0();
  if (int16_t(lhu(t + kTrophyFlyIn)) >= 1) {
    sh(t + kTrophyAngleX, (lhu(t + kTrophyAngleX) + 24) & kAngleMask);
    sh(t + kTrophyAngleY, (lhu(t + kTrophyAngleY) + 20) & kAngleMask);
    sh(t + kTrophyAngleZ, lhu(t + kTrophyAngleZ) & kAngleMask);
    sh(t + kTrophyFlyIn, lhu(t + kTrophyFlyIn) - 1);
    sw(t + kTrophyPos + 4, lw(t + kTrophyPos + 4) - 100);
    sw(t + kTrophyPos + 8, lw(t + kTrophyPos + 8) + 7200);
  } else if (cpu->a1() != 0) {
    sh(t + kTrophyAngleY, (lhu(t + kTrophyAngleY) + 12) & kAngleMask);
  }
}

// draws the TrophyMotion a0 into entry a1 centred at (a2, a3) through the
// model view, its own stack words +16 .. +48 (pivot, file, an unread word,
// palette, page, page low half, projection distance, background red and
// green) passed on after the record's angles and position
void tamain_8003d23c(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t t = cpu->a0(), sp0 = cpu->sp();
  const uint32_t e = cpu->a1(), x = cpu->a2(), y = cpu->a3();
  uint32_t in[9];
  for (uint32_t i = 0; i < 9; ++i) in[i] = lw(sp0 + 16 + 4 * i);
  GuestFrame<{.size = 96, .ra_at = 88}> f(cpu);
  const uint32_t words[17] = {0,
                              0,
                              uint32_t(int32_t(int16_t(lhu(t + kTrophyAngleX)))),
                              uint32_t(int32_t(int16_t(lhu(t + kTrophyAngleY)))),
                              uint32_t(int32_t(int16_t(lhu(t + kTrophyAngleZ)))),
                              lw(t + kTrophyPos),
                              lw(t + kTrophyPos + 4),
                              lw(t + kTrophyPos + 8),
                              in[0],
                              in[1],
                              in[2],
                              in[3] & 0xFFFF,
                              in[4],
                              in[5] & 0xFFFF,
                              in[6],
                              in[7],
                              in[8]};
  for (uint32_t i = 0; i < 17; ++i) sw(f.sp() + 16 + 4 * i, words[i]);
  ret(cpu, CALL_RA(tamain_8003cedc, 0x8003d2ec, e, x, y, 0));
  f.leave();
}
