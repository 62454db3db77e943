// The race's logic once a frame: the controllers read, the briefing or the
// pause input, the sound following the pause; while the race is not held
// the start countdown, the end check of the race kind, the tyre smoke, the
// race's progress, the lap times and the cameras. With the race-end step
// and the end sequences that turn the end of a race into a session result
// (the finish music, the results' two-item choice), the music start and
// resume, and the times the HUD shows.
#include "game/common/engine/cd_engine.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/hud_words.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kReplaying = 1;
constexpr uint32_t kTwoPlayers = 2;
constexpr uint32_t kLastKind = 5;  // the dispatch tables' race kinds 0 .. 5

// The dispatch tables of the executable's data: the end check's and the
// race-end step's bodies by race kind, the results sequence's by state.
constexpr uint32_t kEndChecks = 0x8008c02c, kRaceEnds = 0x8008c044, kResultSteps = 0x8008bb40;

// Race states of the end sequences, and the licence test's.
constexpr uint32_t kStateWait = 6, kStateFinish = 7, kStateCelebrate = 8, kStateChoice = 9;
constexpr uint32_t kStateStandings = 10, kStateOrder = 11, kStatePoints = 12, kStateLastChoice = 13;
constexpr uint32_t kCelebrateFrames = 55;  // the frames of state 8 the timer counts past
constexpr uint32_t kChoiceGrace = 56;      // the timer at state 9's start
constexpr uint32_t kSkipFrom = 48;         // a confirm skips only from this timer on
constexpr uint32_t kViewOrbit = 3;

// Music and sound effects.
constexpr uint32_t kTrackWon = 18, kTrackFinished = 16, kTrackFirst = 12, kTrackPlaced = 13;
constexpr uint32_t kEffectCount = 8, kEffectGo = 10, kEffectMove = 0;
constexpr uint32_t kRemembered = 255;
constexpr uint32_t kCountShown = 4;  // counts below it sound
constexpr uint32_t kStopPaused = 0;

// The opponents' values of an event's race (event_record.h): RaceSettings
// +4 is the event, +5 its race.

constexpr uint32_t kNoTimeShown = 0xFFFFFFFF;
constexpr uint32_t kDefaultLaps = 100;

// The buttons of the results choice (player 1's pressed word).
constexpr uint32_t kChoicePrevious = kBtnLeft, kChoiceNext = kBtnRight;
constexpr uint32_t kChoiceBack = 0x9000;
constexpr int32_t kChoiceBackResult = -1, kChoiceNone = -2;

uint32_t replay() { return lw(kReplay); }
int32_t race_state() { return int16_t(lhu(kRaceState)); }
int32_t state_timer() { return int16_t(lhu(kRaceStateTimer)); }
uint32_t step_rate() { return lw(kStepRate); }
uint32_t pressed() { return lhu(kControlA + kCrPressed); }
bool finished_first() { return lhu(kCars + kCarPosition) == 0; }

void set_state(uint32_t state, uint32_t timer) {
  sh(kRaceState, state);
  sh(kRaceStateTimer, timer);
}

// The time of a frame since the go, in milliseconds.
uint32_t race_ms() { return lw(kRaceClock) / 3; }

void count_down(uint32_t cell) {
  const uint32_t v = lhu(cell);
  if (v != 0) sh(cell, v - 1);
}

}  // namespace

// the results of an event's race begun, 8 seconds on the sequence's timer:
// after a qualifying the opponents' values drawn from the race's base
// value; the race order, the players' places and the points lists; a
// practice has none
void tamain_80022fb8(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t sub = lbu(kTamainRaceSubKind);
  if (sub == 2) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (sub == 0) {
    const uint32_t values =
        lw(kEventRecords + kEventRecordBytes * lbu(kLicenceClass) + kErRaceValues);
    CALL_RA(tamain_8001f698, kCallRa, lw(values + 4 * lbu(kLicenceTest)));
    sh(kRaceState, kStateWait);
  } else {
    sh(kRaceState, lbu(kQualified) != 0 ? kStateWait : kStateChoice);
  }
  sh(kRaceStateTimer, 8 * step_rate());
  CALL(tamain_80021154);
  CALL(tamain_80021290);
  CALL(tamain_80021300);
  CALL(tamain_80021334);
  f.leave();
}

