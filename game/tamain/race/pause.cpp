// The race's pause: the pause button holds and resumes the race, a pad that
// stops answering holds it by itself, and while it is held a vertical menu
// of the current pause list resumes the race, ends it with a session result
// or toggles the race option. The menu's box is laid out here for the HUD
// to draw. The port's restart entry works through the three stubs.
#include "game/hooks/pause.h"
#include "game/common/sdk/pad/pad_module.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kTwoPlayerKind = 2;
constexpr uint32_t kReplaying = 1;
constexpr uint32_t kSilentFrames = 2;  // a third silent frame in a row holds the race
constexpr uint32_t kPortsPerSocket = 4;
constexpr uint32_t kSoundMove = 0, kSoundPause = 2, kSoundConfirm = 4;
constexpr uint32_t kMoveBits = kBtnUp | kBtnDown;
constexpr uint32_t kScreenWidth = 320, kScreenHeight = 240;
constexpr uint32_t kCharWidth = 9, kLineHeight = 10, kBoxMargin = 4;

void toggle(uint32_t cell) { sb(cell, lbu(cell) == 0 ? 1 : 0); }

bool two_players() { return lbu(kRaceKind) == kTwoPlayerKind; }

// One port's no-answer count: reset by an answer, else counted up, and on
// its third frame the race is held. True when it held the race.
bool count_silence(CPU* cpu, uint32_t port, uint32_t count) {
  if (CALL_RA(tamain_8002cce4, kCallRa, port) != 0) {
    sb(count, 0);
    return false;
  }
  sb(count, lbu(count) + 1);
  if (lbu(count) <= kSilentFrames) return false;
  sb(count, kSilentFrames + 1);
  sb(kPauseState, 1);
  return true;
}

}  // namespace

// v0 = 1 when the pad of port a0 (0 or 1) answered this frame
void tamain_8002cce4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t data = CALL_RA(tamain_8007a7b4, kCallRa, kPortsPerSocket * cpu->a0());
  ret(cpu, lbu(data + kRecvStatus) == 0 ? 1 : 0);
  f.leave();
}

// the pad-loss check: a pad silent for three frames in a row holds the race
// (the second player's only in the two-player race); a replay counts nothing
void tamain_8002cd08(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(kReplay) == kReplaying) {
    sb(kPauseSilent0, 0);
    sb(kPauseSilent1, 0);
  } else if (!count_silence(cpu, 0, kPauseSilent0) && two_players()) {
    count_silence(cpu, 1, kPauseSilent1);
  }
  f.leave();
}

// makes a0 the current pause list, the default list when a0 is 0
void tamain_8002ce14_orig(CPU* cpu) {
  charge(cpu, 6);
  sw(kPauseList, cpu->a0() != 0 ? cpu->a0() : kPauseDefaultList);
}

// The pause list's entry: the restart patch relocates the list.
void tamain_8002ce14(CPU* cpu) {
  hook_stub(cpu, hook_pause_list, tamain_8002ce14_orig, HookGate::kOffInBothModes);
}

// lays the pause menu out for the current list and lets the race run: the
// box 9 pixels a character of the longest text less one, 10 a line, each
// with a 4-pixel margin, centred on the screen
void tamain_8002ce30_orig(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  sb(kPauseState, 0);
  sb(kPauseSilent0, 0);
  sb(kPauseSilent1, 0);
  sb(kPauseCursor, 0);
  uint32_t n = 0, m = 0;
  for (uint32_t p = lw(kPauseList); lbu(p) != 0; ++p) {
    ++n;
    const uint32_t len = CALL_RA(tamain_8007c1e8, kCallRa, lw(kPauseTexts + 4 * lbu(p)));
    if (slt(m, len)) m = len - 1;
    cpu->s(0) = p, cpu->s(1) = n, cpu->s(2) = m;
    loop_edge(cpu, 12, 0x8002ce30);
  }
  const uint32_t width = kCharWidth * m + kBoxMargin, height = kLineHeight * n + kBoxMargin;
  sh(kPauseBoxWidth, width);
  sh(kPauseBoxHeight, height);
  sh(kPauseBoxLeft, sra(kScreenWidth - width, 1));
  sh(kPauseBoxTop, sra(kScreenHeight - height, 1));
  sb(kPauseItems, n);
  f.leave();
}

// The pause layout's entry: the restart patch lays out its own list.
void tamain_8002ce30(CPU* cpu) {
  hook_stub(cpu, hook_pause_layout, tamain_8002ce30_orig, HookGate::kOffInBothModes);
}

// one frame of pause input while the race state is 0: the pad-loss check,
// the option toggle, the pause button (which ends a replay), and while held
// the menu: up and down move the cursor round the list, a confirm runs the
// item's action
void tamain_8002cf4c_orig(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  CALL_RA(tamain_8002cd08, kCallRa);
  uint32_t pressed = lhu(kControlA + kCrPressed);
  if (two_players()) pressed |= lhu(kControlB + kCrPressed);
  cpu->s(0) = pressed;
  if (pressed & kBtnOption) toggle(kRaceOption);
  if (pressed & kBtnPause) {
    if (lw(kReplay) == kReplaying) sb(kSessionResult, kResultQuit);
    toggle(kPauseState);
    CALL_RA(tamain_8003136c, kCallRa, kSoundPause);
    f.leave();
    return;
  }
  if (lbu(kPauseState) == 0) {
    f.leave();
    return;
  }
  uint32_t moves = lhu(kControlA + kCrPressed) | lhu(kControlA + kCrRepeat);
  if (two_players()) moves |= lhu(kControlB + kCrPressed) | lhu(kControlB + kCrRepeat);
  const int32_t items = int32_t(lb(kPauseItems));
  int32_t cursor = int32_t(lb(kPauseCursor));
  bool moved = false;
  switch (moves & kMoveBits) {
    case kBtnUp:
      cursor = cursor - 1 < 0 ? items - 1 : cursor - 1;
      moved = true;
      break;
    case kBtnDown:
      cursor = cursor + 1 >= items ? 0 : cursor + 1;
      moved = true;
      break;
    default:
      break;
  }
  sb(kPauseCursor, uint32_t(cursor));
  const uint32_t code = lbu(lw(kPauseList) + uint32_t(cursor));
  charge(cpu, 24);
  if (moved) {
    CALL_RA(tamain_8003136c, kCallRa, kSoundMove);
    f.leave();
    return;
  }
  if ((pressed & kBtnConfirm) == 0) {
    f.leave();
    return;
  }
  uint32_t sound = kSoundConfirm;
  if (code - 1 < kPauseActionCodes) {
    const uint32_t target = lw(kPauseActions + 4 * (code - 1));
    switch (target) {
      case 0x8002d100: sb(kPauseState, 0), sound = kSoundPause; break;  // resume
      case 0x8002d110: sb(kSessionResult, kResultQuit); break;
      case 0x8002d124: sb(kSessionResult, kResultLeft); break;
      case 0x8002d138: sb(kSessionResult, kResultPit); break;  // the restart entry relies on code 2 here
      case 0x8002d14c: sb(kSessionResult, kResultSkip); break;
      case 0x8002d160: toggle(kRaceOption); break;
      default: f.leave(); rt_jump(cpu, target); return;       // no action of this routine
    }
  }
  CALL_RA(tamain_8003136c, kCallRa, sound);
  f.leave();
}

// The pause input's entry: the restart patch turns its item into the pit.
void tamain_8002cf4c(CPU* cpu) {
  hook_stub(cpu, hook_pause_input, tamain_8002cf4c_orig, HookGate::kOffInBothModes);
}
