// The race scene's callbacks around the logic: the frame start, the exit
// test that ends the race's frame loop with the session result (or a
// replay when its stream has played out), the draw of one view, of the
// split screen's two or of one full-height view on the buffer's second
// half, and the frame end. With more than one view the callbacks prepare
// and draw the buffers themselves and tell the runner so.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/scene_record.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kReplaying = 1;
constexpr uint32_t kTwoPlayers = 2, kLicence = 4;
constexpr uint32_t kOneView = 0, kSplitScreen = 1, kFullView = 2;
constexpr uint32_t kViewOnly = 0, kViewFirst = 1, kViewSecond = 2;  // the scene's a0
constexpr uint32_t kHalf0 = 0, kHalf1 = 1;
constexpr uint32_t kBriefUpload = 0x801a300c;  // the briefing's pending image upload

void scene(CPU* cpu, uint32_t view) { CALL_RA(tamain_8002b8a0, kCallRa, view); }

// Prepares the buffer's second half and switches to its primitives.
void second_half(CPU* cpu) {
  CALL_RA(tamain_80070220, kCallRa, kHalf1);
  CALL_RA(tamain_8007029c, kCallRa, kHalf1);
}

// True when car n's control stream has ended, or it has none.
bool stream_over(CPU* cpu, uint32_t n) {
  return CALL_RA(tamain_8002d828, kCallRa, lw(kCars + kCarSize * n + kCarStream)) != 0;
}

}  // namespace

// while the race state shows the briefing, its pending picture uploaded
void tamain_8002a0ec(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t state = lhu(kRaceState);
  if (state != kStateBrief && state != kStateBriefSecond) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8006f778, kCallRa, kBriefUpload);
  f.leave();
}

// the exit test: v0 = the session result; a replay ends with 3 once a
// player's stream has played out (either one in the two-player race)
void tamain_8002b414(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(kReplay) == kReplaying &&
      ((lbu(kRaceKind) == kTwoPlayers && stream_over(cpu, 1)) || stream_over(cpu, 0))) {
    ret(cpu, kResultOver);
    f.leave();
    return;
  }
  ret(cpu, lb(kSessionResult));
  f.leave();
}

// the frame start: with more than one view, the buffer's first half is
// prepared here and not by the runner
void tamain_8002b56c(CPU* cpu) {
  charge(cpu, 6);
  if (lb(kViewLayout) == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_80070220, kCallRa, kHalf0);
  CALL_RA(tamain_8007029c, kCallRa, kHalf0);
  f.leave();
}

// the frame end: the second half's ordering table drawn when the callbacks
// keep the buffers; the briefing's picture in a licence test
void tamain_8002b5a0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lb(kViewLayout) != 0) CALL_RA(tamain_800702d8, kCallRa, kHalf1);
  if (lbu(kRaceKind) == kLicence) CALL(tamain_8002a0ec);
  f.leave();
}

// the draw: the split screen's two views (the HUD over the first), or one
// view on the camera the race follows, full height on the second half in
// the two-player replay; the runner told whether it keeps the buffers
void tamain_8002ba28(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = 0;
  switch (int32_t(lb(kViewLayout))) {
    case kSplitScreen:
      sw(kActiveCamera, kCamera1);
      scene(cpu, kViewFirst);
      CALL_RA(tamain_8002b5e8, kCallRa, kViewFirst);
      CALL_RA(tamain_80086b5c, kCallRa, 0u);
      CALL_RA(tamain_800702d8, kCallRa, kHalf0);
      second_half(cpu);
      sw(kActiveCamera, kCamera0);
      scene(cpu, kViewSecond);
      cpu->s(0) = 1;
      break;
    case kOneView:
      sw(kActiveCamera, CALL(tamain_8001e2d4));
      scene(cpu, kViewOnly);
      CALL_RA(tamain_8002b5e8, kCallRa, kViewOnly);
      break;
    case kFullView:
      CALL_RA(tamain_80086b5c, kCallRa, 0u);
      second_half(cpu);
      cpu->s(0) = 1;
      sw(kActiveCamera, CALL(tamain_8001e2d4));
      scene(cpu, kViewOnly);
      CALL_RA(tamain_8002b5e8, kCallRa, kViewOnly);
      break;
    default: break;
  }
  sb(lw(kRaceScene) + kSceneOwnBuffers, cpu->s(0));
  f.leave();
}