// the results sequence of an event's race, state by state: the finish, the
// order shown, the standings, the points, then the choice between the
// replay and leaving; a confirm skips a page once it has been up 48 frames
void tamain_80023064(CPU* cpu) {
  charge(cpu, 20);
  const int32_t state = race_state();
  if (state < int32_t(kStateEndFirst) || state > int32_t(kStateEndLast)) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t t = state_timer();
  const int32_t pages = int32_t(5 * step_rate());
  const bool skip = (pressed() & kBtnConfirm) != 0 && t >= int32_t(kSkipFrom);
  const uint32_t target = lw(kResultSteps + 4 * uint32_t(state - int32_t(kStateEndFirst)));
  switch (target) {
    case 0x800230e4:
      if (--t == 0) {
        if (replay() == kReplaying) {
          sb(kSessionResult, kResultOver);
        } else {
          sh(kRaceState, kStateFinish);
          sb(kMirrorOn, 0);
          CALL(tamain_80020534);
        }
      }
      break;
    case 0x8002312c:
      if (++t == int32_t(kSkipFrom)) sh(kRaceState, kStateCelebrate);
      break;
    case 0x8002314c:
      if (--t == 0) {
        CALL(tamain_80020534);
        sh(kRaceState, kStateStandings);
        sb(kMirrorOn, 0);
      }
      break;
    case 0x8002317c:
      if (skip || ++t >= pages) {
        CALL(tamain_80021334);
        sh(kRaceState, kStateOrder);
        t = 0;
      }
      break;
    case 0x800231a8:
      if (skip || ++t >= pages) {
        CALL(tamain_800213b4);
        sh(kRaceState, kStatePoints);
        t = 0;
      }
      break;
    case 0x800231e0:
      if (skip || ++t >= pages) sh(kRaceState, kStateLastChoice);
      break;
    case 0x80023210: {
      const int32_t item = int32_t(CALL(tamain_80030ae8));
      if (item == 0) sb(kSessionResult, kResultReplay);
      if (item == 1) sb(kSessionResult, kResultLeft);
      break;
    }
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  sh(kRaceStateTimer, uint32_t(t));
  f.leave();
}

// the race's end in a time trial: the finish page for 8 seconds
void tamain_80025e24(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  set_state(kStateFinish, 8 * step_rate());
  if (replay() == 0) {
    CALL(tamain_80021154);
    CALL(tamain_80021290);
  }
  f.leave();
}

// the end sequence of a race against opponents: the finish page, then the
// winner's or the finisher's music and 56 frames before the choice of the
// replay, which is made for the player after 15 seconds
void tamain_80025e7c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t t = state_timer();
  switch (race_state()) {
    case kStateWait:
    case kStateFinish:
      if (--t == 0) {
        if (replay() == kReplaying) {
          sb(kSessionResult, kResultOver);
        } else {
          CALL_RA(tamain_8002ab88, kCallRa, finished_first() ? kTrackWon : kTrackFinished, 1u);
          sh(kRaceState, kStateCelebrate);
          sb(kMirrorOn, 0);
          CALL(tamain_80020534);
        }
      }
      break;
    case kStateCelebrate:
      if (++t > int32_t(kCelebrateFrames)) sh(kRaceState, kStateChoice);
      break;
    case kStateChoice:
      if (++t >= int32_t(15 * step_rate() + kChoiceGrace)) {
        sb(kSessionResult, kResultReplay);
      } else if (int32_t(CALL(tamain_80030ae8)) >= 0) {
        sb(kSessionResult, kResultReplay);
      }
      break;
    default: break;
  }
  sh(kRaceStateTimer, uint32_t(t));
  f.leave();
}

// the music resumed after a pause, unless its clip has ended for good
void tamain_8002ab10(CPU* cpu) {
  charge(cpu, 10);
  if (lbu(kRaceMusicVolume) == 0 || lbu(kRaceMusicOn) == 0) return;
  if (lhu(kTamainCdEngine.music_loop) == 0 && lbu(kTamainCdEngine.music_clip_ended) != 0) {
    sb(kRaceMusicOn, 0);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8006ffd8);
  f.leave();
}

// starts CD track a0 (none when negative or with the music off); a1 non-zero
// remembers it to restart after a pause or a pit visit
void tamain_8002ab88(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  sb(kRaceMusicOn, 0);
  if (lbu(kRaceMusicVolume) != 0 && int32_t(cpu->s(0)) >= 0) {
    const uint32_t entry = CALL_RA(tamain_80070004, kCallRa, cpu->s(0));
    CALL_RA(tamain_80070034, kCallRa, entry, cpu->s(1));
    CALL(tamain_800700f8);
    sb(kRaceMusicOn, 1);
    sb(kRememberedMusic, cpu->s(1) != 0 ? cpu->s(0) : kRemembered);
    sb(kRememberMusic, cpu->s(1));
  }
  f.leave();
}

