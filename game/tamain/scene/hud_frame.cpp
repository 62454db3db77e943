// The race HUD of a frame: the replay title or the HUD of the race kind,
// the pause menu, and the drawing area of the buffer half being drawn under
// all of it; the HUD main picks the race kind's composer from the
// executable's table.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kDrawnBuffer = 0x800bfea0 + kDisplayWorkIndex;  // DisplayState: the buffer being drawn
constexpr uint32_t kHalfHeight = 240;
constexpr uint32_t kAreaFarCorner = 239 << 10 | 319;  // (319, 239) from the half's top

// The HUD main's table of its call blocks by race kind, and the blocks.
constexpr uint32_t kHudComposers = 0x8008c858;
constexpr uint32_t kLastRaceKind = 5;
constexpr uint32_t kEndComposerA = 0x8003056c, kEndComposerB = 0x8003057c, kRaceComposer = 0x8003058c;
constexpr uint32_t kLicenceComposer = 0x8003059c, kCentredComposer = 0x800305ac, kSplitComposer = 0x800305bc;
constexpr uint32_t kCountdownY = 110;
constexpr uint32_t kChoiceOffered = kControlsLocked;  // signed byte: the choice buttons are up

}  // namespace

// the 2D layer of the frame of view a0 (0, or 1 for the split screen's
// one call): the replay title while the view's camera shows the replay
// whole, else the HUD main; the pause menu; then the drawing area of the
// buffer half being drawn, linked last so that it is drawn first
void tamain_8002b5e8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t view = cpu->a0();
  if (lh(kCamera0 + kCamRecordSize * view + kCamFullView) != 0)
    CALL_RA(tamain_80030470, kCallRa, view);
  else
    CALL(tamain_80030510);
  CALL(tamain_8002d198);
  const uint32_t top = (lw(kDrawnBuffer) != 0) != (view != 0) ? kHalfHeight : 0;
  CALL_RA(tamain_8006f478, kCallRa, lw(kHudWord), top << 11, top << 10, (top << 10) + kAreaFarCorner);
  f.leave();
}

// the HUD of the race: the replay label, the choice buttons while offered,
// then the composer the executable's table gives the race kind (none past
// kind 5)
void tamain_80030510(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8002ff10);
  if (int8_t(lbu(kChoiceOffered)) != 0) CALL(tamain_80030c68);
  const uint32_t kind = lbu(kRaceKind);
  if (kind > kLastRaceKind) {
    f.leave();
    return;
  }
  const uint32_t target = lw(kHudComposers + 4 * kind);
  switch (target) {
    case kEndComposerA: CALL(tamain_80025f9c); break;
    case kEndComposerB: CALL(tamain_80026374); break;
    case kRaceComposer: CALL(tamain_800232fc); break;
    case kLicenceComposer: CALL(tamain_8002a2c8); break;
    case kCentredComposer: CALL(tamain_80023524); break;
    case kSplitComposer:
      CALL(tamain_8002e330);
      CALL_RA(tamain_800305e4, kCallRa, lw(kHudWord), kCountdownY);
      break;
    default: f.leave(); rt_jump(cpu, target); return;
  }
  f.leave();
}