// the finish music: the winner's or the finisher's, not remembered
void tamain_8002ac20(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8002ab88, kCallRa, finished_first() ? kTrackFirst : kTrackPlaced, 0u);
  f.leave();
}

// the start countdown: one step a frame; the count shown is the seconds
// left, each of 3, 2 and 1 with its beep, the go with the race music
void tamain_8002b0a4(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t c = lhu(kStartTimer);
  if (c == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kStartTimer, c - 1);
  const int32_t count = int32_t(quot_s(lh(kStartTimer), step_rate()));
  const int32_t before = int16_t(lhu(kStartCount));
  sh(kStartCount, uint32_t(count));
  if (count != before && count < int32_t(kCountShown)) {
    if (count == 0) {
      CALL_RA(tamain_8002ab88, kCallRa, lb(kRaceMusic), 1u);
      CALL_RA(tamain_8003136c, kCallRa, kEffectGo);
    } else if (count > 0) {
      CALL_RA(tamain_8003136c, kCallRa, kEffectCount);
    }
  }
  f.leave();
}

// the end check of the race kind once the race state has left the drive:
// the end sequence, or the countdown of its last page to the session result
void tamain_8002b158(CPU* cpu) {
  charge(cpu, 12);
  if (race_state() == 0) return;
  const uint32_t k = lbu(kRaceKind);
  if (k > kLastKind) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t target = lw(kEndChecks + 4 * k);
  const int32_t state = race_state();
  int32_t t = state_timer();
  switch (target) {
    case 0x8002b19c: CALL(tamain_80025e7c); break;
    case 0x8002b1ac:
    case 0x8002b1bc:
      if (state == int32_t(kStateWait)) {
        if (--t == 0) sb(kSessionResult, kResultReplay);
        sh(kRaceStateTimer, uint32_t(t));
      }
      break;
    case 0x8002b1cc: CALL(tamain_80023064); break;
    case 0x8002b1dc:
      if (state == int32_t(kRaceStateJudged)) {
        if (--t == -1) {
          CALL_RA(tamain_8001e324, kCallRa, kCars, kCamera0, kViewOrbit);
          set_state(kStateResultPanel, 0);
          sb(kMirrorOn, 0);
        } else {
          sh(kRaceStateTimer, uint32_t(t));
        }
      }
      break;
    case 0x8002b254:
      if (state == int32_t(kStateWait) || state == int32_t(kStateFinish)) {
        if (--t == -1) sb(kSessionResult, kResultOver);
        sh(kRaceStateTimer, uint32_t(t));
      }
      break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// the sound as the pause changes: music and engines stop when it opens and
// go on when it closes; music that stopped playing is resumed, and the
// engines follow their cars while the race runs
void tamain_8002b26c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t before = cpu->s(0) = cpu->a0(), now = cpu->s(1) = cpu->a1();
  if (before != now) {
    if (before != 0) {
      CALL(tamain_8002ab10);
      CALL(tamain_80031630);
    } else {
      CALL_RA(tamain_800701c4, kCallRa, kStopPaused);
      CALL(tamain_800316d8);
    }
  }
  if (CALL(tamain_80070200) == 0) {
    if (now != 0) {
      f.leave();
      return;
    }
    CALL(tamain_8002ab10);
  }
  if (now == 0) CALL(tamain_80031ca0);
  f.leave();
}

// the logic callback of the race's scene: controllers, the briefing or the
// pause, and while the race is not held one frame of it
void tamain_8002b2f0(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  CALL(tamain_80029090);
  const int32_t p = race_state();
  const uint32_t before = cpu->s(0) = lbu(kPauseState);
  if (p == int32_t(kStateBrief) || p == int32_t(kStateBriefSecond) ||
      p == int32_t(kStateResultPanel))
    CALL(tamain_80029e58);
  else if (p == int32_t(kStateDrive))
    CALL(tamain_8002cf4c);
  const uint32_t now = cpu->s(1) = lbu(kPauseState);
  CALL_RA(tamain_8002b26c, kCallRa, before, now);
  if (cpu->s(0) != 0 || cpu->s(1) != 0) {
    CALL(tamain_8002ad6c);
    f.leave();
    return;
  }
  CALL(tamain_8002b0a4);
  CALL(tamain_8002b158);
  CALL(tamain_8002e488);
  CALL(tamain_80020f94);
  CALL(tamain_8002e1dc);
  CALL_RA(tamain_8001e07c, kCallRa, kCamera0);
  if (lbu(kRaceKind) == kTwoPlayers) {
    CALL_RA(tamain_8001e07c, kCallRa, kCamera1);
    CALL(tamain_8001e218);
  }
  CALL(tamain_80030d04);
  f.leave();
}

// the player's race over: the race order and the results kept, then the
// race kind's end: its finish page, results or licence page, with the
// finish music
void tamain_8002b488(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kRaceEnded, 1);
  if (replay() == 0) {
    CALL(tamain_80021154);
    CALL(tamain_80021290);
    CALL(tamain_80021300);
  }
  const uint32_t k = lbu(kRaceKind);
  if (k > kLastKind) {
    f.leave();
    return;
  }
  const uint32_t target = lw(kRaceEnds + 4 * k);
  switch (target) {
    case 0x8002b4f4:
      CALL(tamain_80025e24);
      CALL(tamain_8002ac20);
      break;
    case 0x8002b50c:
    case 0x8002b524:
      set_state(kStateWait, 8 * step_rate());
      CALL(tamain_8002ac20);
      break;
    case 0x8002b53c:
      CALL(tamain_80022fb8);
      CALL(tamain_8002ac20);
      break;
    case 0x8002b554: CALL(tamain_8002349c); break;
    case 0x8002b55c: break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// v0 = 1 when the control stream a0 has ended or there is none
void tamain_8002d828(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t stream = cpu->a0();
  ret(cpu, stream == 0 ? 1 : lhu(stream + kStreamEnded));
}

// the HUD's total time at a race's set-up: the recorded one in a replay,
// else the placeholder
void tamain_8002d83c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (replay() != 0)
    CALL_RA(tamain_8006ca30, kCallRa, kTotalTimeText, lw(kTotalTime));
  else
    CALL_RA(tamain_8002d884, kCallRa, kNoTimeShown);
  f.leave();
}

// the HUD's total time a0 (ms), formatted; a replay keeps the recorded one
void tamain_8002d884(CPU* cpu) {
  charge(cpu, 8);
  if (replay() != 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kTotalTime, cpu->a0());
  CALL_RA(tamain_8006ca30, kCallRa, kTotalTimeText, cpu->a0());
  f.leave();
}

// the top speed and the lap-time table emptied (a replay keeps its table)
void tamain_8002d938(CPU* cpu) {
  charge(cpu, 10);
  sw(kPlayerTopSpeed, 0);
  sb(kLapTimeCount, 0);
  if (replay() != 0) return;
  for (uint32_t i = 0; i < uint32_t(kLapTimesMost); ++i) {
    sw(kLapTimes + 4 * i, kNoTimeShown);
    loop_edge(cpu, 4, 0x8002d938);
  }
}

// the lap time a0 entered at the table's index, which moves on; a full
// table takes no more
void tamain_8002d98c(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t i = lbu(kLapTimeCount);
  if (i >= uint32_t(kLapTimesMost)) return;
  sw(kLapTimes + 4 * i, cpu->a0());
  sb(kLapTimeCount, i + 1);
}

// the best race time's text at a race's set-up, its improved flag cleared
// unless a replay
void tamain_8002db10(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (replay() != kReplaying) sb(kRaceBestNew, 0);
  CALL_RA(tamain_8006ca30, kCallRa, kRaceBestText, lw(kBestRaceTime));
  f.leave();
}

// the best lap time's text at a race's set-up, its improved flag cleared
// unless a replay
void tamain_8002dc24(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (replay() != kReplaying) sb(kLapBestNew, 0);
  CALL_RA(tamain_8006ca30, kCallRa, kLapBestText, lw(kBestLapTime));
  f.leave();
}

// both HUD display timers stopped
void tamain_8002e1bc(CPU* cpu) {
  charge(cpu, 4);
  sh(kPopupTimer, 0);
  sh(kSplitTimer, 0);
}

// the frame's timing of the player's car: while it has laps to drive the
// total time shown and the current lap's time in its table entry (not in a
// replay, not past the table's end), the top speed while racing, and the
// HUD display timers counted down
void tamain_8002e1dc(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t lap = int16_t(lhu(kCars + kCarLap));
  if (lap != 0) --lap;
  int32_t laps = int16_t(lhu(kRaceLaps));
  if (laps == 0) laps = kDefaultLaps;
  if (lap < laps) {
    CALL_RA(tamain_8002d884, kCallRa, race_ms());
    const uint32_t current = race_ms() - lw(kCars + kCarObject + kObjLapStart);
    const uint32_t i = lbu(kLapTimeCount);
    if (replay() == 0 && i < uint32_t(kLapTimesMost)) sw(kLapTimes + 4 * i, current);
  }
  if (race_state() == 0) {
    const int32_t speed = int16_t(lhu(kCars + kCarObject + kObjSpeed));
    if (speed > int16_t(lhu(kPlayerTopSpeed))) sh(kPlayerTopSpeed, uint32_t(speed));
  }
  count_down(kPopupTimer);
  count_down(kSplitTimer);
  f.leave();
}

// the tyre smoke's frame: every puff in use rises, grows and fades, and is
// given back once faded
void tamain_8002e488(CPU* cpu) {
  charge(cpu, 8);
  for (uint32_t k = 0; k < kSmokeMapWords; ++k) {
    uint32_t map = lw(kSmokeMap + 4 * k);
    for (uint32_t j = 0; j < 32; ++j) {
      const uint32_t bit = 1u << j;
      if ((map & bit) != 0) {
        const uint32_t p = smoke_particle(32 * k + j);
        sw(p + kSmokeY, lw(p + kSmokeY) + kSmokeRise);
        sh(p + kSmokeScale, lhu(p + kSmokeScale) + lhu(p + kSmokeGrowth));
        const uint32_t left = lhu(p + kSmokeIntensity) - lhu(p + kSmokeFade);
        sh(p + kSmokeIntensity, left);
        if ((left & 0x8000) != 0) map &= ~bit;
        charge(cpu, 20);
      }
      loop_edge(cpu, 5, 0x8002e488);
    }
    sw(kSmokeMap + 4 * k, map);
  }
}

// the two-item choice's cursor and its frame count reset
void tamain_80030ad4(CPU* cpu) {
  charge(cpu, 4);
  sh(kChoiceCursor, 0);
  sh(kChoiceFrames, 0);
}

// the two-item choice once a frame: left and right move the cursor round
// its two items with a click; v0 = the item on a confirm, -1 on back, else -2
void tamain_80030ae8(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t b = cpu->s(0) = pressed();
  sh(kChoiceFrames, lhu(kChoiceFrames) + 1);
  int32_t cursor = int16_t(lhu(kChoiceCursor));
  if ((b & kChoicePrevious) != 0) {
    CALL_RA(tamain_8003136c, kCallRa, kEffectMove);
    sh(kChoiceFrames, 0);
    if (--cursor < 0) cursor = 1;
  }
  if ((b & kChoiceNext) != 0) {
    CALL_RA(tamain_8003136c, kCallRa, kEffectMove);
    sh(kChoiceFrames, 0);
    if (++cursor > 1) cursor = 0;
  }
  sh(kChoiceCursor, uint32_t(cursor));
  if ((b & kBtnConfirm) != 0)
    ret(cpu, uint32_t(cursor));
  else
    ret(cpu, uint32_t((b & kChoiceBack) != 0 ? kChoiceBackResult : kChoiceNone));
  f.leave();
}

// v0 = 1 when the first player pressed a confirm this frame
void tamain_80030bb8(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, (pressed() & kBtnConfirm) != 0 ? 1 : 0);
}

// the two-item choice's cursor on the gearbox the player's car has
void tamain_80030bd0(CPU* cpu) {
  charge(cpu, 5);
  sh(kChoiceCursor, lbu(kGarageCopies + kGarageOption) != 0 ? 1 : 0);
}

// the end of the race logic's frame: the replay title blinks; before the
// start the gearbox choice runs until it is made
void tamain_80030d04(CPU* cpu) {
  charge(cpu, 10);
  if (replay() == kReplaying) {
    int32_t phase = int8_t(lbu(kBlinkPhase)) + 1;
    if (phase > 6) phase = -3;
    sb(kBlinkPhase, uint32_t(phase));
    return;
  }
  if (lbu(kGearboxChoice) == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_80030bec);
  f.leave();
}
